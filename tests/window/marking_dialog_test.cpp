// BitBtn5 and the marking window on a real main window, a real journal (an SQLite file in
// the test's folder, through VERTIKON_DATA) and a real settings file: a card by its code,
// answers typed and marked, the fast way, the student's name and the saved items, the mark
// scale, the results of the work as CSV and PDF read back.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <filesystem>
#include <functional>
#include <map>
#include <tuple>

#include "answer_parsing.h"
#include "bevel_panel.h"
#include "card_notation.h"
#include "card_reference.h"
#include "class_cards.h"
#include "file_faults.h"
#include "follow_up_dialog.h"
#include "follow_up_work.h"
#include "journal.h"
#include "marking_dialog.h"
#include "one_path_dialog.h"
#include "output/file_helpers.h"
#include "results_tab.h"
#include "series_code.h"
#include "sheets_layout.h"
#include "slot_names.h"
#include "student_tab.h"
#include "window_fixture.h"

namespace vertikon {
namespace {

using testing::OnePathDialog;

// Division up to 100: the cards of the work, cards 1 to 3 of the series.
const Series kSeries{kDivision, 100, 1, 2024, kDrawsVersion, NumberType::Integers};

// The fixture holds the values the tests expect beside the files the program writes. SetUp
// computes the code and cards from kSeries without the window, RecordWork puts a work of that code
// in the journal, OpenMarking drives the real window, and SavedItems opens the journal file anew.
// A check of saved items therefore reads what reached the disk, not what the window remembers.
class MarkingDialogTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The program must find its journal at the very path the helpers open directly, so this is set
    // before a test opens the marking window. JournalPath() lies in folder_, which belongs to the
    // base fixture.
    qputenv("VERTIKON_DATA", JournalPath().toUtf8());
    code_ = EncodeSeries(kSeries);
    // Cards 1 to 3 sit at indexes 0 to 2, so cards_[1] is card 2. RecordWork hands out the same
    // three numbers.
    cards_ = ReplayCards(kSeries, 1, 3);
  }
  void TearDown() override {
    WindowTest::TearDown();
    // The environment belongs to the whole process, so a value left here would send later tests to
    // a journal path of this one.
    qunsetenv("VERTIKON_DATA");
  }

  QString JournalPath() const {
    return folder_.filePath(QStringLiteral("journal/vertikon.sqlite"));
  }

  // A class of three, each with a card of the series.
  void RecordWork() { RecordWork(code_); }
  // Saves the class and gives its students cards 1, 2, 3 in the order StudentsOf returns them. The
  // tests rely on that order: Иванова has card 1, Петров card 2, Сидоров card 3. The code is a
  // parameter so that a work can be stored under another spelling of the same series. The new
  // work's id goes to workId_.
  void RecordWork(const std::string& code) {
    Journal journal = Journal::Open(JournalPath());
    const std::int64_t classId = journal.SaveClass(
        QStringLiteral("6А"), {{QStringLiteral("Иванова"), QStringLiteral("Анна"), {}},
                               {QStringLiteral("Петров"), QStringLiteral("Борис"), {}},
                               {QStringLiteral("Сидоров"), QStringLiteral("Виктор"), {}}});
    Work work{
        QString::fromStdString(code), QStringLiteral("Деление"), QDate(2027, 3, 12), classId, {}};
    std::int32_t card = 1;
    for (const StoredStudent& student : journal.StudentsOf(classId))
      work.assignments.push_back({student.id, card++});
    workId_ = journal.RecordWork(work);
  }

  // Opens the marking window the way a teacher does, by a click on BitBtn5, after the save dialogs
  // have been replaced by files_. The reference is good only while the main window lives.
  MarkingDialog& OpenMarking() {
    TForm1& w = Window();
    w.SetSaveDialogs(&files_);
    QTest::mouseClick(w.BitBtn5, Qt::LeftButton);
    MarkingDialog* dialog = w.OpenMarkingDialog();
    EXPECT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    return *dialog;
  }

  // A fresh marking window on the same journal and settings file.
  MarkingDialog& Reopen() {
    // Dropping the main window forces the next one to load everything from the journal and the
    // settings file. A MarkingDialog reference taken before this call must not be used after it,
    // which is why the tests go on with a new name such as `again`.
    window_.reset();
    return OpenMarking();
  }

  // Types straight into the code field, wherever the focus is, and sends Enter to submit. The old
  // text is cleared first so that a second code is not appended to it.
  static void TypeCode(MarkingDialog& dialog, const std::string& code) {
    dialog.CodeField->clear();
    QTest::keyClicks(dialog.CodeField, QString::fromStdString(code));
    QTest::keyClick(dialog.CodeField, Qt::Key_Return);
  }

  // Each answer typed into the field that has the focus, then Enter.
  static void TypeAnswers(MarkingDialog& dialog, const std::vector<std::string>& answers) {
    // Relies on Enter moving the focus on: the field is looked up again for each answer, so the
    // list fills consecutive fields from the one focused at the start. Callers must have the first
    // field focused, as it is after a card opens. An empty string types nothing and sends only the
    // Enter, leaving that item unanswered.
    for (const std::string& answer : answers) {
      QWidget* field = dialog.focusWidget();
      QTest::keyClicks(field, QString::fromStdString(answer));
      QTest::keyClick(field, Qt::Key_Return);
    }
  }

  // As a keyboard or a scanner types: each key to the widget that has the focus then.
  static void TypeAtFocus(MarkingDialog& dialog, const std::string& text) {
    // The focus is asked for before each key, because a scan begun in an answer or a tick may move
    // to the code field halfway. Keys sent to the first widget throughout would test something
    // else.
    for (const char c : text) QTest::keyClick(dialog.focusWidget(), c);
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
  }

  // Looks only into cards_, so the card must be 1 to 3. The result is in item order: element 0
  // answers item 1.
  std::vector<std::string> RightAnswers(std::int32_t card) const {
    std::vector<std::string> answers;
    for (const CardExample& example : cards_[static_cast<std::size_t>(card - 1)].examples)
      answers.push_back(AnswerText(example));
    return answers;
  }

  // What the journal holds for the card of the work (workId_ unless named).
  std::map<int, ItemResult> SavedItems(std::int32_t card) const {
    return SavedItems(workId_, card);
  }
  // Joins two lists of the journal: the assignment with this card number gives an id, and the
  // results with that id are collected by item number, 1 to 12. A card the work does not hold and
  // a card with nothing saved both give an empty map.
  std::map<int, ItemResult> SavedItems(std::int64_t workId, std::int32_t card) const {
    const Journal journal = Journal::Open(JournalPath());
    std::map<int, ItemResult> items;
    for (const StoredAssignment& assignment : journal.AssignmentsOf(workId))
      if (assignment.card == card)
        for (const StoredResult& result : journal.ResultsOf(workId))
          if (result.assignmentId == assignment.id) items[result.result.item] = result.result;
    return items;
  }

  static std::string Text(const QLabel* label) { return label->text().toStdString(); }

  // The teacher stops: what was typed or ticked is saved at the pause.
  static void Pause() { QTest::qWait(700); }

  std::string code_;
  std::vector<Card> cards_;
  // Stays 0 until RecordWork has run, so the one-argument SavedItems is of use only after it. A
  // test that records a second work keeps that id itself and passes it.
  std::int64_t workId_ = 0;
  // Answers the window's save dialogs with the path given last by SetPath and keeps each question
  // in `asked`, so SetPath must come before the click that saves.
  OnePathDialog files_{""};
};

// Places the button by comparing it with its neighbour BitBtn4 and with Panel3, not with fixed
// coordinates, and then checks that the button does not open a second window.
TEST_F(MarkingDialogTest, BitBtn5SitsRightOfTheSheetsAndIsAlwaysEnabled) {
  TForm1& w = Window();
  EXPECT_TRUE(w.BitBtn5->isEnabled());
  EXPECT_EQ(w.BitBtn5->geometry().size(), w.BitBtn4->geometry().size());
  EXPECT_EQ(w.BitBtn5->geometry().top(), w.BitBtn4->geometry().top());
  // QRect::right() is left + width - 1, the last pixel inside. A neighbour at left 100 and 50 wide
  // ends at 149, so this button would start at 152 and leave two free pixels, 150 and 151.
  EXPECT_EQ(w.BitBtn5->geometry().left(), w.BitBtn4->geometry().right() + 3);
  EXPECT_LE(w.BitBtn5->geometry().right(), w.Panel3->geometry().right());
  EXPECT_EQ(w.BitBtn5->toolTip().toStdString(), "Проверка работ");
  EXPECT_FALSE(w.BitBtn5->icon().isNull());
  MarkingDialog& dialog = OpenMarking();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Проверка работ");
  // With the window already open, a second click must lead back to the same object. The addresses
  // are compared, since an equal title would not tell two windows apart.
  QTest::mouseClick(w.BitBtn5, Qt::LeftButton);
  EXPECT_EQ(w.OpenMarkingDialog(), &dialog);
}

