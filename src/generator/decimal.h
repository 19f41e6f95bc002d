#pragma once
// Decimal fractions of the decimal cards: exact values with at most three places, held as a
// count of thousandths, so that drawing, computing, checking and printing never round.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

#include "operation_kinds.h"
#include "random_source.h"

namespace vertikon {

inline constexpr int kMaxPlaces = 3;
inline constexpr std::int64_t kThousandthsPerUnit = 1000;

struct Decimal {
  std::int64_t thousandths = 0;

  static constexpr Decimal Whole(std::int64_t n) { return {n * kThousandthsPerUnit}; }
  friend constexpr auto operator<=>(Decimal, Decimal) = default;
  friend constexpr Decimal operator+(Decimal a, Decimal b) {
    return {a.thousandths + b.thousandths};
  }
  friend constexpr Decimal operator-(Decimal a, Decimal b) {
    return {a.thousandths - b.thousandths};
  }
  friend constexpr Decimal operator-(Decimal a) { return {-a.thousandths}; }
};

// 10^n for n in 0..18.
std::int64_t TenTo(int n);

constexpr Decimal Abs(Decimal x) { return x.thousandths < 0 ? -x : x; }
bool IsWhole(Decimal x);
// Decimal places as written: 0 for a whole value.
int Places(Decimal x);
// Written digits of |x| from its first non-zero digit on: 12,5 -> 3, 0,025 -> 2, 10,07 -> 4.
int Length(Decimal x);
// A zero among those digits with non-zero digits on both sides: 10,07, 3,05, 0,305.
bool HasInnerZero(Decimal x);

// The written form with the decimal comma: 3,25, -0,005, 12, 0; never a trailing zero after
// the comma and never -0.
std::string DecimalText(Decimal x);
// Appends DecimalText(x) to out.
void AppendDecimal(std::string& out, Decimal x);

// The exact product and quotient, or nothing when the result needs more than three places
// (or the divisor is 0, or the product leaves the range of the count).
std::optional<Decimal> Product(Decimal a, Decimal b);
std::optional<Decimal> Quotient(Decimal a, Decimal b);

// a op b to `places` decimal places (0..3), cut toward zero where the exact value has more
// (-7 : 2 to no places is -3), and whether that is the exact value. A divisor of 0, or a
// result beyond the range of the count, gives 0, not exact.
struct Outcome {
  Decimal value;
  bool exact = false;
};
Outcome Apply(Operation operation, Decimal a, Decimal b, int places = kMaxPlaces);

// digits * 10^-places, for places 0..3.
Decimal Scaled(std::int64_t digits, int places);

// The draws of a decimal card, from the run's source.
class DecimalDraws {
 public:
  explicit DecimalDraws(RandomSource& random) : random_(random) {}
  std::int32_t Random(std::int32_t n) { return random_.Random(n); }
  // lo + Random(hi - lo + 1)
  std::int64_t Uniform(std::int64_t lo, std::int64_t hi);
  // A number of exactly `length` digits whose last digit is not 0, uniform over all such
  // numbers: first digit 1..9, inner digits 0..9, last digit 1..9.
  std::int64_t Digits(int length);
  // As Digits, with the last digit taken as given (1..9).
  std::int64_t DigitsEndingIn(int length, int lastDigit);
  // As Digits(length >= 3), with one inner digit, chosen at random, set to 0.
  std::int64_t DigitsWithInnerZero(int length);
  // A whole factor 2..99 other than 10, uniform.
  std::int64_t SmallFactor();
  // A free operand: N / 10^places with N = Digits(length), so its length and places are
  // exactly those asked for; with places 0 it is a whole number that does not end in 0.
  Decimal Free(int length, int places) { return Scaled(Digits(length), places); }

 private:
  DirectRandom random_;
};

}  // namespace vertikon
