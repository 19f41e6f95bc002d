// The results of a work from the students' cards and saved items: scores and marks, the
// special cases counted once per student who had them and ordered worst first, and the CSV
// the spreadsheet programs read.

#include "work_results.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "marking_csv.h"
#include "series_code.h"
#include "slot_names.h"

namespace vertikon {
namespace {

using Saved = std::array<std::optional<ItemMark>, kSlotCount>;

// Builds one student's saved marks with every slot Right and then overwrites the listed ones.
// Positions are print positions counted from 1, so position 3 lands in saved[2]; each must lie
// from 1 to kSlotCount, because the array index is not checked. An empty list leaves a card with
// no mistakes.
Saved AllRightBut(std::initializer_list<int> wrongPositions, ItemMark wrong = ItemMark::Wrong) {
  Saved saved;
  saved.fill(ItemMark::Right);
  for (const int position : wrongPositions) saved[static_cast<std::size_t>(position - 1)] = wrong;
  return saved;
}

// The WorkCards in these tests hold pointers into cards_, which GoogleTest keeps alive with the
// fixture for the length of one test.
class WorkResultsTest : public ::testing::Test {
 protected:
  const Series series_{kDivision, 1000, 1, 11, kDrawsVersion, NumberType::Integers};
  // Initialised from series_, so it has to stay declared after it. The range includes both ends:
  // cards_[0] is card 1 and cards_[3] is card 4.
  const std::vector<Card> cards_ = ReplayCards(series_, 1, 4);