// A follow-up card, typed or scanned by its own code, is shown as it was printed, named by
// its student, and its items are saved to the follow-up work alone.
TEST_F(MarkingDialogTest, AFollowUpCardIsMarkedForTheFollowUpWork) {
  RecordWork();
  std::int64_t followUpId = 0;
  FollowUpWork followUp;
  {
    Journal journal = Journal::Open(JournalPath());
    const std::vector<StoredAssignment> assignments = journal.AssignmentsOf(workId_);
    std::vector<ItemResult> items;
    // Twelve results for card 2, item 4 alone wrong. The other two students get none, so the plan
    // below must come out with exactly one card.
    for (int item = 1; item <= kSlotCount; ++item)
      items.push_back({item, QStringLiteral("0"), item == 4 ? StoredMark::Wrong : StoredMark::Right,
                       QDateTime::currentDateTimeUtc()});
    journal.SaveResults(assignments[1].id, items);
    followUp = PlanFollowUpWork(journal, workId_, false);
    followUpId = RecordFollowUp(journal, followUp, QDate(2027, 3, 19));
  }
  ASSERT_EQ(followUp.cards.size(), 1u);
  const FollowUpStudentCard& card = followUp.cards[0];
  MarkingDialog& dialog = OpenMarking();
  // Both spellings must lead to the same card: the follow-up's own code with the number after a
  // space, and the payload of its QR code. The student keeps card number 2 although the follow-up
  // holds just one card.
  for (const std::string& typed : {card.code + " 2", QrPayload(card.followUp)}) {
    TypeCode(dialog, typed);
    ASSERT_TRUE(dialog.ShownCard().has_value()) << typed;
    EXPECT_EQ(*dialog.ShownCard(), card.card) << typed;
    EXPECT_EQ(Text(dialog.StudentName), "Ученик: Петров Борис") << typed;
  }
  for (int position = 1; position <= kSlotCount; ++position)
    EXPECT_EQ(dialog.Examples[static_cast<std::size_t>(position - 1)]->toolTip().toStdString(),
              SpecialCaseName(card.card, card.card.At(position)))
        << "item " << position;
  // RightAnswers() cannot serve here: it reads the cards of the original series, while this card
  // was made for the follow-up and has other examples.
  std::vector<std::string> answers;
  for (const CardExample& example : card.card.examples) answers.push_back(AnswerText(example));
  TypeAnswers(dialog, answers);
  EXPECT_EQ(Text(dialog.Score), "Верно: 12 из 12");
  EXPECT_EQ(SavedItems(followUpId, 2).size(), 12u);
  // The same student has card 2 in both works. Results stored by card number alone would overwrite
  // item 4 with the right answer just typed, so the old mark must still be there.
  const std::map<int, ItemResult> original = SavedItems(workId_, 2);
  ASSERT_EQ(original.size(), 12u);
  EXPECT_EQ(original.at(4).mark, StoredMark::Wrong) << "the work followed keeps its marks";

  // Its results: the card as the follow-up made it, and its case beside the work's.
  dialog.Tabs->setCurrentIndex(1);
  // No work is chosen by hand: the results tab must show the follow-up as soon as it is opened.
  EXPECT_EQ(dialog.Results->ShownWork(), followUpId);
  ASSERT_EQ(dialog.Results->ResultsTable->rowCount(), 1);
  EXPECT_EQ(dialog.Results->ResultsTable->item(0, 0)->text().toStdString(), "Петров Борис");
  // The table's columns are the student in 0, the card in 1, items 1 to 12 in 2 to 13, the score
  // in 14 and the mark in 15. Item n therefore stands in column n + 1.
  EXPECT_EQ(dialog.Results->ResultsTable->item(0, 14)->text().toStdString(), "12/12");
  // The case is named from the original card's item 4, the one marked wrong. The line then
  // compares the works: one of one missed it in the first, none of one in the follow-up.
  const std::string wrongCase(SpecialCaseName(cards_[1], cards_[1].At(4)));
  EXPECT_EQ(dialog.Results->Cases->text().toStdString(),
            "Не решили, из проверенных:\n" + wrongCase + ": 1 из 1 → 0 из 1");
  EXPECT_EQ(dialog.Results->WorkChoice->currentText().toStdString(),
            "Работа над ошибками: деление, числа до 100, 19.03.2027");
  EXPECT_FALSE(dialog.Results->FollowUpButton->isEnabled());
}

// «Работа над ошибками…»: the students with an item not right, ticked in or out, their
// sheets saved with «и повторение», and the follow-up work recorded linked to the work.
TEST_F(MarkingDialogTest, TheFollowUpOfTheWorkShownIsMadeForTheStudentsTicked) {
  RecordWork();
  {
    Journal journal = Journal::Open(JournalPath());
    const std::vector<StoredAssignment> assignments = journal.AssignmentsOf(workId_);
    // Builds a full set of twelve results in which the listed items are wrong. An empty list gives
    // a card with every item right.
    const auto marked = [](std::vector<int> wrong) {
      std::vector<ItemResult> items;
      for (int item = 1; item <= kSlotCount; ++item)
        items.push_back(
            {item, QStringLiteral("0"),
             std::count(wrong.begin(), wrong.end(), item) ? StoredMark::Wrong : StoredMark::Right,
             QDateTime::currentDateTimeUtc()});
      return items;
    };
    // One student with no mistake, one with a single mistake and one with two. The first must not
    // be offered at all, which is why the list below has two rows and Петров is row 0.
    journal.SaveResults(assignments[0].id, marked({}));
    journal.SaveResults(assignments[1].id, marked({4}));
    journal.SaveResults(assignments[2].id, marked({1, 2}));
  }
  MarkingDialog& dialog = OpenMarking();
  dialog.Tabs->setCurrentIndex(1);
  dialog.Results->ShowResults(workId_);
  QTest::mouseClick(dialog.Results->FollowUpButton, Qt::LeftButton);
  // The click returns nothing, so the new window is looked for among the children of the results
  // tab. The test gets this far only because that window opens without blocking the click.
  FollowUpDialog* followUp = nullptr;
  for (QObject* child : dialog.Results->children())
    if (auto* opened = dynamic_cast<FollowUpDialog*>(child)) followUp = opened;
  ASSERT_NE(followUp, nullptr);
  EXPECT_EQ(followUp->windowTitle().toStdString(), "Работа над ошибками");
  ASSERT_EQ(followUp->Students->count(), 2);
  EXPECT_EQ(followUp->Students->item(0)->text().toStdString(),
            "Петров Борис — " + std::string(SpecialCaseName(cards_[1], cards_[1].At(4))));
  // rfind(text, 0) looks at position 0 only, so a result of 0 means "starts with". The cases after
  // the dash are left open because this student has two wrong items.
  EXPECT_EQ(followUp->Students->item(1)->text().toStdString().rfind("Сидоров Виктор — ", 0), 0u);
  followUp->Students->item(1)->setCheckState(Qt::Unchecked);
  followUp->Review->setChecked(true);
  const QString pdfPath = folder_.filePath(QStringLiteral("follow-up.pdf"));
  files_.SetPath(pdfPath.toStdString());
  QTest::mouseClick(followUp->SaveSheets, Qt::LeftButton);
  EXPECT_EQ(followUp->Message->text().toStdString(),
            "Сохранено: " + pdfPath.toStdString() + "; работа записана в журнал");
  // The PDF is read back as text by the external pdftotext. Its error output is dropped, so
  // without the tool the text is empty and the first search for a name or title fails, printing
  // that empty text.
  const std::string pdf =
      testing::RunCommand("pdftotext '" + pdfPath.toStdString() + "' - 2>/dev/null");
  EXPECT_NE(pdf.find("Работа над ошибками: деление, числа до"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("Петров Борис"), std::string::npos) << pdf;
  EXPECT_EQ(pdf.find("Сидоров Виктор"), std::string::npos) << pdf;

  const Journal journal = Journal::Open(JournalPath());
  const std::vector<StoredWork> works = journal.Works();
  ASSERT_EQ(works.size(), 2u);
  // The follow-up comes second in Works(), after the work it was made from, and must carry the
  // link back to it.
  EXPECT_EQ(journal.FollowedWork(works[1].id), workId_);
  const std::vector<QString> codes = journal.FollowUpCodesOf(works[1].id);
  ASSERT_EQ(codes.size(), 1u);
  const FollowUp made = DecodeFollowUp(codes[0].toStdString());
  // The code stored in the journal is decoded and compared whole: the series, card 2, a set with
  // one bit for the slot of the wrong item, and the repetition ticked above. The bit comes from
  // the slot of the example printed at position 4, not from the number 4, as the two may differ.
  EXPECT_EQ(made, (FollowUp{kSeries, 2, SlotBit(cards_[1].At(4).slot), true}));
}

// Follows one card through its whole life: typed with a mistake of each kind, saved, left by a
// scan, opened again in a new window and corrected in one item.
TEST_F(MarkingDialogTest, TypedAnswersAreMarkedAsTypedSavedPerItemAndShownAgain) {
  RecordWork();
  const QDateTime before = QDateTime::currentDateTimeUtc();
  MarkingDialog& dialog = OpenMarking();
  EXPECT_TRUE(dialog.HasJournal());
  TypeCode(dialog, code_ + " 2");
  ASSERT_TRUE(dialog.ShownCard().has_value());
  EXPECT_EQ(*dialog.ShownCard(), cards_[1]);
  EXPECT_EQ(Text(dialog.CardHeader), CardHeader(cards_[1]));
  EXPECT_EQ(Text(dialog.StudentName), "Ученик: Петров Борис");
  // TypeAnswers starts at whatever has the focus, so this is also the condition for the answers
  // below landing in their own fields.
  EXPECT_EQ(dialog.focusWidget(), dialog.Answers[0]);

  // Right but item 3 (one off), item 5 (no number) and item 12 (not answered).
  std::vector<std::string> answers = RightAnswers(2);
  // The wrong answer is derived from the right one by adding 1, so it is a proper number and
  // certainly wrong. A fixed literal could happen to be the right answer of this card.
  const ParsedAnswer right3 = ParseAnswer(answers[2]);
  answers[2] = ValueText(right3.value + Decimal::Whole(1));
  answers[4] = "12x";
  // Three kinds of miss give different signs: a wrong number ✗, unreadable text ? with a reason,
  // an empty field nothing. All three lower the score, 12 - 3 = 9, and the total stays 12. Nine
  // right earns a 4, as the 4 begins at nine.
  answers[11] = "";
  answers[0] = "(" + answers[0] + ")";  // a bracketed answer is still a number
  TypeAnswers(dialog, answers);
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const std::string expected = i == 2 ? "✗" : i == 4 ? "?" : i == 11 ? "" : "✓";
    EXPECT_EQ(Text(dialog.ItemSigns[i]), expected) << "item " << i + 1;
  }
  EXPECT_EQ(Text(dialog.Reasons[4]), ParseAnswer("12x").reason);
  EXPECT_FALSE(Text(dialog.Reasons[4]).empty());
  EXPECT_EQ(Text(dialog.Score), "Верно: 9 из 12");
  EXPECT_EQ(Text(dialog.MarkLabel), "Оценка: 4");

  // Read without Pause(), since the Enter after each answer must already have written it. Items 3
  // and 5 are both stored as wrong, with the text as typed, so "12x" and the bracketed first
  // answer can be shown again unchanged.
  const std::map<int, ItemResult> saved = SavedItems(2);
  ASSERT_EQ(saved.size(), 11u) << "the item not answered is not written";
  EXPECT_EQ(saved.at(3).mark, StoredMark::Wrong);
  EXPECT_EQ(saved.at(5).mark, StoredMark::Wrong);
  EXPECT_EQ(saved.at(5).answer.toStdString(), "12x");
  EXPECT_EQ(saved.at(1).mark, StoredMark::Right);
  EXPECT_EQ(saved.at(1).answer.toStdString(), answers[0]);
  for (const auto& [item, result] : saved) {
    // One millisecond of slack below keeps a rounding of the stored time from failing the check.
    EXPECT_GE(result.markedAt, before.addMSecs(-1)) << item;
    EXPECT_LE(result.markedAt, QDateTime::currentDateTimeUtc()) << item;
  }

  // The next card scanned while an answer field has the focus: the code field takes it.
  dialog.Answers[11]->setFocus();
  // The focus is in item 12, left empty above. If the payload went into that field, a twelfth
  // result would appear for card 2, so the count must stay at 11.
  TypeAtFocus(dialog, QrPayload(kSeries, 1));
  ASSERT_TRUE(dialog.ShownCard().has_value());
  EXPECT_EQ(dialog.ShownCard()->number, 1);
  EXPECT_EQ(SavedItems(2).size(), 11u) << "nothing of the payload was saved as an answer";

  // Edited later: the corrected item only is written again.
  MarkingDialog& again = Reopen();
  TypeCode(again, code_ + " 2");
  for (std::size_t i = 0; i < answers.size(); ++i)
    EXPECT_EQ(again.Answers[i]->text().toStdString(), answers[i]) << "item " << i + 1;
  EXPECT_EQ(Text(again.Score), "Верно: 9 из 12");
  again.Answers[2]->setFocus();
  // Typing replaces a selection. Without it the new digits would be added to the saved wrong
  // answer.
  again.Answers[2]->selectAll();
  QTest::keyClicks(again.Answers[2], QString::fromStdString(RightAnswers(2)[2]));
  QTest::keyClick(again.Answers[2], Qt::Key_Return);
  EXPECT_EQ(Text(again.Score), "Верно: 10 из 12");
  Pause();
  const std::map<int, ItemResult> edited = SavedItems(2);
  EXPECT_EQ(edited.at(3).mark, StoredMark::Right);
  // Times show what was written: item 3 must carry a newer one, and item 4, which nobody touched,
  // exactly the old one. Saving the whole card again would change both.
  EXPECT_GT(edited.at(3).markedAt, saved.at(3).markedAt);
  EXPECT_EQ(edited.at(4).markedAt, saved.at(4).markedAt);
}

