/*
 * Checks the operand draws against scripted random values, so that both the numbers kept and the
 * number of values taken are known beforehand. A DrawScript queues values into a ScriptedRandom, a
 * CardModel built on the same random source carries the maximum and the card number, and ContextOf
 * hands that model to the draw under test. The script and the model must both be ready before the
 * draw runs. The remaining tests cover the choice of an entry by a card's remainder, the reading
 * of the maximum's text, and the signs and operand order of the special cases.
 */
#include "shared_draws.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "draw_script.h"
#include "integer_text.h"

namespace vertikon {
namespace {

using testing::DrawScript;

// Entries are listed from remainder 1 upwards with remainder 0 last, so ByMod3(4, 5, 6) gives 6
// for card 9. ByMod6Halves(2, 1) gives its first value for card 8 (remainder 2) and its second for
// card 9 (remainder 3).
TEST(CardCycle, PicksTheEntryOfTheCardsRemainder) {
  struct Case {
    const char* name;
    CardCycle cycle;
    std::int32_t card;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"always", Always(5), 7, 5},
      {"odd card", OddEven(2, 3), 9999, 2},
      {"even card", OddEven(2, 3), 10, 3},
      {"mod 3 = 1", ByMod3(4, 5, 6), 1, 4},
      {"mod 3 = 2", ByMod3(4, 5, 6), 5, 5},
      {"mod 3 = 0", ByMod3(4, 5, 6), 9, 6},
      {"mod 4 = 3", ByMod4(3, 4, 5, 6), 7, 5},
      {"mod 4 = 0", ByMod4(3, 4, 5, 6), 8, 6},
      {"mod 6 = 2 is low", ByMod6Halves(2, 1), 8, 2},
      {"mod 6 = 3 is high", ByMod6Halves(2, 1), 9, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.cycle.For(c.card), c.expected) << c.name;
}

TEST(MaxDigitsRow, EmptyMaxNumberTextFailsWithTheConversionError) {
  ScriptedRandom random;
  CardModel model(random);
  model.SetMaxNumberText("");
  try {
    MaxDigitsRow(ContextOf(model));
    FAIL() << "no error";
  } catch (const ConversionError& error) {
    EXPECT_STREQ(error.what(), "'' is not a valid integer value");
  }
  // The same model is used again: a failed conversion must not keep a later maximum from being
  // read.
  model.SetMaxNumberText("1000000");
  EXPECT_EQ(MaxDigitsRow(ContextOf(model)), 4U);
}

// One draw, its scripted random values, the maximum and card it runs for, and the
// magnitudes it must return after the scripted rejections.
struct DrawCase {
  const char* name;
  const char* maximum;
  std::int32_t card;
  // Queues every value the draw will take, refused ones included, in the order they are taken.
  std::function<void(DrawScript&)> script;
  std::function<OperandPair(const RuleContext&)> draw;
  // For a division the dividend comes first, then the divisor.
  OperandPair expected;
};

// Lets division draws share the table with the others. The scripts give only divisor and quotient,
// and the dividend follows from them: divisor 4 and quotient 203 give 812.
OperandPair AsPair(const Division& division) { return {division.Dividend(), division.divisor}; }

// What is redrawn after a refusal differs between draws. The small factor 9 is drawn once while 12
// and 13 are refused (108 and 117 exceed 100) and 11 gives 99. The two-digit draw starts over with
// both factors: 51 * 3 is too large, 12 * 1 has too small a second factor, 11 * 9 is kept. The
// sum's limit is inclusive, as 96 + 4 = 100 passes.
TEST(SharedDraws, RedrawExactlyWhatThePlanSaysUntilAccepted) {
  const DrawCase cases[] = {
      {"small factor keeps k = 9 while w is redrawn",
       "100",
       1,
       [](DrawScript& d) { d.Uniform(2, 9, 9).Digits(12).Digits(13).Digits(11); },
       SmallFactorDraw,
       {9, 11}},
      {"two-digit factor redraws both for the limit and for w >= 2",
       "100",
       1,
       [](DrawScript& d) { d.Digits(51).Digits(3).Digits(12).Digits(1).Digits(11).Digits(9); },
       TwoDigitFactorDraw,
       {11, 9}},
      {"zero-free factors refuse a zero in either",
       "10000",
       1,
       [](DrawScript& d) { d.Digits(105).Digits(11).Digits(123).Digits(45); },
       ZeroFreeFactorDraw,
       {123, 45}},
      {"zero-free factors for 100: w >= 3",
       "100",
       1,
       [](DrawScript& d) { d.Digits(12).Digits(2).Digits(12).Digits(3); },
       ZeroFreeFactorDraw,
       {12, 3}},
      {"half-length factors refuse a = 1 and a short product",
       "100",
       1,
       [](DrawScript& d) { d.Digits(1).Digits(5).Digits(2).Digits(3).Digits(3).Digits(4); },
       HalfLengthFactorDraw,
       {3, 4}},
      {"half-length w is one digit longer on even cards",
       "1000000",
       2,
       [](DrawScript& d) { d.Digits(999).Digits(4567).Digits(111).Digits(1111); },
       HalfLengthFactorDraw,
       {111, 1111}},
      {"sum pair refuses A + B > MaxNumber and B < 4",
       "100",
       1,
       [](DrawScript& d) { d.Digits(99).Digits(4).Digits(95).Digits(3).Digits(96).Digits(4); },
       [](const RuleContext& c) { return SumPairDraw(c, kTwoDigitFactorDigits); },
       {96, 4}},
      {"small divisor, 1000: the quotient needs a zero and three-digit dividend",
       "1000",
       1,
       [](DrawScript& d) {
         // Quotient 123 has no zero and is refused; 9 * 203 = 1827 has four digits and is refused;
         // 4 * 203 = 812 meets both conditions. The divisor is drawn anew each time.
         d.Uniform(2, 9, 2).Digits(123).Uniform(2, 9, 9).Digits(203).Uniform(2, 9, 4).Digits(203);
       },
       [](const RuleContext& c) { return AsPair(SmallDivisorDraw(c)); },
       {812, 4}},
      {"small divisor, odd card from 10000: no zero in the quotient",
       "10000",
       3,
       [](DrawScript& d) { d.Uniform(2, 9, 9).Digits(302).Uniform(2, 9, 9).Digits(312); },
       [](const RuleContext& c) { return AsPair(SmallDivisorDraw(c)); },
       {2808, 9}},
      {"two-digit divisor refuses the quotient 1",
       "100",
       1,
       [](DrawScript& d) { d.Digits(11).Digits(1).Digits(11).Digits(9); },
       [](const RuleContext& c) { return AsPair(TwoDigitDivisorDraw(c)); },
       {99, 11}},
      {"two-digit divisor, odd card from 10000: a zero in the quotient",
       "10000",
       1,
       [](DrawScript& d) { d.Digits(12).Digits(345).Digits(12).Digits(305); },
       [](const RuleContext& c) { return AsPair(TwoDigitDivisorDraw(c)); },
       {3660, 12}},
      {"three-digit divisor for 100 is 2..9 with a one-digit quotient on even cards",
       "100",
       2,
       [](DrawScript& d) { d.Uniform(2, 9, 3).Digits(3).Uniform(2, 9, 5).Digits(7); },
       [](const RuleContext& c) { return AsPair(ThreeDigitDivisorDraw(c)); },
       {35, 5}},
      {"three-digit divisor refuses the quotient 1",
       "1000",
       1,
       [](DrawScript& d) { d.Digits(999).Digits(1).Digits(123).Digits(4); },
       [](const RuleContext& c) { return AsPair(ThreeDigitDivisorDraw(c)); },
       {492, 123}},
  };
  for (const DrawCase& c : cases) {
    ScriptedRandom random;
    DrawScript script(random);
    c.script(script);
    CardModel model(random);
    model.SetMaxNumberText(c.maximum);
    model.CardNumber = c.card;
    EXPECT_EQ(c.draw(ContextOf(model)), c.expected) << c.name;
    // A value left over means the draw accepted a pair earlier than planned, which the operands
    // alone might not show.
    EXPECT_EQ(random.Remaining(), 0U) << c.name;
  }
}

TEST(SharedDraws, SpecialSlotsFollowCardNumberModFour) {
  struct Case {
    std::int32_t card;
    OperandPair timesZero;
    OperandPair dividedByOne;
    OperandPair equalModuli;
  };
  const Case cases[] = {
      {4, {0, -60}, {-60, -1}, {-60, 60}},
      {5, {0, 60}, {60, 1}, {60, -60}},
      {6, {-60, 0}, {60, -1}, {60, 60}},
      {7, {60, 0}, {-60, 1}, {-60, -60}},
  };
  for (const Case& c : cases) {
    ScriptedRandom random;
    // One value for each of the three calls below. The magnitude is 60 throughout, so the expected
    // pairs differ only in signs and in the place of the zero.
    DrawScript(random).UpperHalf(100, 60).UpperHalf(100, 60).UpperHalf(100, 60);
    CardModel model(random);
    model.SetMaxNumberText("100");
    model.CardNumber = c.card;
    EXPECT_EQ(NumberTimesZero(ContextOf(model)), c.timesZero) << "card " << c.card;
    EXPECT_EQ(NumberDividedByOne(ContextOf(model)), c.dividedByOne) << "card " << c.card;
    EXPECT_EQ(EqualModuliDivision(ContextOf(model)), c.equalModuli) << "card " << c.card;
  }
}

}  // namespace
}  // namespace vertikon
