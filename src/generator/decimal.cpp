/*
 * Computes on a signed count of thousandths, so every value is an integer and results are cut by
 * integer division instead of rounded. Apply is the core: it gets a result in thousandths with a
 * flag telling whether that is exact, then cuts it to the wanted places. Product and Quotient call
 * it with all three places and pass on exact results only. The text and digit queries share one
 * view of a number, its modulus with the trailing zeros of the fraction removed. DecimalDraws
 * builds digit strings as whole numbers, which Scaled turns into decimals.
 */
#include "decimal.h"

#include <array>
#include <limits>
#include <stdexcept>

#include "integer_text.h"

namespace vertikon {

namespace {

constexpr std::array<std::int64_t, 19> kPowersOfTen = [] {
  std::array<std::int64_t, 19> powers{};
  std::int64_t power = 1;
  for (auto& entry : powers) {
    entry = power;
    // The guard stops at 10^18: one more step would overflow, which a constant expression may not
    // do.
    if (power <= std::numeric_limits<std::int64_t>::max() / 10) power *= 10;
  }
  return powers;
}();

// Negates in unsigned arithmetic, so that even the lowest 64-bit count has a modulus.
std::uint64_t Magnitude(Decimal x) {
  return x.thousandths < 0 ? 0 - static_cast<std::uint64_t>(x.thousandths)
                           : static_cast<std::uint64_t>(x.thousandths);
}

// |x| without the trailing zeros of its fraction: the digits as written, as one number.
std::uint64_t WrittenDigits(Decimal x) {
  // 12,5 is held as 12500 and has one place, so two divisions leave 125; 0,025 is held as 25 and
  // stays 25.
  std::uint64_t digits = Magnitude(x);
  for (int place = Places(x); place < kMaxPlaces; ++place) digits /= 10;
  return digits;
}

std::int64_t Gcd(std::int64_t a, std::int64_t b) {
  while (b != 0) {
    const std::int64_t r = a % b;
    a = b;
    b = r;
  }
  return a < 0 ? -a : a;
}

}  // namespace

// An n outside 0..18, negative ones included, makes at() throw std::out_of_range.
std::int64_t TenTo(int n) { return kPowersOfTen.at(static_cast<std::size_t>(n)); }

bool IsWhole(Decimal x) { return x.thousandths % kThousandthsPerUnit == 0; }

int Places(Decimal x) {
  int places = kMaxPlaces;
  // 12500 loses two zeros, so 3 places become 1. The test on places also ends the loop for 0,
  // which would divide by ten forever.
  for (std::int64_t t = x.thousandths; places > 0 && t % 10 == 0; t /= 10) --places;
  return places;
}

int Length(Decimal x) {
  int length = 0;
  for (std::uint64_t digits = WrittenDigits(x); digits != 0; digits /= 10) ++length;
  return length;
}

bool HasInnerZero(Decimal x) {
  std::uint64_t digits = WrittenDigits(x);
  while (digits != 0 && digits % 10 == 0) digits /= 10;  // the zeros of a whole value's end
  // Stops before the first digit, which cannot be 0. For 10,07 the digits are 1007: 7 passes, then
  // 100 ends in 0.
  for (; digits >= 10; digits /= 10)
    if (digits % 10 == 0) return true;
  return false;
}

std::string DecimalText(Decimal x) {
  std::string text;
  AppendDecimal(text, x);
  return text;
}

void AppendDecimal(std::string& out, Decimal x) {
  const std::uint64_t magnitude = Magnitude(x);
  // The sign is written apart from the whole part, which is 0 for -0,005 and could not carry it.
  if (x.thousandths < 0) out += '-';
  out += std::to_string(magnitude / kThousandthsPerUnit);
  const int places = Places(x);
  if (places == 0) return;
  std::uint64_t fraction = magnitude % kThousandthsPerUnit;
  for (int place = places; place < kMaxPlaces; ++place) fraction /= 10;
  out += ',';
  const std::size_t at = out.size();
  out.append(static_cast<std::size_t>(places), '0');
  // Filled from the right over zeros, so the fraction's leading zeros survive: 3,05 has fraction
  // 50, cut to 5, written as "05".
  for (std::size_t i = at + static_cast<std::size_t>(places); i-- > at; fraction /= 10)
    out[i] = static_cast<char>('0' + fraction % 10);
}

namespace {

// The thousandths of a result before it is cut to a card's places, and whether they are
// the exact value.
struct Thousandths {
  std::int64_t value;
  bool exact;
};

std::optional<Thousandths> ProductThousandths(Decimal a, Decimal b) {
  // Two factors below 2^31 multiply within 62 bits: every card's, without a division.
  constexpr std::uint64_t kSmall = std::uint64_t{1} << 31;
  const std::uint64_t limit = std::numeric_limits<std::int64_t>::max();
  // The test for a = 0 must precede the division by its modulus. A zero factor cannot overflow
  // anyway.
  if ((Magnitude(a) >= kSmall || Magnitude(b) >= kSmall) && a.thousandths != 0 &&
      Magnitude(b) > limit / Magnitude(a))
    return std::nullopt;
  // Thousandths times thousandths are millionths: 2,5 · 0,3 is 2500 · 300 = 750000, that is 750
  // thousandths, exact as nothing remains.
  const std::int64_t millionths = a.thousandths * b.thousandths;
  return Thousandths{millionths / kThousandthsPerUnit, millionths % kThousandthsPerUnit == 0};
}

std::optional<Thousandths> QuotientThousandths(Decimal a, Decimal b) {
  if (b.thousandths == 0) return std::nullopt;
  // a / b in thousandths is a * 1000 / b.
  const std::int64_t limit = std::numeric_limits<std::int64_t>::max() / kThousandthsPerUnit;
  // Within this bound the scaling by 1000 fits: -7 : 2 is -7000000 / 2000 = -3500, exact.
  if (Magnitude(a) <= static_cast<std::uint64_t>(limit)) {
    const std::int64_t scaled = kThousandthsPerUnit * a.thousandths;
    return Thousandths{scaled / b.thousandths, scaled % b.thousandths == 0};
  }
  // Beyond that only an exact quotient has a value: reduced first, so that it cannot overflow.
  const std::int64_t common = Gcd(a.thousandths, b.thousandths);
  // The common divisor is at least 1, since b is not 0 here.
  const std::int64_t numerator = a.thousandths / common;
  const std::int64_t denominator = b.thousandths / common;
  if (numerator > limit || numerator < -limit ||
      (kThousandthsPerUnit * numerator) % denominator != 0)
    return std::nullopt;
  return Thousandths{kThousandthsPerUnit * numerator / denominator, true};
}

// Thousandths cut toward zero to 0..3 places; by constants, since a card evaluates every
// example through here.
std::int64_t CutTo(std::int64_t thousandths, int places) {
  // Integer division drops the remainder toward zero for both signs: -3500 to no places becomes
  // -3000.
  switch (places) {
    case 0:
      return thousandths / 1000 * 1000;
    case 1:
      return thousandths / 100 * 100;
    case 2:
      return thousandths / 10 * 10;
    default:
      return thousandths;
  }
}

std::optional<Decimal> ExactValue(const Outcome& outcome) {
  return outcome.exact ? std::optional(outcome.value) : std::nullopt;
}

}  // namespace

Outcome Apply(Operation operation, Decimal a, Decimal b, int places) {
  std::optional<Thousandths> result;
  switch (operation) {
    case Operation::Add:
      result = Thousandths{a.thousandths + b.thousandths, true};
      break;
    case Operation::Subtract:
      result = Thousandths{a.thousandths - b.thousandths, true};
      break;
    case Operation::Multiply:
      result = ProductThousandths(a, b);
      break;
    case Operation::Divide:
      result = QuotientThousandths(a, b);
      break;
  }
  // A default Outcome is 0 and not exact, the answer for a zero divisor or a product out of range.
  if (!result) return {};
  const std::int64_t cut = CutTo(result->value, places);
  // Exactness can be lost twice, in the division or in this cut: 3500 cut to 3000 is no longer the
  // exact value.
  return {Decimal{cut}, result->exact && cut == result->value};
}

std::optional<Decimal> Product(Decimal a, Decimal b) {
  return ExactValue(Apply(Operation::Multiply, a, b));
}

std::optional<Decimal> Quotient(Decimal a, Decimal b) {
  return ExactValue(Apply(Operation::Divide, a, b));
}

Decimal Scaled(std::int64_t digits, int places) {
  if (places < 0 || places > kMaxPlaces)
    throw UserError("У десятичной дроби бывает от 0 до 3 знаков после запятой, а не " +
                    IntToStr(places) + ".");
  // 125 with one place becomes 125 · 100 = 12500 thousandths, that is 12,5.
  return {digits * TenTo(kMaxPlaces - places)};
}

std::int64_t DecimalDraws::Uniform(std::int64_t lo, std::int64_t hi) {
  // Both ends are included, and the width hi - lo + 1 must fit in 32 bits.
  return lo + Random(static_cast<std::int32_t>(hi - lo + 1));
}

std::int64_t DecimalDraws::Digits(int length) {
  std::int64_t value = 1 + Random(9);
  for (int i = 2; i < length; ++i) value = value * 10 + Random(10);
  // For length 4 the loop adds two inner digits and this line the last one. A length of 1 or less
  // gives the single first digit.
  return length <= 1 ? value : value * 10 + 1 + Random(9);
}

std::int64_t DecimalDraws::DigitsEndingIn(int length, int lastDigit) {
  if (length <= 1) return lastDigit;
  std::int64_t value = 1 + Random(9);
  for (int i = 2; i < length; ++i) value = value * 10 + Random(10);
  return value * 10 + lastDigit;
}

std::int64_t DecimalDraws::DigitsWithInnerZero(int length) {
  const std::int64_t digits = Digits(length);
  const std::int64_t placeValue = TenTo(1 + Random(length - 2));  // never the first or last
  // Subtracting the digit at its place clears it: 4725 with place value 100 becomes 4025. The
  // length must be 3 or more, or there is no inner digit to choose.
  return digits - (digits / placeValue % 10) * placeValue;
}

std::int64_t DecimalDraws::SmallFactor() {
  const std::int64_t i = Random(97);  // 2..9, then 11..99
  return i < 8 ? 2 + i : 3 + i;
}

}  // namespace vertikon
