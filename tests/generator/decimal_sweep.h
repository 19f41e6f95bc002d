#pragma once
// What every slot of a decimal card must hold, restated from the plans for the tests: the
// type of each slot, the rotations by card number, and an exact arithmetic of their own.

#include <cstdint>
#include <numeric>
#include <optional>
#include <string>

#include "decimal.h"

namespace vertikon::testing {

// The plans: the type of slot s of kind k at [k - 1][s - 1].
inline constexpr const char* kDecimalPlans[7][12] = {
    {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9", "S10", "S11", "S12"},
    {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9", "S10", "S11", "S12"},
    {"S1", "S3", "S4", "S6", "S8", "S10", "S2", "S5", "S7", "S9", "S11", "S12"},
    {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P10", "P11", "P12"},
    {"Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7", "Q8", "Q9", "Q10", "Q11", "Q12"},
    {"P1", "P2", "P5", "P6", "P9", "P12", "Q1", "Q2", "Q5", "Q7", "Q9", "Q11"},
    {"S3", "S6", "S10", "S4", "S8", "S12", "P2", "P6", "P12", "Q2", "Q7", "Q11"},
};

// a + b, a · b and a : b as reduced fractions, back in thousandths only when exact with
// at most three places.
struct Fraction {
  std::int64_t numerator;
  std::int64_t denominator;  // > 0
};

inline Fraction Reduced(std::int64_t numerator, std::int64_t denominator) {
  if (denominator < 0) numerator = -numerator, denominator = -denominator;
  const std::int64_t common = std::gcd(numerator, denominator);
  return {numerator / common, denominator / common};
}

inline std::optional<Decimal> InThousandths(Fraction f) {
  if (1000 % f.denominator != 0) return std::nullopt;
  return Decimal{f.numerator * (1000 / f.denominator)};
}

inline std::optional<Decimal> ExactResult(char family, Decimal a, Decimal b) {
  const std::int64_t x = a.thousandths, y = b.thousandths;
  switch (family) {
    case 'S':
      return InThousandths(Reduced(x + y, 1000));
    case 'P': {  // (x / 1000) · (y / 1000), reduced before it can overflow
      const Fraction fx = Reduced(x, 1000), fy = Reduced(y, 1000);
      const Fraction cross1 = Reduced(fx.numerator, fy.denominator);
      const Fraction cross2 = Reduced(fy.numerator, fx.denominator);
      return InThousandths(
          Reduced(cross1.numerator * cross2.numerator, cross1.denominator * cross2.denominator));
    }
    default:  // 'Q'
      if (y == 0) return std::nullopt;
      return InThousandths(Reduced(x, y));
  }
}

}  // namespace vertikon::testing