// In the fast way only mistakes are entered, so the window must tell "not ticked yet" from
// "right". The test checks the journal before and after the teacher moves on to see where that
// line is drawn.
TEST_F(MarkingDialogTest, TheFastWayTicksTheWrongItemsByKeysOrClicks) {
  RecordWork();
  MarkingDialog& dialog = OpenMarking();
  TypeCode(dialog, QrPayload(kSeries, 3));
  ASSERT_TRUE(dialog.ShownCard().has_value());
  EXPECT_EQ(Text(dialog.StudentName), "Ученик: Сидоров Виктор");
  // A check box reacts to clicks on its indicator and label only, and the middle of a wide one may
  // be empty space. The click therefore goes 7 pixels from the left edge, at half the height.
  QTest::mouseClick(dialog.FastWay, Qt::LeftButton, {}, QPoint(7, dialog.FastWay->height() / 2));
  ASSERT_TRUE(dialog.FastWay->isChecked());
  EXPECT_EQ(Text(dialog.Score), "") << "switching the way marks nothing";
  EXPECT_TRUE(SavedItems(3).empty());
  EXPECT_EQ(Text(dialog.Keys[4]), AnswerText(cards_[2].At(5))) << "the key is shown";
  EXPECT_FALSE(dialog.Answers[0]->isEnabled());
  // The keys follow the top row of the keyboard: 3 is item 3, 0 is item 10 and = is item 12. Each
  // press toggles, so the two zeros cancel out. In WrongItems the index is one less than the item,
  // so the click below on index 5 ticks item 6.
  for (const Qt::Key key : {Qt::Key_3, Qt::Key_Equal, Qt::Key_0, Qt::Key_0})
    QTest::keyClick(dialog.focusWidget(), key);
  QTest::mouseClick(dialog.WrongItems[5], Qt::LeftButton, {},
                    QPoint(7, dialog.WrongItems[5]->height() / 2));
  EXPECT_TRUE(dialog.WrongItems[2]->isChecked());
  EXPECT_TRUE(dialog.WrongItems[11]->isChecked());
  EXPECT_FALSE(dialog.WrongItems[9]->isChecked()) << "0 twice: item 10 ticked and unticked";
  EXPECT_TRUE(dialog.WrongItems[5]->isChecked());
  EXPECT_EQ(Text(dialog.ItemSigns[2]), "✗");
  EXPECT_EQ(Text(dialog.ItemSigns[0]), "") << "right only once the teacher moves on";
  // The score already counts unticked items as right, 12 - 3 = 9, although neither their signs nor
  // the journal say so yet.
  EXPECT_EQ(Text(dialog.Score), "Верно: 9 из 12");
  EXPECT_EQ(Text(dialog.MarkLabel), "Оценка: 4");

  // The ticks are in the journal at the pause; the rest waits for the teacher to move on.
  Pause();
  std::map<int, ItemResult> saved = SavedItems(3);
  for (const int item : {3, 6, 12}) EXPECT_EQ(saved[item].mark, StoredMark::Wrong) << item;
  EXPECT_EQ(saved.count(10), 0u) << "ticked and taken back before the pause: nothing written";
  EXPECT_EQ(saved.count(1), 0u);

  // The next card scanned while a tick has the focus: the code field takes it, and the card
  // shown counts right but for its ticks.
  TypeAtFocus(dialog, QrPayload(kSeries, 1));
  ASSERT_TRUE(dialog.ShownCard().has_value());
  EXPECT_EQ(dialog.ShownCard()->number, 1);
  saved = SavedItems(3);
  // Leaving the card completes it: the three ticks saved at the pause are joined by nine right
  // items. None has an answer text, because nothing was typed.
  ASSERT_EQ(saved.size(), 12u);
  for (const auto& [item, result] : saved) {
    EXPECT_EQ(result.mark,
              item == 3 || item == 6 || item == 12 ? StoredMark::Wrong : StoredMark::Right)
        << item;
    EXPECT_TRUE(result.answer.isEmpty());
  }
  // Digits are tick keys in the fast way, and the payload of the next card contains digits. They
  // must not tick items on the card left or on the card opened.
  EXPECT_TRUE(SavedItems(1).empty()) << "the scanned digits ticked nothing";

  MarkingDialog& again = Reopen();
  // The number may also follow the code after a colon instead of a space. The saved marks come
  // back as ticks, and the way itself is still the fast one after the restart.
  TypeCode(again, code_ + ":3");
  EXPECT_TRUE(again.FastWay->isChecked());
  EXPECT_TRUE(again.WrongItems[5]->isChecked());
  EXPECT_FALSE(again.WrongItems[4]->isChecked());
  EXPECT_EQ(Text(again.Score), "Верно: 9 из 12");
}

// Runs three refusals through the same field: a code that does not decode, a code without a card
// number and a number out of range. Each must give its own message and open no card.
TEST_F(MarkingDialogTest, ACodeThatCannotBeReadIsRefusedBesideTheFieldWithItsOwnReason) {
  MarkingDialog& dialog = OpenMarking();
  std::string wrongCheck = code_;
  // The last character becomes A, or B if it already was A, so it differs from the real one
  // whatever the code is.
  wrongCheck.back() = wrongCheck.back() == 'A' ? 'B' : 'A';
  std::string reason;
  // The expected text is taken from the decoder's own exception, so the window must pass that
  // reason on unchanged. The ASSERT after it stops the test if the altered code should still
  // decode.
  try {
    DecodeSeries(wrongCheck);
  } catch (const SeriesCodeError& error) {
    reason = error.what();
  }
  ASSERT_FALSE(reason.empty());
  const std::pair<std::string, std::string> cases[] = {
      {wrongCheck + " 5", reason},
      {code_, "В «" + code_ + "» нет номера карточки: наберите его после кода серии через пробел"},
      {code_ + " 10000", "Номер карточки 10000 вне диапазона 1..9999"},
  };
  for (const auto& [typed, message] : cases) {
    TypeCode(dialog, typed);
    EXPECT_EQ(Text(dialog.CodeMessage), message) << typed;
    EXPECT_FALSE(dialog.ShownCard().has_value());
  }
  // One key is enough. The refusal belongs to the text that was submitted, so it must not stay
  // beside a different one.
  QTest::keyClicks(dialog.CodeField, QStringLiteral("x"));
  EXPECT_EQ(Text(dialog.CodeMessage), "") << "a change clears the refusal";
}

