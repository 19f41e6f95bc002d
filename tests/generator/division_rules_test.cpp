/*
 * Checks the operands that FillDivisionSlots puts into the twelve slots of a division card. One
 * test scripts the draws of card 1 for maximum 100 and compares the whole operand table. The sweep
 * passes each filled card through the Check functions, which read the same FilledCard and report
 * failures through Properties. The helpers that give digit counts and divisors restate the plan
 * from the card number and MaxDigits alone, so they must change together with the rules. The last
 * test checks that the signs repeat every four cards.
 */
#include <gtest/gtest.h>

#include <array>

#include "card_model.h"
#include "draw_script.h"
#include "rule_sets.h"
#include "rule_sweep.h"

namespace vertikon {
namespace {

using testing::Abs;
using testing::DrawScript;
using testing::FilledCard;
using testing::Properties;

TEST(DivisionRules, ReplaysCardOneOfMaximum100DrawByDraw) {
  // Draws are taken in the order they are pushed, so the script follows the slots and, within
  // slots 4 to 11, gives the divisor before the quotient. Slot 4 draws 7 and then 8, which makes
  // the dividend 56.
  ScriptedRandom random;
  DrawScript draws(random);
  draws.UpperHalf(100, 64).UpperHalf(100, 87).UpperHalf(100, 55);
  draws.Uniform(2, 9, 7).Digits(8);                               // slot 4
  // The pair 5 and 47 would give 235, so both numbers are drawn again; 3 and 31 give 93.
  draws.Uniform(2, 9, 5).Digits(47).Uniform(2, 9, 3).Digits(31);  // slot 5, 47 > 100 div 5
  draws.Digits(14).Digits(6);                                     // slot 6
  draws.Uniform(2, 9, 3).Digits(3);                               // slot 7: divisor 30
  draws.Digits(23).Digits(4);                                     // slot 8
  draws.Digits(16).Digits(5);                                     // slot 9
  // The quotient is the drawn digits followed by z zeros: 2 with z = 1 makes 20, and 4 x 20 = 80.
  draws.Digits(4).Uniform(1, 1, 1).Digits(2);                     // slot 10: z = 1
  draws.Digits(2).Digits(47);                                     // slot 11
  draws.Uniform(1, 1, 1).Digits(7);                               // slot 12: z = 1
  CardModel model(random);
  model.SetMaxNumberText("100");
  model.CardNumber = 1;
  FillDivisionSlots(ContextOf(model));

  // No draw is scripted for a sign, so the signs must follow from the card and the slot.
  const std::array<OperandPair, kSlotCount> expected = {{
      {0, 64},
      {87, 1},
      {55, -55},
      {-56, -7},
      {-93, 3},
      {84, -14},
      {90, 30},
      {-92, -23},
      {-80, 16},
      {80, -4},
      {94, 2},
      {-70, -10},
  }};
  for (int slot = 1; slot <= kSlotCount; ++slot)
    EXPECT_EQ(model.OperandTable[slot], expected[static_cast<std::size_t>(slot - 1)])
        << "slot " << slot;
  EXPECT_EQ(random.Remaining(), 0U);
}

struct Magnitudes {
  std::int64_t dividend;
  std::int64_t divisor;
  std::int64_t quotient;
};
// A zero divisor gives quotient 0 instead of dividing, so a bad card ends as a failed property and
// not as a crash of the test.
Magnitudes MagnitudesOf(const OperandPair& pair) {
  return {Abs(pair.first), Abs(pair.second), pair.second == 0 ? 0 : Abs(pair.first / pair.second)};
}

// Slots 1 to 3 have shapes chosen by the card number. Card 1 above shows 0 : 64, 87 : 1 and 55 :
// (-55); card 2 needs a negative divisor in slot 1 and -1 in slot 2.
void CheckSpecialSlots(const FilledCard& c, Properties& p) {
  const bool odd = c.card % 2 == 1;
  const auto inHalf = [&](std::int64_t v) { return testing::InUpperHalf(c, v); };
  p.Expect(c[1].first == 0 && inHalf(c[1].second) && (c[1].second > 0) == odd, c, 1,
           "0 divided by a number that is positive exactly on odd cards");
  p.Expect(c[2].second == (odd ? 1 : -1) && inHalf(c[2].first), c, 2,
           "divided by 1 on odd cards, by -1 on even cards");
  const std::int32_t quotient3 = c[3].second == 0 ? 0 : c[3].first / c[3].second;
  p.Expect(Abs(c[3].first) == Abs(c[3].second) && inHalf(c[3].first) &&
               quotient3 == (c.card % 4 >= 2 ? 1 : -1),
           c, 3, "equal moduli, quotient 1 for CardNumber mod 4 of 2 or 3, else -1");
}

void CheckBuiltDivisions(const FilledCard& c, Properties& p) {
  const std::int32_t L = c.maxDigits;
  // For maximum 100 MaxDigits is 3, so these dividends lie in 10..99.
  for (int slot = 4; slot <= 11; ++slot)
    p.Expect(DigitsOf(c[slot].first) == L - 1, c, slot, "a dividend of MaxDigits - 1 digits");
  const auto oneDigit = [](std::int64_t d) { return d >= 2 && d <= 9; };
  const Magnitudes s4 = MagnitudesOf(c[4]);
  p.Expect(oneDigit(s4.divisor) && !ContainsZero(s4.quotient), c, 4,
           "divisor 2..9, a quotient without zeros");
  if (L == 3)
    p.Expect(DigitsOf(s4.quotient) == (c.card % 2 == 1 ? 1 : 2), c, 4,
             "a one-digit quotient on odd cards, two digits on even cards");
  const Magnitudes s5 = MagnitudesOf(c[5]);
  p.Expect(oneDigit(s5.divisor) && !ContainsDoubleZero(s5.quotient) &&
               (L == 3 || ContainsZero(s5.quotient)),
           c, 5, "divisor 2..9, a quotient with a zero but never 00");
  // A three-digit quotient with one zero could also end in it, as 120 does, so the tens digit is
  // pinned to 0. The ban on 00 above then keeps the last digit from being 0.
  if (L == 4)
    p.Expect(DigitsOf(s5.quotient) == 3 && s5.quotient / 10 % 10 == 0, c, 5, "a quotient x0y");
  const Magnitudes s6 = MagnitudesOf(c[6]);
  p.Expect(DigitsOf(s6.divisor) == 2 && s6.quotient >= 2, c, 6, "a two-digit divisor");
  const Magnitudes s7 = MagnitudesOf(c[7]);
  p.Expect(s7.divisor % 10 == 0 && oneDigit(s7.divisor / 10) && s7.quotient >= 2, c, 7,
           "divisor 20, 30, ..., 90");
  const Magnitudes s8 = MagnitudesOf(c[8]);
  p.Expect(DigitsOf(s8.divisor) == (L == 3 ? 2 : 3) && s8.quotient >= 2, c, 8,
           "a three-digit divisor, two digits for MaxNumber 100");
  const Magnitudes s9 = MagnitudesOf(c[9]);
  if (L == 3) {
    p.Expect(DigitsOf(s9.divisor) == 2, c, 9, "a two-digit divisor for MaxNumber 100");
  } else {
    const std::int64_t x = s9.divisor / 100, y = s9.divisor / 10 % 10, z = s9.divisor % 10;
    const auto digit = [](std::int64_t v) { return v >= 2 && v <= 9; };
    static constexpr std::array<const char*, 3> kForms = {"x0y", "x00", "xy0"};
    // Card 3 needs a divisor like 305, card 1 one like 300, card 2 one like 350.
    const int form = c.card % 3;
    const bool holds = DigitsOf(s9.divisor) == 3 && digit(x) &&
                       (form == 0   ? y == 0 && digit(z)
                        : form == 1 ? y == 0 && z == 0
                                    : digit(y) && z == 0);
    p.Expect(holds && s9.quotient >= 2, c, 9, kForms[static_cast<std::size_t>(form)]);
  }
  const Magnitudes s10 = MagnitudesOf(c[10]);
  p.Expect(s10.quotient % 10 == 0 && s10.divisor >= 2, c, 10, "a quotient ending in zeros");
  // A dividend of at most 99 over a divisor of at least 2 gives at most 49, so 40 is the largest
  // quotient ending in 0.
  if (L == 3)
    p.Expect(oneDigit(s10.divisor) && s10.quotient <= 40, c, 10,
             "divisor 2..9, quotient 10, 20, 30 or 40");
  const Magnitudes s11 = MagnitudesOf(c[11]);
  p.Expect(s11.divisor >= 2 && (L < 5 || ContainsDoubleZero(s11.quotient)), c, 11,
           "a quotient with 00 from MaxNumber 10000 on");
}

// The quotient digits of slots 4 to 9 as the division plan states them in words.
int QuotientDigits(int slot, int L, int card) {
  const bool odd = card % 2 == 1;
  // The conditional operator binds weaker than || and &&, so odd || L == 4 is decided as a whole.
  // For L = 3 and card 1 the slots 4 to 9 get 1, 2, 1, 1, 1, 1 digits, matching the quotients 8,
  // 31, 6, 3, 4, 5.
  switch (slot) {
    case 4:
      return odd ? L - 2 : L - 1;
    case 5:
      return odd || L == 4 ? L - 1 : L - 2;
    case 6:
      return L == 3 || odd ? L - 2 : L - 3;
    case 7:
      return L >= 4 && odd ? L - 3 : L - 2;
    case 8:
      return L == 3 ? 1 : L == 4 || odd ? L - 3 : L - 4;
    default:
      // Remainders 0..2 and 3..5 by 6 each run through all remainders by 3, so from L = 5 on each
      // divisor form of slot 9 meets both quotient lengths.
      return L == 3 ? 1 : L == 4 || card % 6 <= 2 ? L - 3 : L - 4;
  }
}

// The divisor digits of slots 10 and 11 and the divisor of slot 12.
int TrailingZerosDivisorDigits(int L, int card) {
  if (L == 3) return 1;
  if (L == 4) return card % 2 == 1 ? 1 : 2;
  return std::array{3, 1, 2}[static_cast<std::size_t>(card % 3)];
}
int DoubleZeroDivisorDigits(int L, int card) {
  if (L <= 5) return 1;
  if (L == 6) return card % 2 == 0 ? 1 : 2;
  return card % 3 + 1;
}
// The arrays are indexed by the remainder, so the last card of a cycle stands first: for L = 6
// cards 1, 2, 3, 4 divide by 10, 100, 1000, 10000.
std::int64_t PowerOfTenDivisor(int L, int card) {
  const auto mod4 = static_cast<std::size_t>(card % 4);
  switch (L) {
    case 3:
      return 10;
    case 4:
      return card % 2 == 1 ? 10 : 100;
    case 5:
      return std::array{1000, 10, 100}[static_cast<std::size_t>(card % 3)];
    case 6:
      return std::array{10000, 10, 100, 1000}[mod4];
    default:
      return std::array{100000, 100, 1000, 10000}[mod4];
  }
}

// Factors of n and MaxDigits - n digits give a product of MaxDigits - 1 or MaxDigits digits.
// CheckBuiltDivisions demands the shorter one: for maximum 100, 4 x 20 = 80 fits and 6 x 20 = 120
// does not.
void CheckDigitCounts(const FilledCard& c, Properties& p) {
  const int L = c.maxDigits;
  for (int slot = 4; slot <= 9; ++slot)
    p.Expect(DigitsOf(MagnitudesOf(c[slot]).quotient) == QuotientDigits(slot, L, c.card), c, slot,
             "quotient digits by the plan");
  const Magnitudes s10 = MagnitudesOf(c[10]);
  const int n10 = TrailingZerosDivisorDigits(L, c.card);
  p.Expect(DigitsOf(s10.divisor) == n10 && DigitsOf(s10.quotient) == L - n10, c, 10,
           "n divisor digits and MaxDigits - n quotient digits");
  const Magnitudes s11 = MagnitudesOf(c[11]);
  const int n11 = DoubleZeroDivisorDigits(L, c.card);
  p.Expect(DigitsOf(s11.divisor) == n11 && DigitsOf(s11.quotient) == L - n11, c, 11,
           "n divisor digits and MaxDigits - n quotient digits");
  p.Expect(MagnitudesOf(c[12]).divisor == PowerOfTenDivisor(L, c.card), c, 12,
           "the divisor of the card");
}

void CheckDivisionByPowerOfTen(const FilledCard& c, Properties& p) {
  const Magnitudes s12 = MagnitudesOf(c[12]);
  const bool atMaximum = s12.dividend == c.maxNumber;
  p.Expect(testing::IsPowerOfTen(s12.divisor) &&
               (DigitsOf(s12.dividend) == c.maxDigits - 1 || atMaximum),
           c, 12, "a power of ten dividing MaxDigits - 1 digits or MaxNumber itself");
  if (atMaximum && c.maxDigits == 7 && c.card % 4 == 1)
    p.Expect(c[12] == OperandPair{-1000000, -100}, c, 12, "-1000000 : (-100)");
}

// Counts equal signs over the nine slots 4 to 12 and reports on slot 4 for all of them. Card 1 of
// maximum 100 has positive quotients in slots 4, 7, 8, 11 and 12, which makes five.
void CheckQuotientSigns(const FilledCard& c, Properties& p) {
  int positive = 0;
  for (int slot = 4; slot <= kSlotCount; ++slot)
    positive += testing::SignOf(c[slot].first) == testing::SignOf(c[slot].second);
  p.Expect(positive == (c.card % 4 <= 1 ? 5 : 4), c, 4,
           "five positive quotients in slots 4 to 12 for CardNumber mod 4 of 0 or 1, else four");
}

TEST(DivisionRules, EveryCardOfEveryMaximumFollowsThePlan) {
  std::array<bool, 5> dividendReachesMaximum{};
  testing::SweepRuleSet(FillDivisionSlots, [&](const FilledCard& c, Properties& p) {
    for (int slot = 1; slot <= kSlotCount; ++slot) {
      const OperandPair& pair = c[slot];
      // The zero test comes first and short-circuits, since a remainder by 0 is undefined.
      p.Expect(pair.second != 0 && pair.first % pair.second == 0 && Abs(pair.first) <= c.maxNumber,
               c, slot, "an exact division by a non-zero divisor, dividend within MaxNumber");
    }
    CheckSpecialSlots(c, p);
    CheckBuiltDivisions(c, p);
    CheckDigitCounts(c, p);
    CheckDivisionByPowerOfTen(c, p);
    CheckQuotientSigns(c, p);
    // One card reaching the maximum is enough, so this is gathered over the sweep and judged after
    // it. Row 0 is the three-digit maximum and row 4 the seven-digit one; kMaxima must keep that
    // order for the message to name the right one.
    if (Abs(c[12].first) == c.maxNumber)
      dividendReachesMaximum[static_cast<std::size_t>(c.maxDigits - 3)] = true;
  });
  for (std::size_t row = 0; row < dividendReachesMaximum.size(); ++row)
    EXPECT_TRUE(dividendReachesMaximum[row]) << "slot 12 reaches " << testing::kMaxima[row];
}

TEST(DivisionRules, SignLayoutRepeatsEveryFourCards) {
  for (const std::string_view maximum : testing::kMaxima) {
    const auto layouts = testing::SignLayouts(FillDivisionSlots, maximum);
    for (int slot = 1; slot <= kSlotCount; ++slot)
      EXPECT_EQ(testing::FirstLayoutBreak(layouts, slot, 4), 0)
          << "max " << maximum << ", slot " << slot;
  }
}

}  // namespace
}  // namespace vertikon
