/*
 * Produces the operand pairs and exact divisions that several rule sets share, mostly by
 * rejection: numbers are drawn from context.draws, tested, and drawn again until they pass. Digit
 * counts come from the header's tables through Lookup, which takes the row from MaxDigits and the
 * entry from the card number. Some draws also leave that count in context.digitCount. The loops
 * have no limit on tries, so a change to a table or a test must leave at least one acceptable pair
 * for each maximum and card remainder.
 */
#include "shared_draws.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vertikon {

namespace {

// Lengths of the first and last texts, 3 for 100 and 7 for 1000000. They bound MaxDigits only
// while the list runs from the shortest text to the longest.
constexpr auto kFewestMaxDigits = static_cast<std::int32_t>(kMaxNumberTexts.front().size());
constexpr auto kMostMaxDigits = static_cast<std::int32_t>(kMaxNumberTexts.back().size());

bool IsOdd(std::int32_t card) { return card % 2 == 1; }

// Remainders 0 and 1 put the zero first, 2 and 3 put it second. With N = 70, card 5 gives (0, 70)
// and card 6 gives (-70, 0).
constexpr Mod4Forms kTimesZeroForms = {
    {{kZero, kMinusN}, {kZero, kN}, {kMinusN, kZero}, {kN, kZero}}};
// The quotient is N for remainders 0 and 1 and -N for 2 and 3.
constexpr Mod4Forms kDividedByOneForms = {
    {{kMinusN, kMinusOne}, {kN, kOne}, {kN, kMinusOne}, {kMinusN, kOne}}};
// The quotient is -1 for remainders 0 and 1, and 1 for 2 and 3.
constexpr Mod4Forms kEqualModuliForms = {
    {{kMinusN, kN}, {kN, kMinusN}, {kN, kN}, {kMinusN, kMinusN}}};

}  // namespace

std::size_t MaxDigitsRow(const RuleContext& context) {
  const std::int32_t digits = context.MaxDigits();
  if (digits < kFewestMaxDigits || digits > kMostMaxDigits) {
    static_cast<void>(context.MaxNumber());  // throws ConversionError for the empty text
    // A maximum that converts but has the wrong length ends here, before it could index outside a
    // table.
    throw UserError("Для максимального числа " + context.maxNumber.Text() +
                    " у карточек нет плана.");
  }
  // Five digits (10000) give row 5 - 3 = 2.
  return static_cast<std::size_t>(digits - kFewestMaxDigits);
}

// The shift is added before the remainder is taken, so shift 1 gives an odd card the even entry of
// an OddEven cycle. The sum must not be negative, because its remainder becomes an index.
std::int32_t Lookup(const MaxDigitsTable& table, const RuleContext& context, std::int32_t shift) {
  return table[MaxDigitsRow(context)].For(context.cardNumber + shift);
}

// Card 7 with shift 2 gives (3 + 2) mod 4 = 1, the pattern (-,-). Neither argument may be
// negative.
Signs RotatedPattern(std::int32_t card, std::int32_t shift) {
  return kSignPatterns[static_cast<std::size_t>((card % 4 + shift) % 4)];
}

OperandPair Signed(Signs signs, OperandPair magnitudes) {
  return {signs.first * magnitudes.first, signs.second * magnitudes.second};
}

OperandPair InRandomOrder(const RuleContext& context, OperandPair magnitudes) {
  if (context.draws.Random(2) == 1) std::swap(magnitudes.first, magnitudes.second);
  return magnitudes;
}

OperandPair NumberTimesZero(const RuleContext& context) {
  return FormFor(kTimesZeroForms, context.cardNumber).With(context.RandomUpperHalf());
}

OperandPair NumberDividedByOne(const RuleContext& context) {
  return FormFor(kDividedByOneForms, context.cardNumber).With(context.RandomUpperHalf());
}

// One N fills both cells, so the moduli agree by construction and no retry is needed.
OperandPair EqualModuliDivision(const RuleContext& context) {
  return FormFor(kEqualModuliForms, context.cardNumber).With(context.RandomUpperHalf());
}

// Meant for magnitudes: a negative product passes whatever its size. Arguments of 32 bits widen on
// the call, before the multiplication.
bool WithinMaximum(const RuleContext& context, std::int64_t a, std::int64_t b) {
  return a * b <= context.MaxNumber();
}

OperandPair OneDigitFactorDraw(const RuleContext& context, std::int32_t digits) {
  // k stays fixed while w is redrawn, so each k keeps the same chance; redrawing both would favour
  // small k, which rejects fewer w.
  const std::int32_t k = context.draws.Uniform(2, 9);
  for (;;) {
    const std::int32_t w = context.draws.RandomWithDigits(digits);
    if (WithinMaximum(context, k, w)) return {k, w};
  }
}

OperandPair TwoDigitTimesDraw(const RuleContext& context, std::int32_t digits,
                              std::int32_t minimumW) {
  for (;;) {
    // a must be redrawn together with w: for a maximum of 100 and minimumW 2, an a above 50 has no
    // fitting w and would loop forever.
    const std::int32_t a = context.draws.RandomWithDigits(2);
    const std::int32_t w = context.draws.RandomWithDigits(digits);
    if (WithinMaximum(context, a, w) && w >= minimumW) return {a, w};
  }
}

OperandPair SmallFactorDraw(const RuleContext& context) {
  // digitCount is writable through the const context, so a draw changes what later readers of the
  // same context see.
  context.digitCount = Lookup(kSmallFactorDigits, context);
  return OneDigitFactorDraw(context, context.digitCount);
}

