#pragma once
// «Ученик»: one student's works over time, the latest last: each work's date, card, score,
// mark and the special cases the student did not get right; below, the special cases
// missed most over all those works, worst first. The marking window holds it as a tab.

#include <QWidget>
#include <cstdint>
#include <utility>
#include <vector>

#include "card.h"
#include "journal.h"
#include "scoring.h"
#include "series_cards.h"
#include "work_results.h"

class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QTableWidget;

namespace vertikon {

class StudentTab : public QWidget {
 public:
  // The cards come from seriesCards and the marks by scale, both the marking window's.
  StudentTab(SeriesCards& seriesCards, const MarkScale& scale, QWidget* parent = nullptr);
  ~StudentTab() override;

  // The journal whose classes and works are shown; nullptr when there is none.
  void SetJournal(const Journal* journal);

  QComboBox* ClassChoice;
  QComboBox* StudentChoice;
  QTableWidget* WorksTable;  // Дата, Работа, Карточка, Верно, Оценка, Не решил(а)
  QLabel* Cases;
  QLabel* Message;
  QPushButton* ScanButton;  // «Скан…»: the answers of the work chosen, from their scan

  // The classes and their students read again, the chosen ones kept, and shown.
  void Refresh();
  void ShowStudent(std::int64_t studentId);
  // What the table shows: a row per work of the student's class, in the order recorded.
  const WorkResults& History() const { return history_; }
  // The answers of the table's row, cut again from the scan they were marked from, beside
  // their keys; nullptr (and Message says why) when there is none to show.
  QDialog* ShowScanOf(int row);

 private:
  void BuildControls();
  void FillClasses();
  void FillStudents();
  void ShowTable();

  SeriesCards& seriesCards_;
  const MarkScale& scale_;
  const Journal* journal_ = nullptr;
  WorkResults history_;  // a "student" per work: the work's title
  std::vector<QString> dates_;
  std::vector<Card> cards_;  // of the works shown, kept for history_
  // The work and the card (assignment) of each row.
  std::vector<std::pair<std::int64_t, std::int64_t>> rowCards_;
};

}  // namespace vertikon
