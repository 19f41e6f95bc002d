// Multiplication cards: a number times 0, 1 and -1, then nine products of non-trivial
// factors whose digit counts and signs rotate with the card number.

#include <array>

#include "rule_sets.h"
#include "shared_draws.h"

namespace vertikon {

namespace {

// D of slot 4, of slots 5 and 6, and of slot 10; slots 7 to 9 share theirs with the mixed
// plan.
constexpr MaxDigitsTable kPowerOfTenDigits = {Always(2), OddEven(2, 3), OddEven(3, 4),
                                              OddEven(4, 5), ByMod3(4, 5, 6)};
constexpr MaxDigitsTable kMultipleDigits = {Always(2), OddEven(2, 3), OddEven(3, 4),
                                            ByMod3(3, 4, 5), ByMod4(3, 4, 5, 6)};
constexpr MaxDigitsTable kDoubleZeroDigits = {Always(1), Always(2), Always(3), Always(2),
                                              Always(3)};

constexpr Mod4Forms kTimesOneForms = {{{kMinusN, kOne}, {kN, kOne}, {kOne, kMinusN}, {kOne, kN}}};
constexpr Mod4Forms kTimesMinusOneForms = {
    {{kMinusOne, kN}, {kMinusOne, kMinusN}, {kN, kMinusOne}, {kMinusN, kMinusOne}}};

// Slot 4, by CardNumber mod 8: the power of ten stands first on odd cards.
struct PowerOfTenForm {
  bool powerFirst;
  Signs signs;
};
constexpr std::array<PowerOfTenForm, 8> kPowerOfTenForms = {{
    {false, {-1, -1}},
    {true, {1, 1}},
    {false, {1, -1}},
    {true, {1, -1}},
    {false, {1, 1}},
    {true, {-1, -1}},
    {false, {-1, 1}},
    {true, {-1, 1}},
}};

// Slots 5 to 12 run through the sign combinations from position CardNumber mod 4 + slot - 5,
// so each combination falls on exactly two of them.
Signs ProductSigns(std::int32_t card, int slot) {
  return kSignCombinations[static_cast<std::size_t>((card % 4 + slot - 5) % 4)];
}

// Slot 11: a factor is scale * RandomWithDigits(digits), or scale * uniform lo..hi when
// digits is 0.
struct FactorForm {
  std::int32_t digits;
  std::int32_t lo;
  std::int32_t hi;
  std::int32_t scale;
};
constexpr FactorForm ScaledDigits(std::int32_t digits, std::int32_t scale) {
  return {digits, 0, 0, scale};
}
constexpr FactorForm ScaledUniform(std::int32_t lo, std::int32_t hi, std::int32_t scale) {
  return {0, lo, hi, scale};
}

struct TensForms {
  FactorForm a;
  FactorForm b;
};
constexpr TensForms kTwoDigitsTimesOneDigit = {ScaledDigits(2, 1), ScaledUniform(2, 9, 1)};
constexpr TensForms kTwentyToFiftySquared = {ScaledUniform(2, 5, 10), ScaledUniform(2, 5, 10)};
constexpr TensForms kTensTimesWholeTens = {ScaledDigits(2, 10), ScaledUniform(2, 9, 10)};
constexpr TensForms kTensTimesTens = {ScaledDigits(2, 10), ScaledDigits(2, 10)};
// By MaxDigits, then CardNumber mod 3; only MaxNumber 1000000 tells the remainders apart.
constexpr std::array<std::array<TensForms, 3>, 5> kTensForms = {{
    {kTwoDigitsTimesOneDigit, kTwoDigitsTimesOneDigit, kTwoDigitsTimesOneDigit},
    {kTwentyToFiftySquared, kTwentyToFiftySquared, kTwentyToFiftySquared},
    {kTensTimesWholeTens, kTensTimesWholeTens, kTensTimesWholeTens},
    {kTensTimesTens, kTensTimesTens, kTensTimesTens},
    {kTensTimesTens,
     {ScaledDigits(2, 10), ScaledDigits(3, 10)},
     {ScaledDigits(2, 10), ScaledDigits(2, 100)}},
}};

std::int32_t DrawFactor(const RuleContext& context, FactorForm form) {
  const std::int32_t base = form.digits > 0 ? context.draws.RandomWithDigits(form.digits)
                                            : context.draws.Uniform(form.lo, form.hi);
  return form.scale * base;
}

// A three- or four-digit factor with zeros inside: first digit, the zeros, last digit.
std::int32_t InnerZeroFactor(const RuleContext& context, std::int32_t power) {
  const std::int32_t first = context.draws.Uniform(1, 9);
  const std::int32_t last = context.draws.Uniform(1, 9);
  return first * power + last;
}

// A factor of the inner-zero form (first digit times power, last digit) and a zero-free
// factor of DigitCount digits.
OperandPair InnerZeroTimesZeroFree(const RuleContext& context, std::int32_t power) {
  for (;;) {
    const std::int32_t a = InnerZeroFactor(context, power);
    const std::int32_t b = context.draws.RandomWithDigits(context.digitCount);
    if (WithinMaximum(context, a, b) && !ContainsZero(b)) return {a, b};
  }
}

// Slot 4: 10^(D-1) times w >= 6 of MaxDigits - D digits; only w is redrawn.
OperandPair PowerOfTenTimesNumber(const RuleContext& context) {
  context.digitCount = Lookup(kPowerOfTenDigits, context);
  const std::int32_t power = CardModel::PowerOfTen(context.digitCount);
  std::int32_t w = 0;
  do {
    w = context.draws.RandomWithDigits(context.MaxDigits() - context.digitCount);
  } while (w < 6 || !WithinMaximum(context, power, w));
  const PowerOfTenForm& form = kPowerOfTenForms[static_cast<std::size_t>(context.cardNumber % 8)];
  return Signed(form.signs, form.powerFirst ? OperandPair{power, w} : OperandPair{w, power});
}

// Slot 5: k * 10^(D-1) with k in 2..9, times b >= 2 of MaxDigits - D digits.
OperandPair MultipleOfPowerOfTen(const RuleContext& context) {
  context.digitCount = Lookup(kMultipleDigits, context);
  for (;;) {
    const std::int32_t a = context.draws.Uniform(2, 9) * CardModel::PowerOfTen(context.digitCount);
    const std::int32_t b = context.draws.RandomWithDigits(context.MaxDigits() - context.digitCount);
    if (WithinMaximum(context, a, b) && b >= 2) return {a, b};
  }
}

// Slot 6: a one-digit factor, drawn once, times a D-digit factor.
OperandPair OneDigitTimesMultiple(const RuleContext& context) {
  context.digitCount = Lookup(kMultipleDigits, context);
  return OneDigitFactorDraw(context, context.digitCount);
}

// Slot 9: for MaxNumber 10000 and more a factor d0e.
OperandPair SingleInnerZero(const RuleContext& context) {
  if (context.MaxDigits() <= 4) return ZeroFreeFactorDraw(context);
  context.digitCount = Lookup(kZeroFreeFactorDigits, context);
  return InnerZeroTimesZeroFree(context, 100);
}

// Slot 10: for MaxNumber 100000 and more a factor d00e.
OperandPair DoubleInnerZero(const RuleContext& context) {
  context.digitCount = Lookup(kDoubleZeroDigits, context);
  if (context.MaxDigits() <= 5) return TwoDigitTimesDraw(context, context.digitCount, 3);
  return InnerZeroTimesZeroFree(context, 1000);
}

// Slot 11: multiples of ten, or two digits times one digit for MaxNumber 100.
OperandPair MultiplesOfTen(const RuleContext& context) {
  const TensForms& forms =
      kTensForms[MaxDigitsRow(context)][static_cast<std::size_t>(context.cardNumber % 3)];
  for (;;) {
    const std::int32_t a = DrawFactor(context, forms.a);
    const std::int32_t b = DrawFactor(context, forms.b);
    if (WithinMaximum(context, a, b)) return {a, b};
  }
}

using ProductDraw = OperandPair (*)(const RuleContext&);

// Slots 5 to 12 in order.
constexpr std::array<ProductDraw, 8> kProductDraws = {
    MultipleOfPowerOfTen, OneDigitTimesMultiple, TwoDigitFactorDraw, ZeroFreeFactorDraw,
    SingleInnerZero,      DoubleInnerZero,       MultiplesOfTen,     HalfLengthFactorDraw,
};

}  // namespace

void FillMultiplicationSlots(const RuleContext& context) {
  SlotPairs& table = context.operandTable;
  table[1] = NumberTimesZero(context);
  table[2] = FormFor(kTimesOneForms, context.cardNumber).With(context.RandomUpperHalf());
  table[3] = FormFor(kTimesMinusOneForms, context.cardNumber).With(context.RandomUpperHalf());
  table[4] = PowerOfTenTimesNumber(context);
  for (int slot = 5; slot <= kSlotCount; ++slot) {
    const OperandPair drawn = kProductDraws[static_cast<std::size_t>(slot - 5)](context);
    table[slot] = Signed(ProductSigns(context.cardNumber, slot), InRandomOrder(context, drawn));
  }
}

}  // namespace vertikon