OperandPair TwoDigitFactorDraw(const RuleContext& context) {
  context.digitCount = Lookup(kTwoDigitFactorDigits, context);
  return TwoDigitTimesDraw(context, context.digitCount, 2);
}

OperandPair ZeroFreeFactorDraw(const RuleContext& context) {
  context.digitCount = Lookup(kZeroFreeFactorDigits, context);
  // Zeros are not tested on this path: for a maximum of 100, 20 * 4 passes.
  if (context.MaxDigits() <= 4) return TwoDigitTimesDraw(context, context.digitCount, 3);
  for (;;) {
    const std::int32_t a = context.draws.RandomWithDigits(3);
    const std::int32_t w = context.draws.RandomWithDigits(context.digitCount);
    if (WithinMaximum(context, a, w) && !ContainsZero(a) && !ContainsZero(w)) return {a, w};
  }
}

OperandPair HalfLengthFactorDraw(const RuleContext& context) {
  const std::int32_t maxDigits = context.MaxDigits();
  // Odd cards take a shorter w, so their products sit at the lower digit count.
  const std::int32_t shorter = IsOdd(context.cardNumber) ? 1 : 0;
  for (;;) {
    const std::int32_t a = context.draws.RandomWithDigits(maxDigits / 2);
    const std::int32_t w = context.draws.RandomWithDigits(maxDigits - DigitsOf(a) - shorter);
    // On odd cards the digit counts of a and w add up to MaxDigits - 1, and the product may come
    // out one digit short of that: at MaxDigits 5, 12 * 34 = 408 is redrawn and 31 * 47 = 1457
    // passes.
    if (WithinMaximum(context, a, w) && a >= 2 && w >= 2 &&
        DigitsOf(std::int64_t{a} * w) >= maxDigits - 1)
      return {a, w};
  }
}

std::int32_t OneDigitDivisor(const RuleContext& context) { return context.draws.Uniform(2, 9); }
std::int32_t TwoDigitDivisor(const RuleContext& context) {
  return context.draws.RandomWithDigits(2);
}

// Dividend() multiplies in 32 bits, which is enough once DividendRange::Holds has bounded the
// product.
OperandPair Division::Signed(Signs signs) const {
  return {signs.first * Dividend(), signs.second * divisor};
}

DividendRange::DividendRange(const RuleContext& context) {
  // Divisor and quotient are positive, so q <= MaxNumber div d is d * q <= MaxNumber.
  const int digits = context.MaxDigits() - 1;
  // A maximum of 10000 gives the range 1000..9999.
  lowest_ = TenTo(digits - 1);
  highest_ = std::min<std::int64_t>(context.MaxNumber(), TenTo(digits) - 1);
}

Division SmallDivisorDraw(const RuleContext& context) {
  const std::int32_t maxDigits = context.MaxDigits();
  const bool odd = IsOdd(context.cardNumber);
  // A one- or two-digit quotient never holds a zero, so MaxDigits 3 has no zero rule.
  const auto zeroRule = [&](const Division& division) {
    if (maxDigits == 3) return true;
    // At MaxDigits 4 each quotient needs a zero, as in 816 : 4 = 204. From 5 on, even cards need
    // one and odd cards must have none.
    const bool wantsZero = maxDigits == 4 || !odd;
    return ContainsZero(division.quotient) == wantsZero;
  };
  return ExactDivisionDraw(
      context, [&] { return OneDigitDivisor(context); },
      Lookup(kSmallDivisorQuotientDigits, context), zeroRule);
}

Division TwoDigitDivisorDraw(const RuleContext& context) {
  const std::int32_t maxDigits = context.MaxDigits();
  const bool odd = IsOdd(context.cardNumber);
  const auto accepted = [&](const Division& division) {
    // A quotient of 1 would make the dividend equal to the divisor.
    if (division.quotient == 1) return false;
    // The parity is the reverse of SmallDivisorDraw: from MaxDigits 5 on, odd cards need the zero,
    // as in 2520 : 24 = 105.
    return maxDigits < 5 || ContainsZero(division.quotient) == odd;
  };
  return ExactDivisionDraw(
      context, [&] { return TwoDigitDivisor(context); },
      Lookup(kTwoDigitDivisorQuotientDigits, context), accepted);
}

Division ThreeDigitDivisorDraw(const RuleContext& context) {
  const std::int32_t quotientDigits = Lookup(kThreeDigitDivisorQuotientDigits, context);
  // Dividends have two digits here, so a three-digit divisor could never fit and the draw would
  // not end.
  if (context.MaxDigits() == 3) {
    return ExactDivisionDraw(
        context, [&] { return OneDigitDivisor(context); }, quotientDigits,
        [](const Division&) { return true; });
  }
  return ExactDivisionDraw(
      context, [&] { return context.draws.RandomWithDigits(3); }, quotientDigits,
      [](const Division& division) { return division.quotient >= 2; });
}

OperandPair SumPairDraw(const RuleContext& context, const MaxDigitsTable& digits) {
  context.digitCount = Lookup(digits, context);
  for (;;) {
    const std::int32_t a = context.draws.RandomWithDigits(context.MaxDigits() - 1);
    const std::int32_t b = context.draws.RandomWithDigits(context.digitCount);
    // For a maximum of 100, 97 + 6 is redrawn and 95 + 5 passes.
    if (std::int64_t{a} + b <= context.MaxNumber() && b >= 4) return {a, b};
  }
}

}  // namespace vertikon