// Scale[0], Scale[1] and Scale[2] hold the fewest right answers for a 5, a 4 and a 3. The test
// changes them with a card on screen, since the mark shown has to follow at once.
TEST_F(MarkingDialogTest, TheMarkScaleIsEditedInTheWindowAndKeptInTheSettingsFile) {
  MarkingDialog& dialog = OpenMarking();
  TypeCode(dialog, code_ + " 1");
  TypeAnswers(dialog, RightAnswers(1));
  dialog.Answers[0]->setFocus();
  // Replaces one right answer by 0,5, which leaves 11 right. No Enter follows, so the score must
  // keep up with the typing itself.
  dialog.Answers[0]->selectAll();
  QTest::keyClicks(dialog.Answers[0], QStringLiteral("0,5"));
  EXPECT_EQ(Text(dialog.Score), "Верно: 11 из 12");
  EXPECT_EQ(Text(dialog.MarkLabel), "Оценка: 5");
  // Eleven right was a 5 before this change. With 12 needed for a 5, the same score falls to a 4,
  // and the file must hold the new threshold without any saving step.
  dialog.Scale[0]->setValue(12);
  EXPECT_EQ(Text(dialog.MarkLabel), "Оценка: 4");
  EXPECT_NE(ReadSettings().find("[Marking]\nFive=12\nFour=9\nThree=6\n"), std::string::npos)
      << ReadSettings();
  // A 4's threshold equal to the 5's is accepted, so the file takes Four=12. The 0 that follows
  // lies below the 3's threshold of 6 and is refused, so Four stays 12. That is what the file and
  // the reopened window are checked for: 12, 12 and 6.
  dialog.Scale[1]->setValue(12);
  dialog.Scale[1]->setValue(0);  // below the 3's threshold: refused, the file keeps 12/9/6
  EXPECT_EQ(Text(dialog.ScaleMessage), *ScaleProblem(MarkScale{12, 0, 6}));
  EXPECT_NE(ReadSettings().find("Four=12\n"), std::string::npos) << ReadSettings();
  MarkingDialog& again = Reopen();
  EXPECT_EQ(again.Scale[0]->value(), 12);
  EXPECT_EQ(again.Scale[1]->value(), 12);
  EXPECT_EQ(again.Scale[2]->value(), 6);
}

TEST_F(MarkingDialogTest, WithoutAJournalTheCardIsStillMarkedAndTheWindowSaysWhy) {
  // A folder where the journal's file would be: no journal can be opened there.
  ASSERT_TRUE(QDir().mkpath(JournalPath()));
  MarkingDialog& dialog = OpenMarking();
  EXPECT_FALSE(dialog.HasJournal());
  // Only the beginning is compared, since the reason after it depends on the system. The cut is
  // made on the QString, where 23 counts letters. In UTF-8 a Cyrillic letter takes two bytes and
  // the cut would fall elsewhere.
  EXPECT_EQ(dialog.JournalState->text().left(23).toStdString(), "Журнал недоступен, резу");
  TypeCode(dialog, code_ + " 1");
  EXPECT_EQ(Text(dialog.StudentName), "Ученик неизвестен: журнал недоступен");
  // Marking must not depend on the journal: signs, score and mark come from the card replayed from
  // its code, so all twelve answers still give a 5.
  TypeAnswers(dialog, RightAnswers(1));
  EXPECT_EQ(Text(dialog.Score), "Верно: 12 из 12");
  EXPECT_EQ(Text(dialog.MarkLabel), "Оценка: 5");
}

TEST_F(MarkingDialogTest, ACardOfNoWorkIsMarkedWithoutAName) {
  RecordWork();
  MarkingDialog& dialog = OpenMarking();
  // Card 4 exists in the series, since any number in range can be replayed, but RecordWork gave
  // out only 1 to 3. It is therefore shown with its examples and without a student.
  TypeCode(dialog, code_ + " 4");
  ASSERT_TRUE(dialog.ShownCard().has_value());
  EXPECT_EQ(Text(dialog.StudentName), "Этой карточки нет ни в одной работе журнала");
}

// Sheets printed before the codes of the second form carry the first; the journal's work
// holds it as printed, and the card is found by either.
TEST_F(MarkingDialogTest, AWorkOfACodeOfTheFirstFormHoldsItsCards) {
  const std::string firstForm = "3J2223ZAF";
  // Two conditions the test stands on: the literal decodes to the same series, and it is spelled
  // differently from code_. If the spellings were equal, a search by plain text would pass too.
  ASSERT_EQ(DecodeSeries(firstForm), kSeries);
  ASSERT_NE(firstForm, code_);
  RecordWork(firstForm);
  MarkingDialog& dialog = OpenMarking();
  // The work is stored under the first spelling only, so finding it by code_ shows that the series
  // is compared and not the text.
  for (const std::string& code : {firstForm, code_}) {
    TypeCode(dialog, code + " 2");
    EXPECT_EQ(Text(dialog.StudentName), "Ученик: Петров Борис") << code;
  }
  TypeAnswers(dialog, RightAnswers(2));
  EXPECT_EQ(SavedItems(2).size(), 12u);
  // An answer typed without Enter is kept when the window closes.
  dialog.Answers[0]->setFocus();
  dialog.Answers[0]->selectAll();
  QTest::keyClicks(dialog.Answers[0], QStringLiteral("99"));
  // Neither Enter nor a pause comes before the close, so closing must itself write the answer
  // still being typed.
  dialog.close();
  EXPECT_EQ(SavedItems(2).at(1).answer.toStdString(), "99");
}

// One series handed out to two classes: card 2 is held in both works.
TEST_F(MarkingDialogTest, ACardOfTwoWorksIsMarkedForTheWorkChosenAndEachKeepsItsOwnResults) {
  RecordWork();
  const std::int64_t firstWork = workId_;
  std::int64_t secondWork = 0;
  {
    Journal journal = Journal::Open(JournalPath());
    // A second class gets cards 1 and 2 of the same series, one day later. Cards 1 and 2 are now
    // held by both works and card 3 by the first alone, which gives the test both situations.
    const std::int64_t classId = journal.SaveClass(
        QStringLiteral("6Б"), {{QStringLiteral("Кузнецова"), QStringLiteral("Дарья"), {}},
                               {QStringLiteral("Орлов"), QStringLiteral("Глеб"), {}}});
    const std::vector<StoredStudent> students = journal.StudentsOf(classId);
    secondWork = journal.RecordWork(Work{QString::fromStdString(code_),
                                         QStringLiteral("Все действия"),
                                         QDate(2027, 3, 13),
                                         classId,
                                         {{students[0].id, 1}, {students[1].id, 2}}});
  }
  MarkingDialog& dialog = OpenMarking();
  TypeCode(dialog, code_ + " 3");
  EXPECT_FALSE(dialog.HoldingChoice->isVisible()) << "card 3 is of one work only";
  EXPECT_EQ(Text(dialog.StudentName), "Ученик: Сидоров Виктор");

  TypeCode(dialog, code_ + " 2");
  ASSERT_TRUE(dialog.HoldingChoice->isVisible());
  ASSERT_EQ(dialog.HoldingChoice->count(), 2);
  // The later work, of 13.03, comes first and is the one chosen at the start. Each line gives the
  // class, the date, the title and the number of cards, enough to tell the works apart.
  EXPECT_EQ(dialog.HoldingChoice->itemText(0).toStdString(),
            "6Б — 13.03.2027, Все действия, карточек: 2");
  EXPECT_EQ(dialog.HoldingChoice->itemText(1).toStdString(),
            "6А — 12.03.2027, Деление, карточек: 3");
  EXPECT_EQ(dialog.HoldingChoice->currentIndex(), 0);
  EXPECT_EQ(Text(dialog.StudentName), "Ученик: Орлов Глеб");
  TypeAnswers(dialog, RightAnswers(2));
  // Kept as a snapshot. After the other work has been marked, the same items are read again and
  // compared whole, texts and times included.
  const std::map<int, ItemResult> secondSaved = SavedItems(secondWork, 2);
  ASSERT_EQ(secondSaved.size(), 12u);

  // The earlier work chosen: its student, and none of the answers typed for the other.
  QTest::keyClick(dialog.HoldingChoice, Qt::Key_Down);
  EXPECT_EQ(dialog.HoldingChoice->currentIndex(), 1);
  EXPECT_EQ(Text(dialog.StudentName), "Ученик: Петров Борис");
  // Changing the work must load that work's own answers, here none. Texts left over from the other
  // student would be saved under the wrong name.
  for (std::size_t i = 0; i < dialog.Answers.size(); ++i)
    EXPECT_TRUE(dialog.Answers[i]->text().isEmpty()) << "item " << i + 1;
  // The choice box was being used, and TypeAnswers writes wherever the focus is, so the first
  // field has to be focused again.
  dialog.Answers[0]->setFocus();
  std::vector<std::string> answers = RightAnswers(2);
  // Division up to 100 has no answer this large, so 7777 is wrong on any card of the series.
  answers[0] = "7777";
  TypeAnswers(dialog, answers);
  const std::map<int, ItemResult> firstSaved = SavedItems(firstWork, 2);
  ASSERT_EQ(firstSaved.size(), 12u);
  EXPECT_EQ(firstSaved.at(1).answer.toStdString(), "7777");
  EXPECT_EQ(firstSaved.at(1).mark, StoredMark::Wrong);
  EXPECT_EQ(SavedItems(secondWork, 2), secondSaved) << "the other work's card is untouched";
  EXPECT_TRUE(SavedItems(firstWork, 1).empty());

  // The next card the chosen work holds opens with that work chosen, and so does this one.
  for (const auto& [card, student] :
       {std::pair{" 1", "Ученик: Иванова Анна"}, std::pair{" 2", "Ученик: Петров Борис"}}) {
    // Card 1 is held by both works as well. It must open for the work chosen last and not fall
    // back to the latest one, or a teacher going through a pile would have to choose again at
    // every card.
    TypeCode(dialog, code_ + card);
    EXPECT_EQ(dialog.HoldingChoice->currentIndex(), 1) << card;
    EXPECT_EQ(Text(dialog.StudentName), student);
  }
  EXPECT_EQ(dialog.Answers[0]->text().toStdString(), "7777");

  // Back to the latest work: its own saved answers.
  QTest::keyClick(dialog.HoldingChoice, Qt::Key_Up);
  EXPECT_EQ(Text(dialog.StudentName), "Ученик: Орлов Глеб");
  EXPECT_EQ(dialog.Answers[0]->text().toStdString(), RightAnswers(2)[0]);
  EXPECT_EQ(Text(dialog.Score), "Верно: 12 из 12");
  // Going back and forth between the works has only shown things. The first work's items must be
  // the same as before, down to their times.
  EXPECT_EQ(SavedItems(firstWork, 2), firstSaved);

  // Each work tabled by its own cards.
  dialog.Tabs->setCurrentIndex(1);
  for (const auto& [work, student, score] : {std::tuple{firstWork, "Петров Борис", "11/12"},
                                             std::tuple{secondWork, "Орлов Глеб", "12/12"}}) {
    dialog.Results->ShowResults(work);
    EXPECT_EQ(dialog.Results->ShownWork(), work);
    ASSERT_GE(dialog.Results->ResultsTable->rowCount(), 2);
    EXPECT_EQ(dialog.Results->ResultsTable->item(1, 0)->text().toStdString(), student);
    // The score cell of a row may have no item at all, as for an absent student, so it is checked
    // before its text is read.
    ASSERT_NE(dialog.Results->ResultsTable->item(1, 14), nullptr) << student;
    EXPECT_EQ(dialog.Results->ResultsTable->item(1, 14)->text().toStdString(), score);
  }
}

