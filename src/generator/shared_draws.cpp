#include "shared_draws.h"

#include <stdexcept>
#include <utility>

namespace vertikon {

namespace {

constexpr auto kFewestMaxDigits = static_cast<std::int32_t>(kMaxNumberTexts.front().size());
constexpr auto kMostMaxDigits = static_cast<std::int32_t>(kMaxNumberTexts.back().size());

bool IsOdd(std::int32_t card) { return card % 2 == 1; }

constexpr Mod4Forms kTimesZeroForms = {
    {{kZero, kMinusN}, {kZero, kN}, {kMinusN, kZero}, {kN, kZero}}};
constexpr Mod4Forms kDividedByOneForms = {
    {{kMinusN, kMinusOne}, {kN, kOne}, {kN, kMinusOne}, {kMinusN, kOne}}};
constexpr Mod4Forms kEqualModuliForms = {
    {{kMinusN, kN}, {kN, kMinusN}, {kN, kN}, {kMinusN, kMinusN}}};

}  // namespace

std::size_t MaxDigitsRow(const CardModel& model) {
  const std::int32_t digits = model.MaxDigits();
  if (digits < kFewestMaxDigits || digits > kMostMaxDigits) {
    static_cast<void>(model.MaxNumber());  // throws ConversionError for the empty text
    throw std::out_of_range("no plan for the maximum " + model.MaxNumberText());
  }
  return static_cast<std::size_t>(digits - kFewestMaxDigits);
}

std::int32_t Lookup(const MaxDigitsTable& table, const CardModel& model, std::int32_t card) {
  return table[MaxDigitsRow(model)].For(card);
}

Signs RotatedPattern(std::int32_t card, std::int32_t shift) {
  return kSignPatterns[static_cast<std::size_t>((card % 4 + shift) % 4)];
}

OperandPair Signed(Signs signs, OperandPair magnitudes) {
  return {signs.first * magnitudes.first, signs.second * magnitudes.second};
}

OperandPair InRandomOrder(CardModel& model, OperandPair magnitudes) {
  if (model.Random(2) == 1) std::swap(magnitudes.first, magnitudes.second);
  return magnitudes;
}

OperandPair NumberTimesZero(CardModel& model, std::int32_t card) {
  return FormFor(kTimesZeroForms, card).With(model.RandomUpperHalf());
}

OperandPair NumberDividedByOne(CardModel& model, std::int32_t card) {
  return FormFor(kDividedByOneForms, card).With(model.RandomUpperHalf());
}

OperandPair EqualModuliDivision(CardModel& model, std::int32_t card) {
  return FormFor(kEqualModuliForms, card).With(model.RandomUpperHalf());
}

bool WithinMaximum(const CardModel& model, std::int64_t a, std::int64_t b) {
  return a * b <= model.MaxNumber();
}

OperandPair OneDigitFactorDraw(CardModel& model, std::int32_t digits) {
  const std::int32_t k = model.Uniform(2, 9);
  for (;;) {
    const std::int32_t w = model.RandomWithDigits(digits);
    if (WithinMaximum(model, k, w)) return {k, w};
  }
}

OperandPair TwoDigitTimesDraw(CardModel& model, std::int32_t digits, std::int32_t minimumW) {
  for (;;) {
    const std::int32_t a = model.RandomWithDigits(2);
    const std::int32_t w = model.RandomWithDigits(digits);
    if (WithinMaximum(model, a, w) && w >= minimumW) return {a, w};
  }
}

OperandPair SmallFactorDraw(CardModel& model, std::int32_t card) {
  model.DigitCount = Lookup(kSmallFactorDigits, model, card);
  return OneDigitFactorDraw(model, model.DigitCount);
}

OperandPair TwoDigitFactorDraw(CardModel& model, std::int32_t card) {
  model.DigitCount = Lookup(kTwoDigitFactorDigits, model, card);
  return TwoDigitTimesDraw(model, model.DigitCount, 2);
}

OperandPair ZeroFreeFactorDraw(CardModel& model, std::int32_t card) {
  model.DigitCount = Lookup(kZeroFreeFactorDigits, model, card);
  if (model.MaxDigits() <= 4) return TwoDigitTimesDraw(model, model.DigitCount, 3);
  for (;;) {
    const std::int32_t a = model.RandomWithDigits(3);
    const std::int32_t w = model.RandomWithDigits(model.DigitCount);
    if (WithinMaximum(model, a, w) && !ContainsZero(a) && !ContainsZero(w)) return {a, w};
  }
}

OperandPair HalfLengthFactorDraw(CardModel& model, std::int32_t card) {
  const std::int32_t maxDigits = model.MaxDigits();
  // Odd cards take a shorter w, so their products sit at the lower digit count.
  const std::int32_t shorter = IsOdd(card) ? 1 : 0;
  for (;;) {
    const std::int32_t a = model.RandomWithDigits(maxDigits / 2);
    const std::int32_t w = model.RandomWithDigits(maxDigits - DigitsOf(a) - shorter);
    if (WithinMaximum(model, a, w) && a >= 2 && w >= 2 &&
        DigitsOf(std::int64_t{a} * w) >= maxDigits - 1)
      return {a, w};
  }
}

std::int32_t OneDigitDivisor(CardModel& model) { return model.Uniform(2, 9); }
std::int32_t TwoDigitDivisor(CardModel& model) { return model.RandomWithDigits(2); }

OperandPair Division::Signed(Signs signs) const {
  return {signs.first * Dividend(), signs.second * divisor};
}

bool DividendFits(const CardModel& model, const Division& division) {
  return division.quotient <= model.MaxNumber() / division.divisor &&
         DigitsOf(std::int64_t{division.divisor} * division.quotient) == model.MaxDigits() - 1;
}

Division SmallDivisorDraw(CardModel& model, std::int32_t card) {
  const std::int32_t maxDigits = model.MaxDigits();
  const bool odd = IsOdd(card);
  // A one- or two-digit quotient never holds a zero, so MaxDigits 3 has no zero rule.
  const auto zeroRule = [&](const Division& division) {
    if (maxDigits == 3) return true;
    const bool wantsZero = maxDigits == 4 || !odd;
    return ContainsZero(division.quotient) == wantsZero;
  };
  return ExactDivisionDraw(
      model, [&] { return OneDigitDivisor(model); },
      Lookup(kSmallDivisorQuotientDigits, model, card), zeroRule);
}

Division TwoDigitDivisorDraw(CardModel& model, std::int32_t card) {
  const std::int32_t maxDigits = model.MaxDigits();
  const bool odd = IsOdd(card);
  const auto accepted = [&](const Division& division) {
    if (division.quotient == 1) return false;
    return maxDigits < 5 || ContainsZero(division.quotient) == odd;
  };
  return ExactDivisionDraw(
      model, [&] { return TwoDigitDivisor(model); },
      Lookup(kTwoDigitDivisorQuotientDigits, model, card), accepted);
}

Division ThreeDigitDivisorDraw(CardModel& model, std::int32_t card) {
  const std::int32_t quotientDigits = Lookup(kThreeDigitDivisorQuotientDigits, model, card);
  if (model.MaxDigits() == 3) {
    return ExactDivisionDraw(
        model, [&] { return OneDigitDivisor(model); }, quotientDigits,
        [](const Division&) { return true; });
  }
  return ExactDivisionDraw(
      model, [&] { return model.RandomWithDigits(3); }, quotientDigits,
      [](const Division& division) { return division.quotient >= 2; });
}

OperandPair SumPairDraw(CardModel& model, const MaxDigitsTable& digits, std::int32_t card) {
  model.DigitCount = Lookup(digits, model, card);
  for (;;) {
    const std::int32_t a = model.RandomWithDigits(model.MaxDigits() - 1);
    const std::int32_t b = model.RandomWithDigits(model.DigitCount);
    if (std::int64_t{a} + b <= model.MaxNumber() && b >= 4) return {a, b};
  }
}

}  // namespace vertikon