  // Takes the case's name from the card as drawn, so an expectation follows the draw. The card
  // index counts from 0, the position from 1.
  std::string CaseAt(std::size_t card, int position) const {
    return std::string(SpecialCaseName(cards_[card], cards_[card].At(position)));
  }
  // Searches the card for the print position that holds a slot, since a slot's place differs from
  // its number. The 0 returned for a slot not found must not reach AllRightBut, which subtracts
  // one from it.
  int PositionOfSlot(std::size_t card, int slot) const {
    for (int position = 1; position <= kSlotCount; ++position)
      if (cards_[card].At(position).slot == slot) return position;
    return 0;
  }
};

TEST_F(WorkResultsTest, ScoresMarksAndTheCasesWorstFirstOverTheMarkedStudentsOnly) {
  // The first two get the division of zero (slot 1) wrong, the second also slot 12; the
  // third leaves slot 12 unanswered; the fourth is not marked.
  const std::vector<WorkCard> students = {
      {"Аня", 1, &cards_[0], AllRightBut({PositionOfSlot(0, 1)})},
      {"Боря", 2, &cards_[1], AllRightBut({PositionOfSlot(1, 1), PositionOfSlot(1, 12)})},
      {"Вика", 3, &cards_[2], AllRightBut({PositionOfSlot(2, 12)}, ItemMark::NotAnswered)},
      {"Гена", 4, &cards_[3], {}},
  };
  // Only three of the four students have saved marks, so the tallies below are out of 3.
  const WorkResults results = TallyWork("Работа", students, MarkScale{});
  ASSERT_EQ(results.students.size(), 4u);
  // One wrong item of twelve leaves 11; the second student's two leave 10, which the default scale
  // marks 4 instead of 5.
  EXPECT_EQ(results.students[0].score, 11);
  EXPECT_EQ(results.students[0].mark, 5);
  EXPECT_EQ(results.students[1].score, 10);
  EXPECT_EQ(results.students[1].mark, 4);
  // An unanswered item costs the same point as a wrong one.
  EXPECT_EQ(results.students[2].score, 11);
  EXPECT_FALSE(results.students[3].marked);
  ASSERT_GE(results.cases.size(), 3u);
  EXPECT_EQ(results.cases[0], (CaseTally{"деление нуля", 2, 3}));
  // Slot 12 is wrong for the second student and unanswered for the third, and both count as not
  // solved: 2 of 3, level with the division of zero.
  EXPECT_EQ(results.cases[1], (CaseTally{CaseAt(0, PositionOfSlot(0, 12)), 2, 3}));
  // Cases nobody missed stay in the list with a count of 0. The size check above makes sure this
  // loop looks at one at least.
  for (std::size_t i = 2; i < results.cases.size(); ++i) EXPECT_EQ(results.cases[i].wrong, 0);
  EXPECT_EQ(CaseLine(results.cases[0]), "деление нуля: 2 из 3");
}

// Two of three is worse than two of five, though the five come first in the plan: the
// cases are ranked by share, then by count.
TEST_F(WorkResultsTest, TheCasesAreRankedByShareBeforeCount) {
  // Both operations give a case missed by exactly two students, 2/3 against 2/5, so the count
  // alone could not order them.
  const Series multiplication{kMultiplication, 1000, 1, 11, kDrawsVersion, NumberType::Integers};
  const std::vector<Card> products = ReplayCards(multiplication, 1, 5);
  // PositionOfSlot searches the fixture's division cards, so the multiplication cards need a
  // search of their own.
  auto positionOf = [](const Card& card, int slot) {
    for (int position = 1; position <= kSlotCount; ++position)
      if (card.At(position).slot == slot) return position;
    return 0;
  };
  std::vector<WorkCard> students;
  // The first two of the three miss slot 12. Both branches name initializer_list because a
  // conditional expression cannot take bare braces.
  for (std::size_t i = 0; i < 3; ++i)
    students.push_back({"Д", 1, &cards_[i],
                        AllRightBut(i < 2 ? std::initializer_list<int>{PositionOfSlot(i, 12)}
                                          : std::initializer_list<int>{})});
  for (std::size_t i = 0; i < products.size(); ++i)
    students.push_back({"У", 2, &products[i],
                        AllRightBut(i < 2 ? std::initializer_list<int>{positionOf(products[i], 1)}
                                          : std::initializer_list<int>{})});
  const WorkResults results = TallyWork("Работа", students, MarkScale{});
  const std::string twoOfThree = CaseAt(0, PositionOfSlot(0, 12));
  const std::string twoOfFive(
      SpecialCaseName(products[0], products[0].At(positionOf(products[0], 1))));
  ASSERT_GE(results.cases.size(), 2u);
  EXPECT_EQ(results.cases[0], (CaseTally{twoOfThree, 2, 3}));
  EXPECT_EQ(results.cases[1], (CaseTally{twoOfFive, 2, 5}));
}

TEST_F(WorkResultsTest, AStudentWithTwoItemsOfOneCaseCountsOnceAndAnItemNotSavedIsNotAnswered) {
  const Series addition{kAddition, 100, 1, 3, kDrawsVersion, NumberType::Integers};
  const Card card = ReplayCards(addition, 1, 1)[0];
  Saved saved = AllRightBut({});
  // Slots 2 and 3 of this series share one special case, so this gives the student two mistakes of
  // the same case.
  for (int position = 1; position <= kSlotCount; ++position)
    if (card.At(position).slot == 2 || card.At(position).slot == 3)
      saved[static_cast<std::size_t>(position - 1)] = ItemMark::Wrong;
  // Removes the saved mark at print position 1, whatever slot the draw put there.
  saved[0].reset();
  const std::vector<WorkCard> students = {{"Аня", 1, &card, saved}};
  const WorkResults results = TallyWork("Работа", students, MarkScale{});
  // Two wrong items and the missing one leave 12 - 3 = 9. If position 1 itself holds slot 2 or 3,
  // the missing item is one of the two, and 12 - 2 = 10.
  EXPECT_EQ(results.students[0].score, card.At(1).slot == 2 || card.At(1).slot == 3 ? 10 : 9);
  EXPECT_EQ(results.students[0].items[0], ItemMark::NotAnswered);
  EXPECT_EQ(ItemSymbol(results.students[0].items[0]), "—");
  // Searched for instead of taken from the front, as the item at position 1 may bring a case with
  // the same 1 of 1.
  EXPECT_NE(std::find(results.cases.begin(), results.cases.end(),
                      CaseTally{"сумма противоположных чисел", 1, 1}),
            results.cases.end());
}

TEST_F(WorkResultsTest, TheCsvsHaveABomSemicolonsCrlfOneTableEachAndQuoteWhatNeedsIt) {
  const std::vector<WorkCard> students = {
      {"Иванова; \"Аня\"", 7, &cards_[0], AllRightBut({3}, ItemMark::Unreadable)},
      {"Боря", 8, &cards_[1], {}},
  };
  const WorkResults results = TallyWork("Работа", students, MarkScale{});
  // The name holds a semicolon and quotes, so it is quoted with its inner quotes doubled. An
  // unreadable item prints as ✗ and loses its point. A student without marks keeps 14 empty
  // fields, for twelve items, score and mark, so the columns stay aligned.
  EXPECT_EQ(MarkingCsv(results),
            "\xEF\xBB\xBF"
            "Ученик;Карточка;1;2;3;4;5;6;7;8;9;10;11;12;Верно;Оценка\r\n"
            "\"Иванова; \"\"Аня\"\"\";7;✓;✓;✗;✓;✓;✓;✓;✓;✓;✓;✓;✓;11;5\r\n"
            "Боря;8;;;;;;;;;;;;;;\r\n");
  const std::string cases = MarkingCasesCsv(results);
  // Position 3 of the first card is the only item lost, so its case leads the table with 1 of 1.
  const std::string expectedStart =
      "\xEF\xBB\xBF"
      "Особый случай;Не решили;Из\r\n" +
      CaseAt(0, 3) + ";1;1\r\n";
  EXPECT_EQ(cases.substr(0, expectedStart.size()), expectedStart);
  EXPECT_EQ(cases.substr(cases.size() - 2), "\r\n");
  std::size_t lines = 0;
  // Stepping past each line feed lets the search go on to the next one. The look back at at - 1
  // stays in range because the header comes before the first line feed.
  for (std::size_t at = 0; (at = cases.find('\n', at)) != std::string::npos; ++at, ++lines)
    EXPECT_EQ(cases[at - 1], '\r');
  EXPECT_EQ(lines, 1 + results.cases.size());
}

// An absent student's card is no mark of theirs: whatever was saved for it, the row says
// «отсутствовал» with no items, score or mark, and no special case counts them.
TEST_F(WorkResultsTest, AnAbsentStudentIsNoMarkAndOutOfTheCases) {
  std::vector<WorkCard> students = {
      {"Аня", 1, &cards_[0], AllRightBut({PositionOfSlot(0, 1)})},
      {"Боря", 2, &cards_[1], AllRightBut({PositionOfSlot(1, 1)})},
  };
  // Set after the marks are filled in, so the student has a saved mistake that the tally must
  // leave out.
  students[1].absent = true;
  const WorkResults results = TallyWork("Работа", students, MarkScale{});
  const StudentResult& absent = results.students[1];
  EXPECT_TRUE(absent.absent);
  EXPECT_FALSE(absent.marked);
  EXPECT_TRUE(std::none_of(absent.items.begin(), absent.items.end(),
                           [](const auto& item) { return item.has_value(); }));
  EXPECT_EQ(MarkCell(absent), "отсутствовал");
  EXPECT_EQ(MarkCell(results.students[0]), "5");
  ASSERT_FALSE(results.cases.empty());
  // Both students have slot 1 wrong; counting the absent one would give 2 of 2.
  EXPECT_EQ(results.cases[0], (CaseTally{"деление нуля", 1, 1}));
  for (const CaseTally& tally : results.cases) EXPECT_EQ(tally.of, 1) << tally.name;
  const std::string csv = MarkingCsv(results);
  // The leading line break ties the match to the start of a row, and the 14 semicolons put the
  // word in the mark column.
  EXPECT_NE(csv.find("\r\nБоря;2;;;;;;;;;;;;;;отсутствовал\r\n"), std::string::npos) << csv;
}

TEST(ComparedCaseLines, PutsEachCaseOfTheFollowUpBesideTheWorkItFollows) {
  // «деление на 1» is in none of the follow-up lists below, and no expected line mentions it: the
  // lines come from the follow-up's cases, not from this list.
  const std::vector<CaseTally> followed = {
      {"деление на −1", 9, 27}, {"деление нуля", 4, 27}, {"деление на 1", 1, 27}};
  const struct {
    const char* name;
    std::vector<CaseTally> followUp;
    std::vector<std::string> lines;
  } cases[] = {
      {"cases of both, in the follow-up's order",
       {{"деление нуля", 1, 4}, {"деление на −1", 2, 9}},
       {"деление нуля: 4 из 27 → 1 из 4", "деление на −1: 9 из 27 → 2 из 9"}},
      {"a case the work followed had not",
       {{"частное с остатком", 0, 3}},
       {"частное с остатком: 0 из 3"}},
      {"no case", {}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ComparedCaseLines(followed, c.followUp), c.lines) << c.name;
}

}  // namespace
}  // namespace vertikon
