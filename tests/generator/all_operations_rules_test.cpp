/*
 * Checks the twelve slots that FillAllOperationsSlots writes, first against one known card and
 * then against rules restated from the card number. Two tests feed card 5 from a scripted random
 * source and compare operands, printed lines and text runs with fixed values. The sweep test hands
 * its filled cards to the Check functions, which recompute results through ResultOf and report to
 * the shared Properties object. The last test compares sign layouts of cards that lie a period
 * apart. The script works only if its draws stand in the order in which the fill asks for them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "card_model.h"
#include "draw_script.h"
#include "generation_run.h"
#include "memory_pane.h"
#include "rule_sets.h"
#include "rule_sweep.h"

namespace vertikon {
namespace {

using testing::Abs;
using testing::DrawScript;
using testing::FilledCard;
using testing::OneEach;
using testing::Properties;
using testing::SignOf;

// The signs in the expected pairs have no draw here: they follow from the card number. A new,
// dropped or moved draw in the fill shifts what later slots receive, so this script has to change
// with it.
void ScriptCardFiveOfMaximum100(DrawScript& draws) {
  draws.Digits(47).Digits(6).Raw(2, 1);  // slot 1: A, B, exchanged
  draws.Digits(82).Digits(9);            // slot 2: a fixed order draws no exchange
  draws.Digits(35).Digits(8).Raw(2, 0);
  draws.Digits(61).Digits(4).Raw(2, 1);
  draws.Digits(76).Digits(5);
  draws.Digits(29).Digits(7);          // slot 6: B is drawn and not used
  draws.UpperHalf(100, 67).Raw(2, 0);  // slot 7: exchanged on 0
  // Slot 8 takes 3 from 2..9, then 31, and the closing 0 keeps that order: -3 and -31.
  draws.Uniform(2, 9, 3).Digits(31).Raw(2, 0);
  draws.Digits(12).Digits(8).Raw(2, 0);
  // For card 5, 5 mod 12 mod 3 is 2, the case of a zero dividend, so slot 10 draws just its
  // divisor.
  draws.UpperHalf(100, 54);
  // Slots 11 and 12 draw a divisor and a quotient and multiply them, which makes the division
  // exact: 9 · 8 gives 72 : (-9), and 14 · 5 gives 70 : 14.
  draws.Uniform(2, 9, 9).Digits(8);
  draws.Digits(14).Digits(5);
}

TEST(AllOperationsRules, ReplaysCardFiveOfMaximum100DrawByDraw) {
  ScriptedRandom random;
  DrawScript draws(random);
  ScriptCardFiveOfMaximum100(draws);
  CardModel model(random);
  model.SetMaxNumberText("100");
  model.CardNumber = 5;
  FillAllOperationsSlots(ContextOf(model));

  const std::array<OperandPair, kSlotCount> expected = {{
      {6, 47},
      {82, -9},
      {-35, -8},
      {-4, 61},
      {-76, -5},
      {0, 29},
      {1, -67},
      {-3, -31},
      {-12, 8},
      {0, 54},
      {72, -9},
      {70, 14},
  }};
  for (int slot = 1; slot <= kSlotCount; ++slot)
    EXPECT_EQ(model.OperandTable[slot], expected[static_cast<std::size_t>(slot - 1)])
        << "slot " << slot;
  // A draw skipped at the end would leave the operands above unchanged; the leftover count is what
  // shows it.
  EXPECT_EQ(random.Remaining(), 0U);
}

TEST(AllOperationsRules, PrintsCardFiveWithBoldTimesAndDivideSignsOnly) {
  // The slots are passed in natural order, so printed line n shows slot n and can be compared with
  // the pairs of the test above.
  const testing::ScriptedRun run = testing::RunScriptedCard(
      kAllOperations, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, ScriptCardFiveOfMaximum100);

  const std::vector<std::string> expectedLines = {
      "Вариант 7.5.",   "1) (+6) + (+47);",
      "2) 82 + (-9);",  "3) (-35) + (-8);",
      "4) -4 - 61;",    "5) (-76) - (-5);",
      "6) 0 - (+29);",  "7) +1 · (-67);",
      "8) -3 · (-31);", "9) (-12) · 8;",
      "10) 0 : (+54);", "11) (+72) : (-9);",
      "12) 70 : 14.",   "",
  };
  EXPECT_EQ(run.cardLines, expectedLines);
  EXPECT_EQ(run.answerLines,
            (std::vector<std::string>{
                "7.5.",
                "1)\u00A053; 2)\u00A073; 3)\u00A0-43; 4)\u00A0-65; 5)\u00A0-71; 6)\u00A0-29; "
                "7)\u00A0-67; 8)\u00A093; 9)\u00A0-96; 10)\u00A00; 11)\u00A0-8; 12)\u00A05.",
                ""}));

  const std::vector<Paragraph>& paragraphs = run.paragraphs;
  // The loops below index up to paragraph 12, the title being paragraph 0, so a shorter card must
  // stop the test here.
  ASSERT_GE(paragraphs.size(), 13U);
  EXPECT_EQ(paragraphs[1].runs,
            (std::vector<TextRun>{{"1) (+6)", kBoldItalic}, {" + (+47);", kRegular}}));
  for (std::size_t line = 2; line <= 6; ++line)
    EXPECT_EQ(paragraphs[line].runs, (std::vector<TextRun>{{expectedLines[line], kRegular}}))
        << "line " << line;
  for (std::size_t line = 7; line <= 12; ++line)
    testing::ExpectBoldSignBetweenRegularRuns(paragraphs[line],
                                              line <= 9 ? kTimesSign : kDivideSign, line);
}

std::int64_t ResultOf(const FilledCard& c, int slot) {
  // In 64 bits a product such as 1000000 · 1000000 keeps its true value and fails the limit check
  // instead of wrapping into range.
  const std::int64_t a = c[slot].first, b = c[slot].second;
  switch (OperationOf(kAllOperations, slot)) {
    case Operation::Add:
      return a + b;
    case Operation::Subtract:
      return a - b;
    case Operation::Multiply:
      return a * b;
    case Operation::Divide:
      // A zero divisor gives 0 so that the sweep can go on; its own check for exact division
      // reports the slot.
      return b == 0 ? 0 : a / b;
  }
  return 0;
}

// (slot, r) where the sum or difference is 0 / where an operand is 0, r = CardNumber mod 6.
const std::set<std::pair<int, int>> kZeroResults = {{1, 4}, {2, 1}, {4, 2}, {5, 3}};
// No pair stands in both sets, so two zero operands in one slot would fail. Card 5 has r = 5,
// hence {6, 5} and its 0 - (+29).
const std::set<std::pair<int, int>> kZeroOperands = {{3, 3}, {3, 4}, {6, 0},
                                                     {6, 1}, {6, 2}, {6, 5}};

// The digits of B: the first table for slots 1, 3, 5, the second for 2, 4, 6.
int SumDigits(int slot, int L, int card) {
  const bool odd = card % 2 == 1;
  // Up to 10000 there is one length for all six slots: 1 digit for 100, 3 digits for 10000.
  if (L <= 5) return L - 2;
  const bool first = slot % 2 == 1;
  const int low = L - 3;  // 3 for 100000, 4 for 1000000
  // For 100000 an odd card gives slot 1 three digits and slot 2 four, and an even card swaps them.
  // A has five digits there, so B stays shorter in both cases.
  return odd == first ? low : low + 1;
}

void CheckSums(const FilledCard& c, Properties& p) {
  const int r = c.card % 6;
  for (int slot = 1; slot <= 6; ++slot) {
    // The operands may have been exchanged and carry signs, so the larger modulus is taken as A. B
    // has fewer digits unless it equals A, which keeps the choice unambiguous.
    const std::int64_t x = Abs(c[slot].first), y = Abs(c[slot].second);
    const std::int64_t a = std::max(x, y), b = std::min(x, y);
    const bool zeroOperand = b == 0;
    // b == a: the designed pairs of A with itself, which leave B unused
    const bool magnitudes =
        DigitsOf(a) == c.maxDigits - 1 &&
        (b == 0 || b == a || (b >= 4 && DigitsOf(b) < DigitsOf(a) && a + b <= c.maxNumber));
    // The sum of the moduli is limited whatever the signs are: for 100, the pair 95 and 9 fails
    // even as 95 + (-9).
    p.Expect(magnitudes, c, slot, "A of MaxDigits - 1 digits, B >= 4 shorter, A + B <= MaxNumber");
    // Comparing two truth values checks both directions: a planned zero that is missing fails just
    // like one that turns up elsewhere.
    p.Expect((ResultOf(c, slot) == 0) == (kZeroResults.count({slot, r}) == 1), c, slot,
             "a zero result exactly where the plan puts one");
    p.Expect(zeroOperand == (kZeroOperands.count({slot, r}) == 1), c, slot,
             "a zero operand exactly where the plan puts one");
    if (c.maxDigits == 3) p.Expect(b == 0 || b == a || b <= 9, c, slot, "B of 4..9");
    p.Expect(b == 0 || b == a || DigitsOf(b) == SumDigits(slot, c.maxDigits, c.card), c, slot,
             "B of the slot's digit table");
  }
}

void CheckSpecialProductAndQuotient(const FilledCard& c, Properties& p) {
  const auto inHalf = [&](std::int64_t v) { return testing::InUpperHalf(c, v); };
  {
    // Indexed by CardNumber mod 3: card 5 gives index 2 and the factor 1, and its r of 5 makes N
    // negative, as in +1 · (-67).
    static constexpr std::array<std::int32_t, 3> kFactorByMod3 = {-1, 0, 1};
    const std::int32_t factor = kFactorByMod3[static_cast<std::size_t>(c.card % 3)];
    const int r = c.card % 6;
    const bool positive = r >= 1 && r <= 3;
    const auto isN = [&](std::int32_t v) { return inHalf(v) && (v > 0) == positive; };
    p.Expect(
        (c[7].first == factor && isN(c[7].second)) || (c[7].second == factor && isN(c[7].first)), c,
        7, "N times 0, 1 or -1 by CardNumber mod 3, N positive for r of 1 to 3");
  }
  const int kind10 = c.card % 12 % 3;
  const OperandPair& s10 = c[10];
  const bool special = kind10 == 0   ? Abs(s10.first) == Abs(s10.second) && inHalf(s10.first)
                       : kind10 == 1 ? Abs(s10.second) == 1 && inHalf(s10.first)
                                     : s10.first == 0 && inHalf(s10.second);
  p.Expect(special, c, 10, "equal moduli, a divisor of 1 or -1, or 0 divided, by mod 12");
}

void CheckGeneralSlots(const FilledCard& c, Properties& p) {
  p.Expect(
      OneEach(
          c[8], [](std::int64_t k) { return k >= 2 && k <= 9; }, [](std::int64_t) { return true; }),
      c, 8, "a factor 2..9");
  p.Expect(OneEach(
               c[9], [](std::int64_t a) { return DigitsOf(a) == 2; },
               [](std::int64_t w) { return w >= 2; }),
           c, 9, "a two-digit factor and w >= 2");
  for (int slot = 11; slot <= 12; ++slot)
    p.Expect(DigitsOf(c[slot].first) == c.maxDigits - 1, c, slot,
             "a dividend of MaxDigits - 1 digits");
  const std::int64_t d11 = Abs(c[11].second), d12 = Abs(c[12].second);
  p.Expect(d11 >= 2 && d11 <= 9, c, 11, "divisor 2..9");
  p.Expect(DigitsOf(d12) == 2, c, 12, "a two-digit divisor");
  // Four slots can give four different patterns only if none repeats. Card 5 has (-, -), (-, +),
  // (+, -) and (+, +) in slots 8, 9, 11 and 12.
  std::set<std::pair<int, int>> patterns;
  for (const int slot : {8, 9, 11, 12})
    patterns.insert({SignOf(c[slot].first), SignOf(c[slot].second)});
  p.Expect(patterns.size() == 4, c, 8, "slots 8, 9, 11 and 12 carry the four sign patterns");
}

TEST(AllOperationsRules, EveryCardOfEveryMaximumFollowsThePlan) {
  std::array<int, 2> slot7ExchangedOrNot{};
  testing::SweepRuleSet(FillAllOperationsSlots, [&](const FilledCard& c, Properties& p) {
    for (int slot = 1; slot <= kSlotCount; ++slot) {
      p.Expect(Abs(c[slot].first) <= c.maxNumber && Abs(c[slot].second) <= c.maxNumber &&
                   Abs(ResultOf(c, slot)) <= c.maxNumber,
               c, slot, "operands and result within MaxNumber");
      if (slot >= 10)
        p.Expect(c[slot].second != 0 && c[slot].first % c[slot].second == 0, c, slot,
                 "an exact division by a non-zero divisor");
    }
    CheckSums(c, p);
    CheckSpecialProductAndQuotient(c, p);
    CheckGeneralSlots(c, p);
    // N lies in the upper half, at least 50, so a first operand of modulus 0 or 1 must be the
    // special factor. Both counters have to grow, or the exchange draw has no effect.
    ++slot7ExchangedOrNot[Abs(c[7].first) <= 1 ? 0 : 1];
  });
  EXPECT_GT(slot7ExchangedOrNot[0], 0) << "slot 7 puts the factor first";
  EXPECT_GT(slot7ExchangedOrNot[1], 0) << "slot 7 puts N first";
}

TEST(AllOperationsRules, SignsAndSpecialCasesRepeatEveryTwelveCards) {
  for (const std::string_view maximum : testing::kMaxima) {
    auto layouts = testing::SignLayouts(FillAllOperationsSlots, maximum);
    // Slots 3 and 7 may put their zero or unit factor on either side: compare the signs
    // without their order.
    for (auto& layout : layouts)
      for (const int slot : {3, 7})
        std::sort(layout[static_cast<std::size_t>(slot - 1)].begin(),
                  layout[static_cast<std::size_t>(slot - 1)].end());
    for (int slot = 1; slot <= kSlotCount; ++slot)
      EXPECT_EQ(testing::FirstLayoutBreak(layouts, slot, 12), 0)
          << "max " << maximum << ", slot " << slot;
    // Slot 10 must break a period of 6; without this line a plan that repeats sooner would also
    // pass the check for 12.
    EXPECT_NE(testing::FirstLayoutBreak(layouts, 10, 6), 0) << "max " << maximum;
  }
}

}  // namespace
}  // namespace vertikon
