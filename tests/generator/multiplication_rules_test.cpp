/*
 * Checks the multiplication rule set in two ways: one card replayed from a script of chosen draws,
 * and a sweep over cards 1 to 9999 with each maximum. In the replay the script follows the rule
 * set's own order of draws, so a draw added, dropped or moved there has to be matched here. The
 * replayed card is compared first as an operand table and then as printed lines. The sweep hands
 * each filled card to four check functions, which share one Properties object, so that a broken
 * rule reports only its first few cards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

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
using testing::Product;
using testing::Properties;

// Card 1 with MaxNumber 100, including the rejected draws of slots 5 and 6.
void ScriptCardOneOfMaximum100(DrawScript& draws) {
  // Slots 1 to 3 take one number each, since their other factor is fixed at 0, 1 or -1. Signs are
  // not drawn, so the script holds 91 where the table holds -91.
  draws.UpperHalf(100, 73).UpperHalf(100, 58).UpperHalf(100, 91);
  // No Raw(2, ...) follows, because the place of the power of ten in slot 4 comes from the card's
  // parity: card 1 is odd, so 10 stands first.
  draws.Digits(7);                                                        // slot 4
  // 40 · 3 = 120 exceeds 100, so both factors are drawn again and 20 · 4 = 80 stays. The closing
  // Raw(2, 0) leaves the factors in the order drawn.
  draws.Uniform(2, 9, 4).Digits(3).Uniform(2, 9, 2).Digits(4).Raw(2, 0);  // slot 5
  // 3 · 41 = 123 is too large, but only the second factor is drawn again: 3 · 27 = 81. Raw(2, 1)
  // swaps the two, which puts 27 first in the table.
  draws.Uniform(2, 9, 3).Digits(41).Digits(27).Raw(2, 1);                 // slot 6
  draws.Digits(15).Digits(6).Raw(2, 0);
  draws.Digits(24).Digits(4).Raw(2, 1);
  draws.Digits(32).Digits(3).Raw(2, 0);
  draws.Digits(19).Digits(5).Raw(2, 1);
  draws.Digits(12).Uniform(2, 9, 8).Raw(2, 0);  // slot 11
  draws.Digits(6).Digits(9).Raw(2, 0);
}

// Index 0 holds slot 1. The absolute values follow from the script, the signs from the card
// number.
const std::array<OperandPair, kSlotCount> kCardOneOfMaximum100 = {{
    {0, 73},
    {58, 1},
    {-1, -91},
    {10, 7},
    {20, -4},
    {-27, 3},
    {-15, -6},
    {4, 24},
    {32, -3},
    {-5, 19},
    {-12, -8},
    {6, 9},
}};

TEST(MultiplicationRules, ReplaysCardOneOfMaximum100DrawByDraw) {
  ScriptedRandom random;
  DrawScript draws(random);
  ScriptCardOneOfMaximum100(draws);
  CardModel model(random);
  model.SetMaxNumberText("100");
  model.CardNumber = 1;
  FillMultiplicationSlots(ContextOf(model));
  for (int slot = 1; slot <= kSlotCount; ++slot)
    EXPECT_EQ(model.OperandTable[slot], kCardOneOfMaximum100[static_cast<std::size_t>(slot - 1)])
        << "slot " << slot;
  // A leftover draw would mean that the rule set asked for fewer numbers than planned, even if the
  // operands agree.
  EXPECT_EQ(random.Remaining(), 0U);
  EXPECT_EQ(model.DigitCount, 1) << "slot 10 leaves its digit count";
}

TEST(MultiplicationRules, PrintsCardOneWithBoldTimesSigns) {
  const testing::ScriptedRun run = testing::RunScriptedCard(
      kMultiplication, 1, {7, 2, 11, 5, 9, 12, 1, 4, 10, 8, 3, 6}, ScriptCardOneOfMaximum100);

  const std::vector<std::string> expectedLines = {
      "Вариант 4.1.",      "1) (-15) · (-6);",
      "2) +58 · (+1);",    "3) -12 · (-8);",
      "4) (+20) · (-4);",  "5) 32 · (-3);",
      "6) +6 · 9;",        "7) 0 · (+73);",
      "8) (+10) · 7;",     "9) (-5) · (+19);",
      "10) 4 · 24;",       "11) -1 · (-91);",
      "12) (-27) · (+3).", "",
  };
  EXPECT_EQ(run.cardLines, expectedLines);
  EXPECT_EQ(run.answerLines,
            (std::vector<std::string>{
                "4.1.",
                "1)\u00A090; 2)\u00A058; 3)\u00A096; 4)\u00A0-80; 5)\u00A0-96; 6)\u00A054; "
                "7)\u00A00; 8)\u00A070; 9)\u00A0-95; 10)\u00A096; 11)\u00A091; 12)\u00A0-81.",
                ""}));

  const std::vector<Paragraph>& paragraphs = run.paragraphs;
  // A header and twelve examples make 13; the assertion stops the test before the indexing below
  // could run past the end.
  ASSERT_GE(paragraphs.size(), 13U);
  EXPECT_EQ(
      paragraphs[1].runs,
      (std::vector<TextRun>{{"1) (-15)", kBoldItalic}, {" \u00B7 ", kBold}, {"(-6);", kRegular}}));
  for (std::size_t line = 2; line <= 12; ++line)
    testing::ExpectBoldSignBetweenRegularRuns(paragraphs[line], kTimesSign, line);
}

bool IsUniformDigitTimesPowerOfTen(std::int64_t v) {
  // k * 10^j with k in 2..9 and j >= 1
  if (v % 10 != 0) return false;
  while (v % 10 == 0) v /= 10;
  // Here v is what stands before the trailing zeros: 400 gives 4 and passes, 120 gives 12 and
  // fails.
  return v >= 2 && v <= 9;
}

// d0e (MaxNumber 10000 and more, slot 9) and d00e (100000 and more, slot 10).
bool HasInnerZeroForm(std::int64_t v, std::int64_t power) {
  // With power 100, 507 splits into 5 and 7 and passes; 517 leaves 17 and 500 leaves 0, so both
  // fail. Power 1000 does the same for 5007.
  return v / power >= 1 && v / power <= 9 && v % power >= 1 && v % power <= 9;
}

void CheckTrivialFactors(const FilledCard& c, Properties& p) {
  const int mod4 = c.card % 4;
  const bool productFirst = mod4 <= 1;  // the 0 stands first for remainders 0 and 1
  const auto inHalf = [&](std::int64_t v) { return testing::InUpperHalf(c, v); };
  // The place of the 0 is tied to the card: card 1 has remainder 1, so {0, 73} passes and {73, 0}
  // would fail. The other factor must lie between half the maximum and the maximum, here 50 to
  // 100.
  p.Expect(c[1].first == 0 ? productFirst && inHalf(c[1].second)
                           : !productFirst && c[1].second == 0 && inHalf(c[1].first),
           c, 1, "a number of the upper half times 0, the 0 placed by CardNumber mod 4");
  p.Expect((c[2].first == 1 && inHalf(c[2].second)) || (c[2].second == 1 && inHalf(c[2].first)), c,
           2, "times 1");
  // The -1 must carry its sign, while the large factor may have either, because inHalf looks at
  // the absolute value.
  p.Expect((c[3].first == -1 && inHalf(c[3].second)) || (c[3].second == -1 && inHalf(c[3].first)),
           c, 3, "times -1");
}

// Checks what kind of numbers slots 4 to 12 pair; digit counts that hang on the card number are
// left to CheckDigitCounts. OneEach accepts the factors in either order, so the drawn swap does
// not matter.
void CheckFactorForms(const FilledCard& c, Properties& p) {
  const std::int32_t L = c.maxDigits;
  const auto digits = [](std::int64_t v) { return DigitsOf(v); };
  {  // slot 4: power of ten first exactly on odd cards
    const OperandPair& s = c[4];
    const bool odd = c.card % 2 == 1;
    const std::int64_t power = Abs(odd ? s.first : s.second);
    const std::int64_t w = Abs(odd ? s.second : s.first);
    p.Expect(
        testing::IsPowerOfTen(power) && w >= 6 && w % 10 != 0 && digits(power) + digits(w) == L, c,
        4, "10^(D-1) times w >= 6 of MaxDigits - D digits");
    // Cards divisible by 3 take D = 6 here, as PlanDigitsFor gives for slot 4, so one digit
    // remains for w.
    if (L == 7 && c.card % 3 == 0) p.Expect(power == 100000 && w <= 9, c, 4, "100000 times 6..9");
  }
  p.Expect(OneEach(c[5], IsUniformDigitTimesPowerOfTen,
                   [&](std::int64_t b) { return b >= 2 && b % 10 != 0; }) &&
               digits(c[5].first) + digits(c[5].second) == L,
           c, 5, "k * 10^(D-1) times b >= 2 of MaxDigits - D digits");
  if (L == 3) {
    // These are the pairs of a multiple of ten from 20 up and a factor from 2 up whose product
    // stays within 100: 20 · 5 = 100 is in, 30 · 4 = 120 is out. The set is static, so it is built
    // once for the whole sweep.
    static const std::set<std::pair<std::int64_t, std::int64_t>> kPairs = {
        {20, 2}, {20, 3}, {20, 4}, {20, 5}, {30, 2}, {30, 3}, {40, 2}, {50, 2}};
    const std::int64_t a = std::max(Abs(c[5].first), Abs(c[5].second));
    const std::int64_t b = std::min(Abs(c[5].first), Abs(c[5].second));
    p.Expect(kPairs.count({a, b}) == 1, c, 5, "one of the eight pairs of MaxNumber 100");
    p.Expect(OneEach(
                 c[6], [](std::int64_t k) { return k >= 2 && k <= 9; },
                 [](std::int64_t m) { return m >= 11 && m <= 99 && m % 10 != 0; }),
             c, 6, "2..9 times a two-digit number");
  }
  p.Expect(OneEach(
               c[6], [](std::int64_t k) { return k >= 2 && k <= 9; },
               [](std::int64_t b) { return b % 10 != 0; }),
           c, 6, "a one-digit factor 2..9");
  p.Expect(OneEach(
               c[7], [&](std::int64_t a) { return digits(a) == 2; },
               [](std::int64_t b) { return b >= 2; }),
           c, 7, "two digits times b >= 2");
  const auto zeroFree = [](std::int64_t v) { return !ContainsZero(v); };
  const auto atLeast3 = [](std::int64_t b) { return b >= 3; };
  const auto twoDigits = [&](std::int64_t a) { return digits(a) == 2; };
  if (L >= 5) {
    p.Expect(
        OneEach(
            c[8], [&](std::int64_t a) { return digits(a) == 3 && !ContainsZero(a); }, zeroFree),
        c, 8, "three digits times a factor, both without zeros");
    p.Expect(OneEach(
                 c[9], [](std::int64_t a) { return HasInnerZeroForm(a, 100); }, zeroFree),
             c, 9, "d0e times a zero-free factor");
  } else {
    p.Expect(OneEach(c[8], twoDigits, atLeast3), c, 8, "two digits times b >= 3");
    p.Expect(OneEach(c[9], twoDigits, atLeast3), c, 9, "two digits times b >= 3");
  }
  if (L >= 6) {
    p.Expect(OneEach(
                 c[10], [](std::int64_t a) { return HasInnerZeroForm(a, 1000); }, zeroFree),
             c, 10, "d00e times a zero-free factor");
  } else {
    p.Expect(OneEach(c[10], twoDigits, atLeast3), c, 10, "two digits times b >= 3");
  }
  const auto tens = [](std::int64_t v) { return v % 10 == 0; };
  if (L == 3) {
    p.Expect(OneEach(c[11], twoDigits, [](std::int64_t b) { return b >= 2 && b <= 9; }), c, 11,
             "two digits times 2..9");
  } else if (L == 4) {
    // 20 · 50 = 1000 just fits; 30 · 40 = 1200 passes this check and is caught by the product
    // check of the sweep.
    const auto twentyToFifty = [](std::int64_t v) { return v % 10 == 0 && v >= 20 && v <= 50; };
    p.Expect(OneEach(c[11], twentyToFifty, twentyToFifty), c, 11, "two of 20, 30, 40, 50");
  } else {
    p.Expect(OneEach(c[11], tens, tens), c, 11, "two multiples of ten");
  }
  // Sets a lower limit for the product: with 100, L - 1 is 2, so 6 · 9 = 54 passes while 2 · 4
  // would fail.
  p.Expect(Abs(c[12].first) >= 2 && Abs(c[12].second) >= 2 && digits(Product(c[12])) >= L - 1, c,
           12, "a product of at least MaxDigits - 1 digits");
}

// The digit table of the multiplication plan, one column per slot group.
struct PlanDigits {
  // Digits of the power of ten; the other factor has MaxDigits minus this many.
  int slot4;
  // In slot 5 the digits of the multiple of ten, but in slot 6 those of the factor beside 2..9.
  int slots5And6;
  int slot7;
  int slots8And9;
  int slot10;
};
// Lets the card's remainder by 2, 3 or 4 choose the digit counts. With 10000, which has five
// digits, slot 4 of card 1 has 3 + 2 digits and that of card 2 has 4 + 1.
PlanDigits PlanDigitsFor(int maxDigits, int card) {
  const bool odd = card % 2 == 1;
  switch (maxDigits) {
    case 3:
      return {2, 2, 1, 1, 1};
    case 4:
      return {odd ? 2 : 3, odd ? 2 : 3, 2, 2, 2};
    case 5:
      return {odd ? 3 : 4, odd ? 3 : 4, 3, 2, 3};
    case 6:
      return {odd ? 4 : 5, std::array{5, 3, 4}[static_cast<std::size_t>(card % 3)], odd ? 3 : 4, 3,
              2};
    default:
      // Card 6, for example, has 6 digits in slot 4 (remainder 0 by 3) and 4 in slots 5 and 6
      // (remainder 2 by 4).
      return {std::array{6, 4, 5}[static_cast<std::size_t>(card % 3)],
              std::array{6, 3, 4, 5}[static_cast<std::size_t>(card % 4)], odd ? 4 : 5, odd ? 3 : 4,
              3};
  }
}

void CheckDigitCounts(const FilledCard& c, Properties& p) {
  const std::int32_t L = c.maxDigits;
  const PlanDigits d = PlanDigitsFor(L, c.card);
  // The inner lambda must capture n by value, because it outlives the call that made it.
  const auto ofDigits = [](int n) { return [n](std::int64_t v) { return DigitsOf(v) == n; }; };
  p.Expect(OneEach(
               c[4],
               [&](std::int64_t power) {
                 return testing::IsPowerOfTen(power) && DigitsOf(power) == d.slot4;
               },
               ofDigits(L - d.slot4)),
           c, 4, "a power of ten of D digits");
  p.Expect(OneEach(
               c[5], [&](std::int64_t a) { return a % 10 == 0 && DigitsOf(a) == d.slots5And6; },
               ofDigits(L - d.slots5And6)),
           c, 5, "a multiple of D digits");
  p.Expect(OneEach(
               c[6], [](std::int64_t k) { return k >= 2 && k <= 9; }, ofDigits(d.slots5And6)),
           c, 6, "2..9 times D digits");
  p.Expect(OneEach(c[7], ofDigits(2), ofDigits(d.slot7)), c, 7, "two digits times D digits");
  const int firstOf8 = L <= 4 ? 2 : 3;
  p.Expect(OneEach(c[8], ofDigits(firstOf8), ofDigits(d.slots8And9)), c, 8,
           "two or three digits times D digits");
  p.Expect(OneEach(c[9], ofDigits(firstOf8), ofDigits(d.slots8And9)), c, 9,
           "two or three digits times D digits");
  p.Expect(OneEach(c[10], ofDigits(L <= 5 ? 2 : 4), ofDigits(d.slot10)), c, 10,
           "two or four digits times D digits");
  // Odd cards get one digit less in the second factor: with 100, card 1 pairs one digit with one
  // (6 · 9), card 2 one digit with two.
  const int shorter = c.card % 2 == 1 ? 1 : 0;
  p.Expect(OneEach(c[12], ofDigits(L / 2), ofDigits(L - L / 2 - shorter)), c, 12,
           "MaxDigits div 2 digits times the rest, one fewer on odd cards");
}

void CheckProductSigns(const FilledCard& c, Properties& p) {
  std::map<std::pair<int, int>, int> combinations;
  // Eight slots over four combinations of plus and minus leave two for each; on card 1, slots 5
  // and 9 are both plus times minus.
  for (int slot = 5; slot <= kSlotCount; ++slot)
    ++combinations[{testing::SignOf(c[slot].first), testing::SignOf(c[slot].second)}];
  const bool twiceEach =
      combinations.size() == 4 && std::all_of(combinations.begin(), combinations.end(),
                                              [](const auto& entry) { return entry.second == 2; });
  p.Expect(twiceEach, c, 5, "each sign combination twice among slots 5 to 12");
}

TEST(MultiplicationRules, EveryCardOfEveryMaximumFollowsThePlan) {
  testing::SweepRuleSet(FillMultiplicationSlots, [](const FilledCard& c, Properties& p) {
    // Needed beside the form checks, because factors with the right digit counts may still be too
    // large: 3 · 41 = 123 with 100.
    for (int slot = 1; slot <= kSlotCount; ++slot)
      p.Expect(Abs(Product(c[slot])) <= c.maxNumber, c, slot, "product within MaxNumber");
    CheckTrivialFactors(c, p);
    CheckFactorForms(c, p);
    CheckDigitCounts(c, p);
    CheckProductSigns(c, p);
  });
}

TEST(MultiplicationRules, SignLayoutRepeatsEveryFourCardsAndSlotFourEveryEight) {
  // A 0 counts as a sign of its own, so the place of the zero in slot 1 is held to the period of
  // four as well.
  testing::ExpectSignsRepeatEveryFourCardsButOneSlotsEveryEight(FillMultiplicationSlots, 4);
}

}  // namespace
}  // namespace vertikon
