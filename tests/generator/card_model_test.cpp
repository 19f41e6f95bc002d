/*
 * Checks the card model: its random draws, the limits read from the maximum's text, the shuffle,
 * the operand table and the evaluation of one example, along with the digit helpers. The fixture
 * starts the model on a seeded source for properties that must hold over thousands of draws. Tests
 * that need an exact sequence switch to the scripted source first and then queue its values.
 * Evaluation tests write a pair into OperandTable, call EvaluateExample with a kind and a slot,
 * and read CurrentExample, whose operator sign can outlast a call.
 */
#include "card_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "draw_script.h"
#include "integer_text.h"

namespace vertikon {
namespace {

using testing::DrawScript;

class CardModelTest : public ::testing::Test {
 protected:
  SeededRandom seeded{12345};
  ScriptedRandom scripted;
  // Declared last because members are built in order and the model's constructor takes the seeded
  // source.
  CardModel model{seeded};
};

TEST_F(CardModelTest, RandomWithDigitsHasExactlyNDigitsAndNeverEndsInZero) {
  for (int n = 1; n <= 6; ++n) {
    std::set<int> seen;
    // With 20000 draws from at most 81 two-digit values, a value that can occur is practically
    // certain to be seen, so the exact sets below can be demanded.
    for (int i = 0; i < 20000; ++i) {
      const int v = model.RandomWithDigits(n);
      ASSERT_EQ(DigitsOf(v), n);
      ASSERT_NE(v % 10, 0) << v;
      seen.insert(v);
    }
    if (n == 1) {
      EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }
    if (n == 2) {
      EXPECT_EQ(seen.size(), 81u);  // 11..99 without the tens
    }
  }
}

TEST_F(CardModelTest, RandomWithDigitsDrawsAgainWhenTheLastDigitIsZero) {
  model.SetRandomSource(scripted);
  // 500 ends in 0 and is thrown away as a whole: the next draw is a new three-digit number, not a
  // new last digit.
  DrawScript(scripted).Digits(500).Digits(347);
  EXPECT_EQ(model.RandomWithDigits(3), 347);
  EXPECT_EQ(scripted.Remaining(), 0u);
}

// The argument is a count of digits, not an exponent: PowerOfTen(n) is the smallest number of n
// digits, so 4 gives 1000.
TEST_F(CardModelTest, PowerOfTen) {
  EXPECT_EQ(CardModel::PowerOfTen(1), 1);
  EXPECT_EQ(CardModel::PowerOfTen(4), 1000);
  EXPECT_EQ(CardModel::PowerOfTen(7), 1000000);
}

TEST_F(CardModelTest, DigitCountsBelowOneFailLikeAnEmptyText) {
  EXPECT_THROW(
      {
        try {
          model.RandomWithDigits(0);
        } catch (const ConversionError& error) {
          EXPECT_STREQ(error.what(), "'' is not a valid integer value");
          // Thrown on so that the outer EXPECT_THROW still sees the exception after its text has
          // been compared.
          throw;
        }
      },
      ConversionError);
  EXPECT_THROW(CardModel::PowerOfTen(0), ConversionError);
}

TEST_F(CardModelTest, RandomUpperHalfCoversHalfToMaximumInclusive) {
  model.SetMaxNumberText("100");
  std::set<int> seen;
  // Both ends belong to the range, so 50..100 holds 51 values.
  for (int i = 0; i < 5000; ++i) seen.insert(model.RandomUpperHalf());
  EXPECT_EQ(*seen.begin(), 50);
  EXPECT_EQ(*seen.rbegin(), 100);
  EXPECT_EQ(seen.size(), 51u);
}

TEST_F(CardModelTest, AnEmptyMaxNumberTextFailsOnUse) {
  // Setting an empty text succeeds and gives zero digits; the conversion to a number fails later,
  // at the first draw that needs the maximum.
  model.SetMaxNumberText("");
  EXPECT_EQ(model.MaxDigits(), 0);
  try {
    model.RandomUpperHalf();
    // Reached when nothing was thrown; without it a silent success would pass the test.
    FAIL();
  } catch (const ConversionError& error) {
    EXPECT_STREQ(error.what(), "'' is not a valid integer value");
  }
}

TEST_F(CardModelTest, MaxDigitsIsTheLengthOfTheText) {
  for (const auto& [text, digits] :
       {std::pair{"100", 3}, {"1000", 4}, {"10000", 5}, {"100000", 6}, {"1000000", 7}}) {
    model.SetMaxNumberText(text);
    // The maximum has one digit more than the largest number below it: 100 has three, 99 has two.
    // Rules that ask for MaxDigits - 1 digits rely on this.
    EXPECT_EQ(model.MaxDigits(), digits);
    EXPECT_EQ(model.MaxNumber(), StrToInt(text));
  }
}

TEST_F(CardModelTest, ShuffleYieldsPermutationsAndRejectsRepeats) {
  for (int i = 0; i < 1000; ++i) {
    model.ShuffleExampleOrder();
    std::set<int> slots;
    for (int p = 1; p <= kSlotCount; ++p) slots.insert(model.ExampleOrder[p]);
    // Twelve different values between 1 and 12 can only be a permutation.
    ASSERT_EQ(slots.size(), 12u);
    ASSERT_EQ(*slots.begin(), 1);
    ASSERT_EQ(*slots.rbegin(), 12);
  }
  model.SetRandomSource(scripted);
  // 5, then 5 again (rejected), then 3, then the rest in order.
  scripted.Push(12, 4);
  // Draws count from 0 and slots from 1, so the value 4 under the bound 12 stands for slot 5. It
  // is already placed, and the same position draws again.
  scripted.Push(12, 4);
  scripted.Push(12, 2);
  for (int v : {1, 2, 4, 6, 7, 8, 9, 10, 11, 12}) scripted.Push(12, v - 1);
  model.ShuffleExampleOrder();
  const int expected[] = {5, 3, 1, 2, 4, 6, 7, 8, 9, 10, 11, 12};
  for (int p = 1; p <= kSlotCount; ++p) EXPECT_EQ(model.ExampleOrder[p], expected[p - 1]);
}

// A source of another type, drawing from a seeded one: its draws take the virtual call.
class ForwardingRandom final : public RandomSource {
 public:
  explicit ForwardingRandom(std::uint64_t seed) : inner_(seed) {}
  void Seed(std::uint64_t seed) override { inner_.Seed(seed); }
  std::int32_t Random(std::int32_t n) override { return inner_.Random(n); }

