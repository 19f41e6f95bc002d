// The marking session on a real journal file, without widgets: a card's items typed or
// ticked and in the journal once saved, the ticked way's "right but the ticks" only
// when the teacher moves on, what a card shows before anything is marked and after it is
// reopened, the work chosen among those holding the card, a read-only journal, and an
// answer on the disk when the process is killed right after it.

#include "marking_session.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <map>

#include "card_notation.h"

namespace vertikon {
namespace {

const Series kSeries{kDivision, 100, 1, 2024, kDrawsVersion, NumberType::Integers};

class MarkingSessionTest : public testing::Test {
 protected:
  void SetUp() override {
    Journal journal = Journal::Open(Path());
    const std::int64_t classId = journal.SaveClass(
        QStringLiteral("6А"), {{QStringLiteral("Иванова"), QStringLiteral("Анна"), {}},
                               {QStringLiteral("Петров"), QStringLiteral("Борис"), {}},
                               {QStringLiteral("Сидоров"), QStringLiteral("Виктор"), {}}});
    Work work{Code(), QStringLiteral("Деление"), QDate(2027, 3, 12), classId, {}};
    std::int32_t card = 1;
    for (const StoredStudent& student : journal.StudentsOf(classId))
      work.assignments.push_back({student.id, card++});
    workId_ = journal.RecordWork(work);
  }

  QString Path() const { return folder_.filePath(QStringLiteral("vertikon.sqlite")); }
  static QString Code() { return QString::fromStdString(EncodeSeries(kSeries)); }
  static CardReference Card(std::int32_t number) {
    return {kSeries, EncodeSeries(kSeries), number, {}};
  }
  static std::vector<QString> RightAnswers(std::int32_t number) {
    std::vector<QString> answers;
    // The replayed cards held here: a loop over a temporary's element would outlive it.
    const std::vector<vertikon::Card> cards = ReplayCards(kSeries, number, number);
    for (const CardExample& example : cards[0].examples)
      answers.push_back(QString::fromStdString(AnswerText(example)));
    return answers;
  }

  // What the journal holds for the card of the work (workId_ unless named).
  std::map<int, ItemResult> Saved(std::int32_t card, std::int64_t workId = 0) const {
    const Journal journal = Journal::Open(Path());
    if (workId == 0) workId = workId_;
    std::map<int, ItemResult> items;
    for (const StoredAssignment& assignment : journal.AssignmentsOf(workId))
      if (assignment.card == card)
        for (const StoredResult& result : journal.ResultsOf(workId))
          if (result.assignmentId == assignment.id) items[result.result.item] = result.result;
    return items;
  }

