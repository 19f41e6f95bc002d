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
    if (power <= std::numeric_limits<std::int64_t>::max() / 10) power *= 10;
  }
  return powers;
}();

std::uint64_t Magnitude(Decimal x) {
  return x.thousandths < 0 ? 0 - static_cast<std::uint64_t>(x.thousandths)
                           : static_cast<std::uint64_t>(x.thousandths);
}

// |x| without the trailing zeros of its fraction: the digits as written, as one number.
std::uint64_t WrittenDigits(Decimal x) {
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

std::int64_t TenTo(int n) { return kPowersOfTen.at(static_cast<std::size_t>(n)); }

Decimal Abs(Decimal x) { return x.thousandths < 0 ? -x : x; }

bool IsWhole(Decimal x) { return x.thousandths % kThousandthsPerUnit == 0; }

int Places(Decimal x) {
  int places = kMaxPlaces;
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
  if (x.thousandths < 0) out += '-';
  out += std::to_string(magnitude / kThousandthsPerUnit);
  const int places = Places(x);
  if (places == 0) return;
  std::uint64_t fraction = magnitude % kThousandthsPerUnit;
  for (int place = places; place < kMaxPlaces; ++place) fraction /= 10;
  out += ',';
  const std::size_t at = out.size();
  out.append(static_cast<std::size_t>(places), '0');
  for (std::size_t i = at + static_cast<std::size_t>(places); i-- > at; fraction /= 10)
    out[i] = static_cast<char>('0' + fraction % 10);
}

std::optional<Decimal> Product(Decimal a, Decimal b) {
  const std::int64_t limit = std::numeric_limits<std::int64_t>::max();
  if (a.thousandths != 0 && Magnitude(b) > static_cast<std::uint64_t>(limit) / Magnitude(a))
    return std::nullopt;
  const std::int64_t millionths = a.thousandths * b.thousandths;
  if (millionths % kThousandthsPerUnit != 0) return std::nullopt;
  return Decimal{millionths / kThousandthsPerUnit};
}

std::optional<Decimal> Quotient(Decimal a, Decimal b) {
  if (b.thousandths == 0) return std::nullopt;
  // a / b in thousandths is a * 1000 / b; reduced first, so that it cannot overflow.
  const std::int64_t common = Gcd(a.thousandths, b.thousandths);
  const std::int64_t numerator = a.thousandths / common;
  const std::int64_t denominator = b.thousandths / common;
  if ((kThousandthsPerUnit * numerator) % denominator != 0) return std::nullopt;
  return Decimal{kThousandthsPerUnit * numerator / denominator};
}

Decimal Scaled(std::int64_t digits, int places) {
  if (places < 0 || places > kMaxPlaces)
    throw UserError("У десятичной дроби бывает от 0 до 3 знаков после запятой, а не " +
                    IntToStr(places) + ".");
  return {digits * TenTo(kMaxPlaces - places)};
}

std::int64_t DecimalDraws::Uniform(std::int64_t lo, std::int64_t hi) {
  return lo + Random(static_cast<std::int32_t>(hi - lo + 1));
}

std::int64_t DecimalDraws::Digits(int length) {
  std::int64_t value = 1 + Random(9);
  for (int i = 2; i < length; ++i) value = value * 10 + Random(10);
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
  return digits - (digits / placeValue % 10) * placeValue;
}

std::int64_t DecimalDraws::SmallFactor() {
  const std::int64_t i = Random(97);  // 2..9, then 11..99
  return i < 8 ? 2 + i : 3 + i;
}

}  // namespace vertikon
