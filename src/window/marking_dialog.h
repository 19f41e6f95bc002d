#pragma once
// «Проверка работ»: a card's code typed, pasted or scanned, its 12 examples with a field for
// each answer, every item marked as it is typed, the score and the mark; or the fast way,
// the wrong items only ticked by click or by the keys 1-9, 0, -, =. When a class work of
// the journal holds the card, the student is named and every item is saved with its time;
// reopening the card shows what was saved. The second tab holds the results of a work: the
// students × items table and the special cases the class got wrong, as CSV or PDF.
//
// The window works without a journal: it then says why there is none.

#include <QDialog>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "card.h"
#include "journal.h"
#include "save_flow.h"
#include "scoring.h"
#include "series_cards.h"
#include "series_code.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;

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
  QLabel* CardHeader;
  // Which work the card is marked for, shown when several works hold it: one series
  // handed out to several classes. The latest work first.
  QComboBox* HoldingChoice;
  QLabel* StudentName;
  QLabel* JournalState;
  std::array<QLabel*, kSlotCount> Examples;
  std::array<QLineEdit*, kSlotCount> Answers;
  std::array<QCheckBox*, kSlotCount> WrongItems;
  std::array<QLabel*, kSlotCount> ItemSigns;  // ✓, ✗, ? or nothing
  std::array<QLabel*, kSlotCount> Reasons;    // why an answer is no number
  QCheckBox* FastWay;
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
  const std::optional<Card>& ShownCard() const { return card_; }
  const MarkedCard& Marked() const { return marked_; }
  bool HasJournal() const { return journal_.has_value(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void BuildCardTab(QWidget* tab);
  void OpenJournal();
  void PrepareRecentSeries();
  void CodeEdited(const QString& text);
  void TypeIntoCodeField(const QString& text);
  void ShowCard(const Card& card, const Series& series);
  std::vector<Holding> HoldingsOf(const Series& series, std::int32_t card) const;
  void ShowHolding(const Series& series, std::int32_t card);
  void ShowStudent();
  void ChooseHolding(int index);
  void LoadSaved();
  void ClearItems();
  void Rescore();
  void SaveChangedItems();
  void ScaleEdited();
  std::vector<ItemResult> CurrentItems() const;

  std::optional<Journal> journal_;
  SeriesCards seriesCards_;
  std::optional<Card> card_;
  QString followUpCode_;           // of the shown card when it is a follow-up card; empty otherwise
  std::vector<Holding> holdings_;  // of the shown card, the latest work first
  std::optional<Holding> holding_;  // the one of them being marked
  QWidget* holdingRow_;
  // What the journal holds for the items of the shown card, as last read or written.
  std::array<std::optional<ItemResult>, kSlotCount> saved_{};
  MarkScale scale_;
  MarkedCard marked_;
  bool loading_ = false;  // the fields are being filled from the journal: nothing to save
};

}  // namespace vertikon
