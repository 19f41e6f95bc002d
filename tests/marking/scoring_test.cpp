/*
 * Checks how a card's answers become item marks, a score and a mark, first on a small card made by
 * hand and then on generated ones. Mark compares parsed answers with the card's results, Tally
 * does the counting for items already marked, and MarkScale turns the score into a mark by its
 * thresholds. The last test runs whole series through the generator and marks each card from a
 * hook, changing one answer at a time.
 */
#include "scoring.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "card_notation.h"
#include "generation_run.h"
#include "kind_space.h"
#include "memory_pane.h"

namespace vertikon {
namespace {

// A card whose example at position p has the result p - 7.
Card HandMadeCard() {
  Card card;
  card.kind = kAddition;
  card.number = 1;
  for (int position = 1; position <= kSlotCount; ++position) {
    // Positions count from 1 and the array from 0. The results run from -6 at position 1 through 0
    // at position 7 to 5 at position 12, so negative, zero and positive answers are all there.
    CardExample& example = card.examples[static_cast<std::size_t>(position - 1)];
    example.slot = position;
    example.first = Decimal::Whole(position);
    example.second = Decimal::Whole(-7);
    example.result = Decimal::Whole(position - 7);
  }
  return card;
}

// The answers go through their printed text and the parser, so a disagreement between AnswerText
// and ParseAnswer shows up here as a lost point.
Answers OwnAnswers(const Card& card) {
  Answers answers;
  for (int position = 1; position <= kSlotCount; ++position)
    answers[static_cast<std::size_t>(position - 1)] = ParseAnswer(AnswerText(card.At(position)));
  return answers;
}

TEST(Mark, EachItemIsRightWrongNotAnsweredOrUnreadable) {
  const Card card = HandMadeCard();
  Answers answers = OwnAnswers(card);
  answers[1] = ParseAnswer("-4");     // position 2: -5 is right
  answers[2] = ParseAnswer("");       // position 3
  answers[3] = ParseAnswer("-3,,0");  // position 4
  answers[4] = ParseAnswer("(-2)");   // position 5: right in brackets
  // Position 6 has the result -1, and zeros after the comma do not change the value.
  answers[5] = ParseAnswer("-1,000");
  const MarkedCard marked = Mark(card, answers);
  EXPECT_EQ(marked.items[0], ItemMark::Right);
  EXPECT_EQ(marked.items[1], ItemMark::Wrong);
  EXPECT_EQ(marked.items[2], ItemMark::NotAnswered);
  EXPECT_EQ(marked.items[3], ItemMark::Unreadable);
  EXPECT_EQ(marked.items[4], ItemMark::Right);
  EXPECT_EQ(marked.items[5], ItemMark::Right);
  // Positions 2, 3 and 4 are lost, so 12 - 3 = 9, the lowest score that still gives a 4 by
  // default.
  EXPECT_EQ(marked.score, 9);
  EXPECT_EQ(marked.mark, 4);
  // An unreadable answer counts among the wrong positions, but one not given does not and has to
  // be asked for by its own mark.
  EXPECT_EQ(marked.WrongPositions(), (std::vector<int>{2, 4}));
  EXPECT_EQ(marked.PositionsMarked(ItemMark::NotAnswered), (std::vector<int>{3}));
}

TEST(Mark, AnExampleTheCardCouldNotPrintCountsRight) {
  Card card = HandMadeCard();
  card.examples[6].sound = false;
  Answers answers = OwnAnswers(card);
  // The printed text of such an example parses to an empty answer, the same as nothing written.
  EXPECT_EQ(answers[6], ParsedAnswer{});
  // Even a number written there changes nothing: the item stays NotOnCard and the score full.
  answers[6] = ParseAnswer("5");
  const MarkedCard marked = Mark(card, answers);
  EXPECT_EQ(marked.items[6], ItemMark::NotOnCard);
  EXPECT_EQ(marked.score, 12);
}

TEST(Mark, NothingAnsweredScoresNothing) {
  const MarkedCard marked = Mark(HandMadeCard(), Answers{});
  EXPECT_EQ(marked.score, 0);
  EXPECT_EQ(marked.mark, 2);
  EXPECT_TRUE(marked.WrongPositions().empty());
  EXPECT_EQ(marked.PositionsMarked(ItemMark::NotAnswered).size(), 12u);
}

TEST(Tally, ItemsMarkedByHandAreCountedTheSameWay) {
  ItemMarks items;
  items.fill(ItemMark::Right);
  items[0] = items[11] = ItemMark::Wrong;
  const MarkedCard marked = Tally(items);
  EXPECT_EQ(marked.score, 10);
  EXPECT_EQ(marked.mark, 4);
  EXPECT_EQ(marked.WrongPositions(), (std::vector<int>{1, 12}));
}

TEST(MarkScale, TheDefaultMarksEveryScore) {
  // The index is the score: a 3 starts at 6, a 4 at 9 and a 5 at 11.
  const std::vector<int> expected = {2, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 5, 5};
  for (int score = 0; score <= kSlotCount; ++score)
    EXPECT_EQ(MarkScale{}.MarkOf(score), expected[static_cast<std::size_t>(score)]) << score;
}

TEST(MarkScale, ThresholdsAreTheTeachers) {
  const MarkScale strict{12, 10, 7};
  EXPECT_EQ(strict.MarkOf(11), 4);
  EXPECT_EQ(strict.MarkOf(12), 5);
  EXPECT_EQ(strict.MarkOf(6), 2);
  EXPECT_EQ(ScaleProblem(strict), std::nullopt);
  EXPECT_EQ(ScaleProblem(MarkScale{}), std::nullopt);
  // Equal thresholds are allowed. A score of 0 reaches all three, and the highest mark reached is
  // the one given.
  const MarkScale flat{0, 0, 0};
  EXPECT_EQ(ScaleProblem(flat), std::nullopt);
  EXPECT_EQ(flat.MarkOf(0), 5);
}

TEST(MarkScale, AScaleThatCannotBeUsedSaysWhy) {
  // The thresholds stand in the order 5, 4, 3. Each must lie in 0..12 and none may be below the
  // next.
  const std::vector<std::tuple<MarkScale, std::string>> cases = {
      {{13, 9, 6}, "Порог оценки «5» (13) вне диапазона 0..12"},
      {{11, 9, -1}, "Порог оценки «3» (-1) вне диапазона 0..12"},
      {{9, 10, 6}, "Порог оценки «5» ниже порога оценки «4»"},
      {{11, 5, 6}, "Порог оценки «4» ниже порога оценки «3»"},
  };
  for (const auto& [scale, why] : cases) EXPECT_EQ(ScaleProblem(scale), why);
}

// The whole card space, both number types: every card's printed answers give 12 of 12, and
// an answer one step off (1, or 0,001 on decimal cards) is exactly that item wrong.
class MarkingSpace : public ::testing::TestWithParam<std::tuple<int, NumberType>> {};

TEST_P(MarkingSpace, OwnAnswersAreRightAndOneStepOffIsWrong) {
  const auto [kind, numberType] = GetParam();
  // Decimal{1} is one unit of the last stored place, 0,001, so an answer off by the smallest
  // possible amount must still be wrong.
  const Decimal step = numberType == NumberType::Integers ? Decimal::Whole(1) : Decimal{1};
  for (const char* maxText : {"100", "1000", "10000", "100000", "1000000"}) {
    SeededRandom random;
    CardModel model(random);
    DiscardingPane cards, answers;
    MemoryProgress progress;
    // The seed depends on the kind alone, so a failure comes back with the same cards on the next
    // run.
    const RunParameters parameters{kind,    1,          9999,
                                   maxText, numberType, static_cast<std::uint64_t>(kind) * 7919u};
    int marked = 0;
    RunHooks hooks;
    hooks.onCard = [&](const Card& card) {
      // A failed ASSERT leaves only this hook, not the run. Without this check the remaining cards
      // would go on being marked after the first failure.
      if (::testing::Test::HasFatalFailure()) return;
      Answers own = OwnAnswers(card);
      const MarkedCard all = Mark(card, own);
      ASSERT_EQ(all.score, 12) << "max " << maxText << ", card " << card.number;
      for (int position = 1; position <= kSlotCount; ++position) {
        const auto at = static_cast<std::size_t>(position - 1);
        ASSERT_TRUE(card.examples[at].sound);
        const ParsedAnswer right = own[at];
        // One position per card goes through the text as a student would write it.
        const bool typed = position == card.number % kSlotCount + 1;
        // Both directions are tried. The typed position moves with the card number, 2 on card 1
        // and 1 on card 12, and the others skip the parser.
        for (const Decimal off :
             {card.examples[at].result + step, card.examples[at].result - step}) {
          own[at] = typed ? ParseAnswer(ValueText(off)) : ParsedAnswer::Number(off);
          const MarkedCard one = Mark(card, own);
          ASSERT_EQ(one.score, 11) << "max " << maxText << ", card " << card.number;
          ASSERT_EQ(one.WrongPositions(), std::vector<int>{position});
        }
        // Puts the right answer back, or the next position would be marked with two answers wrong.
        own[at] = right;
      }
      ++marked;
    };
    GenerationRun(parameters, model, cards, answers, progress, hooks);
    // A card is counted only after all its checks pass, so a failure in the hook also fails here
    // and ends the loop over the maxima.
    ASSERT_EQ(marked, 9999) << "max " << maxText;
  }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, MarkingSpace, testing::EveryKindAndNumberType(),
                         testing::KindAndNumberTypeName);

}  // namespace
}  // namespace vertikon
