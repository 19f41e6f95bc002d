// The scan window on a scan made from our own sheets and a real journal: the cards' answers
// beside their keys per card and per item, ticks saved into the work that holds each card and
// shown again, and what was not read listed; the marking window's way into it.

#include "scan_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "card_notation.h"
#include "marking_dialog.h"
#include "results_tab.h"
#include "scan/made_scan.h"
#include "series_code.h"
#include "student_tab.h"
#include "tick_proposals.h"

namespace vertikon {
namespace {

// Drives the scan window over a picture of four answered cards and a blank page, with a fresh
// journal in which three of the cards are handed out. Tests click the window's widgets, then read
// the journal to see which marks arrived and for which card. This series is shared by the printed
// sheets, the recorded work and KeyText, so expected keys come from the same draws as the cards.
// Works a test adds are recorded before the window is opened. The last tests follow a saved mark
// on into the results and student tabs, which cut the answers from the scan file again.
const Series kSeries{kMultiplication, 100, 1, 77, kDrawsVersion, NumberType::Integers};

class ScanDialogTest : public ::testing::Test {
 protected:
  // Builds the pictures first and the journal after them; both rest on kSeries, so the codes read
  // from the scan lead to the recorded work.
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    SheetsDocument document;
    document.cards = ReplayCards(kSeries, 1, 4);
    document.seriesCode = QString::fromStdString(EncodeSeries(kSeries));
    document.maxNumber = kSeries.maxNumber;
    // Four cards to a sheet puts cards 1 to 4 on one page, which is why saving the first page
    // alone is enough for the scan.
    document.options.cardsPerSheet = 4;
    document.options.markingTable = false;
    const testing::TempFolder made;
    const std::vector<testing::MadePage> pages = testing::AnsweredSheets(document, 150, made);
    scan_ = folder_.filePath(QStringLiteral("scan.png"));
    blank_ = folder_.filePath(QStringLiteral("blank.png"));
    ASSERT_TRUE(pages.front().image.save(scan_));
    // A page without a card code, to produce the unread page in the list of problems. QImage
    // leaves its pixels uninitialised, so it has to be filled.
    QImage white(600, 800, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(blank_));
    // Cards 1 to 3 handed out; card 4 held by no work.
    journal_.emplace(Journal::Open(folder_.filePath(QStringLiteral("journal.sqlite"))));
    const std::int64_t classId = journal_->SaveClass(
        QStringLiteral("5В"), {{QStringLiteral("Антонова"), QStringLiteral("Вера"), {}},
                               {QStringLiteral("Борисов"), QStringLiteral("Глеб"), {}},
                               {QStringLiteral("Власова"), QStringLiteral("Дина"), {}}});
    Work work{QString::fromStdString(EncodeSeries(kSeries)),
              QStringLiteral("Умножение"),
              QDate(2027, 2, 1),
              classId,
              {}};
    // Cards are numbered in the order StudentsOf returns the class, so the three students hold
    // cards 1, 2 and 3; the expected captions put Антонова on card 1.
    std::int32_t card = 1;
    for (const StoredStudent& student : journal_->StudentsOf(classId))
      work.assignments.push_back({student.id, card++});
    workId_ = journal_->RecordWork(work);
    // The journal gives the assignments their ids on recording, so they are read back to find a
    // card's results later.
    for (const StoredAssignment& assignment : journal_->AssignmentsOf(workId_))
      assignmentOf_[assignment.card] = assignment.id;
  }

  // The saved marks of a card, by item.
  std::map<int, StoredMark> SavedOf(std::int32_t card) {
    // Looks in the work made by SetUp alone. The index operator would add a zero id for a card not
    // handed out, so ask for cards 1 to 3.
    std::map<int, StoredMark> marks;
    for (const StoredResult& result : journal_->ResultsOf(workId_))
      if (result.assignmentId == assignmentOf_[card])
        marks[result.result.item] = result.result.mark;
    return marks;
  }

  ScanDialog* Open() {
    // The order of the files sets the page numbers: scan.png is page 1 and blank.png is page 2, as
    // the expected texts have it.
    ScanDialog* dialog = OpenScanWindow(nullptr, &*journal_, {scan_, blank_});
    EXPECT_NE(dialog, nullptr);
    return dialog;
  }