// F3 on the card shown: the student missed the work. Kept in the journal, shown when the
// card reopens, and in the results a row that says so, with no mark and in no case.
TEST_F(MarkingDialogTest, AnAbsentStudentIsMarkedWithF3AndCountedAbsentInTheResults) {
  RecordWork();
  {
    // The block ends the use of this window before Reopen() below destroys it. The second `dialog`
    // is a different object.
    MarkingDialog& dialog = OpenMarking();
    TypeCode(dialog, code_ + " 1");
    TypeAnswers(dialog, RightAnswers(1));
    TypeCode(dialog, code_ + " 2");
    std::vector<std::string> answers = RightAnswers(2);
    answers[0] = "7777";
    // Only two items are answered, the first of them wrong. This leaves something saved that the
    // absence must hide from the results without deleting it.
    TypeAnswers(dialog, {answers[0], answers[1]});
    ASSERT_TRUE(dialog.Absent->isEnabled());
    // Sent to whatever has the focus, an answer field here, so F3 must work from inside the
    // answers.
    QTest::keyClick(dialog.focusWidget(), Qt::Key_F3);
    EXPECT_TRUE(dialog.Absent->isChecked());
    EXPECT_EQ(Text(dialog.MarkLabel), "Ученик отсутствовал, оценки нет");
    // The absence is in the journal as soon as the key is pressed, without Pause() or leaving the
    // card.
    EXPECT_EQ(Journal::Open(JournalPath()).AbsentOf(workId_).size(), 1u);
    TypeCode(dialog, code_ + " 3");
    EXPECT_FALSE(dialog.Absent->isChecked()) << "another student";
  }
  MarkingDialog& dialog = Reopen();
  TypeCode(dialog, code_ + " 2");
  EXPECT_TRUE(dialog.Absent->isChecked()) << "shown again";
  EXPECT_EQ(SavedItems(2).size(), 2u) << "what was typed stays saved";

  dialog.Tabs->setCurrentIndex(1);
  ResultsTab& results = *dialog.Results;
  const QTableWidget& table = *results.ResultsTable;
  ASSERT_EQ(table.rowCount(), 3);
  EXPECT_EQ(table.item(1, 0)->text().toStdString(), "Петров Борис");
  EXPECT_EQ(table.item(1, 2)->text().toStdString(), "") << "no item of an absent student";
  // The score cell has no item, while the item cells exist with empty text. The word for the
  // absence takes the place of the mark in column 15.
  EXPECT_EQ(table.item(1, 14), nullptr);
  EXPECT_EQ(table.item(1, 15)->text().toStdString(), "отсутствовал");
  EXPECT_EQ(results.Cases->text().indexOf(QStringLiteral("из 2")), -1)
      << "only the student marked is counted: " << results.Cases->text().toStdString();

  const std::string csvPath = folder_.filePath(QStringLiteral("results.csv")).toStdString();
  files_.SetPath(csvPath);
  QTest::mouseClick(results.SaveCsv, Qt::LeftButton);
  // Thirteen empty fields stand between the card number and the word: twelve items and the score.
  // The line ends on both sides make this a match of the whole row.
  EXPECT_NE(testing::ReadFile(csvPath).find("\r\nПетров Борис;2;;;;;;;;;;;;;;отсутствовал\r\n"),
            std::string::npos);
  const std::string pdfPath = folder_.filePath(QStringLiteral("results.pdf")).toStdString();
  files_.SetPath(pdfPath);
  QTest::mouseClick(results.SavePdf, Qt::LeftButton);
  // With -layout the cells of a table row stay on one text line. The code below cuts out that
  // line, from the name to the line end, to look at this student's row alone.
  const std::string pdf = testing::RunCommand("pdftotext -layout '" + pdfPath + "' - 2>/dev/null");
  const std::size_t row = pdf.find("Петров Борис");
  ASSERT_NE(row, std::string::npos) << pdf;
  const std::string line = pdf.substr(row, pdf.find('\n', row) - row);
  EXPECT_NE(line.find("отсутствовал"), std::string::npos) << line;
  EXPECT_EQ(line.find("✓"), std::string::npos) << line;

  // The student's own history says so too.
  dialog.Tabs->setCurrentIndex(2);
  StudentTab& student = *dialog.StudentResults;
  // The tab is asked for a student by id, which the fixture does not keep. It is found through the
  // assignment with card 2.
  std::int64_t boris = 0;
  {
    const Journal journal = Journal::Open(JournalPath());
    for (const StoredAssignment& assignment : journal.AssignmentsOf(workId_))
      if (assignment.card == 2) boris = assignment.studentId;
  }
  student.ShowStudent(boris);
  ASSERT_EQ(student.WorksTable->rowCount(), 1);
  EXPECT_EQ(student.WorksTable->item(0, 3)->text().toStdString(), "");
  EXPECT_EQ(student.WorksTable->item(0, 4)->text().toStdString(), "отсутствовал");
}

