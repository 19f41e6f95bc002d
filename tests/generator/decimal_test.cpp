// The decimal values of the decimal cards: written form, places, length, inner zero, and the
// exact product and quotient with their refusals.

#include "decimal.h"
#include "operation_kinds.h"

#include <gtest/gtest.h>

#include <optional>

namespace vertikon {
namespace {

// A row pairs a count of thousandths with its written form, so 3250 stands for 3,25. The name
// becomes the test's suffix, so within a suite it must be unique and free of spaces and
// punctuation.
struct TextCase {
  const char* name;
  std::int64_t thousandths;
  const char* text;
};

class DecimalWrittenForm : public ::testing::TestWithParam<TextCase> {};

TEST_P(DecimalWrittenForm, UsesTheDecimalCommaWithoutTrailingZeros) {
  // The whole string is compared, so a leftover trailing zero or comma fails. The sign cannot be
  // taken from the whole part: -5 / 1000 is 0 in integer division, yet the text must be -0,005.
  EXPECT_EQ(DecimalText(Decimal{GetParam().thousandths}), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalWrittenForm,
    ::testing::Values(
        TextCase{"Zero", 0, "0"}, TextCase{"NegativeZeroIsZero", -0, "0"},
        TextCase{"Thousandth", 5, "0,005"}, TextCase{"NegativeThousandth", -5, "-0,005"},
        TextCase{"Hundredths", 3250, "3,25"}, TextCase{"TrailingZerosDropped", 3200, "3,2"},
        TextCase{"WholeHasNoComma", 12000, "12"}, TextCase{"NegativeWhole", -7000, "-7"},
        TextCase{"InnerZeros", 10070, "10,07"}, TextCase{"BelowOne", 250, "0,25"},
        TextCase{"Million", 1000000000, "1000000"},
        TextCase{"LargeWithPlaces", -999999999, "-999999,999"},
        TextCase{"LargeWhole", 1000000000000000, "1000000000000"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct DigitsCase {
  const char* name;
  std::int64_t thousandths;
  // Digits after the comma once trailing zeros are dropped: 12500 is 12,5 and has one, 1200000 is
  // 1200 and has none.
  int places;
  // Digits counted from the first nonzero one, without sign or comma: 25 is 0,025 and has length
  // 2. Zeros ending a whole number do count, so 1200 has length 4.
  int length;
  // True only for a zero with nonzero digits on both sides, as in 3,05 or 1020. The leading zeros
  // of 0,025 and the final ones of 1200 do not qualify.
  bool innerZero;
};

class DecimalDigits : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(DecimalDigits, CountAsWritten) {
  const Decimal x{GetParam().thousandths};
  EXPECT_EQ(Places(x), GetParam().places);
  EXPECT_EQ(Length(x), GetParam().length);
  EXPECT_EQ(HasInnerZero(x), GetParam().innerZero);
}

INSTANTIATE_TEST_SUITE_P(Cases, DecimalDigits,
                         ::testing::Values(DigitsCase{"TwelveAndAHalf", 12500, 1, 3, false},
                                           DigitsCase{"QuarterBelowOne", 250, 2, 2, false},
                                           DigitsCase{"LeadingZerosAfterComma", 25, 3, 2, false},
                                           DigitsCase{"TenAndSevenHundredths", 10070, 2, 4, true},
                                           DigitsCase{"ThreeAndFiveHundredths", 3050, 2, 3, true},
                                           DigitsCase{"InnerZeroBelowOne", 305, 3, 3, true},
                                           DigitsCase{"NegativeInnerZero", -305, 3, 3, true},
                                           DigitsCase{"WholeEndingInZerosHasNone", 1200000, 0, 4,
                                                      false},
                                           DigitsCase{"WholeWithInnerZero", 1020000, 0, 4, true},
                                           DigitsCase{"OneDigit", 7000, 0, 1, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Operands and results are all in thousandths, so the raw product carries a factor of 1000 too
// many and the raw quotient lacks one: 2500 · 400 / 1000 = 1000, and 2500 · 1000 / 400 = 6250.
struct ArithmeticCase {
  const char* name;
  std::int64_t a;
  std::int64_t b;
  // Empty means the operation must be refused, which differs from an expected 0: 7000 · 0 has the
  // product 0 but no quotient.
  std::optional<std::int64_t> product;
  std::optional<std::int64_t> quotient;
};

class DecimalArithmetic : public ::testing::TestWithParam<ArithmeticCase> {};

TEST_P(DecimalArithmetic, IsExactOrRefused) {
  const ArithmeticCase& c = GetParam();
  const std::optional<Decimal> product = Product(Decimal{c.a}, Decimal{c.b});
  const std::optional<Decimal> quotient = Quotient(Decimal{c.a}, Decimal{c.b});
  // Wrapping the count in an optional gives both branches a common type, so a refusal equals only
  // an empty expectation and never a zero result.
  EXPECT_EQ(product ? std::optional(product->thousandths) : std::nullopt, c.product);
  EXPECT_EQ(quotient ? std::optional(quotient->thousandths) : std::nullopt, c.quotient);
}

constexpr std::nullopt_t kNone = std::nullopt;

// A product is exact when a · b divides by 1000: 120 · 340 = 40800 does not. In the overflow row
// the product is 1,6 · 10^22 thousandths, far above the 64-bit limit of about 9,2 · 10^18, while
// equal operands still give the quotient 1000.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalArithmetic,
    ::testing::Values(
        // 2,5 · 0,4 = 1; 2,5 : 0,4 = 6,25
        ArithmeticCase{"WholeProduct", 2500, 400, 1000, 6250},
        // 0,25 · 0,04 = 0,01; 0,25 : 0,04 = 6,25
        ArithmeticCase{"ProductLosesZeros", 250, 40, 10, 6250},
        // 0,12 · 0,34 = 0,0408 needs four places; 0,12 : 0,34 does not end
        ArithmeticCase{"FourPlacesRefused", 120, 340, kNone, kNone},
        // -1,5 · 2 = -3; -1,5 : 2 = -0,75
        ArithmeticCase{"NegativeByWhole", -1500, 2000, -3000, -750},
        // 1 : 3 does not end; 1 · 3 = 3
        ArithmeticCase{"EndlessQuotientRefused", 1000, 3000, 3000, kNone},
        // 7 · 0 = 0; 7 : 0 refused
        ArithmeticCase{"DivisorZeroRefused", 7000, 0, 0, kNone},
        // 0 : -0,5 = 0
        ArithmeticCase{"ZeroDividend", 0, -500, 0, 0},
        // 0,001 : 0,001 = 1; 0,001 · 0,001 needs six places
        ArithmeticCase{"Thousandths", 1, 1, kNone, 1000},
        // 999999,999 · 1000 = 999999999; 999999,999 : 1000 needs six places
        ArithmeticCase{"Large", 999999999, 1000000, 999999999000, kNone},
        // 999999999 · 1000 = 999999999000; 999999999 : 1000 = 999999,999
        ArithmeticCase{"LargeQuotient", 999999999000, 1000000, 999999999000000, 999999999},
        // beyond the range of the count
        ArithmeticCase{"OverflowRefused", 4000000000000, 4000000000000, kNone, 1000}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(DecimalKindDescription, SpeaksOfDecimalFractionsForEveryKindAndOfNothingElse) {
  for (int kind = 1; kind <= kKindCount; ++kind) {
    const auto lines = KindDescription(kind, NumberType::DecimalFractions);
    // Must stop the test here, since calling front() on an empty result is undefined.
    ASSERT_FALSE(lines.empty()) << "kind " << kind;
    // The word stem is searched without its ending, so any inflected form matches, but only in the
    // first line and in lower case.
    EXPECT_NE(lines.front().find("десятичн"), std::string_view::npos) << "kind " << kind;
  }
  // Kinds run from 1 to kKindCount; the neighbours on both sides must give an empty result.
  EXPECT_TRUE(KindDescription(0, NumberType::DecimalFractions).empty());
  EXPECT_TRUE(KindDescription(kKindCount + 1, NumberType::DecimalFractions).empty());
}

}  // namespace
}  // namespace vertikon
