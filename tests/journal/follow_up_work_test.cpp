// The follow-up of a class work on a real SQLite file: a work marked with a known pattern of
// wrong cases, the follow-up planned from it, recorded and linked to it.

#include "follow_up_work.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

namespace vertikon {
namespace {

// Starting at 5 keeps card numbers apart from indexes: the student at index 2 holds card 7, so a
// mix-up of the two shows.
constexpr std::int32_t kFirstCard = 5;
const Series kSeries{kDivision, 100, kFirstCard, 20261226};

// The answer and the time are the same for each item, so results differ only in item number and
// mark.
ItemResult Item(int item, StoredMark mark) {
  return {item, QStringLiteral("1"), mark, QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC)};
}

// Items 1..12 right but the given ones, which are wrong; `unsaved` items are not saved.
std::vector<ItemResult> MarkedBut(std::vector<int> wrong, std::vector<int> unsaved = {}) {
  std::vector<ItemResult> items;
  for (int item = 1; item <= kSlotCount; ++item) {
    // Unsaved is tested first, so an item given in both lists is left out. MarkedBut({2, 5}, {7})
    // gives eleven results, with 2 and 5 wrong and no entry for 7.
    if (std::count(unsaved.begin(), unsaved.end(), item)) continue;
    const bool isWrong = std::count(wrong.begin(), wrong.end(), item) > 0;
    items.push_back(Item(item, isWrong ? StoredMark::Wrong : StoredMark::Right));
  }
  return items;
}

// Each test starts from a new journal file with one class of five and one work whose cards are
// marked in different ways. The journal used in SetUp closes at its end, so the tests see only
// what reached the file.
class FollowUpWorkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    Journal journal = Open();
    std::vector<Student> students;
    for (int i = 1; i <= 5; ++i)
      students.push_back({QStringLiteral("Ученик%1").arg(i), QStringLiteral("Имя%1").arg(i), {}});
    classId_ = journal.SaveClass(QStringLiteral("5Б"), students);
    Work work{QString::fromStdString(EncodeSeries(kSeries)),
              QStringLiteral("Деление"),
              QDate(2026, 12, 1),
              classId_,
              {}};
    // The card number is taken from the size before the push, which gives 5, 6, 7, 8, 9. The ids
    // are collected in the same pass, so one index means the same student in studentIds_ and
    // originals_, and the tests rely on that.
    for (const StoredStudent& student : journal.StudentsOf(classId_)) {
      studentIds_.push_back(student.id);
      work.assignments.push_back(
          {student.id, kFirstCard + static_cast<std::int32_t>(work.assignments.size())});
    }
    workId_ = journal.RecordWork(work);
    const std::vector<StoredAssignment> cards = journal.AssignmentsOf(workId_);
    journal.SaveResults(cards[0].id, MarkedBut({}));           // all right: no card
    journal.SaveResults(cards[1].id, MarkedBut({3}));          // one case
    journal.SaveResults(cards[2].id, MarkedBut({2, 5}, {7}));  // two wrong, one unanswered
    // The only saved item is itself unanswered, so no item of this card is right and the plan has
    // to cover all its slots.
    journal.SaveResults(cards[4].id, {Item(12, StoredMark::Unanswered)});
    // cards[3]: not marked at all, so no card.
    originals_ = ReplayCards(kSeries, kFirstCard, kFirstCard + 4);
  }

  // Each call opens the same file anew, and the tests may hold several of these journals at once.
  Journal Open() const { return Journal::Open(folder_.filePath(QStringLiteral("j.sqlite"))); }
  // The positions count from 1 on the student's own card. A position is not a slot: which case
  // stands at position 3 depends on the card, so the mask is worked out from the original card at
  // that index.
  SlotMask SlotsAt(std::size_t student, std::vector<int> positions) const {
    return SlotsAtPositions(originals_[student], positions);
  }

  // The fixture outlives the journals opened in a test body, so the folder is removed only after
  // they are closed.
  QTemporaryDir folder_;
  std::int64_t classId_ = 0;
  std::int64_t workId_ = 0;
  std::vector<std::int64_t> studentIds_;
  std::vector<Card> originals_;
};