// Marks two of three cards, one with a mistake, and then follows the same data through the table,
// two CSV files, two PDFs and the printer. The third student is left unmarked on purpose.
TEST_F(MarkingDialogTest, TheResultsOfTheWorkAreTabledAndSavedAsCsvAndPdf) {
  RecordWork();
  MarkingDialog& dialog = OpenMarking();
  TypeCode(dialog, code_ + " 1");
  std::vector<std::string> answers = RightAnswers(1);
  answers[0] = "7777";
  TypeAnswers(dialog, answers);
  TypeCode(dialog, code_ + " 2");
  TypeAnswers(dialog, RightAnswers(2));
  dialog.Tabs->setCurrentIndex(1);
  ResultsTab& results = *dialog.Results;
  EXPECT_EQ(results.ShownWork(), workId_);
  const QTableWidget& table = *results.ResultsTable;
  ASSERT_EQ(table.rowCount(), 3);
  EXPECT_EQ(table.item(0, 0)->text().toStdString(), "Иванова Анна");
  EXPECT_EQ(table.item(0, 2)->text().toStdString(), "✗");
  EXPECT_EQ(table.item(0, 3)->text().toStdString(), "✓");
  EXPECT_EQ(table.item(0, 14)->text().toStdString(), "11/12");
  EXPECT_EQ(table.item(0, 15)->text().toStdString(), "5");
  // The unmarked student still has a row, with empty cells. Missing marks must look different from
  // wrong ones.
  EXPECT_EQ(table.item(2, 2)->text().toStdString(), "") << "not marked yet";
  // The case is named from item 1 of card 1, the one answered 7777. One of two missed it: the two
  // are the students marked so far, and the third does not count.
  const std::string wrongCase(SpecialCaseName(cards_[0], cards_[0].At(1)));
  const QStringList caseLines = results.Cases->text().split('\n');
  ASSERT_GE(caseLines.size(), 2);
  EXPECT_EQ(caseLines[0].toStdString(), "Не решили, из проверенных:");
  EXPECT_EQ(caseLines[1].toStdString(), wrongCase + ": 1 из 2");

  const std::string csvPath = folder_.filePath(QStringLiteral("results.csv")).toStdString();
  // Only one path is held at a time, so each of the saves below sets its own path just before its
  // click. The questions asked are compared together afterwards, in the order of the clicks.
  files_.SetPath(csvPath);
  QTest::mouseClick(results.SaveCsv, Qt::LeftButton);
  const std::string casesPath = folder_.filePath(QStringLiteral("cases.csv")).toStdString();
  files_.SetPath(casesPath);
  QTest::mouseClick(results.SaveCasesCsv, Qt::LeftButton);
  const std::string pdfPath = folder_.filePath(QStringLiteral("results.pdf")).toStdString();
  files_.SetPath(pdfPath);
  QTest::mouseClick(results.SavePdf, Qt::LeftButton);
  EXPECT_EQ(
      files_.asked,
      (std::vector<std::string>{
          "Сохранение результатов | Результаты 6А деление 12.03.2027.csv | Таблица CSV (*.csv)",
          "Сохранение результатов | Особые случаи 6А деление 12.03.2027.csv | Таблица CSV "
          "(*.csv)",
          "Сохранение результатов | Результаты 6А деление 12.03.2027.pdf | Документ PDF "
          "(*.pdf)"}));
  // The whole file is compared byte for byte: a UTF-8 byte order mark, semicolons between the
  // fields and CRLF line ends. The unmarked student keeps all fourteen empty fields, so the
  // columns stay in line.
  EXPECT_EQ(testing::ReadFile(csvPath),
            "\xEF\xBB\xBF"
            "Ученик;Карточка;1;2;3;4;5;6;7;8;9;10;11;12;Верно;Оценка\r\n"
            "Иванова Анна;1;✗;✓;✓;✓;✓;✓;✓;✓;✓;✓;✓;✓;11;5\r\n"
            "Петров Борис;2;✓;✓;✓;✓;✓;✓;✓;✓;✓;✓;✓;✓;12;5\r\n"
            "Сидоров Виктор;3;;;;;;;;;;;;;;\r\n");
  const std::string cases = testing::ReadFile(casesPath);
  const std::string casesStart =
      "\xEF\xBB\xBF"
      "Особый случай;Не решили;Из\r\n" +
      wrongCase + ";1;2\r\n";
  // Only the start is pinned: the mark, the heading and the missed case as the first row. The rows
  // after it depend on which other cases the cards contain.
  EXPECT_EQ(cases.substr(0, casesStart.size()), casesStart);

  const std::string pdf = testing::RunCommand("pdftotext '" + pdfPath + "' - 2>/dev/null");
  for (const std::string& part :
       {std::string("6А — Деление, 12.03.2027"), std::string("Иванова Анна"), std::string("11/12"),
        std::string("Сидоров Виктор"), wrongCase + ": 1 из 2"})
    EXPECT_NE(pdf.find(part), std::string::npos) << part << "\n" << pdf;

  // «Печать…»: the same pages on the printer chosen.
  const QString printed = folder_.filePath(QStringLiteral("printed.pdf"));
  // Takes the place of the printer dialog. It turns the printer into a PDF file, so the test needs
  // no printer and can read the pages back. The lambda refers to `printed`, which has to outlive
  // the click.
  results.SetChoosePrinter([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    return true;
  });
  QTest::mouseClick(results.PrintResults, Qt::LeftButton);
  const std::string onPaper =
      testing::RunCommand("pdftotext '" + printed.toStdString() + "' - 2>/dev/null");
  for (const char* part : {"6А — Деление, 12.03.2027", "Иванова Анна", "Сидоров Виктор"})
    EXPECT_NE(onPaper.find(part), std::string::npos) << part << "\n" << onPaper;
  EXPECT_EQ(results.ResultsMessage->text().toStdString(), "Отправлено на печать");

  // «Разбор»: the case with the example of it worked out.
  const std::string analysisPath = folder_.filePath(QStringLiteral("разбор.pdf")).toStdString();
  files_.SetPath(analysisPath);
  QTest::mouseClick(dialog.Results->SaveAnalysis, Qt::LeftButton);
  EXPECT_EQ(files_.asked.back(),
            "Сохранение разбора | Разбор 6А деление 12.03.2027.pdf | Документ PDF (*.pdf)");
  const std::string analysis =
      testing::RunCommand("pdftotext '" + analysisPath + "' - 2>/dev/null");
  // The analysis must name the missed case with its count and also show the worked result. The
  // answer goes through SheetText first, to be compared in the form the sheets print.
  for (const std::string& part :
       {std::string("Разбор: 6А — Деление, 12.03.2027"), wrongCase + ": 1 из 2",
        "= " + SheetText(AnswerText(cards_[0].At(1))).toStdString()})
    EXPECT_NE(analysis.find(part), std::string::npos) << part << "\n" << analysis;
}

// A class of 27 from a list file, its sheets recorded as the sheets dialog and the tool
// record them; then each card scanned (the payload and Enter, as a scanner types them) while
// an answer or a tick has the focus, some typed, some ticked, the way switched with F2.
TEST_F(MarkingDialogTest, TheTeachersFlowMarksAClassOf27ScannedFromAnyField) {
  constexpr int kStudents = 27;
  const QString listPath = folder_.filePath(QStringLiteral("6В.csv"));
  std::string list = "Фамилия;Имя;Класс\r\n";
  // The numbers in the surnames match the cards, because the work is recorded from card 1 on. The
  // name shown for card n can then be checked as student n.
  for (int i = 1; i <= kStudents; ++i) list += "Ученикова" + std::to_string(i) + ";Мария;6В\r\n";
  testing::WriteFile(listPath.toStdString(), list);
  const std::int64_t workId =
      RecordClassFileWork(JournalPath(), ReadClassFile(listPath), QString::fromStdString(code_),
                          QStringLiteral("Деление"), QDate(2027, 3, 12), 1);
  const std::vector<Card> cards = ReplayCards(kSeries, 1, kStudents);
  // The fixture's RightAnswers() knows three cards only, so this one reads from the 27 replayed
  // above.
  const auto rightAnswers = [&](int card) {
    std::vector<std::string> answers;
    for (const CardExample& example : cards[static_cast<std::size_t>(card - 1)].examples)
      answers.push_back(AnswerText(example));
    return answers;
  };

  MarkingDialog& dialog = OpenMarking();
  std::map<int, std::map<int, StoredMark>> expected;  // card → item → mark
  // The text of item 12 is kept for typed cards, because that is the field a scan most often
  // interrupts here. It shows later that the answer was saved without a piece of the payload.
  std::map<int, std::string> typedTwelfth;
  for (int card = 1; card <= kStudents; ++card) {
    // The scan, into whatever has the focus: the last card's item 12 being typed, a tick,
    // or the code field after Enter on item 12.
    QWidget* focus = dialog.focusWidget();
    ASSERT_NE(focus, nullptr) << card;
    const QString payload = QString::fromStdString(QrPayload(kSeries, card));
    // Unlike TypeAtFocus, the whole scan goes to the widget that had the focus at its start, even
    // if the focus moves meanwhile. The card must open all the same.
    QTest::keyClicks(focus, payload);
    QTest::keyClick(focus, Qt::Key_Return);
    ASSERT_TRUE(dialog.ShownCard().has_value()) << card << ": " << Text(dialog.CodeMessage);
    ASSERT_EQ(dialog.ShownCard()->number, card);
    EXPECT_EQ(Text(dialog.StudentName), "Ученик: Ученикова" + std::to_string(card) + " Мария");
    EXPECT_EQ(Text(dialog.Score), "") << "no mark before anything is marked";
    EXPECT_EQ(Text(dialog.JournalState).find("Сохранено"), std::string::npos) << card;
    if (card % 3 == 1) QTest::keyClick(dialog.focusWidget(), Qt::Key_F2);  // 1, 4, ...: ticked
    const bool ticked = dialog.FastWay->isChecked();
    // F2 at cards 1, 4, 7 and so on switches the way every three cards: 1 to 3 are ticked, 4 to 6
    // typed, 7 to 9 ticked. For card 5, (5 - 1) / 3 is 1, which is odd, so it is typed.
    ASSERT_EQ(ticked, (card - 1) / 3 % 2 == 0) << card;
    std::map<int, StoredMark>& marks = expected[card];
    if (ticked) {
      // k wrong items: k keys, and Enter or the next scan.
      const int wrong = card % 4;
      // The steps of 5 keep the items of one card different, so no key undoes another. Card 7 has
      // 7 % 4 = 3 wrong items at the indexes 7, 12 % 12 = 0 and 17 % 12 = 5, that is items 8, 1
      // and 6. A card divisible by 4 has none.
      for (int k = 0; k < wrong; ++k) {
        const std::size_t item = static_cast<std::size_t>((card + 5 * k) % kSlotCount);
        QTest::keyClick(
            dialog.focusWidget(),
            static_cast<Qt::Key>(std::array{Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,
                                            Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0,
                                            Qt::Key_Minus, Qt::Key_Equal}[item]));
        marks[static_cast<int>(item) + 1] = StoredMark::Wrong;
      }
      // try_emplace leaves an existing entry alone, so the wrong items noted above stay and the
      // others become right.
      for (int item = 1; item <= kSlotCount; ++item) marks.try_emplace(item, StoredMark::Right);
      EXPECT_EQ(Text(dialog.Keys[0]), rightAnswers(card)[0]) << "the key is on screen";
      // Even cards are finished with Enter, odd ones by the next scan. Both must store the
      // unticked items as right.
      if (card % 2 == 0) {
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(dialog.focusWidget(), dialog.CodeField) << card;
      }
      continue;
    }
    // Typed: one wrong answer; item 12 typed last, Enter on it for even cards only.
    std::vector<std::string> answers = rightAnswers(card);
    // One wrong item that moves from card to card: card 4 has index 4, item 5, while card 11 has
    // index 11, so item 12 itself is wrong there.
    const std::size_t wrong = static_cast<std::size_t>(card % kSlotCount);
    answers[wrong] = ValueText(ParseAnswer(answers[wrong]).value + Decimal::Whole(1));
    // Stops before the last answer, which is typed separately below so that it can be left without
    // Enter.
    for (std::size_t i = 0; i + 1 < answers.size(); ++i) {
      EXPECT_EQ(dialog.focusWidget(), dialog.Answers[i]) << card << " item " << i + 1;
      QTest::keyClicks(dialog.focusWidget(), QString::fromStdString(answers[i]));
      QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
    }
    QTest::keyClicks(dialog.focusWidget(), QString::fromStdString(answers[11]));
    EXPECT_EQ(Text(dialog.Keys[11]), rightAnswers(card)[11]) << "the key after the answer";
    // On odd cards item 12 is left in the middle of typing and the next scan arrives in that very
    // field. The answer must be saved and the payload kept out of it. On even cards Enter leads to
    // the code field with its text selected, so the next scan replaces the old code.
    if (card % 2 == 0) {
      QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
      EXPECT_EQ(dialog.focusWidget(), dialog.CodeField) << card;
      EXPECT_EQ(dialog.CodeField->selectedText(), dialog.CodeField->text());
    }
    for (int item = 1; item <= kSlotCount; ++item)
      marks[item] =
          static_cast<std::size_t>(item - 1) == wrong ? StoredMark::Wrong : StoredMark::Right;
    typedTwelfth[card] = answers[11];
  }
  // The last card moved on from as the teacher would: Enter.
  if (dialog.FastWay->isChecked()) QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
  dialog.close();

  const Journal journal = Journal::Open(JournalPath());
  // Results refer to assignments, not to card numbers, so this map leads back from one to the
  // other.
  std::map<std::int64_t, std::int32_t> cardOf;
  for (const StoredAssignment& assignment : journal.AssignmentsOf(workId))
    cardOf[assignment.id] = assignment.card;
  ASSERT_EQ(cardOf.size(), static_cast<std::size_t>(kStudents));
  std::map<int, std::map<int, StoredMark>> saved;
  for (const StoredResult& result : journal.ResultsOf(workId)) {
    const int card = cardOf.at(result.assignmentId);
    saved[card][result.result.item] = result.result.mark;
    // Traces a scanned payload would leave in an answer. None may have been stored, whichever
    // field the scan arrived in.
    EXPECT_EQ(result.result.answer.indexOf(QStringLiteral("VK")), -1) << card;
    EXPECT_EQ(result.result.answer.indexOf(QLatin1Char(':')), -1) << card;
    if (result.result.item == 12 && typedTwelfth.contains(card)) {
      EXPECT_EQ(result.result.answer.toStdString(), typedTwelfth[card]) << card;
    }
  }
  // The maps are compared whole, so a missing item, an extra one and a wrong mark on any of the 27
  // cards all fail here.
  EXPECT_EQ(saved, expected);
}

