/*
 * Shows the answers cut from a scan beside their keys, by card or by item, and writes the
 * teacher's wrong or right marks to the journal as they are ticked. The constructor finds the
 * journal's holding for each card, builds the three tabs and loads the marks already saved.
 * ShowCard() and ShowItem() then fill the widgets from reading_, saved_ and the proposer, and a
 * tick goes through SaveMark(). A card is known everywhere by its index, shared by reading_.cards,
 * holdings_, the card list and the item rows, so these have to grow together and in the same
 * order. While showing_ is set, a changed tick is the window's own and is not saved. The functions
 * at the end open the dialog for new files, or show again one card marked earlier from a scan.
 */
#include "scan_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "card_notation.h"
#include "class_cards.h"
#include "scan_journal.h"
#include "sheets_layout.h"
#include "tick_proposals.h"

namespace vertikon {

namespace {

constexpr int kCropWidth = 360;  // pixels on screen, at most
constexpr int kPageWidth = 560;  // a page shown whole, for a card whose code did not read

QPixmap Shown(const QImage& crop) {
  if (crop.isNull()) return {};
  // Wide crops are shrunk and narrow ones left alone: 720 pixels become 360, while 200 stay 200.
  const QImage image =
      crop.width() > kCropWidth ? crop.scaledToWidth(kCropWidth, Qt::SmoothTransformation) : crop;
  return QPixmap::fromImage(image);
}

// "5) 37 · 4 = 148": the example as the card prints it and its right answer.
QString KeyOf(const Card& card, int item) {
  const ExampleLine line = ExampleLines(card)[static_cast<std::size_t>(item - 1)];
  std::string text;
  for (const TextRun& run : line.runs) text += run.text;
  // The label gets markup for the bold answer, so a "<" in the example has to be escaped, or it
  // could be taken for a tag.
  const QString example = SheetText(text).toHtmlEscaped();
  // For an example that is not sound the key is the printed text alone, and no answer is asked
  // for.
  if (!line.sound) return example;
  return example + QStringLiteral(" = <b>") + SheetText(AnswerText(card.At(item))).toHtmlEscaped() +
         QStringLiteral("</b>");
}

QString CardTitle(const ScannedCard& card, const std::optional<Holding>& holding) {
  QString title = QStringLiteral("Карточка %1 (стр. %2)").arg(card.reference.card).arg(card.page);
  if (holding) title += QStringLiteral(" — ") + NameOnCard(holding->student);
  return title;
}

// Where the card lies in the scan: its page and the map from its cell to the page's image.
ScanPlace PlaceOf(const ScannedCard& card) {
  return {card.file, card.pageInFile, PlaceText(card.cellToImage, card.reference.layout)};
}

}  // namespace

ScanDialog::ScanDialog(QWidget* parent, Journal* journal, ScanReading reading)
    : QDialog(parent), journal_(journal), reading_(std::move(reading)) {
  setWindowTitle(QString::fromUtf8(kScanDialogTitle));
  // When the journal cannot be read the dialog still opens: journal_ becomes null, which turns
  // saving off, and the error is listed with the pages that were not read.
  if (journal_) {
    try {
      holdings_ = HoldingsOfScan(reading_, *journal_);
    } catch (const JournalError& error) {
      journal_ = nullptr;
      holdings_.clear();
      reading_.problems.push_back(
          {ScanProblemKind::NoWork, 0, {}, 0, QString::fromUtf8(error.what()), {}, std::nullopt});
    }
  }
  // One entry for each card even without a journal, empty where no holding is known. It has to
  // come before the tabs are built, as they read holdings_ by the card's index.
  holdings_.resize(reading_.cards.size());
  Views = new QTabWidget;
  auto* cardTab = new QWidget;
  auto* itemTab = new QWidget;
  auto* problemTab = new QWidget;
  BuildCardView(cardTab);
  BuildItemView(itemTab);
  BuildProblems(problemTab);
  Views->addTab(cardTab, QStringLiteral("По карточкам"));
  Views->addTab(itemTab, QStringLiteral("По примеру"));
  // Counted after the journal lookup above, so an error added there is in the number too.
  Views->addTab(problemTab, QStringLiteral("Не прочитано (%1)").arg(reading_.problems.size()));
  JournalState = new QLabel;
  JournalState->setWordWrap(true);
  JournalState->setText(journal_ ? QStringLiteral("Журнал: ") + journal_->Path()
                                 : QStringLiteral("Журнал недоступен, отметки не сохраняются"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(JournalState);
  layout->addWidget(Views);
  // Needs JournalState, where it reports a failure, and has to run before the first ShowCard() and
  // ShowItem(), which take their ticks from what it loads.
  LoadSaved();
  // -1 leaves the card view empty and disabled, with a line saying that the scan has no cards.
  ShowCard(reading_.cards.empty() ? -1 : 0);
  ShowItem(1);
  resize(900, 700);
}

ScanDialog::~ScanDialog() = default;

// Both views are filled again, since a proposal can change the tick of an answer not saved yet;
// saved marks stay as they are. The pointer is kept without ownership, so the proposer has to live
// as long as it is set here.
void ScanDialog::SetTickProposer(TickProposer* proposer) {
  proposer_ = proposer;
  ShowCard(shownCard_);
  ShowItem(ItemChoice->value());
}

void ScanDialog::BuildCardView(QWidget* tab) {
  auto* layout = new QHBoxLayout(tab);
  CardList = new QListWidget;
  CardList->setAccessibleName(QStringLiteral("Карточки скана"));
  for (std::size_t i = 0; i < reading_.cards.size(); ++i)
    CardList->addItem(CardTitle(reading_.cards[i], holdings_[i]));
  CardList->setMaximumWidth(280);
  layout->addWidget(CardList);
  auto* right = new QVBoxLayout;
  CardStudent = new QLabel;
  CardStudent->setStyleSheet(QStringLiteral("font-weight: bold;"));
  right->addWidget(CardStudent);
  CardPage = new QLabel;
  CardPage->setAccessibleName(QStringLiteral("Страница скана"));
  pageArea_ = new QScrollArea;
  pageArea_->setWidget(CardPage);
  pageArea_->setWidgetResizable(true);
  right->addWidget(pageArea_, 1);
  // Hidden until ShowCard() meets a card entered by its code, which has a page to show instead of
  // a place found in the scan.
  pageArea_->setVisible(false);
  auto* grid = new QGridLayout;
  for (int i = 0; i < kSlotCount; ++i) {
    const auto row = static_cast<std::size_t>(i);
    CardKeys[row] = new QLabel;
    CardCrops[row] = new QLabel;
    CardCrops[row]->setAccessibleName(QStringLiteral("Ответ %1 со скана").arg(i + 1));
    CardWrong[row] = new QCheckBox(QStringLiteral("неверно"));
    CardWrong[row]->setAccessibleName(QStringLiteral("Пример %1 неверно").arg(i + 1));
    grid->addWidget(CardKeys[row], i, 0);
    grid->addWidget(CardCrops[row], i, 1);
    grid->addWidget(CardWrong[row], i, 2);
    // toggled also fires when ShowCard() sets the box. Without the test of showing_, merely
    // looking at a card would write its marks to the journal.
    connect(CardWrong[row], &QCheckBox::toggled, this, [this, i](bool wrong) {
      if (showing_ || shownCard_ < 0) return;
      SaveMark(static_cast<std::size_t>(shownCard_), i + 1, wrong);
    });
  }
  auto* inner = new QWidget;
  inner->setLayout(grid);
  auto* scroll = new QScrollArea;
  scroll->setWidget(inner);
  scroll->setWidgetResizable(true);
  right->addWidget(scroll, 1);
  CardRestRight = new QPushButton(QStringLiteral("Остальные верны"));
  connect(CardRestRight, &QPushButton::clicked, this, [this] {
    if (shownCard_ < 0) return;
    // All the card's items are handed over; SaveRestRight() passes over those with a saved mark.
    std::vector<std::pair<std::size_t, int>> answers;
    for (int item = 1; item <= kSlotCount; ++item)
      answers.emplace_back(static_cast<std::size_t>(shownCard_), item);
    SaveRestRight(answers);
  });
  // In a QDialog push buttons are auto-default, so Enter in another field could press this one and
  // save a card's worth of marks.
  CardRestRight->setAutoDefault(false);
  right->addWidget(CardRestRight);
  layout->addLayout(right, 1);
  connect(CardList, &QListWidget::currentRowChanged, this, [this](int row) { ShowCard(row); });
}

void ScanDialog::BuildItemView(QWidget* tab) {
  auto* layout = new QVBoxLayout(tab);
  auto* choiceRow = new QHBoxLayout;
  auto* choiceLabel = new QLabel(QStringLiteral("Пример:"));
  ItemChoice = new QSpinBox;
  ItemChoice->setRange(1, kSlotCount);
  ItemChoice->setAccessibleName(QStringLiteral("Пример"));
  choiceLabel->setBuddy(ItemChoice);
  choiceRow->addWidget(choiceLabel);
  choiceRow->addWidget(ItemChoice);
  choiceRow->addStretch(1);
  layout->addLayout(choiceRow);
  itemRows_ = new QVBoxLayout;
  for (std::size_t i = 0; i < reading_.cards.size(); ++i) AddItemRow(i);
  // The stretch stays the last entry of the column and keeps the rows at the top; a card added
  // later is put in before it.
  itemRows_->addStretch(1);
  auto* inner = new QWidget;
  inner->setLayout(itemRows_);
  ItemColumn = new QScrollArea;
  ItemColumn->setWidget(inner);
  ItemColumn->setWidgetResizable(true);
  layout->addWidget(ItemColumn, 1);
  ItemRestRight = new QPushButton(QStringLiteral("Остальные верны"));
  connect(ItemRestRight, &QPushButton::clicked, this, [this] {
    std::vector<std::pair<std::size_t, int>> answers;
    // The same item on each card of the scan, as the column shows it.
    for (std::size_t card = 0; card < reading_.cards.size(); ++card)
      answers.emplace_back(card, ItemChoice->value());
    SaveRestRight(answers);
  });
  ItemRestRight->setAutoDefault(false);
  layout->addWidget(ItemRestRight);
  connect(ItemChoice, &QSpinBox::valueChanged, this, [this](int item) { ShowItem(item); });
}

// The card's row in the column of one item, before the column's closing stretch.
void ScanDialog::AddItemRow(std::size_t i) {
  {
    auto* title = new QLabel(CardTitle(reading_.cards[i], holdings_[i]));
    // One label, crop and box more for each card, in the order of the cards: ShowItem() finds them
    // by the card's index.
    ItemKeys.push_back(new QLabel);
    ItemCrops.push_back(new QLabel);
    ItemWrong.push_back(new QCheckBox(QStringLiteral("неверно")));
    ItemWrong.back()->setAccessibleName(
        QStringLiteral("Карточка %1 неверно").arg(reading_.cards[i].reference.card));
    auto* row = new QHBoxLayout;
    auto* keyAndCrop = new QVBoxLayout;
    keyAndCrop->addWidget(title);
    keyAndCrop->addWidget(ItemKeys.back());
    keyAndCrop->addWidget(ItemCrops.back());
    row->addLayout(keyAndCrop, 1);
    row->addWidget(ItemWrong.back());
    // While the column is first filled it holds i rows, so the test fails and -1 appends. Later
    // the stretch is there too: with three cards, row 3 finds a count of 4 and goes in at 3,
    // before the stretch.
    const int stretch = itemRows_->count() > static_cast<int>(i) ? itemRows_->count() - 1 : -1;
    itemRows_->insertLayout(stretch, row);
    // Holds the card's index and not a reference, which would dangle when the vector of cards
    // grows. Cards are only added at the end, so the index stays right.
    connect(ItemWrong.back(), &QCheckBox::toggled, this, [this, i](bool wrong) {
      if (!showing_) SaveMark(i, ItemChoice->value(), wrong);
    });
  }
}

void ScanDialog::BuildProblems(QWidget* tab) {
  auto* layout = new QVBoxLayout(tab);
  Problems = new QListWidget;
  Problems->setAccessibleName(QStringLiteral("Что не прочитано"));
  Problems->setIconSize(QSize(160, 220));
  // One row for each problem in the order of the list, since TakeTypedCode() uses the chosen row
  // as an index into reading_.problems.
  for (const ScanProblem& problem : reading_.problems) {
    auto* item =
        new QListWidgetItem(QStringLiteral("Страница %1: %2").arg(problem.page).arg(problem.text));
    if (!problem.thumbnail.isNull()) item->setIcon(QPixmap::fromImage(problem.thumbnail));
    Problems->addItem(item);
  }
  layout->addWidget(Problems);
  auto* typedRow = new QHBoxLayout;
  auto* typedLabel = new QLabel(QStringLiteral("Код карточки:"));
  TypedCode = new QLineEdit;
  TypedCode->setAccessibleName(QStringLiteral("Код карточки"));
  TypedCode->setToolTip(
      QStringLiteral("Код серии и номер карточки через пробел, для страницы, выбранной в списке"));
  typedLabel->setBuddy(TypedCode);
  TakeCode = new QPushButton(QStringLiteral("Проверить эту карточку"));
  // Enter in the code field already calls TakeTypedCode() through returnPressed; as an
  // auto-default button this one could be pressed by the same key and run it a second time.
  TakeCode->setAutoDefault(false);
  TypedMessage = new QLabel;
  TypedMessage->setWordWrap(true);
  typedRow->addWidget(typedLabel);
  typedRow->addWidget(TypedCode, 1);
  typedRow->addWidget(TakeCode);
  layout->addLayout(typedRow);
  layout->addWidget(TypedMessage);
  connect(TakeCode, &QPushButton::clicked, this, [this] { TakeTypedCode(); });
  connect(TypedCode, &QLineEdit::returnPressed, this, [this] { TakeTypedCode(); });
}

// The card of the page chosen in the list, by the code the teacher read off it: listed with
// the others, its keys beside the page shown whole, its ticks saved to its work.
void ScanDialog::TakeTypedCode() {
  // The row is -1 when nothing is chosen. The page matters as much as the code, as the card is
  // made from both.
  const int row = Problems->currentRow();
  if (row < 0 || row >= static_cast<int>(reading_.problems.size())) {
    TypedMessage->setText(QStringLiteral("Выберите в списке страницу этой карточки"));
    return;
  }
  const ScanProblem problem = reading_.problems[static_cast<std::size_t>(row)];
  ScannedCard typed;
  try {
    // A code that does not parse ends here with its message, before anything in the dialog has
    // changed.
    typed = TypedCard(problem, TypedCode->text());
  } catch (const SeriesCodeError& error) {
    TypedMessage->setText(QString::fromUtf8(error.what()));
    return;
  }
  // The same card twice would have two indexes for one assignment, each with its own entries in
  // saved_, and the two could show different marks.
  for (const ScannedCard& card : reading_.cards)
    if (card.reference.seriesCode == typed.reference.seriesCode &&
        card.reference.card == typed.reference.card) {
      TypedMessage->setText(QStringLiteral("Карточка %1 уже есть в скане (страница %2)")
                                .arg(card.reference.card)
                                .arg(card.page));
      return;
    }
  std::optional<Holding> holding;
  if (journal_) try {
      // An ordinary card is looked up by its series code and number, a follow-up card by its code
      // alone, the first holding found being taken. The lookup comes before the lists grow, so a
      // journal error leaves them equally long. No holding is no error: the card is listed, but
      // its marks cannot be saved.
      holding = typed.reference.followUp
                    ? std::optional<Holding>{}
                    : journal_->WorkHolding(QString::fromStdString(typed.reference.seriesCode),
                                            typed.reference.card);
      if (typed.reference.followUp) {
        const std::vector<Holding> found =
            journal_->FollowUpHoldings(QString::fromStdString(typed.reference.seriesCode));
        if (!found.empty()) holding = found.front();
      }
    } catch (const JournalError& error) {
      TypedMessage->setText(QString::fromUtf8(error.what()));
      return;
    }
  // The index the new card will have. The card and its holding are stored first, since CardTitle()
  // and AddItemRow() read them by this index, and typed is moved from after that.
  const std::size_t index = reading_.cards.size();
  reading_.cards.push_back(std::move(typed));
  holdings_.push_back(holding);
  CardList->addItem(CardTitle(reading_.cards[index], holding));
  AddItemRow(index);
  // The card may have been marked before, so its marks are loaded before either view shows it.
  LoadSaved();
  TypedMessage->setText(
      QStringLiteral("Карточка %1 добавлена: отметьте её ответы на вкладке «По карточкам»")
          .arg(reading_.cards[index].reference.card));
  TypedCode->clear();
  ShowItem(ItemChoice->value());
  Views->setCurrentIndex(0);
  ShowCard(static_cast<int>(index));
}

void ScanDialog::LoadSaved() {
  if (!journal_) return;
  // The results are read once for each work, not for each card: thirty cards of one work cost one
  // read.
  std::map<std::int64_t, std::vector<StoredResult>> byWork;
  // All the reading is done before saved_ is touched, so an error leaves the marks known so far
  // unchanged.
  try {
    for (const std::optional<Holding>& holding : holdings_)
      if (holding && !byWork.contains(holding->workId))
        byWork[holding->workId] = journal_->ResultsOf(holding->workId);
  } catch (const JournalError& error) {
    JournalState->setText(QStringLiteral("Журнал недоступен: ") + QString::fromUtf8(error.what()));
    return;
  }
  for (std::size_t card = 0; card < holdings_.size(); ++card) {
    if (!holdings_[card]) continue;
    // A work's results cover all its assignments, so those of other cards are passed over. An
    // unanswered item is not entered either: it counts as not saved, may get a proposed tick, and
    // is among the rest that "Остальные верны" saves.
    for (const StoredResult& result : byWork[holdings_[card]->workId])
      if (result.assignmentId == holdings_[card]->assignmentId &&
          result.result.mark != StoredMark::Unanswered)
        saved_[{card, result.result.item}] = result.result.mark;
  }
}

bool ScanDialog::IsWrong(std::size_t card, int item) const {
  // A saved mark outweighs any proposal, so a teacher's "right" is not ticked again by the
  // proposer.
  const auto found = saved_.find({card, item});
  if (found != saved_.end()) return found->second == StoredMark::Wrong;
  if (!proposer_) return false;
  const ScannedCard& scanned = reading_.cards[card];
  // Compares the crop with the right answer as the card's sheet would print it. No proposal, or
  // any other than Wrong, leaves the box clear; the proposal itself is not saved.
  const std::optional<ProposedTick> proposal =
      proposer_->Propose(scanned.crops[static_cast<std::size_t>(item - 1)],
                         SheetText(AnswerText(scanned.card.At(item))));
  return proposal == ProposedTick::Wrong;
}

// Fills the card view for the index, or empties it for one outside the cards, such as the -1 of a
// list without a current row.
void ScanDialog::ShowCard(int index) {
  shownCard_ = index;
  showing_ = true;
  const bool any = index >= 0 && static_cast<std::size_t>(index) < reading_.cards.size();
  // setCurrentRow() comes back here through currentRowChanged; the inner call finds the row
  // already current and goes no deeper.
  if (any && CardList->currentRow() != index) CardList->setCurrentRow(index);
  for (int item = 1; item <= kSlotCount; ++item) {
    const auto row = static_cast<std::size_t>(item - 1);
    CardKeys[row]->setText(any ? KeyOf(reading_.cards[static_cast<std::size_t>(index)].card, item)
                               : QString());
    CardCrops[row]->setPixmap(
        any ? Shown(reading_.cards[static_cast<std::size_t>(index)].crops[row]) : QPixmap());
    CardWrong[row]->setEnabled(any);
    CardWrong[row]->setChecked(any && IsWrong(static_cast<std::size_t>(index), item));
  }
  // A card with no place in the scan was entered by its code, so its whole page is shown for the
  // teacher to read the answers from.
  const bool typed = any && !reading_.cards[static_cast<std::size_t>(index)].placed;
  if (typed) {
    const ScannedCard& card = reading_.cards[static_cast<std::size_t>(index)];
    // The page is read from its file each time, and the file may be gone by now; the reason then
    // stands where the page would be, and the keys and boxes still work.
    try {
      CardPage->setPixmap(
          QPixmap::fromImage(PageImage(card.file, card.pageInFile)
                                 .scaledToWidth(kPageWidth, Qt::SmoothTransformation)));
    } catch (const ScanFileError& error) {
      CardPage->setText(QString::fromUtf8(error.what()));
    }
  }
  pageArea_->setVisible(typed);
  CardStudent->setText(any ? CardTitle(reading_.cards[static_cast<std::size_t>(index)],
                                       holdings_[static_cast<std::size_t>(index)])
                           : QStringLiteral("На скане не найдено ни одной карточки"));
  showing_ = false;
}

// The item has to be from 1 to kSlotCount, which the spin box's range ensures. showing_ is set for
// the whole loop, so filling the boxes saves nothing.
void ScanDialog::ShowItem(int item) {
  showing_ = true;
  const auto row = static_cast<std::size_t>(item - 1);
  for (std::size_t card = 0; card < reading_.cards.size(); ++card) {
    ItemKeys[card]->setText(KeyOf(reading_.cards[card].card, item));
    ItemCrops[card]->setPixmap(Shown(reading_.cards[card].crops[row]));
    ItemWrong[card]->setChecked(IsWrong(card, item));
  }
  showing_ = false;
}

// Writes one mark and says in JournalState how it went. On false saved_ is unchanged, so the
// answer still counts as not saved and "Остальные верны" will try it again.
bool ScanDialog::SaveMark(std::size_t card, int item, bool wrong) {
  const std::optional<Holding>& holding = holdings_[card];
  if (!journal_ || !holding) {
    JournalState->setText(QStringLiteral("Карточки %1 нет ни в одной работе журнала: отметка не "
                                         "сохранена")
                              .arg(reading_.cards[card].reference.card));
    return false;
  }
  const StoredMark mark = wrong ? StoredMark::Wrong : StoredMark::Right;
  // The journal gets the time in UTC; the message below shows the same moment in local time.
  const QDateTime now = QDateTime::currentDateTimeUtc();
  try {
    journal_->SaveResults(holding->assignmentId, {{item, QString(), mark, now}});
    // The card's place goes to the journal with its first mark in this dialog, so that
    // ShowAssignmentScan() can cut the answers out again later. It is noted as saved only after
    // the write, so a failed one is tried again at the next mark. A card entered by its code has
    // no place to keep.
    if (reading_.cards[card].placed && !placeSaved_.contains(card)) {
      journal_->SaveScanPlace(holding->assignmentId, PlaceOf(reading_.cards[card]));
      placeSaved_.insert(card);
    }
  } catch (const JournalError& error) {
    JournalState->setText(QStringLiteral("Отметка не сохранена: ") +
                          QString::fromUtf8(error.what()));
    return false;
  }
  // Only after the journal has taken the mark: from here on it outweighs proposals and is passed
  // over by SaveRestRight().
  saved_[{card, item}] = mark;
  JournalState->setText(QStringLiteral("Сохранено в журнале в ") +
                        now.toLocalTime().toString(QStringLiteral("HH:mm:ss")));
  return true;
}

// The answers not saved yet, as the window shows them: right where no tick is, wrong where
// a reader's proposal ticked them.
void ScanDialog::SaveRestRight(const std::vector<std::pair<std::size_t, int>>& answers) {
  // Marks are written one by one, and one that fails does not stop the next; JournalState ends
  // with the outcome of the last one tried.
  for (const auto& [card, item] : answers)
    if (!saved_.contains({card, item})) SaveMark(card, item, IsWrong(card, item));
}

ScanDialog* OpenScanWindow(QWidget* parent, Journal* journal, QStringList files) {
  // The file dialog opens only when no files are given; cancelling it leaves the list empty, and
  // the result is nullptr.
  if (files.isEmpty())
    files = QFileDialog::getOpenFileNames(
        parent, QStringLiteral("Открыть скан"), QString(),
        QStringLiteral("Сканы (*.pdf *.png *.jpg *.jpeg *.tif *.tiff);;Все файлы (*)"));
  if (files.isEmpty()) return nullptr;
  // Override cursors are stacked for the whole application, so this one has to be taken off on
  // both ways out, or the wait cursor would stay after a failed read. The error itself goes on to
  // the caller.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ScanReading reading;
  try {
    reading = ReadScan(files);
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
  auto* dialog = new ScanDialog(parent, journal, std::move(reading));
  // The dialog deletes itself when closed, so the returned pointer must not be used after that.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
  return dialog;
}

QDialog* ShowCardScan(QWidget* parent, const ScanPlace& place, const CardReference& reference) {
  // Cuts the answers out of the file again by the place kept in the journal. This comes before the
  // dialog is made, so an error here leaves no empty window behind.
  const ScannedCard card = ReadCardAgain(place.file, place.page, reference, place.place);
  auto* dialog = new QDialog(parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(QStringLiteral("Скан: карточка %1").arg(reference.card));
  auto* layout = new QVBoxLayout(dialog);
  auto* where = new QLabel(QStringLiteral("%1, страница %2").arg(place.file).arg(place.page));
  where->setWordWrap(true);
  layout->addWidget(where);
  auto* rows = new QWidget;
  auto* grid = new QGridLayout(rows);
  for (int item = 1; item <= kSlotCount; ++item) {
    auto* key = new QLabel(QStringLiteral("%1) ").arg(item) + KeyOf(card.card, item));
    key->setAccessibleName(QStringLiteral("Верный ответ %1").arg(item));
    auto* crop = new QLabel;
    crop->setAccessibleName(QStringLiteral("Ответ %1 со скана").arg(item));
    crop->setPixmap(Shown(card.crops[static_cast<std::size_t>(item - 1)]));
    grid->addWidget(key, item - 1, 0);
    grid->addWidget(crop, item - 1, 1);
  }
  auto* area = new QScrollArea;
  area->setWidget(rows);
  area->setWidgetResizable(true);
  layout->addWidget(area, 1);
  dialog->resize(720, 640);
  dialog->show();
  return dialog;
}

// Finds what ShowCardScan() needs for an assignment of the journal. When there is nothing to show,
// the result is nullptr and why holds the text for the teacher; why is left alone on success. Scan
// file and series code errors are turned into that text, while a JournalError is not caught here.
QDialog* ShowAssignmentScan(QWidget* parent, const Journal& journal, std::int64_t workId,
                            std::int64_t assignmentId, QString& why) {
  const std::optional<ScanPlace> place = journal.ScanPlaceOf(assignmentId);
  const std::optional<StoredWork> work = journal.WorkOf(workId);
  if (!place || !work) {
    why = QStringLiteral("Эта карточка проверена не по скану");
    return nullptr;
  }
  const std::vector<StoredAssignment> cards = journal.AssignmentsOf(workId);
  const auto card = std::find_if(cards.begin(), cards.end(), [&](const StoredAssignment& each) {
    return each.id == assignmentId;
  });
  if (card == cards.end()) {
    why = QStringLiteral("Эта карточка проверена не по скану");
    return nullptr;
  }
  // A follow-up card by its own code.
  const std::vector<QString> codes = journal.FollowUpCodesOf(workId);
  // The follow-up codes go by the same positions as the assignments: the third card, index 2,
  // takes codes[2]. Where the list has no entry for the index, as when it is empty, the reference
  // is made from the work's series code and the card's number.
  const auto index = static_cast<std::size_t>(card - cards.begin());
  try {
    const std::string code = work->work.seriesCode.toStdString();
    const CardReference reference =
        index < codes.size()
            ? ParseCardReference(codes[index].toStdString())
            : CardReference{DecodeSeries(code), code, card->card, {}, std::nullopt};
    return ShowCardScan(parent, *place, reference);
  } catch (const ScanFileError& error) {
    why = QString::fromUtf8(error.what());
  } catch (const SeriesCodeError& error) {
    why = QString::fromUtf8(error.what());
  }
  return nullptr;
}

}  // namespace vertikon