  QTemporaryDir folder_;
  QString scan_;
  QString blank_;
  // Optional because the path is known once the folder exists. Declared after folder_, so it is
  // destroyed first and the database is closed before its folder is removed.
  std::optional<Journal> journal_;
  std::int64_t workId_ = 0;
  std::map<std::int32_t, std::int64_t> assignmentOf_;
};

QString KeyText(std::int32_t card, int item) {
  // A range of one card is replayed and its single element taken. Items count from 1, and the text
  // goes through the same two conversions for each comparison.
  return SheetText(AnswerText(ReplayCards(kSeries, card, card).front().At(item)));
}

TEST_F(ScanDialogTest, PerCardTheTwelveAnswersBesideTheirKeysTicksSavedToTheWork) {
  ScanDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(kScanDialogTitle));
  // All four cards are listed, though a work holds three of them: a readable card is shown even
  // when its marks have nowhere to go.
  ASSERT_EQ(dialog->CardList->count(), 4);
  EXPECT_EQ(dialog->CardList->item(0)->text(),
            QStringLiteral("Карточка 1 (стр. 1) — Антонова Вера"));
  EXPECT_EQ(dialog->CardList->item(3)->text(), QStringLiteral("Карточка 4 (стр. 1)"));
  for (int item = 1; item <= kSlotCount; ++item) {
    // Items run from 1 and the widget vectors from 0, so item 3 sits at index 2. The same shift
    // applies wherever a test indexes by item.
    const auto row = static_cast<std::size_t>(item - 1);
    EXPECT_TRUE(dialog->CardKeys[row]->text().contains("<b>" + KeyText(1, item) + "</b>"))
        << dialog->CardKeys[row]->text().toStdString();
    EXPECT_FALSE(dialog->CardCrops[row]->pixmap().isNull());
  }
  // Index 2 is item 3. The button for the rest then marks the other items right and must leave
  // this tick alone, which gives the expected map of one wrong among rights.
  dialog->CardWrong[2]->click();
  dialog->CardRestRight->click();
  std::map<int, StoredMark> expected;
  for (int item = 1; item <= kSlotCount; ++item)
    expected[item] = item == 3 ? StoredMark::Wrong : StoredMark::Right;
  EXPECT_EQ(SavedOf(1), expected);
  // The card's place in the scan, kept with its results: the file, the page, its map and
  // the layout its code carries.
  const std::optional<ScanPlace> place = journal_->ScanPlaceOf(assignmentOf_[1]);
  ASSERT_TRUE(place);
  EXPECT_EQ(place->file, scan_);
  EXPECT_EQ(place->page, 1);
  const QStringList parts = place->place.split(QLatin1Char(' '));
  // The place is a single string of seven parts separated by spaces; the last one must equal the
  // layout from the card's own code.
  ASSERT_EQ(parts.size(), 7);
  EXPECT_EQ(parts[6].toStdString(), dialog->Reading().cards[0].reference.layout);
  // Card 2 lies on the same page but has not been marked, so no place is kept for it: the place is
  // saved with marks, not on reading the scan.
  EXPECT_EQ(journal_->ScanPlaceOf(assignmentOf_[2]), std::nullopt);
  // Untick: right.
  dialog->CardWrong[2]->click();
  // Taking a tick away stores Right; it does not remove the mark.
  EXPECT_EQ(SavedOf(1)[3], StoredMark::Right);
  // Leaves item 7 of card 1 ticked, so the switch to card 2 and back has something to hide and
  // then restore.
  dialog->CardWrong[6]->click();

  // Another card, then back: its ticks as saved.
  dialog->CardList->setCurrentRow(1);
  EXPECT_TRUE(dialog->CardKeys[0]->text().contains(KeyText(2, 1)));
  EXPECT_FALSE(dialog->CardWrong[6]->isChecked());
  dialog->CardList->setCurrentRow(0);
  EXPECT_TRUE(dialog->CardWrong[6]->isChecked());
  // A card no work holds: nothing saved, and the window says so.
  dialog->CardList->setCurrentRow(3);
  dialog->CardWrong[0]->click();
  EXPECT_TRUE(
      dialog->JournalState->text().contains(QStringLiteral("Карточки 4 нет ни в одной работе")))
      << dialog->JournalState->text().toStdString();
  dialog->close();
}

