// Division cards: 0 divided by a number, a number divided by ±1 and by itself, then nine
// exact divisions built backwards from a divisor and a quotient. The dividend always comes
// first; the operands never exchange places in this plan.

#include <array>

#include "rule_sets.h"
#include "shared_draws.h"

namespace vertikon {

namespace {

// Digits of the quotient in slots 4 to 9; slots 6 and 8 share theirs with the mixed plan.
constexpr MaxDigitsTable kZeroFreeQuotientDigits = {OddEven(1, 2), OddEven(2, 3), OddEven(3, 4),
                                                    OddEven(4, 5), OddEven(5, 6)};
constexpr MaxDigitsTable kSingleZeroQuotientDigits = {OddEven(2, 1), Always(3), OddEven(4, 3),
                                                      OddEven(5, 4), OddEven(6, 5)};
constexpr MaxDigitsTable kWholeTensQuotientDigits = {Always(1), OddEven(1, 2), OddEven(2, 3),
                                                     OddEven(3, 4), OddEven(4, 5)};
constexpr MaxDigitsTable kInnerZeroDivisorQuotientDigits = {
    Always(1), Always(1), ByMod6Halves(2, 1), ByMod6Halves(3, 2), ByMod6Halves(4, 3)};

// Digits of the divisor in slots 10 and 11, and the divisor of slot 12.
constexpr MaxDigitsTable kTrailingZerosDivisorDigits = {Always(1), OddEven(1, 2), ByMod3(1, 2, 3),
                                                        ByMod3(1, 2, 3), ByMod3(1, 2, 3)};
constexpr MaxDigitsTable kDoubleZeroDivisorDigits = {Always(1), Always(1), Always(1), OddEven(2, 1),
                                                     ByMod3(2, 3, 1)};
constexpr MaxDigitsTable kPowerOfTenDivisors = {Always(10), OddEven(10, 100), ByMod3(10, 100, 1000),
                                                ByMod4(10, 100, 1000, 10000),
                                                ByMod4(100, 1000, 10000, 100000)};

// Slot 1 by parity (even, odd): the divisor is positive on odd cards.
constexpr std::array<PairForm, 2> kZeroDividendForms = {{{kZero, kMinusN}, {kZero, kN}}};

// Slot 9 divisors for MaxNumber 1000 and more, by CardNumber mod 3: x0y, x00, xy0 with
// digits 2..9. The second digit is worth secondPlace (0: there is none).
constexpr std::array<std::int32_t, 3> kInnerZeroDivisorSecondPlace = {1, 0, 10};

Division WithQuotientDigits(const RuleContext& context, const MaxDigitsTable& digits,
                            std::int32_t (*drawDivisor)(const RuleContext&),
                            bool (*accepted)(const Division&)) {
  return ExactDivisionDraw(
      context, [&] { return drawDivisor(context); }, Lookup(digits, context), accepted);
}

std::int32_t WholeTensDivisor(const RuleContext& context) {
  return 10 * context.draws.Uniform(2, 9);
}

bool AtLeastTwo(const Division& division) { return division.quotient >= 2; }

// Slot 4.
Division ZeroFreeQuotient(const RuleContext& context) {
  return WithQuotientDigits(
      context, kZeroFreeQuotientDigits, OneDigitDivisor,
      [](const Division& division) { return !ContainsZero(division.quotient); });
}

// Slot 5: a zero inside the quotient, never two together. One- and two-digit quotients
// (MaxNumber 100) cannot hold one, so there the zero is not asked for.
Division SingleZeroQuotient(const RuleContext& context) {
  const bool zeroPossible = context.MaxDigits() > 3;
  return ExactDivisionDraw(
      context, [&] { return OneDigitDivisor(context); }, Lookup(kSingleZeroQuotientDigits, context),
      [&](const Division& division) {
        return (!zeroPossible || ContainsZero(division.quotient)) &&
               !ContainsDoubleZero(division.quotient);
      });
}

// Slot 6.
Division TwoDigitDivisorQuotient(const RuleContext& context) {
  return WithQuotientDigits(context, kTwoDigitDivisorQuotientDigits, TwoDigitDivisor, AtLeastTwo);
}

// Slot 7: divisors 20, 30, ..., 90.
Division WholeTensDivisorQuotient(const RuleContext& context) {
  return WithQuotientDigits(context, kWholeTensQuotientDigits, WholeTensDivisor, AtLeastTwo);
}

// Slot 8: a three-digit divisor, two-digit with a one-digit quotient for MaxNumber 100.
Division ThreeDigitDivisorQuotient(const RuleContext& context) {
  if (context.MaxDigits() > 3) return ThreeDigitDivisorDraw(context);
  return ExactDivisionDraw(
      context, [&] { return TwoDigitDivisor(context); }, 1, AtLeastTwo);
}

// Slot 9: a three-digit divisor with a zero, two-digit for MaxNumber 100.
Division InnerZeroDivisorQuotient(const RuleContext& context) {
  if (context.MaxDigits() == 3)
    return WithQuotientDigits(context, kInnerZeroDivisorQuotientDigits, TwoDigitDivisor,
                              AtLeastTwo);
  const std::int32_t secondPlace =
      kInnerZeroDivisorSecondPlace[static_cast<std::size_t>(context.cardNumber % 3)];
  const auto drawDivisor = [&] {
    const std::int32_t first = context.draws.Uniform(2, 9);
    if (secondPlace == 0) return first * 100;
    return first * 100 + context.draws.Uniform(2, 9) * secondPlace;
  };
  return ExactDivisionDraw(context, drawDivisor, Lookup(kInnerZeroDivisorQuotientDigits, context),
                           AtLeastTwo);
}

// Slot 10: a quotient of MaxDigits - n digits ending in z zeros, z drawn per try.
Division TrailingZerosQuotient(const RuleContext& context) {
  const std::int32_t divisorDigits = Lookup(kTrailingZerosDivisorDigits, context);
  const std::int32_t quotientDigits = context.MaxDigits() - divisorDigits;
  const DividendRange fits(context);
  for (;;) {
    const std::int32_t divisor = context.draws.RandomWithDigits(divisorDigits);
    const std::int32_t zeros = context.draws.Uniform(1, quotientDigits - 1);
    const std::int32_t quotient =
        context.draws.RandomWithDigits(quotientDigits - zeros) * CardModel::PowerOfTen(zeros + 1);
    const Division division{divisor, quotient};
    if (divisor >= 2 && fits.Holds(division)) return division;
  }
}

// Slot 11: for MaxNumber 10000 and more the quotient holds two adjacent zeros.
Division DoubleZeroQuotient(const RuleContext& context) {
  const std::int32_t divisorDigits = Lookup(kDoubleZeroDivisorDigits, context);
  const std::int32_t quotientDigits = context.MaxDigits() - divisorDigits;
  const bool wantsDoubleZero = context.MaxDigits() >= 5;
  const DividendRange fits(context);
  // About 3,000 tries a card at MaxNumber 10000: the loop draws on the source directly.
  return context.draws.WithSource([&](auto& source) {
    for (;;) {
      const std::int32_t divisor = RandomWithDigits(source, divisorDigits);
      const Division division{divisor, RandomWithDigits(source, quotientDigits)};
      if (divisor >= 2 && (!wantsDoubleZero || ContainsDoubleZero(division.quotient)) &&
          fits.Holds(division))
        return division;
    }
  });
}

// Slot 12: division by a power of ten. A drawn quotient 1 becomes 10^m, which makes the
// dividend MaxNumber itself; any other is padded with zeros to m digits.
Division DivisionByPowerOfTen(const RuleContext& context) {
  const std::int32_t divisor = Lookup(kPowerOfTenDivisors, context);
  const std::int32_t m = context.MaxDigits() - DigitsOf(divisor);
  const std::int32_t z = context.draws.Uniform(1, m);
  const std::int32_t drawn = context.draws.RandomWithDigits(z);
  const std::int32_t quotient =
      drawn == 1 ? CardModel::PowerOfTen(m + 1) : drawn * CardModel::PowerOfTen(m - z + 1);
  return {divisor, quotient};
}

using DivisionDraw = Division (*)(const RuleContext&);

// Slots 4 to 12 in order.
constexpr std::array<DivisionDraw, 9> kDivisionDraws = {
    ZeroFreeQuotient,         SingleZeroQuotient,        TwoDigitDivisorQuotient,
    WholeTensDivisorQuotient, ThreeDigitDivisorQuotient, InnerZeroDivisorQuotient,
    TrailingZerosQuotient,    DoubleZeroQuotient,        DivisionByPowerOfTen,
};

}  // namespace

void FillDivisionSlots(const RuleContext& context) {
  SlotPairs& table = context.operandTable;
  table[1] = kZeroDividendForms[static_cast<std::size_t>(context.cardNumber % 2)].With(
      context.RandomUpperHalf());
  table[2] = NumberDividedByOne(context);
  table[3] = EqualModuliDivision(context);
  for (int slot = 4; slot <= kSlotCount; ++slot) {
    const Division division = kDivisionDraws[static_cast<std::size_t>(slot - 4)](context);
    table[slot] = division.Signed(RotatedPattern(context.cardNumber, slot - 4));
  }
}

}  // namespace vertikon
