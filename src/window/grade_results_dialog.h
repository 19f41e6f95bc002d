#pragma once
// «Результаты параллели»: for a kind and a grade chosen, every special case over all the
// grade's classes that the journal shows (a head's: all of them), the worst first, with each
// class's figure beside it. Opened from the results of a work.

#include <QDialog>

#include "grade_results.h"
#include "journal.h"
#include "journal_results.h"

class QComboBox;
class QLabel;
class QSpinBox;
class QTableWidget;

namespace vertikon {

inline constexpr char kGradeResultsTitle[] = "Результаты параллели";

class GradeResultsDialog : public QDialog {
 public:
  // journal and cardSource outlive the dialog; grade: the one first shown.
  GradeResultsDialog(const Journal& journal, CardSource cardSource, int kind, int grade,
                     QWidget* parent = nullptr);

  QComboBox* KindChoice;
  QSpinBox* GradeChoice;
  QTableWidget* CasesTable;
  QLabel* GradeMessage;

  // The table built again for the kind and grade chosen.
  void ShowGrade();
  const GradeResults& Results() const { return results_; }

 private:
  const Journal& journal_;
  CardSource cardSource_;
  GradeResults results_;
};

}  // namespace vertikon