TEST_F(ScanDialogTest, PerItemEveryCardsAnswerUnderItsKeyInOneColumn) {
  ScanDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  // Tab 0 goes card by card, tab 1 item by item, and tab 2 lists what was not read.
  dialog->Views->setCurrentIndex(1);
  dialog->ItemChoice->setValue(5);
  ASSERT_EQ(dialog->ItemKeys.size(), 4U);
  for (std::size_t card = 0; card < 4; ++card) {
    EXPECT_TRUE(
        dialog->ItemKeys[card]->text().contains(KeyText(static_cast<std::int32_t>(card) + 1, 5)));
    EXPECT_FALSE(dialog->ItemCrops[card]->pixmap().isNull());
  }
  // In this view the index stands for the card, not the item: index 1 is card 2. Marking the rest
  // right then reaches cards 1 and 3.
  dialog->ItemWrong[1]->click();
  dialog->ItemRestRight->click();
  // The whole map is compared, so a mark that strayed to another item of the card would fail the
  // test too.
  EXPECT_EQ(SavedOf(1), (std::map<int, StoredMark>{{5, StoredMark::Right}}));
  EXPECT_EQ(SavedOf(2), (std::map<int, StoredMark>{{5, StoredMark::Wrong}}));
  EXPECT_EQ(SavedOf(3), (std::map<int, StoredMark>{{5, StoredMark::Right}}));
  // Another item shows no ticks; the same item in a new window shows the saved one.
  dialog->ItemChoice->setValue(6);
  EXPECT_FALSE(dialog->ItemWrong[1]->isChecked());
  dialog->close();
  // A second window has no memory of the first one's ticks, so what it shows for item 5 must have
  // come from the journal.
  ScanDialog* again = Open();
  again->ItemChoice->setValue(5);
  EXPECT_TRUE(again->ItemWrong[1]->isChecked());
  EXPECT_FALSE(again->ItemWrong[0]->isChecked());
  again->close();
}

TEST_F(ScanDialogTest, WhatWasNotReadIsListedWithItsPicture) {
  ScanDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->Problems->count(), 2);
  // Card 4 was read well but is listed because no work holds it. The problem of page 2 follows, so
  // the list goes in page order.
  EXPECT_EQ(dialog->Problems->item(0)->text(),
            QStringLiteral("Страница 1: карточки 4 серии %1 нет ни в одной работе журнала")
                .arg(QString::fromStdString(EncodeSeries(kSeries))));
  EXPECT_EQ(dialog->Problems->item(1)->text(),
            QStringLiteral("Страница 2: не прочитан ни один код карточки"));
  for (int row = 0; row < 2; ++row) EXPECT_FALSE(dialog->Problems->item(row)->icon().isNull());
  // The tab's caption carries the number of entries, the same 2 as the list's count.
  EXPECT_EQ(dialog->Views->tabText(2), QStringLiteral("Не прочитано (2)"));
  dialog->close();
}