TEST_F(FollowUpWorkTest, EveryStudentWithAnItemNotRightGetsACardOfThoseCases) {
  const Journal journal = Open();
  const FollowUpWork work = PlanFollowUpWork(journal, workId_, false);
  EXPECT_EQ(work.follows, workId_);
  EXPECT_EQ(work.classId, classId_);
  EXPECT_EQ(work.title, "Работа над ошибками: деление, числа до 100");
  // The fifth student's card has one item saved, so the eleven others count unanswered.
  const struct {
    std::size_t student;
    SlotMask wrong;
  } expected[] = {
      {1, SlotsAt(1, {3})},
      {2, SlotsAt(2, {2, 5, 7})},
      {4, kEverySlot},
  };
  // The count is asserted before the loop, which would otherwise index past the end of expected if
  // more cards were planned.
  ASSERT_EQ(work.cards.size(), std::size(expected));
  for (std::size_t i = 0; i < work.cards.size(); ++i) {
    const FollowUpStudentCard& card = work.cards[i];
    const std::size_t student = expected[i].student;
    EXPECT_EQ(card.studentId, studentIds_[student]);
    // A follow-up names the original series and card number and adds the mask of wrong slots. For
    // the student at index 2 that is card 7 with the slots at positions 2, 5 and 7.
    EXPECT_EQ(card.followUp,
              (FollowUp{kSeries, originals_[student].number, expected[i].wrong, false}));
    EXPECT_EQ(card.card, FollowUpCard(card.followUp, originals_[student]));
    // The code alone has to give back the whole follow-up, including the review flag, because a
    // recorded card is later looked up by its code.
    EXPECT_EQ(DecodeFollowUp(card.code), card.followUp);
    for (const CardExample& example : card.card.examples)
      EXPECT_NE(expected[i].wrong & SlotBit(example.slot), 0);
  }
  // One wrong case fills the card, or eight places of it under «и повторение».
  const int slot = originals_[1].At(3).slot;
  EXPECT_EQ(std::count_if(work.cards[0].card.examples.begin(), work.cards[0].card.examples.end(),
                          [&](const CardExample& e) { return e.slot == slot; }),
            12);
  // With review on, the same single slot takes eight places and the other four go to other slots.
  const FollowUpWork reviewed = PlanFollowUpWork(journal, workId_, true);
  EXPECT_EQ(
      std::count_if(reviewed.cards[0].card.examples.begin(), reviewed.cards[0].card.examples.end(),
                    [&](const CardExample& e) { return e.slot == slot; }),
      8);
  // The optional last argument limits the plan to the listed students, here one of the three who
  // would get a card.
  const FollowUpWork one = PlanFollowUpWork(journal, workId_, false, {{studentIds_[2]}});
  ASSERT_EQ(one.cards.size(), 1u);
  EXPECT_EQ(one.cards[0].studentId, studentIds_[2]);
  // An absent student's card is no mark of theirs.
  Open().MarkAbsent(Open().AssignmentsOf(workId_)[2].id, true);
  const FollowUpWork present = PlanFollowUpWork(Open(), workId_, false);
  ASSERT_EQ(present.cards.size(), 2u);
  EXPECT_EQ(present.cards[1].studentId, studentIds_[4]);
}

TEST_F(FollowUpWorkTest, IsRecordedLinkedToTheWorkItFollowsAndItsCardsFoundByTheirCodes) {
  Journal journal = Open();
  const FollowUpWork work = PlanFollowUpWork(journal, workId_, true);
  const std::int64_t followUpId = RecordFollowUp(journal, work, QDate(2026, 12, 8));
  // The link is stored on the follow-up and read from there: the first work follows nothing and
  // gives nullopt.
  EXPECT_EQ(journal.FollowedWork(followUpId), workId_);
  EXPECT_EQ(journal.FollowedWork(workId_), std::nullopt);
  std::vector<QString> codes;
  for (const FollowUpStudentCard& card : work.cards)
    codes.push_back(QString::fromStdString(card.code));
  // The codes come back in the order of the planned cards, and the loop below uses codes[i],
  // assignments[i] and work.cards[i] as one card.
  EXPECT_EQ(journal.FollowUpCodesOf(followUpId), codes);
  EXPECT_TRUE(journal.FollowUpCodesOf(workId_).empty());

  const std::vector<StoredAssignment> assignments = journal.AssignmentsOf(followUpId);
  ASSERT_EQ(assignments.size(), work.cards.size());
  for (std::size_t i = 0; i < assignments.size(); ++i) {
    EXPECT_EQ(assignments[i].studentId, work.cards[i].studentId);
    // The assignment keeps the number of the original card, so that number alone does not tell the
    // two works apart. The code does, and the search by it must find exactly one holding.
    EXPECT_EQ(assignments[i].card, work.cards[i].followUp.card);
    const std::vector<Holding> holdings = journal.FollowUpHoldings(codes[i]);
    ASSERT_EQ(holdings.size(), 1u);
    EXPECT_EQ(holdings[0].workId, followUpId);
    EXPECT_EQ(holdings[0].assignmentId, assignments[i].id);
    EXPECT_EQ(holdings[0].title, QStringLiteral("Работа над ошибками: деление, числа до 100"));
    // The card of the work followed is still found as that work's alone.
    const std::vector<Holding> original = journal.WorkHoldings(
        QString::fromStdString(EncodeSeries(kSeries)), work.cards[i].followUp.card);
    ASSERT_EQ(original.size(), 1u);
    EXPECT_EQ(original[0].workId, workId_);
  }
  // Its results are saved as any work's.
  journal.SaveResults(assignments[0].id, MarkedBut({1}));
  EXPECT_EQ(journal.ResultsOf(followUpId).size(), 12u);

  // The cards of a follow-up come from the original work's series through their codes, so planning
  // from it is refused. The failure line is reached only if nothing was thrown.
  try {
    PlanFollowUpWork(journal, followUpId, false);
    ADD_FAILURE() << "a follow-up of a follow-up";
  } catch (const FollowUpWorkError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Работа " + std::to_string(followUpId) +
                  " сама работа над ошибками: её карточки составлены из разных серий");
  }
  try {
    // The journal is new and holds just two works, so 999 stands for an id that does not exist.
    // The message has to name the id that was asked for.
    PlanFollowUpWork(journal, 999, false);
    ADD_FAILURE() << "a work not in the journal";
  } catch (const FollowUpWorkError& error) {
    EXPECT_EQ(std::string(error.what()), "В журнале нет работы 999");
  }
}

}  // namespace
}  // namespace vertikon
