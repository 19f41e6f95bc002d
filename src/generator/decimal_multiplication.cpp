// The multiplication types of the decimal cards (r = a · b).

#include <algorithm>
#include <array>

#include "decimal_rules.h"

namespace vertikon {

namespace {

using Try = std::optional<DecimalCandidate>;

// The free operand of a type whose other factor is fixed, with P's first sign on it.
DecimalCandidate ByConstant(const DecimalCard& card, int slot, Decimal constant, Decimal x) {
  const int sign = card.FreeSigns(slot).first;
  const Signs signs = card.SpecialSecond(slot) ? Signs{sign, 1} : Signs{1, sign};
  return InEitherOrder(card, slot, constant, Role::Constant, x, signs);
}

// Two decimal factors whose places add up to 3, so that every product is exact: a takes 1 or
// 2 places by the turn's parity, b the rest.
struct PlacesPair {
  int a;
  int b;
};
PlacesPair ProductPlaces(const DecimalCard& card, int slot) {
  const int a = 1 + card.Turn(slot) % 2;
  return {a, kMaxPlaces - a};
}

// Lengths from the digit rule, the second shortened where the product could pass 10^W.
struct LengthsPair {
  int a;
  int b;
};
LengthsPair ProductLengths(const DecimalCard& card, int slot) {
  const int a = card.FirstFree(slot).length;
  return {a, std::min(card.SecondFree(slot).length, card.Widest() + kMaxPlaces - a)};
}

// As ProductLengths, with two digits at least for each factor: a lone 5 or a lone even digit
// would leave a card too few such pairs to keep its magnitudes apart.
LengthsPair VanishingZeroLengths(const DecimalCard& card, int slot, bool fiveFirst) {
  const LengthsPair lengths = ProductLengths(card, slot);
  const int room = card.Widest() + kMaxPlaces;
  if (fiveFirst) {
    const int a = std::max(lengths.a, 2);
    return {a, std::clamp(lengths.b, 2, room - a)};
  }
  const int b = std::max(lengths.b, 2);
  return {std::clamp(lengths.a, 2, room - b), b};
}

Try ByPowerOfTen(DecimalCard& card, int slot) {
  const int t = card.Turn(slot);
  const int k = 1 + t % std::min(3, card.Widest());
  const int places = k + (t / 3) % (4 - k);
  const Decimal x = card.Draws().Free(card.DigitRule(slot), places);
  return ByConstant(card, slot, Decimal::Whole(TenTo(k)), x);
}

Try ByTenth(DecimalCard& card, int slot) {
  const int t = card.Turn(slot);
  const int k = 1 + t % 3;
  const int places = (t / 3) % (4 - k);
  const Decimal x = card.Draws().Free(card.DigitRule(slot), places);
  return ByConstant(card, slot, Scaled(1, k), x);
}

Try ByOne(DecimalCard& card, int slot) {
  const Shape shape = card.FirstFree(slot);
  const Decimal x = card.Draws().Free(shape.length, shape.places);
  return ByConstant(card, slot, Decimal::Whole(card.Turn(slot) % 2 == 0 ? 1 : -1), x);
}

Try ByZero(DecimalCard& card, int slot) {
  const Shape shape = card.FirstFree(slot);
  return ByConstant(card, slot, Decimal{}, card.Draws().Free(shape.length, shape.places));
}

Try SmallProduct(DecimalCard& card, int slot) {
  const Signs signs = card.FreeSigns(slot);
  const PlacesPair places = ProductPlaces(card, slot);
  const auto below = [&card](int length, int p) {
    return card.Draws().Free(std::min(length, p), p);
  };
  const Decimal a = below(card.FirstFree(slot).length, places.a);
  const Decimal b = below(card.SecondFree(slot).length, places.b);
  const std::optional<Decimal> r = Product(a, b);
  if (!r || r->thousandths <= 0 || *r >= Scaled(1, 1)) return std::nullopt;
  return DecimalCandidate{WithSign(signs.first, a), WithSign(signs.second, b)};
}

// a = 5^n·u / 10^p and b = 2^n·v / 10^q with n = p + q: the product u·v is whole, and u odd,
// v no multiple of 5 keep the places of both exact.
Try WholeProduct(DecimalCard& card, int slot) {
  const int t = card.Turn(slot);
  const Signs signs = card.FreeSigns(slot);
  const int fivesPlaces = 1 + t % 2;
  const int twosPlaces = 1 + (t / 2) % 2;
  const int n = fivesPlaces + twosPlaces;
  std::int64_t fives = 1, twos = 1;
  for (int i = 0; i < n; ++i) fives *= 5, twos *= 2;
  // The factor with the fives stays near 10^ceil(W/2), so that the other has room too, yet
  // keeps ten values at least to choose from, so that a card cannot run out of them.
  const std::int64_t m = card.MaxNumber();
  const std::int64_t scale = TenTo(fivesPlaces);
  const std::int64_t near = std::min(m, TenTo((card.Widest() + 1) / 2)) * scale / fives;
  const std::int64_t odds = (std::min(m * scale / fives, std::max<std::int64_t>(10, near)) + 1) / 2;
  const std::int64_t u = 2 * card.Draws().Random(static_cast<std::int32_t>(odds)) + 1;
  const std::int64_t vBound = std::min(m * TenTo(twosPlaces) / twos, m / u);
  const std::int64_t i = card.Draws().Random(static_cast<std::int32_t>(vBound - vBound / 5));
  const std::int64_t v = i / 4 * 5 + i % 4 + 1;
  const Decimal withFives = Scaled(fives * u, fivesPlaces);
  const Decimal withTwos = Scaled(twos * v, twosPlaces);
  const bool fivesFirst = (t / 3) % 2 == 0;
  return DecimalCandidate{WithSign(signs.first, fivesFirst ? withFives : withTwos),
                          WithSign(signs.second, fivesFirst ? withTwos : withFives)};
}

Try DecimalByWhole(DecimalCard& card, int slot) {
  const Shape shape = card.FirstFree(slot);
  const Decimal x = card.Draws().Free(shape.length, shape.places);
  const Decimal whole = Decimal::Whole(card.Draws().SmallFactor());
  return InEitherOrder(card, slot, whole, Role::Counted, x, card.FreeSigns(slot));
}

// Both above one: at least one whole digit each, and no more than 10^W in the product.
Try DecimalByDecimal(DecimalCard& card, int slot) {
  const Signs signs = card.FreeSigns(slot);
  const PlacesPair places = ProductPlaces(card, slot);
  const int w = card.Widest();
  const int wholeA = std::clamp(card.FirstFree(slot).length - places.a, 1, w - 1);
  const int wholeB = std::clamp(card.SecondFree(slot).length - places.b, 1, w - wholeA);
  const Decimal a = card.Draws().Free(wholeA + places.a, places.a);
  const Decimal b = card.Draws().Free(wholeB + places.b, places.b);
  return DecimalCandidate{WithSign(signs.first, a), WithSign(signs.second, b)};
}

Try InnerZeroByDigit(DecimalCard& card, int slot) {
  const Shape shape = card.FirstFree(slot);
  const Decimal x =
      Scaled(card.Draws().DigitsWithInnerZero(std::max(shape.length, 3)), shape.places);
  const Decimal digit = Decimal::Whole(2 + card.Draws().Random(8));
  return InEitherOrder(card, slot, x, Role::Counted, digit, card.FreeSigns(slot));
}

// One place only, since the square of a last digit never ends in 0; short enough that the
// square stays within 10^W.
Try Square(DecimalCard& card, int slot) {
  const int sign = card.Turn(slot) % 2 == 0 ? 1 : -1;
  const int length = std::min(card.DigitRule(slot), 1 + card.Widest() / 2);
  const Decimal x = WithSign(sign, card.Draws().Free(length, 1));
  return DecimalCandidate{x, x, Role::Counted, Role::Tied};
}

Try BothNegative(DecimalCard& card, int slot) {
  const PlacesPair places = ProductPlaces(card, slot);
  const LengthsPair lengths = ProductLengths(card, slot);
  return DecimalCandidate{-card.Draws().Free(lengths.a, places.a),
                          -card.Draws().Free(lengths.b, places.b)};
}

// One factor ends in 5 and the other in an even digit, so the product loses a zero.
Try VanishingZero(DecimalCard& card, int slot) {
  const int t = card.Turn(slot);
  const Signs signs = card.FreeSigns(slot);
  const PlacesPair places = ProductPlaces(card, slot);
  const bool fiveFirst = (t / 3) % 2 == 0;
  const LengthsPair lengths = VanishingZeroLengths(card, slot, fiveFirst);
  DecimalDraws& draws = card.Draws();
  const std::int64_t a = draws.DigitsEndingIn(lengths.a, fiveFirst ? 5 : 2 + 2 * draws.Random(4));
  const std::int64_t b = draws.DigitsEndingIn(lengths.b, fiveFirst ? 2 + 2 * draws.Random(4) : 5);
  const Decimal x = Scaled(a, places.a), y = Scaled(b, places.b);
  const std::optional<Decimal> r = Product(x, y);
  if (!r || IsWhole(*r)) return std::nullopt;
  return DecimalCandidate{WithSign(signs.first, x), WithSign(signs.second, y)};
}

using TypeDraw = Try (*)(DecimalCard&, int);
constexpr std::array<TypeDraw, 12> kTypes = {ByPowerOfTen,   ByTenth,          ByOne,
                                             ByZero,         SmallProduct,     WholeProduct,
                                             DecimalByWhole, DecimalByDecimal, InnerZeroByDigit,
                                             Square,         BothNegative,     VanishingZero};

}  // namespace

std::optional<DecimalCandidate> DrawMultiplicationType(int type, DecimalCard& card, int slot) {
  return kTypes.at(static_cast<std::size_t>(type - 1))(card, slot);
}

}  // namespace vertikon
