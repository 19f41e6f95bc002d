#pragma once
// «Проверка по скану»: the cards of a scan of the returned sheets, each answer cut out beside
// its key. Per card, the card's 12 answers, the wrong ones ticked; per item across the pile,
// item N of every card in one column, each with its key above it, which is the quickest way
// through a class. Every tick is saved in the journal's work that holds the card, as the
// marking window saves it, with the card's place in the scan; «Остальные верны» saves the
// answers left unticked as right. What the scan could not read is listed with its picture.

#include <QDialog>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "journal.h"
#include "scanned_cards.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;

namespace vertikon {

class TickProposer;

inline constexpr char kScanDialogTitle[] = "Проверка по скану";

class ScanDialog : public QDialog {
 public:
  // journal: where the ticks are saved; none: they are not, and the window says so.
  ScanDialog(QWidget* parent, Journal* journal, ScanReading reading);
  ~ScanDialog() override;

  QTabWidget* Views;
  QLabel* JournalState;
  // per card
  QListWidget* CardList;
  QLabel* CardStudent;
  std::array<QLabel*, kSlotCount> CardKeys;
  std::array<QLabel*, kSlotCount> CardCrops;
  std::array<QCheckBox*, kSlotCount> CardWrong;
  QPushButton* CardRestRight;
  // per item
  QSpinBox* ItemChoice;
  QScrollArea* ItemColumn;
  std::vector<QLabel*> ItemKeys;  // one for each card, in the scan's order
  std::vector<QLabel*> ItemCrops;
  std::vector<QCheckBox*> ItemWrong;
  QPushButton* ItemRestRight;
  // what was not read; the code of an unread card typed for the problem chosen
  QListWidget* Problems;
  QLineEdit* TypedCode;
  QPushButton* TakeCode;
  QLabel* TypedMessage;
  QLabel* CardPage;  // the page whole, for a card whose code was typed

  const ScanReading& Reading() const { return reading_; }
  // A reader of handwriting whose proposals tick the answers not saved yet, shown until the
  // teacher confirms them (a tick, «Остальные верны») or changes them; none by default.
  void SetTickProposer(TickProposer* proposer);

 private:
  void BuildCardView(QWidget* tab);
  void BuildItemView(QWidget* tab);
  void BuildProblems(QWidget* tab);
  void AddItemRow(std::size_t card);
  void TakeTypedCode();
  void LoadSaved();
  void ShowCard(int index);
  void ShowItem(int item);
  // Saves one answer's mark; false when it is not saved (no work holds the card).
  bool SaveMark(std::size_t card, int item, bool wrong);
  void SaveRestRight(const std::vector<std::pair<std::size_t, int>>& answers);
  bool IsWrong(std::size_t card, int item) const;

  Journal* journal_;
  ScanReading reading_;
  std::vector<std::optional<Holding>> holdings_;  // for each card
  // The marks saved, by card and item.
  std::map<std::pair<std::size_t, int>, StoredMark> saved_;
  std::set<std::size_t> placeSaved_;  // the cards whose place in the scan is in the journal
  TickProposer* proposer_ = nullptr;
  QVBoxLayout* itemRows_ = nullptr;
  QScrollArea* pageArea_ = nullptr;  // CardPage's
  int shownCard_ = -1;
  bool showing_ = false;  // the ticks are being set from what is saved: nothing to save
};

// Reads the files (asking for them with the file dialog when none are given) and shows their
// cards in a window of its own, which deletes itself when closed; none when the user cancels.
// Throws ScanFileError for a file that is no scan.
ScanDialog* OpenScanWindow(QWidget* parent, Journal* journal, QStringList files = {});

// The 12 answers of a card marked from a scan, each beside its key, cut again from the page
// of the file where its place in the journal says it lay, in a window of its own that
// deletes itself when closed. Throws ScanFileError when the file or its page is gone.
QDialog* ShowCardScan(QWidget* parent, const ScanPlace& place, const CardReference& reference);
// The same for a card of a work in the journal; nullptr, and why in Russian, for a card not
// marked from a scan or whose scan is gone.
QDialog* ShowAssignmentScan(QWidget* parent, const Journal& journal, std::int64_t workId,
                            std::int64_t assignmentId, QString& why);

}  // namespace vertikon
