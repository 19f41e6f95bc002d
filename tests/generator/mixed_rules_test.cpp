/*
 * Checks the filling of a multiplication and division card, where slots 1 to 6 hold two factors
 * and slots 7 to 12 a dividend and its divisor. One test replays scripted draws and compares the
 * whole table; another sweeps cards through helpers that test values, digit counts and signs; the
 * last checks how the signs recur from card to card. The helpers restate the plan in terms of the
 * card number and MaxDigits, so a change to the plan has to be made here as well.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "card_model.h"
#include "draw_script.h"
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
using testing::SignOf;

TEST(MixedRules, ReplaysCardFiveOfMaximum100DrawByDraw) {
  ScriptedRandom random;
  DrawScript draws(random);
  draws.UpperHalf(100, 73).UpperHalf(100, 64);
  draws.Uniform(2, 9, 4).Digits(23).Raw(2, 0);  // slot 3: k, w, order
  // An order draw of 1 swaps the factors: 17 and 5 end up as {-5, 17}, while the 0 drawn for slot
  // 3 keeps 4 before 23. The signs are not drawn.
  draws.Digits(17).Digits(5).Raw(2, 1);
  draws.Digits(31).Digits(3).Raw(2, 0);
  draws.Digits(7).Digits(8).Raw(2, 0);
  draws.UpperHalf(100, 88).UpperHalf(100, 59).UpperHalf(100, 91);
  // The dividend is not drawn but comes from divisor times quotient, 6 * 7 = 42, which keeps the
  // division exact.
  draws.Uniform(2, 9, 6).Digits(7);  // slot 10: d, q
  draws.Digits(13).Digits(6);
  draws.Uniform(2, 9, 3).Digits(27);
  CardModel model(random);
  model.SetMaxNumberText("100");
  model.CardNumber = 5;
  FillMultiplicationDivisionSlots(ContextOf(model));

  const std::array<OperandPair, kSlotCount> expected = {{
      {0, 73},
      {64, -1},
      {-4, -23},
      {-5, 17},
      {31, -3},
      {7, 8},
      {0, -88},
      {59, 1},
      {91, -91},
      {-42, -6},
      {-78, 13},
      {81, -3},
  }};
  for (int slot = 1; slot <= kSlotCount; ++slot)
    EXPECT_EQ(model.OperandTable[slot], expected[static_cast<std::size_t>(slot - 1)])
        << "slot " << slot;
  // A leftover draw would mean the filling used fewer random numbers than scripted, even if the
  // table matched.
  EXPECT_EQ(random.Remaining(), 0U);
}

void CheckSpecialSlots(const FilledCard& c, Properties& p) {
  const bool odd = c.card % 2 == 1;
  const int m = c.card % 4;
  const auto inHalf = [&](std::int64_t v) { return testing::InUpperHalf(c, v); };
  // Card 5 has m = 1, so the 0 comes first, as in {0, 73}; card 6 has m = 2 and puts it second.
  p.Expect(c[1].first == 0 ? m <= 1 && inHalf(c[1].second)
                           : m >= 2 && c[1].second == 0 && inHalf(c[1].first),
           c, 1, "a number times 0, the 0 first for CardNumber mod 4 of 0 or 1");
  {
    const int unit = odd ? -1 : 1;
    // The place of the unit follows the card number mod 8, while the sign of N follows mod 4. Card
    // 1 gives {-1, N} and card 5 gives {N, -1}, both with a positive N.
    const bool unitFirst = c.card % 8 >= 1 && c.card % 8 <= 4;
    const std::int32_t n = unitFirst ? c[2].second : c[2].first;
    p.Expect((unitFirst ? c[2].first : c[2].second) == unit && inHalf(n) &&
                 (n > 0) == (m == 1 || m == 2),
             c, 2, "N times -1 on odd cards, 1 on even; the unit first for mod 8 of 1 to 4");
  }
  p.Expect(c[7].first == 0 && inHalf(c[7].second) && (c[7].second < 0) == odd, c, 7,
           "0 divided by a number that is negative exactly on odd cards");
  p.Expect(Abs(c[8].second) == 1 && inHalf(c[8].first), c, 8, "divided by 1 or -1");
  p.Expect(Abs(c[9].first) == Abs(c[9].second) && inHalf(c[9].first) &&
               c[9].first / c[9].second == (m >= 2 ? 1 : -1),
           c, 9, "equal moduli, quotient 1 for m of 2 or 3, else -1");
}

void CheckProducts(const FilledCard& c, Properties& p) {
  const std::int32_t L = c.maxDigits;
  const auto digits = [](std::int64_t v) { return DigitsOf(v); };
  // The factors can stand in either order, so the two conditions describe one factor each and are
  // not tied to first and second.
  p.Expect(OneEach(
               c[3], [](std::int64_t k) { return k >= 2 && k <= 9; },
               [](std::int64_t w) { return w % 10 != 0; }),
           c, 3, "a factor 2..9");
  p.Expect(OneEach(
               c[4], [&](std::int64_t a) { return digits(a) == 2; },
               [](std::int64_t w) { return w >= 2; }),
           c, 4, "a two-digit factor and w >= 2");
  if (L >= 5) {
    p.Expect(OneEach(
                 c[5], [&](std::int64_t a) { return digits(a) == 3 && !ContainsZero(a); },
                 [](std::int64_t w) { return !ContainsZero(w); }),
             c, 5, "three digits and w, both without zeros");
  } else {
    p.Expect(OneEach(
                 c[5], [&](std::int64_t a) { return digits(a) == 2; },
                 [](std::int64_t w) { return w >= 3; }),
             c, 5, "two digits and w >= 3");
  }
  p.Expect(Abs(c[6].first) >= 2 && Abs(c[6].second) >= 2 && digits(Product(c[6])) >= L - 1, c, 6,
           "a product of at least MaxDigits - 1 digits");
}

void CheckQuotients(const FilledCard& c, Properties& p) {
  const std::int32_t L = c.maxDigits;
  const bool odd = c.card % 2 == 1;
  for (int slot = 10; slot <= 12; ++slot)
    p.Expect(DigitsOf(c[slot].first) == L - 1, c, slot, "a dividend of MaxDigits - 1 digits");
  const std::int64_t d10 = Abs(c[10].second), q10 = Abs(c[10].first / c[10].second);
  // The quotient's zero is left open for MaxNumber 100, required for 1000, and from 10000 on must
  // be present on even cards and absent on odd ones.
  const bool zero10 = L == 3 || ContainsZero(q10) == (L == 4 || !odd);
  p.Expect(d10 >= 2 && d10 <= 9 && zero10, c, 10,
           "divisor 2..9; a quotient with a zero for MaxNumber 1000 and on even cards");
  // Dividing by 10 and taking the last digit gives the middle one: 305 becomes 30, then 0.
  if (L == 4) p.Expect(DigitsOf(q10) == 3 && q10 / 10 % 10 == 0, c, 10, "a quotient x0y for 1000");
  const std::int64_t d11 = Abs(c[11].second), q11 = Abs(c[11].first / c[11].second);
  p.Expect(DigitsOf(d11) == 2 && q11 != 1 && (L < 5 || ContainsZero(q11) == odd), c, 11,
           "a two-digit divisor; from 10000 on a quotient with a zero exactly on odd cards");
  const std::int64_t d12 = Abs(c[12].second), q12 = Abs(c[12].first / c[12].second);
  // With MaxNumber 100 the dividend has only two digits, so a three-digit divisor could not give a
  // whole quotient other than 0.
  p.Expect(L == 3 ? d12 >= 2 && d12 <= 9 : DigitsOf(d12) == 3 && q12 >= 2, c, 12,
           "a three-digit divisor, 2..9 for MaxNumber 100");
}

// The digit tables of the mixed plan: DigitCount of slots 3 to 5, and the summary of the
// quotient digits of slots 10 to 12, each as (odd card, even card) unless a remainder
// mod 3 decides.
int SmallFactorDigits(int L, int card) {
  const bool odd = card % 2 == 1;
  const auto mod3 = static_cast<std::size_t>(card % 3);
  switch (L) {
    case 3:
      return 2;
    case 4:
      return odd ? 2 : 3;
    case 5:
      return odd ? 3 : 4;
    case 6:
      // Indexed by the remainder itself: for six MaxDigits, card 7 leaves 1 and gets a factor of
      // three digits, card 6 leaves 0 and gets five.
      return std::array{5, 3, 4}[mod3];
    default:
      return std::array{6, 4, 5}[mod3];
  }
}
// The first entry is for odd cards, the second for even ones.
int ByParity(int card, std::array<int, 2> oddEven) { return oddEven[card % 2 == 1 ? 0 : 1]; }
int TwoDigitFactorDigits(int L, int card) {
  // Rows run from MaxDigits 3 to 7, and a value outside that range would index past the array. For
  // 6 on an even card the result is 4 digits.
  return std::array{ByParity(card, {1, 1}), ByParity(card, {2, 2}), ByParity(card, {3, 3}),
                    ByParity(card, {3, 4}),
                    ByParity(card, {4, 5})}[static_cast<std::size_t>(L - 3)];
}
int ZeroFreeFactorDigits(int L, int card) {
  return std::array{ByParity(card, {1, 1}), ByParity(card, {2, 2}), ByParity(card, {2, 2}),
                    ByParity(card, {3, 3}),
                    ByParity(card, {3, 4})}[static_cast<std::size_t>(L - 3)];
}
int QuotientDigits(int slot, int L, int card) {
  // Indexed by slot, then MaxDigits, then parity. For slot 12 with MaxDigits 3 an odd card gives
  // 2, which fits 81 / -3 = -27 on card 5.
  static constexpr std::array<std::array<std::array<int, 2>, 5>, 3> kSummary = {{
      {{{1, 2}, {3, 3}, {3, 4}, {4, 5}, {5, 6}}},  // slot 10
      {{{1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 4}}},  // slot 11
      {{{2, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 3}}},  // slot 12
  }};
  return ByParity(card,
                  kSummary[static_cast<std::size_t>(slot - 10)][static_cast<std::size_t>(L - 3)]);
}

void CheckDigitCounts(const FilledCard& c, Properties& p) {
  const int L = c.maxDigits;
  // The count is captured by value because the returned predicate is used after this call has
  // ended.
  const auto ofDigits = [](int n) { return [n](std::int64_t v) { return DigitsOf(v) == n; }; };
  p.Expect(OneEach(c[3], ofDigits(1), ofDigits(SmallFactorDigits(L, c.card))), c, 3,
           "k times w of the slot 3 table's digits");
  p.Expect(OneEach(c[4], ofDigits(2), ofDigits(TwoDigitFactorDigits(L, c.card))), c, 4,
           "two digits times w of the slot 4 table's digits");
  p.Expect(OneEach(c[5], ofDigits(L <= 4 ? 2 : 3), ofDigits(ZeroFreeFactorDigits(L, c.card))), c, 5,
           "two or three digits times w of the slot 5 table's digits");
  // For MaxDigits 3 the lengths are 1 and 2 on even cards, 1 and 1 on odd ones, such as 7 times 8
  // on card 5.
  const int shorter = c.card % 2 == 1 ? 1 : 0;
  p.Expect(OneEach(c[6], ofDigits(L / 2), ofDigits(L - L / 2 - shorter)), c, 6,
           "MaxDigits div 2 digits times the rest, one fewer on odd cards");
  for (int slot = 10; slot <= 12; ++slot)
    p.Expect(DigitsOf(c[slot].first / c[slot].second) == QuotientDigits(slot, L, c.card), c, slot,
             "quotient digits by the plan");
}

void CheckPatterns(const FilledCard& c, Properties& p) {
  std::set<std::pair<int, int>> products, quotients;
  for (int slot = 3; slot <= 6; ++slot)
    products.insert({SignOf(c[slot].first), SignOf(c[slot].second)});
  for (int slot = 10; slot <= 12; ++slot)
    quotients.insert({SignOf(c[slot].first), SignOf(c[slot].second)});
  // Four slots giving four distinct pairs means no pattern repeats. Card 5 has (-, -), (-, +), (+,
  // -) and (+, +).
  p.Expect(products.size() == 4, c, 3, "slots 3 to 6 carry the four sign patterns");
  p.Expect(quotients.size() == 3, c, 10, "slots 10 to 12 carry three different patterns");
}

TEST(MixedRules, EveryCardOfEveryMaximumFollowsThePlan) {
  testing::SweepRuleSet(FillMultiplicationDivisionSlots, [](const FilledCard& c, Properties& p) {
    for (int slot = 1; slot <= 6; ++slot)
      p.Expect(Abs(Product(c[slot])) <= c.maxNumber, c, slot, "product within MaxNumber");
    for (int slot = 7; slot <= kSlotCount; ++slot) {
      const OperandPair& pair = c[slot];
      // The zero test has to come first, since the remainder by a zero divisor is undefined.
      p.Expect(pair.second != 0 && pair.first % pair.second == 0 && Abs(pair.first) <= c.maxNumber,
               c, slot, "an exact division by a non-zero divisor, dividend within MaxNumber");
    }
    CheckSpecialSlots(c, p);
    CheckProducts(c, p);
    CheckQuotients(c, p);
    CheckDigitCounts(c, p);
    CheckPatterns(c, p);
  });
}

TEST(MixedRules, SignLayoutRepeatsEveryEightCards) {
  // Slot 2 is the exception because its unit changes place with the card number mod 8: its signs
  // are (-, +) on card 1 but (+, -) on card 5.
  testing::ExpectSignsRepeatEveryFourCardsButOneSlotsEveryEight(FillMultiplicationDivisionSlots, 2);
}

}  // namespace
}  // namespace vertikon