  QTemporaryDir folder_;
  std::int64_t workId_ = 0;
};

TEST(StoredMarkOf, EachMarkAndBack) {
  const std::tuple<ItemMark, StoredMark, ItemMark> cases[] = {
      {ItemMark::Right, StoredMark::Right, ItemMark::Right},
      {ItemMark::NotOnCard, StoredMark::Right, ItemMark::Right},  // nothing to answer
      {ItemMark::Wrong, StoredMark::Wrong, ItemMark::Wrong},
      {ItemMark::Unreadable, StoredMark::Wrong, ItemMark::Wrong},  // no number is never right
      {ItemMark::NotAnswered, StoredMark::Unanswered, ItemMark::NotAnswered},
  };
  for (const auto& [mark, stored, back] : cases) {
    EXPECT_EQ(StoredMarkOf(mark), stored);
    EXPECT_EQ(ItemMarkOf(stored), back);
  }
}

TEST_F(MarkingSessionTest, TypedAnswersAreSavedPerItemWithTheirMarksAndShownAgain) {
  Journal journal = Journal::Open(Path());
  MarkingSession session(&journal, SharedSeriesLibrary());
  session.Open(Card(2));
  ASSERT_TRUE(session.Marking().has_value());
  EXPECT_EQ(session.Marking()->student.surname.toStdString(), "Петров");
  EXPECT_FALSE(session.Marked().has_value()) << "no mark before anything is marked";
  EXPECT_FALSE(session.Save()) << "nothing to save";

  std::vector<QString> answers = RightAnswers(2);
  answers[2] += QStringLiteral("1");  // wrong
  answers[4] = QStringLiteral("12x");
  answers[11].clear();
  for (std::size_t i = 0; i < answers.size(); ++i) session.SetAnswer(i, answers[i]);
  EXPECT_EQ(session.MarkOf(2), ItemMark::Wrong);
  EXPECT_EQ(session.MarkOf(4), ItemMark::Unreadable);
  EXPECT_FALSE(session.Reason(4).empty());
  EXPECT_EQ(session.MarkOf(11), ItemMark::NotAnswered);
  ASSERT_TRUE(session.Marked().has_value());
  EXPECT_EQ(session.Marked()->score, 9);
  EXPECT_TRUE(Saved(2).empty()) << "typing is saved by Save, at the window's pause";
  EXPECT_TRUE(session.Save());
  ASSERT_TRUE(session.SavedAt().has_value());
  std::map<int, ItemResult> saved = Saved(2);
  ASSERT_EQ(saved.size(), 11u) << "the item not answered is not written";
  EXPECT_EQ(saved[3].mark, StoredMark::Wrong);
  EXPECT_EQ(saved[5].answer.toStdString(), "12x");
  EXPECT_EQ(saved[5].mark, StoredMark::Wrong);
  EXPECT_EQ(saved[1].mark, StoredMark::Right);

  // Another card: no "saved" of the card before; the card back: what was saved.
  session.Open(Card(1));
  EXPECT_FALSE(session.SavedAt().has_value());
  EXPECT_FALSE(session.HeldSaved());
  MarkingSession again(&journal, SharedSeriesLibrary());
  again.Open(Card(2));
  EXPECT_TRUE(again.HeldSaved());
  EXPECT_FALSE(again.SavedAt().has_value());
  for (std::size_t i = 0; i < answers.size(); ++i) EXPECT_EQ(again.Answer(i), answers[i]) << i + 1;
  EXPECT_EQ(again.Marked()->score, 9);
  // Only what changes is written again.
  again.SetAnswer(2, RightAnswers(2)[2]);
  EXPECT_TRUE(again.Save());
  const std::map<int, ItemResult> edited = Saved(2);
  EXPECT_EQ(edited.at(3).mark, StoredMark::Right);
  EXPECT_EQ(edited.at(4).markedAt, saved[4].markedAt);
}

TEST_F(MarkingSessionTest, TicksAreSavedAndTheRestCountsRightOnlyWhenMovingOn) {
  Journal journal = Journal::Open(Path());
  MarkingSession session(&journal, SharedSeriesLibrary());
  session.SetWay(MarkingWay::Ticked);
  session.Open(Card(3));
  EXPECT_FALSE(session.Marked().has_value());
  session.TickWrong(2, true);
  session.TickWrong(7, true);
  EXPECT_TRUE(session.Save());
  session.TickWrong(7, false);  // taken back before moving on: not marked
  EXPECT_TRUE(session.Save());
  EXPECT_EQ(session.MarkOf(0), ItemMark::NotAnswered);
  EXPECT_EQ(session.Marked()->score, 11) << "shown as it will count";
  std::map<int, ItemResult> saved = Saved(3);
  EXPECT_EQ(saved[3].mark, StoredMark::Wrong);
  EXPECT_EQ(saved[8].mark, StoredMark::Unanswered);
  EXPECT_EQ(saved.count(1), 0u);

  // Switching the way marks nothing.
  session.SetWay(MarkingWay::Typed);
  session.SetWay(MarkingWay::Ticked);
  session.Save();
  EXPECT_EQ(Saved(3).count(1), 0u);

  session.Commit();
  saved = Saved(3);
  ASSERT_EQ(saved.size(), 12u);
  for (const auto& [item, result] : saved)
    EXPECT_EQ(result.mark, item == 3 ? StoredMark::Wrong : StoredMark::Right) << item;
  // After moving on, a tick taken back leaves the item right.
  session.TickWrong(2, false);
  session.Save();
  EXPECT_EQ(Saved(3).at(3).mark, StoredMark::Right);
  session.TickWrong(5, true);  // saved by the next card's opening

  // The next card opened is moving on too; a reopened card is counted whole.
  session.Open(Card(1));
  session.TickWrong(0, true);
  session.Open(Card(2));
  EXPECT_EQ(Saved(1).size(), 12u);
  MarkingSession again(&journal, SharedSeriesLibrary());
  again.SetWay(MarkingWay::Ticked);
  again.Open(Card(3));
  EXPECT_TRUE(again.IsTickedWrong(5));
  EXPECT_FALSE(again.IsTickedWrong(2));
  again.TickWrong(5, false);
  again.Save();
  EXPECT_EQ(Saved(3).at(6).mark, StoredMark::Right);
  // A typed answer stays when the way changes; a tick drops it.
  again.SetWay(MarkingWay::Typed);
  again.SetAnswer(0, QStringLiteral("999"));
  again.Save();
  EXPECT_EQ(Saved(3).at(1).answer.toStdString(), "999");
  again.SetWay(MarkingWay::Ticked);
  again.Commit();
  EXPECT_EQ(Saved(3).at(1).mark, StoredMark::Wrong);
  again.TickWrong(0, false);
  again.Save();
  EXPECT_EQ(Saved(3).at(1).answer.toStdString(), "");
  EXPECT_EQ(Saved(3).at(1).mark, StoredMark::Right);
}

TEST_F(MarkingSessionTest, ACardOfTwoWorksIsMarkedForTheWorkChosen) {
  std::int64_t secondWork = 0;
  {
    Journal journal = Journal::Open(Path());
    const std::int64_t classId = journal.SaveClass(
        QStringLiteral("6Б"), {{QStringLiteral("Орлов"), QStringLiteral("Глеб"), {}}});
    secondWork = journal.RecordWork(Work{Code(),
                                         QStringLiteral("Все действия"),
                                         QDate(2027, 3, 13),
                                         classId,
                                         {{journal.StudentsOf(classId)[0].id, 2}}});
  }
  Journal journal = Journal::Open(Path());
  MarkingSession session(&journal, SharedSeriesLibrary());
  session.Open(Card(2));
  ASSERT_EQ(session.Holdings().size(), 2u);
  EXPECT_EQ(HoldingTitle(session.Holdings()[0]).toStdString(), "6Б — 13.03.2027, Все действия");
  EXPECT_EQ(session.Marking()->workId, secondWork);
  session.SetAnswer(0, QStringLiteral("1"));
  session.ChooseHolding(1);  // what was typed is saved with its work
  EXPECT_EQ(Saved(2, secondWork).at(1).answer.toStdString(), "1");
  EXPECT_EQ(session.Answer(0), QString());
  session.SetAnswer(0, QStringLiteral("2"));
  session.ChooseHolding(0);
  EXPECT_EQ(Saved(2).at(1).answer.toStdString(), "2");
  EXPECT_EQ(session.Answer(0).toStdString(), "1");
}

// The teacher chose the older work on one card: the next cards that work holds open with it,
// a card only the other holds opens with that one, and the choice outlives it.
TEST_F(MarkingSessionTest, TheWorkChosenStaysChosenForTheNextCardsItHolds) {
  std::int64_t newerWork = 0;
  {
    Journal journal = Journal::Open(Path());
    const std::int64_t classId = journal.SaveClass(
        QStringLiteral("6Б"), {{QStringLiteral("Орлов"), QStringLiteral("Глеб"), {}},
                               {QStringLiteral("Пак"), QStringLiteral("Ира"), {}}});
    const std::vector<StoredStudent> students = journal.StudentsOf(classId);
    newerWork = journal.RecordWork(Work{Code(),
                                        QStringLiteral("Все действия"),
                                        QDate(2027, 3, 13),
                                        classId,
                                        {{students[0].id, 2}, {students[1].id, 3}}});
  }
  Journal journal = Journal::Open(Path());
  MarkingSession session(&journal, SharedSeriesLibrary());
  session.Open(Card(2));
  ASSERT_EQ(session.Holdings().size(), 2u);
  EXPECT_EQ(HoldingTitle(session.Holdings()[0], session.CardsOf(0)).toStdString(),
            "6Б — 13.03.2027, Все действия, карточек: 2");
  EXPECT_EQ(HoldingTitle(session.Holdings()[1], session.CardsOf(1)).toStdString(),
            "6А — 12.03.2027, Деление, карточек: 3");
  EXPECT_EQ(session.Marking()->workId, newerWork) << "the latest first";
  session.ChooseHolding(1);
  const struct {
    const char* name;
    std::int32_t card;
    std::int64_t work;
  } steps[] = {
      {"the next card of the chosen work", 3, workId_},
      {"a card of the chosen work only", 1, workId_},
      {"the choice outlives a card of one work", 3, workId_},
  };
  for (const auto& step : steps) {
    session.Open(Card(step.card));
    ASSERT_TRUE(session.Marking().has_value()) << step.name;
    EXPECT_EQ(session.Marking()->workId, step.work) << step.name;
  }
  session.ChooseHolding(0);
  session.Open(Card(2));
  EXPECT_EQ(session.Marking()->workId, newerWork) << "chosen back";
}

// An absent student is kept in the journal at once and shown again when the card reopens;
// the items marked before stay saved.
TEST_F(MarkingSessionTest, AnAbsentStudentIsKeptAndShownAgain) {
  {
    Journal journal = Journal::Open(Path());
    MarkingSession session(&journal, SharedSeriesLibrary());
    session.Open(Card(2));
    EXPECT_FALSE(session.Absent());
    session.SetAnswer(0, RightAnswers(2)[0]);
    session.SetAbsent(true);
    EXPECT_TRUE(session.Absent());
    EXPECT_TRUE(session.SavedAt().has_value());
    session.Open(Card(1));
    EXPECT_FALSE(session.Absent()) << "another student";
  }
  Journal journal = Journal::Open(Path());
  const std::vector<StoredAssignment> cards = journal.AssignmentsOf(workId_);
  EXPECT_EQ(journal.AbsentOf(workId_), std::vector<std::int64_t>{cards[1].id});
  EXPECT_EQ(Saved(2).at(1).answer, RightAnswers(2)[0]);
  MarkingSession again(&journal, SharedSeriesLibrary());
  again.Open(Card(2));
  EXPECT_TRUE(again.Absent());
  again.SetAbsent(false);
  EXPECT_TRUE(journal.AbsentOf(workId_).empty());
}

TEST_F(MarkingSessionTest, WithoutAJournalOrWithAReadOnlyOneTheCardIsMarkedAndNothingSaved) {
  MarkingSession without(nullptr, SharedSeriesLibrary());
  without.Open(Card(1));
  without.SetAnswer(0, RightAnswers(1)[0]);
  EXPECT_FALSE(without.Save());
  EXPECT_EQ(without.Marked()->score, 1);

  Journal readOnly = Journal::Open(Path(), JournalAccess::ReadOnly);
  MarkingSession session(&readOnly, SharedSeriesLibrary());
  session.Open(Card(1));
  ASSERT_TRUE(session.Marking().has_value()) << "the students are shown";
  session.SetAnswer(0, RightAnswers(1)[0]);
  EXPECT_FALSE(session.Save());
  EXPECT_NE(session.JournalProblem().indexOf(QStringLiteral("сохранение отключено")), -1)
      << session.JournalProblem().toStdString();
  EXPECT_FALSE(session.SavedAt().has_value());
  EXPECT_TRUE(Saved(1).empty());
}

// Killed right after the answer was saved, as the window saves it at a pause in typing.
TEST_F(MarkingSessionTest, AnAnswerSavedIsInTheFileWhenTheProcessIsKilled) {
  QProcess saver;
  saver.start(QStringLiteral(MARKING_SESSION_SAVER),
              {Path(), QString::fromStdString(QrPayload(kSeries, 2)), QStringLiteral("12"),
               QStringLiteral("-260")});
  ASSERT_TRUE(saver.waitForStarted());
  QByteArray out;
  while (!out.contains("saved") && saver.state() == QProcess::Running)
    if (saver.waitForReadyRead(20000)) out += saver.readAllStandardOutput();
  ASSERT_TRUE(out.contains("saved")) << saver.readAllStandardError().toStdString();
  saver.kill();  // SIGKILL
  saver.waitForFinished();
  const std::map<int, ItemResult> saved = Saved(2);
  ASSERT_EQ(saved.count(12), 1u);
  EXPECT_EQ(saved.at(12).answer.toStdString(), "-260");
}

}  // namespace
}  // namespace vertikon