// Item 12 typed and the window left at once: the answer is in the journal.
TEST_F(MarkingDialogTest, TheLastAnswerTypedIsKeptWhenTheWindowIsLeft) {
  const std::pair<const char*, std::function<void(MarkingDialog&)>> ways[] = {
      {"Esc", [](MarkingDialog& d) { QTest::keyClick(d.focusWidget(), Qt::Key_Escape); }},
      {"closed", [](MarkingDialog& d) { d.close(); }},
  };
  RecordWork();
  for (const auto& [way, leave] : ways) {
    // A new window for each way of leaving, on the same journal. The second round finds -17
    // already saved, so it selects the text and types -18. With the same number twice it would
    // pass on what the first round left behind.
    MarkingDialog& dialog = Reopen();
    TypeCode(dialog, QrPayload(kSeries, 2));
    dialog.Answers[11]->setFocus();
    dialog.Answers[11]->selectAll();
    QTest::keyClicks(dialog.Answers[11], QString::fromUtf8(way) == QStringLiteral("Esc")
                                             ? QStringLiteral("-17")
                                             : QStringLiteral("-18"));
    leave(dialog);
    EXPECT_FALSE(dialog.isVisible()) << way;
    // Read right after leaving, with no Pause(), so the write must come from the leaving itself.
    // The count is asserted first because at(12) would throw on a missing item.
    ASSERT_EQ(SavedItems(2).count(12), 1u) << way;
    EXPECT_EQ(SavedItems(2).at(12).answer.toStdString(), std::string(way) == "Esc" ? "-17" : "-18");
  }
}

// Typing alone, without Enter or leaving the field: the answer is saved at the pause.
TEST_F(MarkingDialogTest, AnAnswerIsSavedAtThePauseInTyping) {
  RecordWork();
  MarkingDialog& dialog = OpenMarking();
  TypeCode(dialog, code_ + " 3");
  QTest::keyClicks(dialog.focusWidget(), QStringLiteral("42"));
  EXPECT_EQ(SavedItems(3).count(1), 0u) << "not at every key";
  // Waits for the result instead of a fixed time, up to 10 seconds, so a slow machine does not
  // fail the test. Each try opens the journal again.
  ASSERT_TRUE(QTest::qWaitFor([&] { return SavedItems(3).count(1) == 1; }, 10000));
  EXPECT_EQ(SavedItems(3).at(1).answer.toStdString(), "42");
  EXPECT_EQ(Text(dialog.JournalState).rfind("Сохранено в журнале в ", 0), 0u);
}

// Needs no work in the journal: the way of marking belongs to the settings file. F2 is tried from
// the code field with no card open, then from inside a card.
TEST_F(MarkingDialogTest, TheWayOfMarkingIsKeptAndSwitchedWithF2) {
  MarkingDialog& dialog = OpenMarking();
  EXPECT_FALSE(dialog.FastWay->isChecked());
  QTest::keyClick(dialog.CodeField, Qt::Key_F2);
  EXPECT_TRUE(dialog.FastWay->isChecked());
  EXPECT_NE(ReadSettings().find("WrongOnly=1"), std::string::npos) << ReadSettings();
  MarkingDialog& again = Reopen();
  EXPECT_TRUE(again.FastWay->isChecked());
  TypeCode(again, code_ + " 1");
  EXPECT_TRUE(again.FastWay->isChecked()) << "a new card keeps the way";
  QTest::keyClick(again.focusWidget(), Qt::Key_F2);
  EXPECT_FALSE(again.FastWay->isChecked());
  EXPECT_TRUE(again.Answers[0]->isEnabled());
  EXPECT_EQ(Text(again.Keys[0]), "") << "the key waits for an answer when typing";
}

// A scan begins with a letter, an answer never does: what only began like a scan is typing.
TEST_F(MarkingDialogTest, KeysThatOnlyBeginLikeAScanReachTheAnswer) {
  RecordWork();
  MarkingDialog& dialog = OpenMarking();
  TypeCode(dialog, code_ + " 1");
  const std::pair<const char*, const char*> cases[] = {
      {"12x", "12x"},  // a letter after digits
      {"x5", "x5"},    // a letter, then what no code has after it
      {"ab", "ab"},    // letters without Enter: handed over with the Enter
  };
  // In each case the text must reach the answer complete and card 1 must stay open. Letters held
  // back as a possible scan would otherwise be lost or be taken for a code.
  for (const auto& [typed, shown] : cases) {
    dialog.Answers[0]->setFocus();
    dialog.Answers[0]->clear();
    QTest::keyClicks(dialog.Answers[0], QString::fromUtf8(typed));
    QTest::keyClick(dialog.Answers[0], Qt::Key_Return);
    EXPECT_EQ(dialog.Answers[0]->text().toStdString(), shown);
    EXPECT_EQ(dialog.ShownCard()->number, 1);
  }
  // A code typed by hand into an answer, with its number and Enter, opens its card.
  dialog.Answers[3]->setFocus();
  QTest::keyClicks(dialog.Answers[3], QString::fromStdString(code_ + " 3"));
  QTest::keyClick(dialog.Answers[3], Qt::Key_Return);
  EXPECT_EQ(dialog.ShownCard()->number, 3);
  // The code typed by hand passed through the field of item 4 on card 1, and no part of it may be
  // saved there as an answer.
  EXPECT_EQ(SavedItems(1).count(4), 0u);
  // The Russian layout on: the payload comes as the Cyrillic letters of the same keys.
  const QString latin = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ:");
  // The two strings run in parallel: the same index is the same key, so A becomes Ф, B becomes И
  // and the colon becomes Ж. Characters not in the first string, such as digits, are kept as they
  // are. Changing one string without the other would shift the mapping.
  const QString keys = QStringLiteral("ФИСВУАПРОЛДЬТЗЙКЫЕГМЦЧНЯЖ");
  QString russian;
  for (const QChar c : QString::fromStdString(QrPayload(kSeries, 2)))
    russian += latin.contains(c) ? keys[latin.indexOf(c)] : c;
  QWidget* focus = dialog.focusWidget();
  // QTest::keyClicks sends Latin-1 characters only, so each key event is built by hand with its
  // own text. For a Cyrillic letter the key code is the code of its capital, and 0x410 is the
  // capital А, below which none of the letters used here lies.
  for (const QChar c : russian) {
    const bool letter = c.unicode() >= 0x410;
    QTest::sendKeyEvent(QTest::Click, focus,
                        letter ? static_cast<Qt::Key>(c.toUpper().unicode())
                               : static_cast<Qt::Key>(c.toUpper().toLatin1()),
                        QString(c), Qt::NoModifier);
  }
  QTest::keyClick(focus, Qt::Key_Return);
  EXPECT_EQ(dialog.ShownCard()->number, 2) << Text(dialog.CodeMessage);
  // A payload that pauses before its end goes on in the code field.
  dialog.Answers[0]->setFocus();
  const std::string payload = QrPayload(kSeries, 3);
  // Six characters are sent and then nothing. The wait ends when the window has moved the focus to
  // the code field, and the answer must be empty by then. Only the remaining characters are typed
  // afterwards, so the card opens only if the first six were carried over.
  QTest::keyClicks(dialog.Answers[0], QString::fromStdString(payload.substr(0, 6)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.focusWidget() == dialog.CodeField; }, 5000));
  EXPECT_EQ(dialog.Answers[0]->text().toStdString(), "");
  TypeAtFocus(dialog, payload.substr(6));
  EXPECT_EQ(dialog.ShownCard()->number, 3) << Text(dialog.CodeMessage);
}