// The page where no code read: the teacher types the card's code and marks it by its keys
// beside the page shown whole, into the work that holds it; a code that names no card or a
// card already found is refused in words.
TEST_F(ScanDialogTest, TheCodeOfAnUnreadCardTypedForItsPageIsMarkedByItsKeys) {
  const std::int64_t classId = journal_->SaveClass(
      QStringLiteral("5Г"), {{QStringLiteral("Гусев"), QStringLiteral("Егор"), {}}});
  // The same series is now in two works, and card 9 is in this one alone. The card number
  // therefore has to decide which work gets the marks.
  const std::int64_t otherWork =
      journal_->RecordWork(Work{QString::fromStdString(EncodeSeries(kSeries)),
                                QStringLiteral("Умножение"),
                                QDate(2027, 2, 2),
                                classId,
                                {{journal_->StudentsOf(classId)[0].id, 9}}});
  ScanDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->Problems->count(), 2);
  const QString code = QString::fromStdString(EncodeSeries(kSeries));
  const struct {
    const char* name;
    // Row -1 clears the choice in the list; row 1 is the blank page, the one a typed code can
    // belong to.
    int row;
    QString typed;
    const char* message;  // the beginning
  } refused[] = {
      {"no page chosen", -1, code + " 9", "Выберите в списке страницу"},
      {"a card already found", 1, code + " 2", "Карточка 2 уже есть в скане"},
      {"no card's code", 1, QStringLiteral("абв"), "В «абв» нет номера карточки"},
  };
  for (const auto& c : refused) {
    dialog->Problems->setCurrentRow(c.row);
    dialog->TypedCode->setText(c.typed);
    dialog->TakeCode->click();
    EXPECT_TRUE(dialog->TypedMessage->text().startsWith(QString::fromUtf8(c.message)))
        << c.name << ": " << dialog->TypedMessage->text().toStdString();
    // A refused code must leave the four cards as they were, so each case starts from the same
    // state as the one before.
    EXPECT_EQ(dialog->CardList->count(), 4) << c.name;
  }
  dialog->Problems->setCurrentRow(1);  // the blank page
  dialog->TypedCode->setText(code + " 9");
  // Return in the field does the same as the button used in the loop above.
  QTest::keyClick(dialog->TypedCode, Qt::Key_Return);
  ASSERT_EQ(dialog->CardList->count(), 5);
  // The page in the caption comes from the problem chosen in the list, and the name from the
  // second work, where card 9 belongs to Гусев.
  EXPECT_EQ(dialog->CardList->item(4)->text(), QStringLiteral("Карточка 9 (стр. 2) — Гусев Егор"));
  // Taking the code leads straight to marking: the window goes to the card view and selects the
  // new card, last in the list.
  EXPECT_EQ(dialog->Views->currentIndex(), 0);
  EXPECT_EQ(dialog->CardList->currentRow(), 4);
  EXPECT_FALSE(dialog->CardPage->pixmap().isNull()) << "the page shown whole";
  for (int item = 1; item <= kSlotCount; ++item)
    EXPECT_TRUE(dialog->CardKeys[static_cast<std::size_t>(item - 1)]->text().contains(
        "<b>" + KeyText(9, item) + "</b>"))
        << item;
  dialog->CardWrong[3]->click();
  dialog->CardRestRight->click();
  std::map<int, StoredMark> expected;
  for (int item = 1; item <= kSlotCount; ++item)
    expected[item] = item == 4 ? StoredMark::Wrong : StoredMark::Right;
  // SavedOf reads the work from SetUp, so the other work's results are gathered here. That work
  // has a single assignment, so there is no need to sort them by card.
  std::map<int, StoredMark> saved;
  for (const StoredResult& result : journal_->ResultsOf(otherWork))
    saved[result.result.item] = result.result.mark;
  EXPECT_EQ(saved, expected);
  EXPECT_EQ(journal_->ScanPlaceOf(journal_->AssignmentsOf(otherWork)[0].id), std::nullopt)
      << "no place on the page is known";
  // Item by item too, below the others.
  dialog->Views->setCurrentIndex(1);
  dialog->ItemChoice->setValue(4);
  // The typed card joins the four from the scan as the fifth row, at index 4, with the tick saved
  // for its item 4.
  ASSERT_EQ(dialog->ItemWrong.size(), 5u);
  EXPECT_TRUE(dialog->ItemWrong[4]->isChecked());
  EXPECT_TRUE(dialog->ItemKeys[4]->text().contains(KeyText(9, 4)));
  dialog->close();
}

// A reader that proposes a tick for every answer of its key's last digit 5 or more.
class FakeReader : public TickProposer {
 public:
  std::optional<ProposedTick> Propose(const QImage& crop, const QString& key) override {
    // Counted before the test for empty input, so the number tells how often the window asked, not
    // how many proposals it got.
    ++asked;
    if (crop.isNull() || key.isEmpty()) return std::nullopt;
    // A key of 35 gives Wrong and 42 gives Right. digitValue is -1 for a character that is no
    // digit, so such a key gives Right.
    return key.back().digitValue() >= 5 ? ProposedTick::Wrong : ProposedTick::Right;
  }
  int asked = 0;
};

TEST_F(ScanDialogTest, AReadersProposalsAreShownAndSavedOnlyWhenConfirmed) {
  ScanDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  FakeReader reader;
  dialog->SetTickProposer(&reader);
  // Setting the reader on an open window asks it at once, with no need to choose the card again.
  EXPECT_GT(reader.asked, 0);
  std::map<int, StoredMark> proposed;
  for (int item = 1; item <= kSlotCount; ++item) {
    // Repeats the reader's rule on KeyText, so the ticks match only if the window gave each answer
    // the key that belongs to it.
    const bool wrong = KeyText(1, item).back().digitValue() >= 5;
    EXPECT_EQ(dialog->CardWrong[static_cast<std::size_t>(item - 1)]->isChecked(), wrong) << item;
    proposed[item] = wrong ? StoredMark::Wrong : StoredMark::Right;
  }
  // The ticks are visible by now, yet the journal must still be empty: a proposal is not a mark
  // until the teacher confirms it.
  EXPECT_TRUE(SavedOf(1).empty());
  // Confirms the card: proposed wrongs stay wrong and the other items become right.
  dialog->CardRestRight->click();
  EXPECT_EQ(SavedOf(1), proposed);
  dialog->close();
}

