// The division types of the decimal cards (r = a : b, always exact). Where the quotient is
// what the type is about, the quotient is drawn and the dividend built from it.

#include <algorithm>
#include <array>
#include <numeric>

#include "decimal_rules.h"

namespace vertikon {

namespace {

using Try = std::optional<DecimalCandidate>;

DecimalCandidate WithSigns(Signs signs, Decimal a, Decimal b) {
  return {WithSign(signs.first, a), WithSign(signs.second, b)};
}

// a : 10^k, or a : 10^-k: the dividend with P's first sign.
DecimalCandidate ByConstant(const DecimalCard& card, int slot, Decimal a, Decimal constant) {
  return {WithSign(card.FreeSigns(slot).first, a), constant, Role::Counted, Role::Constant};
}

// a = r · b, or nothing when that product is whole though the type wants a decimal dividend.
std::optional<Decimal> DecimalDividend(Decimal r, Decimal b) {
  const std::optional<Decimal> a = Product(r, b);
  if (!a || IsWhole(*a)) return std::nullopt;
  return a;
}

Try ByPowerOfTen(DecimalCard& card, int slot) {
  const int t = card.Turn(slot);
  const int k = 1 + t % std::min(3, card.Widest());
  const int places = (t / 3) % (4 - k);
  const Decimal a = card.Draws().Free(card.DigitRule(slot), places);
  return ByConstant(card, slot, a, Decimal::Whole(TenTo(k)));
}

Try ByTenth(DecimalCard& card, int slot) {
  const int t = card.Turn(slot);
  const int k = 1 + t % 3;
  const int places = k + (t / 3) % (4 - k);
  const Decimal a = card.Draws().Free(card.DigitRule(slot), places);
  return ByConstant(card, slot, a, Scaled(1, k));
}

Try ByOne(DecimalCard& card, int slot) {
  const Shape shape = card.FirstFree(slot);
  const Decimal a = card.Draws().Free(shape.length, shape.places);
  return ByConstant(card, slot, a, Decimal::Whole(card.Turn(slot) % 2 == 0 ? 1 : -1));
}

Try EqualModuli(DecimalCard& card, int slot) {
  const Shape shape = card.FirstFree(slot);
  const Decimal x = card.Draws().Free(shape.length, shape.places);
  DecimalCandidate c = WithSigns(card.FreeSigns(slot), x, x);
  c.bRole = Role::Tied;
  return c;
}

Try ZeroDividend(DecimalCard& card, int slot) {
  const Shape shape = card.FirstFree(slot);
  const Decimal b = card.Draws().Free(shape.length, shape.places);
  return DecimalCandidate{Decimal{}, WithSign(card.FreeSigns(slot).second, b), Role::Constant,
                          Role::Counted};
}

// The quotient is the free operand; the dividend is quotient times divisor.
Try DecimalByWhole(DecimalCard& card, int slot) {
  const Shape shape = card.FirstFree(slot);
  const Decimal r = card.Draws().Free(shape.length, shape.places);
  const Decimal b = Decimal::Whole(card.Draws().SmallFactor());
  const std::optional<Decimal> a = DecimalDividend(r, b);
  if (!a) return std::nullopt;
  return WithSigns(card.FreeSigns(slot), *a, b);
}

// The divisor is the free operand; the quotient a whole 2..99 that keeps a within M.
Try WholeQuotient(DecimalCard& card, int slot) {
  const Shape shape = card.FirstFree(slot);
  const Decimal b = card.Draws().Free(shape.length, shape.places);
  const std::int64_t largest = std::min<std::int64_t>(99, card.Max().thousandths / b.thousandths);
  if (largest < 2) return std::nullopt;
  const std::int64_t q = card.Draws().Uniform(2, largest);
  const std::optional<Decimal> a = DecimalDividend(Decimal::Whole(q), b);
  if (!a) return std::nullopt;
  return WithSigns(card.FreeSigns(slot), *a, b);
}

// b = B / 10^q below one; a whole multiple of what B keeps of itself after the powers of 2
// and 5 that 10^(q+3) can absorb, so that the quotient has at most three places.
Try WholeByDecimal(DecimalCard& card, int slot) {
  const int places = 1 + card.Turn(slot) % 2;
  const std::int64_t digits = card.Draws().Digits(places);
  const std::int64_t kept = digits / std::gcd(digits, TenTo(places + kMaxPlaces));
  const std::int64_t m = card.MaxNumber();
  const std::int64_t largest = std::min(m / kept, m * digits / (kept * TenTo(places)));
  if (largest < 1) return std::nullopt;
  const std::int64_t u = card.Draws().Uniform(1, largest);
  return WithSigns(card.FreeSigns(slot), Decimal::Whole(kept * u), Scaled(digits, places));
}

// The quotient below 0,1: two or three places, with fewer digits than places.
Try SmallQuotient(DecimalCard& card, int slot) {
  const int places = 2 + card.Turn(slot) % 2;
  const Decimal r = card.Draws().Free(std::min(card.DigitRule(slot), places - 1), places);
  const Decimal b = Decimal::Whole(card.Draws().SmallFactor());
  const std::optional<Decimal> a = Product(r, b);
  if (!a) return std::nullopt;
  return WithSigns(card.FreeSigns(slot), *a, b);
}

// The quotient has the inner zero; the divisor takes the places the quotient leaves free.
Try InnerZeroQuotient(DecimalCard& card, int slot) {
  const int quotientPlaces = 1 + card.Turn(slot) % 2;
  const int divisorPlaces = kMaxPlaces - quotientPlaces;
  const int quotientLength = std::max(card.FirstFree(slot).length, 3);
  const int divisorLength =
      std::min(card.SecondFree(slot).length, card.Widest() + kMaxPlaces - quotientLength);
  const Decimal r = Scaled(card.Draws().DigitsWithInnerZero(quotientLength), quotientPlaces);
  const Decimal b = card.Draws().Free(divisorLength, divisorPlaces);
  const std::optional<Decimal> a = Product(r, b);
  if (!a) return std::nullopt;
  return WithSigns(card.FreeSigns(slot), *a, b);
}

// a = n·k and b = e·k with e a divisor of 1000 and n prime to e: the quotient n / e has
// exactly as many places as e asks for, 1 + t mod 3.
Try WholeByWhole(DecimalCard& card, int slot) {
  static constexpr std::array<std::array<std::int64_t, 7>, 3> kDenominators = {{
      {2, 5, 10},
      {4, 20, 25, 50, 100},
      {8, 40, 125, 200, 250, 500, 1000},
  }};
  const auto& row = kDenominators[static_cast<std::size_t>(card.Turn(slot) % 3)];
  const std::int64_t m = card.MaxNumber();
  const auto fitting =
      std::count_if(row.begin(), row.end(), [m](std::int64_t e) { return e != 0 && e <= m; });
  if (fitting == 0) return std::nullopt;
  const std::int64_t e =
      row[static_cast<std::size_t>(card.Draws().Random(static_cast<std::int32_t>(fitting)))];
  const std::int64_t k = card.Draws().Uniform(1, std::min<std::int64_t>(9, m / e));
  const std::int64_t n = card.Draws().Uniform(1, m / k);
  if (std::gcd(n, e) != 1) return std::nullopt;
  return WithSigns(card.FreeSigns(slot), Decimal::Whole(n * k), Decimal::Whole(e * k));
}

// The divisor is free; the quotient lies in 1..10 with the places the divisor leaves.
Try BothNegative(DecimalCard& card, int slot) {
  const int t = card.Turn(slot);
  const Shape shape = card.FirstFree(slot);
  const Decimal b = card.Draws().Free(shape.length, shape.places);
  const int quotientPlaces = (t / 3) % (4 - shape.places);
  // A quotient of 1 would be the equal moduli of another type: a whole quotient is 2..9.
  const Decimal r = quotientPlaces == 0 ? Decimal::Whole(2 + card.Draws().Random(8))
                                        : card.Draws().Free(quotientPlaces + 1, quotientPlaces);
  const std::optional<Decimal> a = DecimalDividend(r, b);
  if (!a) return std::nullopt;
  return DecimalCandidate{-*a, -b};
}

using TypeDraw = Try (*)(DecimalCard&, int);
constexpr std::array<TypeDraw, 12> kTypes = {
    ByPowerOfTen,  ByTenth,        ByOne,         EqualModuli,       ZeroDividend, DecimalByWhole,
    WholeQuotient, WholeByDecimal, SmallQuotient, InnerZeroQuotient, WholeByWhole, BothNegative};

}  // namespace

std::optional<DecimalCandidate> DrawDivisionType(int type, DecimalCard& card, int slot) {
  return kTypes.at(static_cast<std::size_t>(type - 1))(card, slot);
}

}  // namespace vertikon