 private:
  SeededRandom inner_;
};

// The seeded source is called directly, any other through its interface: the draws are the
// same.
TEST(CardModelDraws, TheSourceTypeChangesNoDraw) {
  // Both sources start from the same seed; the comparison has no meaning otherwise.
  SeededRandom direct(99);
  ForwardingRandom throughInterface(99);
  CardModel a(direct);
  CardModel b(throughInterface);
  for (const std::string_view maximum : kMaxNumberTexts) {
    a.SetMaxNumberText(maximum);
    b.SetMaxNumberText(maximum);
    // The calls are mixed on purpose of order: one extra draw on either side would shift the
    // stream and make later comparisons fail, even in another method.
    for (int i = 0; i < 200; ++i) {
      a.ShuffleExampleOrder();
      b.ShuffleExampleOrder();
      for (int p = 1; p <= kSlotCount; ++p) ASSERT_EQ(a.ExampleOrder[p], b.ExampleOrder[p]);
      ASSERT_EQ(a.RandomWithDigits(1 + i % 6), b.RandomWithDigits(1 + i % 6));
      ASSERT_EQ(a.RandomUpperHalf(), b.RandomUpperHalf());
      ASSERT_EQ(a.Random(7), b.Random(7));
    }
  }
}

TEST_F(CardModelTest, CountAbsMatchesCountsBothSignsInAllCells) {
  model.ClearOperands();
  model.OperandTable[1] = OperandPair{37, -37};
  model.OperandTable[5] = OperandPair{-37, 4};
  model.OperandTable[12] = OperandPair{0, 37};
  EXPECT_EQ(model.CountAbsMatches(-37), 4);
  EXPECT_EQ(model.CountAbsMatches(4), 1);
  // Five of the 24 cells hold a non-zero value. The 0 written into slot 12 counts together with
  // the cleared cells, which gives 19.
  EXPECT_EQ(model.CountAbsMatches(0), 24 - 5);  // every other cell is cleared
  model.ClearOperands();
  EXPECT_EQ(model.CountAbsMatches(37), 0);
}

// Cells beyond 32 bits share their low halves with small values: only the whole value counts.
TEST(SlotPairsCount, CountsWholeMagnitudesOnly) {
  constexpr std::int64_t k2To32 = std::int64_t{1} << 32;
  SlotPairs table;
  table[1] = {Decimal{5000}, Decimal{-5000}};
  table[2] = {Decimal{k2To32 + 5000}, Decimal{-k2To32 - 5000}};
  // The low half of -2^32 is 0 and that of 2^32 - 5000 is the same as that of -5000, so comparing
  // low halves would count these cells for 0 and 5000.
  table[3] = {Decimal{-k2To32}, Decimal{k2To32 - 5000}};
  table[4] = {Decimal{std::numeric_limits<std::int32_t>::max()},
              Decimal{-std::int64_t{std::numeric_limits<std::int32_t>::max()}}};
  const struct {
    const char* name;
    std::int64_t v;
    std::int32_t count;
  } cases[] = {
      {"both signs of a small value", -5000, 2},
      {"zero: the cleared cells, not -2^32", 0, 24 - 8},
      {"beyond 32 bits", k2To32 + 5000, 2},
      {"2^32 itself", k2To32, 1},
      {"the largest 32-bit value", std::numeric_limits<std::int32_t>::max(), 2},
      {"none", 7000, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(table.CountAbsMatches(Decimal{c.v}), c.count) << c.name;
}

struct EvaluationCase {
  const char* name;
  int kind;
  int slot;
  std::string_view sign;
};

TEST_F(CardModelTest, EvaluateExampleTakesTheOperationFromKindAndSlot) {
  // The slots sit on the borders where the operation changes: between 6 and 7 for kinds 3 and 6,
  // after 3 and after 9 for kind 7. Kinds 1, 2, 4 and 5 are tried at an end of the card.
  const EvaluationCase cases[] = {
      {"kind3_slot6_adds", 3, 6, kPlusSign},        {"kind3_slot7_subtracts", 3, 7, kMinusSign},
      {"kind7_slot3_adds", 7, 3, kPlusSign},        {"kind7_slot4_subtracts", 7, 4, kMinusSign},
      {"kind7_slot9_multiplies", 7, 9, kTimesSign}, {"kind7_slot10_divides", 7, 10, kDivideSign},
      {"kind6_slot6_multiplies", 6, 6, kTimesSign}, {"kind6_slot7_divides", 6, 7, kDivideSign},
      {"kind1_slot12_adds", 1, 12, kPlusSign},      {"kind2_slot1_subtracts", 2, 1, kMinusSign},
      {"kind4_slot1_multiplies", 4, 1, kTimesSign}, {"kind5_slot12_divides", 5, 12, kDivideSign},
  };
  for (const auto& c : cases) {
    model.ClearOperands();
    // The other slots stay zero, so reading the wrong slot shows up as wrong operands.
    model.OperandTable[c.slot] = OperandPair{-7, 2};
    model.EvaluateExample(c.kind, c.slot);
    EXPECT_EQ(model.CurrentExample.OperatorSign, c.sign) << c.name;
    EXPECT_EQ(model.CurrentExample.FirstOperand, Decimal::Whole(-7)) << c.name;
    EXPECT_EQ(model.CurrentExample.SecondOperand, Decimal::Whole(2)) << c.name;
  }
}

// Both number types evaluate through the one exact arithmetic: the result is cut toward zero
// to the card's places (none for integers, so -7 : 2 gives -3) and is exact or not.
struct ResultCase {
  const char* name;
  NumberType numberType;
  int kind;
  // 2500 stands for 2,5. The product 0,05 · 0,05 = 0,0025 is cut to 0,002, stored as 2, and marked
  // inexact.
  std::int64_t a, b;    // thousandths
  std::int64_t result;  // thousandths
  bool exact;
};

TEST_F(CardModelTest, EvaluateExampleGivesTheResultToTheCardsPlacesAndWhetherItIsExact) {
  constexpr NumberType kWhole = NumberType::Integers;
  constexpr NumberType kFraction = NumberType::DecimalFractions;
  const ResultCase cases[] = {
      {"integer_sum", kWhole, 1, -7000, 2000, -5000, true},
      {"integer_difference", kWhole, 2, -7000, 2000, -9000, true},
      {"integer_product", kWhole, 4, -7000, 2000, -14000, true},
      {"integer_quotient_truncated_toward_zero", kWhole, 5, -7000, 2000, -3000, false},
      {"integer_exact_quotient", kWhole, 5, -8000, 2000, -4000, true},
      {"integer_product_of_maxima", kWhole, 4, 1000000000, -1000000000, -1000000000000000, true},
      {"integer_division_by_zero", kWhole, 5, 3000, 0, 0, false},
      {"sum", kFraction, 1, 3250, -500, 2750, true},
      {"difference", kFraction, 2, -1005, -1005, 0, true},
      {"product_of_thousandths", kFraction, 4, 1500, 2500, 3750, true},
      {"product_with_four_places", kFraction, 4, 50, 50, 2, false},
      {"exact_quotient", kFraction, 5, -7500, 2500, -3000, true},
      {"quotient_with_four_places", kFraction, 5, 1, 2000, 0, false},
      {"quotient_cut_to_three_places", kFraction, 5, -1000, 3000, -333, false},
      {"division_by_zero", kFraction, 5, 1000, 0, 0, false},
  };
  for (const auto& c : cases) {
    // The same operands can give different results by type: -1 : 3 keeps -0,333 as a fraction,
    // while an integer quotient loses its whole fraction part.
    model.SetNumberType(c.numberType);
    model.ClearOperands();
    model.OperandTable[10] = {Decimal{c.a}, Decimal{c.b}};
    model.EvaluateExample(c.kind, 10);
    EXPECT_EQ(model.CurrentExample.FirstOperand.thousandths, c.a) << c.name;
    EXPECT_EQ(model.CurrentExample.SecondOperand.thousandths, c.b) << c.name;
    EXPECT_EQ(model.CurrentExample.Result.thousandths, c.result) << c.name;
    EXPECT_EQ(model.CurrentExample.Exact, c.exact) << c.name;
  }
}

TEST_F(CardModelTest, AKindOutsideTheListLeavesZerosAndTheLastSign) {
  model.OperandTable[1] = OperandPair{3, 4};
  model.EvaluateExample(4, 1);
  // The first call leaves the times sign behind. Kind 0 then clears operands and result but does
  // not touch the sign, so a caller cannot tell from the sign that nothing was evaluated.
  model.EvaluateExample(0, 1);
  EXPECT_EQ(model.CurrentExample.OperatorSign, kTimesSign);
  EXPECT_EQ(model.CurrentExample.FirstOperand, Decimal{});
  EXPECT_EQ(model.CurrentExample.Result, Decimal{});
}

TEST(DigitHelpers, CountAndFindZeros) {
  // Zero has one digit, although a loop that divides by ten until nothing is left would count
  // none.
  EXPECT_EQ(DigitsOf(0), 1);
  EXPECT_EQ(DigitsOf(-99999), 5);
  EXPECT_EQ(DigitsOf(1000000), 7);
  EXPECT_TRUE(ContainsZero(204));
  EXPECT_FALSE(ContainsZero(-357));
  EXPECT_TRUE(ContainsDoubleZero(3007));
  EXPECT_TRUE(ContainsDoubleZero(100));
  // The zeros of 1070 are not neighbours; those of 100 are, and a pair at the end counts too.
  EXPECT_FALSE(ContainsDoubleZero(1070));
  EXPECT_FALSE(ContainsDoubleZero(101));
}

}  // namespace
}  // namespace vertikon