// A card marked from the scan, shown again later from the results: its answers cut again
// from the file where it was, the same crops as when it was marked, each beside its key; a
// card marked otherwise, or a scan gone since, is said in words.
TEST_F(ScanDialogTest, TheResultsShowTheAnswersOfACardMarkedFromItsScanAgain) {
  // A reading made apart from the window, to supply card 1's code and the crops that the second
  // cutting is compared with.
  const ScanReading first = ReadScan({scan_});
  ScanDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  // Marks the whole of card 1, which also stores its place in the scan; without that place the
  // results could not show it again.
  dialog->CardRestRight->click();
  dialog->close();
  SeriesCards cards;
  MarkScale scale;
  ResultsTab results(cards, scale, nullptr);
  results.SetJournal(&*journal_);
  results.ShowResults(workId_);
  ASSERT_EQ(results.ResultsTable->rowCount(), 3);

  QDialog* shown = results.ShowScanOf(0);
  ASSERT_NE(shown, nullptr) << results.ResultsMessage->text().toStdString();
  // Uses the stored place instead of searching the page anew. Equal crops mean that the string in
  // the journal is enough to cut the same pictures.
  const ScannedCard again = ReadCardAgain(scan_, 1, first.cards[0].reference,
                                          journal_->ScanPlaceOf(assignmentOf_[1])->place);
  for (int item = 1; item <= kSlotCount; ++item) {
    const auto row = static_cast<std::size_t>(item - 1);
    EXPECT_EQ(again.crops[row], first.cards[0].crops[row]) << "item " << item;
    // The window comes back as a plain QDialog, so its labels are found by accessible name, which
    // carries the item number. Changing those names breaks this search.
    QLabel* key = nullptr;
    QLabel* crop = nullptr;
    for (QLabel* label : shown->findChildren<QLabel*>()) {
      if (label->accessibleName() == QStringLiteral("Верный ответ %1").arg(item)) key = label;
      if (label->accessibleName() == QStringLiteral("Ответ %1 со скана").arg(item)) crop = label;
    }
    ASSERT_TRUE(key && crop) << item;
    EXPECT_TRUE(key->text().contains("<b>" + KeyText(1, item) + "</b>")) << item;
    EXPECT_FALSE(crop->pixmap().isNull()) << item;
  }
  shown->close();

  // Row 1 is card 2, which has no marks from a scan, and row -1 is no choice. Each gives a null
  // window and a message of its own.
  const struct {
    const char* name;
    int row;
    const char* message;
  } refused[] = {
      {"a card marked otherwise", 1, "Эта карточка проверена не по скану"},
      {"no row chosen", -1, "Выберите ученика в таблице"},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(results.ShowScanOf(c.row), nullptr) << c.name;
    EXPECT_EQ(results.ResultsMessage->text(), QString::fromUtf8(c.message)) << c.name;
  }
  // And from the student's own history.
  StudentTab student(cards, scale);
  student.SetJournal(&*journal_);
  // The student is found by way of the work's class; the first one holds card 1, the card marked
  // above.
  student.ShowStudent(journal_->StudentsOf(journal_->WorkOf(workId_)->work.classId)[0].id);
  ASSERT_EQ(student.WorksTable->rowCount(), 1);
  QDialog* fromHistory = student.ShowScanOf(0);
  ASSERT_NE(fromHistory, nullptr) << student.Message->text().toStdString();
  fromHistory->close();
  // The journal still holds the old path. The same rows that opened a window before must now give
  // null and name the absent file, in both tabs.
  ASSERT_TRUE(QFile::rename(scan_, scan_ + QStringLiteral(".moved")));
  EXPECT_EQ(results.ShowScanOf(0), nullptr);
  EXPECT_TRUE(results.ResultsMessage->text().contains(QStringLiteral("нет такого файла")))
      << results.ResultsMessage->text().toStdString();
  EXPECT_EQ(student.ShowScanOf(0), nullptr);
  EXPECT_TRUE(student.Message->text().contains(QStringLiteral("нет такого файла")))
      << student.Message->text().toStdString();
}

TEST(MarkingDialogScan, TheCardTabOpensAScan) {
  // Made without a journal or a scan: the button has to be there from the start.
  MarkingDialog marking;
  ASSERT_NE(marking.OpenScan, nullptr);
  EXPECT_EQ(marking.OpenScan->text(), QStringLiteral("Открыть скан…"));
}

}  // namespace
}  // namespace vertikon
