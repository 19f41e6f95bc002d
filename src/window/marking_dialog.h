#pragma once
// «Проверка работ»: a card's code typed, pasted or scanned, its 12 examples each with its
// right answer and a field for the student's, every item marked as it is typed, the score
// and the mark; or the fast way (F2), the wrong items only ticked by click or by the keys
// 1-9, 0, -, =, the others right once the teacher moves on. A scanner's keys open their
// card from whichever field has the focus. The marking itself is a MarkingSession: this
// window binds its fields to one. The second tab holds the results of a work: the
// students × items table and the special cases the class got wrong, as CSV or PDF.
//
// The window works without a journal: it then says why there is none. A journal it may not
// write is opened read-only: its students and saved items are shown, and saving says it is
// off.

#include <QDialog>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "card.h"
#include "journal.h"
#include "marking_session.h"
#include "save_flow.h"
#include "scanner_keys.h"
#include "scoring.h"
#include "series_cards.h"
#include "series_code.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace vertikon {

class ResultsTab;
class StudentTab;

inline constexpr char kMarkingDialogTitle[] = "Проверка работ";

class MarkingDialog : public QDialog {
 public:
  // The journal and the settings file are the ones their paths name (DefaultJournalPath,
  // SettingsFilePath). saveDialogs replaces the file dialogs when given (tests).
  explicit MarkingDialog(QWidget* parent = nullptr, SaveDialogs* saveDialogs = nullptr);
  ~MarkingDialog() override;

  QTabWidget* Tabs;
  // the card
  QLineEdit* CodeField;
  QLabel* CodeMessage;
  QPushButton* OpenScan;  // «Открыть скан…»: the scan window
  QLabel* CardHeader;
  // Which work the card is marked for, shown when several works hold it: one series
  // handed out to several classes. The latest work first.
  QComboBox* HoldingChoice;
  QLabel* StudentName;
  QCheckBox* Absent;  // F3: the student missed the work, their card is no mark
  QLabel* JournalState;
  std::array<QLabel*, kSlotCount> Examples;
  std::array<QLabel*, kSlotCount> Keys;  // the right answers
  std::array<QLineEdit*, kSlotCount> Answers;
  std::array<QCheckBox*, kSlotCount> WrongItems;
  std::array<QLabel*, kSlotCount> ItemSigns;  // ✓, ✗, ? or nothing
  std::array<QLabel*, kSlotCount> Reasons;    // why an answer is no number
  QCheckBox* FastWay;                         // F2; kept in the settings file
  QLabel* Score;
  QLabel* MarkLabel;
  std::array<QSpinBox*, 3> Scale;  // the lowest score of a 5, a 4 and a 3
  QLabel* ScaleMessage;
  // the results of a work, and of a student over time
  ResultsTab* Results;
  StudentTab* StudentResults;

  // Starts drawing the series' cards in the background: those of the last run, which are
  // likely to be marked next.
  void PrepareSeries(const Series& series) { seriesCards_.Prepare(series); }
  // Reads the code field as Enter does.
  void OpenCode();
  const std::optional<Card>& ShownCard() const { return session_->ShownCard(); }
  bool HasJournal() const { return journal_.has_value(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildCardTab(QWidget* tab);
  void OpenJournal();
  void PrepareRecentSeries();
  void CodeEdited(const QString& text);
  void ShowCard();
  void ShowHoldings();
  void ShowStudent();
  void AbsentClicked(bool absent);
  void ChooseHolding(int index);
  void FillItems();
  void ShowMarks();
  void ShowJournalState();
  QString JournalText() const;
  void AnswerEdited(std::size_t item, const QString& text);
  void AnswerEntered(std::size_t item);
  void TickClicked(std::size_t item, bool wrong);
  void WayToggled(bool ticked);
  void MoveOn();
  void SaveChangedItems();
  void TryServerAgain();
  void FocusCodeField();
  void Scanned(const QString& typed, bool entered);
  void ScaleEdited();

  std::optional<Journal> journal_;
  SeriesCards seriesCards_;
  std::optional<MarkingSession> session_;
  QWidget* holdingRow_;
  QTimer* saveTimer_;    // an answer is saved at the next pause in typing
  QTimer* serverRetry_;  // while a school's journal's server is away: tried again
  MarkScale scale_;
  ScannerKeys* scannerKeys_;
};

}  // namespace vertikon