TEST_F(MarkingDialogTest, TheCodeFieldSelectsItsTextWhenClicked) {
  MarkingDialog& dialog = OpenMarking();
  TypeCode(dialog, code_ + " 1");
  QTest::mouseClick(dialog.CodeField, Qt::LeftButton, {}, QPoint(5, 5));
  // Lets whatever the click has queued run before the selection is read.
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog.focusWidget(), dialog.CodeField);
  EXPECT_EQ(dialog.CodeField->selectedText().toStdString(), code_ + " 1");
}

// A pasted text of 10 kB in the code field, a megabyte in an answer.
TEST_F(MarkingDialogTest, LongTextNeitherWidensTheWindowNorBecomesAnAnswer) {
  RecordWork();
  MarkingDialog& dialog = OpenMarking();
  // Both widths are taken before the paste, as the measure for the checks below. A long code or
  // message put into a label unshortened would raise the minimum width.
  const int width = dialog.width();
  const int minimum = dialog.minimumSizeHint().width();
  QApplication::clipboard()->setText(QString(10000, QLatin1Char('Z')));
  dialog.CodeField->setFocus();
  QTest::keyClick(dialog.CodeField, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(dialog.CodeField, Qt::Key_Return);
  EXPECT_FALSE(Text(dialog.CodeMessage).empty());
  EXPECT_LE(dialog.minimumSizeHint().width(), minimum + 50);
  EXPECT_LE(dialog.sizeHint().width(), 1600);
  // A pending change of layout is carried out here, so the width compared next is the final one.
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog.width(), width);

  TypeCode(dialog, code_ + " 1");
  dialog.Answers[0]->setFocus();
  QTest::keyClicks(dialog.Answers[0], QStringLiteral("7"));
  // The first paste, 1,048,576 digits, is refused for its length although it looks like a number.
  // The second is short but has a word in it. Neither may change the field, not even in part, so
  // the 7 typed before stays.
  for (const QString& paste : {QString(1 << 20, QLatin1Char('1')), QStringLiteral("12 рублей")}) {
    QApplication::clipboard()->setText(paste);
    QTest::keyClick(dialog.Answers[0], Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dialog.Answers[0]->text().toStdString(), "7");
    EXPECT_EQ(Text(dialog.Reasons[0]).rfind("Вставка не принята", 0), 0u)
        << Text(dialog.Reasons[0]);
  }
  EXPECT_LE(dialog.minimumSizeHint().width(), minimum + 50);
  QApplication::clipboard()->setText(QStringLiteral("2,5"));
  dialog.Answers[1]->setFocus();
  QTest::keyClick(dialog.Answers[1], Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(dialog.Answers[1]->text().toStdString(), "2,5") << "a pasted answer is taken";
  QTest::keyClick(dialog.Answers[1], Qt::Key_Return);
  Pause();
  // The refused pastes have left no trace in the journal either: item 1 is the typed 7, and item 2
  // the paste that was accepted.
  EXPECT_EQ(SavedItems(1).at(1).answer.toStdString(), "7");
  EXPECT_EQ(SavedItems(1).at(2).answer.toStdString(), "2,5");
}

// A journal the user may only read: the students are named and the saved items shown, and
// a change says that saving is off.
TEST_F(MarkingDialogTest, AReadOnlyJournalShowsItsStudentsAndSaysSavingIsOff) {
  RecordWork();
  {
    Journal journal = Journal::Open(JournalPath());
    // Written while the journal can still be changed, so that the read-only window has one saved
    // answer to show.
    journal.SaveResult(
        journal.WorkHolding(QString::fromStdString(code_), 2)->assignmentId,
        {1, QStringLiteral("5"), StoredMark::Wrong, QDateTime::currentDateTimeUtc()});
  }
  namespace fs = std::filesystem;
  const fs::perms readable = fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec;
  const fs::path journalFolder = fs::path(JournalPath().toStdString()).parent_path();
  // Other users may enter and read the folders but not create files in them. SQLite writes helper
  // files beside its database, so both the folder and the file must be closed to writing.
  fs::permissions(folder_.path().toStdString(), readable);
  fs::permissions(journalFolder, readable);
  fs::permissions(JournalPath().toStdString(), fs::perms::owner_read | fs::perms::others_read);
  {
    // Permission bits do not bind root, so the window has to run as an ordinary user, and the test
    // is skipped where that cannot be had. The dialog is declared after this object and is
    // therefore destroyed before it, still under that user.
    testing::UnprivilegedUser nobody;
    if (!nobody.PermissionsApply()) GTEST_SKIP() << testing::kStillRoot;
    MarkingDialog dialog;
    dialog.show();
    EXPECT_TRUE(dialog.HasJournal());
    EXPECT_NE(Text(dialog.JournalState).find("только для чтения"), std::string::npos)
        << Text(dialog.JournalState);
    TypeCode(dialog, code_ + " 2");
    EXPECT_EQ(Text(dialog.StudentName), "Ученик: Петров Борис");
    EXPECT_EQ(dialog.Answers[0]->text().toStdString(), "5") << "what was saved is shown";
    dialog.Answers[1]->setFocus();
    QTest::keyClicks(dialog.Answers[1], QStringLiteral("7"));
    QTest::keyClick(dialog.Answers[1], Qt::Key_Return);
    Pause();
    EXPECT_NE(Text(dialog.JournalState).find("сохранение отключено"), std::string::npos)
        << Text(dialog.JournalState);
  }
  // The rights are given back before the journal is opened again by the helper. The single item is
  // the one saved at the beginning, so the 7 typed in the window was not written.
  fs::permissions(JournalPath().toStdString(), fs::perms::owner_all);
  EXPECT_EQ(SavedItems(2).size(), 1u);
}

// «Ученик»: one student's works of their class over time, each with its score, mark and the
// special cases missed, and the cases missed over all of them.
TEST_F(MarkingDialogTest, TheStudentTabShowsAStudentsWorksOverTime) {
  const Series second{kMultiplication, 100, 1, 5, kDrawsVersion, NumberType::Integers};
  std::int64_t boris = 0;
  {
    Journal journal = Journal::Open(JournalPath());
    const std::int64_t classId = journal.SaveClass(
        QStringLiteral("6А"), {{QStringLiteral("Иванова"), QStringLiteral("Анна"), {}},
                               {QStringLiteral("Петров"), QStringLiteral("Борис"), {}}});
    const std::vector<StoredStudent> students = journal.StudentsOf(classId);
    boris = students[1].id;
    // Records a work of the given series for the whole class: card 1 for the first student, card 2
    // for the second. EncodeSeries gives each work the code of its own series.
    const auto record = [&](const Series& series, const QString& title, QDate date) {
      Work work{QString::fromStdString(EncodeSeries(series)), title, date, classId, {}};
      work.assignments = {{students[0].id, 1}, {students[1].id, 2}};
      return journal.RecordWork(work);
    };
    const std::int64_t first = record(kSeries, QStringLiteral("Деление"), QDate(2026, 12, 1));
    const std::int64_t later = record(second, QStringLiteral("Умножение"), QDate(2026, 12, 8));
    // The second number is the wrong item. Items run from 1 to 12, so 0 matches none and the later
    // work is all right.
    for (const auto& [work, wrong] : {std::pair{first, 1}, std::pair{later, 0}}) {
      std::vector<ItemResult> items;
      for (int item = 1; item <= kSlotCount; ++item)
        items.push_back({item,
                         {},
                         item == wrong ? StoredMark::Wrong : StoredMark::Right,
                         QDateTime::currentDateTimeUtc()});
      // Results are saved for one student only, so what the tab shows cannot come from the
      // classmate.
      for (const StoredAssignment& assignment : journal.AssignmentsOf(work))
        if (assignment.studentId == boris) journal.SaveResults(assignment.id, items);
    }
  }
  MarkingDialog& dialog = OpenMarking();
  ASSERT_EQ(dialog.Tabs->tabText(2).toStdString(), "Ученик");
  dialog.Tabs->setCurrentIndex(2);
  StudentTab& tab = *dialog.StudentResults;
  EXPECT_EQ(tab.ClassChoice->currentText().toStdString(), "6А");
  tab.ShowStudent(boris);
  EXPECT_EQ(tab.StudentChoice->currentText().toStdString(), "Петров Борис");
  const QTableWidget& table = *tab.WorksTable;
  ASSERT_EQ(table.rowCount(), 2);
  // The first work uses kSeries and this student has card 2, so the fixture's cards_[1] is the
  // same card and its item 1 the one marked wrong.
  const std::string missed(SpecialCaseName(cards_[1], cards_[1].At(1)));
  const std::vector<std::vector<std::string>> expected = {
      {"01.12.2026", "2", "11/12", "5", missed},
      {"08.12.2026", "2", "12/12", "5", ""},
  };
  for (int row = 0; row < 2; ++row) {
    SCOPED_TRACE(row);
    const auto cell = [&](int column) { return table.item(row, column)->text().toStdString(); };
    // Column 1 is left out. The columns compared are the date, the card, the score, the mark and
    // the cases missed, with the earlier work in the first row.
    EXPECT_EQ((std::vector<std::string>{cell(0), cell(2), cell(3), cell(4), cell(5)}),
              expected[static_cast<std::size_t>(row)]);
  }
  // The line is summed over both works. The case was missed once and checked once, in the division
  // work; the multiplication work adds nothing to it.
  EXPECT_EQ(tab.Cases->text().toStdString(),
            "Не решает, из проверенных работ:\n" + missed + ": 1 из 1");
}

}  // namespace
}  // namespace vertikon
