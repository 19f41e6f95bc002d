// The addition types of the decimal cards. Each is stated for the pair (a, b) with r = a + b;
// a subtraction slot prints (a, -b), so the same types serve both operations.

#include <algorithm>
#include <array>

#include "decimal_rules.h"

namespace vertikon {

namespace {

using Try = std::optional<DecimalCandidate>;

// The result is always positive. The types below work on moduli and put the signs on last.
Decimal DrawShape(DecimalCard& card, Shape shape) {
  return card.Draws().Free(shape.length, shape.places);
}

// The shapes alone decide the places of a and b; nothing is compared or rejected here.
Try DifferentPlaces(DecimalCard& card, int slot) {
  const Signs signs = card.FreeSigns(slot);
  const Decimal a = DrawShape(card, card.FirstFree(slot));
  const Decimal b = DrawShape(card, card.SecondFree(slot));
  return DecimalCandidate{WithSign(signs.first, a), WithSign(signs.second, b)};
}

Try WholeAndDecimal(DecimalCard& card, int slot) {
  // Zero places and a last digit other than 0 make this a whole number such as 47, never 40.
  const Decimal whole = card.Draws().Free(card.DigitRule(slot), 0);
  const Decimal decimal = DrawShape(card, card.SecondFree(slot));
  return InEitherOrder(card, slot, whole, Role::Counted, decimal, card.FreeSigns(slot));
}

// b takes the fraction that makes the sum whole, and a drawn whole part.
Try WholeSum(DecimalCard& card, int slot) {
  const Signs signs = card.FreeSigns(slot);
  const Shape first = card.FirstFree(slot);
  const Decimal a = DrawShape(card, first);
  const std::int64_t fraction = a.thousandths % kThousandthsPerUnit;
  const bool sameSigns = signs.first == signs.second;
  // The fraction that completes a has as many places as a, so what is left of the second length
  // goes to the whole part.
  const int wholeDigits = std::max(0, card.SecondFree(slot).length - first.places);
  // At least two whole parts to choose from, so that one remains after a skip.
  const std::int64_t bound = std::max<std::int64_t>(2, TenTo(wholeDigits));
  // With opposite signs, b's whole part skips a's: equal moduli would sum to 0.
  const std::int64_t skipped = sameSigns ? bound : a.thousandths / kThousandthsPerUnit;
  // Draws from one value fewer and shifts those from the skipped one up, keeping the rest equally
  // likely: with bound 10 and skipped 3, a draw of 3..8 becomes 4..9. When skipped is not below
  // bound, nothing shifts.
  std::int64_t whole =
      card.Draws().Random(static_cast<std::int32_t>(skipped < bound ? bound - 1 : bound));
  if (whole >= skipped) ++whole;
  // For a = 3,25 and equal signs b ends in ,75, as in 3,25 + 4,75 = 8. With opposite signs it ends
  // in ,25, as in 3,25 - 5,25 = -2.
  const Decimal b =
      Decimal::Whole(whole) + Decimal{sameSigns ? kThousandthsPerUnit - fraction : fraction};
  return DecimalCandidate{WithSign(signs.first, a), WithSign(signs.second, b)};
}

Try OppositeNumbers(DecimalCard& card, int slot) {
  const Decimal a = WithSign(card.FreeSigns(slot).first, DrawShape(card, card.FirstFree(slot)));
  // b is derived from a and so marked Tied; only the first sign is used.
  return DecimalCandidate{a, -a, Role::Counted, Role::Tied};
}

Try Zero(DecimalCard& card, int slot) {
  const Decimal x = DrawShape(card, card.FirstFree(slot));
  const int sign = card.FreeSigns(slot).first;
  // The same sign is given twice, so x gets it in either position.
  return InEitherOrder(card, slot, Decimal{}, Role::Constant, x, {sign, sign});
}

// b differs from a by less than 0,1 in modulus and has the other sign.
Try NearlyZero(DecimalCard& card, int slot) {
  const Signs signs = card.OppositeSigns(slot);
  const Decimal a = DrawShape(card, card.FirstFree(slot));
  // 0,001 to 0,099, never 0, so the sum cannot vanish: a = 2,5 and gap 0,037 give b = 2,463 or
  // 2,537.
  const Decimal gap{1 + card.Draws().Random(99)};
  const Decimal b = card.Draws().Random(2) == 0 ? a + gap : a - gap;
  // A small a minus the gap can reach 0 or below, and a sum such as 2,963 + 0,037 is whole; both
  // give no candidate.
  if (b.thousandths <= 0 || IsWhole(b)) return std::nullopt;
  return DecimalCandidate{WithSign(signs.first, a), WithSign(signs.second, b)};
}

Try InnerZero(DecimalCard& card, int slot) {
  const Signs signs = card.FreeSigns(slot);
  const Shape first = card.FirstFree(slot);
  // Fewer than three digits have no inner one, so the length is raised: 305 with two places is
  // 3,05.
  const Decimal a =
      Scaled(card.Draws().DigitsWithInnerZero(std::max(first.length, 3)), first.places);
  const Decimal b = DrawShape(card, card.SecondFree(slot));
  return DecimalCandidate{WithSign(signs.first, a), WithSign(signs.second, b)};
}

// |b| = |a| + a second free operand, so the sum takes b's sign.
Try SignChange(DecimalCard& card, int slot) {
  const Signs signs = card.OppositeSigns(slot);
  const Decimal a = DrawShape(card, card.FirstFree(slot));
  const Decimal b = a + DrawShape(card, card.SecondFree(slot));
  // Two decimals can add up to a whole b, as 2,5 + 1,5 = 4, which is turned down. Otherwise 2,5
  // and 4,1 give b = 6,6 and a sum of 4,1 in modulus.
  if (IsWhole(b)) return std::nullopt;
  return DecimalCandidate{WithSign(signs.first, a), WithSign(signs.second, b)};
}

Try BothNegative(DecimalCard& card, int slot) {
  const Decimal a = DrawShape(card, card.FirstFree(slot));
  const Decimal b = DrawShape(card, card.SecondFree(slot));
  return DecimalCandidate{-a, -b};
}

Try PlusOrMinusMax(DecimalCard& card, int slot) {
  const int sign = card.Turn(slot) % 2 == 0 ? 1 : -1;
  const Decimal a = DrawShape(card, card.FirstFree(slot));
  // The two parts add up to Max with one common sign, alternating with the turn: for Max 100, 37,5
  // and 62,5. This relies on a staying below Max.
  return DecimalCandidate{WithSign(sign, a), WithSign(sign, card.Max() - a)};
}

Try BothBelowOne(DecimalCard& card, int slot) {
  const Signs signs = card.FreeSigns(slot);
  const auto below = [&card](Shape shape) {
    // No more digits than places keeps the value below one: five digits with two places are cut to
    // two, such as 0,47. The shape needs at least one place, since a digit is drawn even for
    // length 0.
    return card.Draws().Free(std::min(shape.length, shape.places), shape.places);
  };
  const Decimal a = below(card.FirstFree(slot));
  const Decimal b = below(card.SecondFree(slot));
  return DecimalCandidate{WithSign(signs.first, a), WithSign(signs.second, b)};
}

Try EqualNumbers(DecimalCard& card, int slot) {
  const Decimal a = WithSign(card.FreeSigns(slot).first, DrawShape(card, card.FirstFree(slot)));
  // b repeats a with its sign, so the sum is twice a.
  return DecimalCandidate{a, a, Role::Counted, Role::Tied};
}

using TypeDraw = Try (*)(DecimalCard&, int);
// The position is the type number less one, so reordering the entries changes what each number
// draws.
constexpr std::array<TypeDraw, 12> kTypes = {
    DifferentPlaces, WholeAndDecimal, WholeSum,     OppositeNumbers, Zero,         NearlyZero,
    InnerZero,       SignChange,      BothNegative, PlusOrMinusMax,  BothBelowOne, EqualNumbers};

}  // namespace

// Types run from 1 to 12; at() throws for others. An empty result means this attempt gave no
// usable pair.
std::optional<DecimalCandidate> DrawAdditiveType(int type, DecimalCard& card, int slot) {
  return kTypes.at(static_cast<std::size_t>(type - 1))(card, slot);
}

}  // namespace vertikon
