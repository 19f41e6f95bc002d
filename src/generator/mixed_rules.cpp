// Multiplication and division cards: slots 1 to 6 multiply, slots 7 to 12 divide. Signs and
// digit counts repeat every 24 cards.

#include <array>

#include "rule_sets.h"
#include "shared_draws.h"

namespace vertikon {

namespace {

// Slot 2, by CardNumber mod 8: the factor ±1 stands first for remainders 1 to 4.
constexpr std::array<PairForm, 8> kTimesPlusMinusOneForms = {{
    {kMinusN, kOne},
    {kMinusOne, kN},
    {kOne, kN},
    {kMinusOne, kMinusN},
    {kOne, kMinusN},
    {kN, kMinusOne},
    {kN, kOne},
    {kMinusN, kMinusOne},
}};

// Slot 7 by parity (even, odd): the divisor is negative on odd cards.
constexpr std::array<PairForm, 2> kZeroDividendForms = {{{kZero, kN}, {kZero, kMinusN}}};

using ProductDraw = OperandPair (*)(const RuleContext&);
using DivisionDraw = Division (*)(const RuleContext&);

// Slots 3 to 6 take the sign patterns m, m + 1, m + 2, m + 3; slots 10 to 12 m to m + 2.
constexpr std::array<ProductDraw, 4> kProductDraws = {SmallFactorDraw, TwoDigitFactorDraw,
                                                      ZeroFreeFactorDraw, HalfLengthFactorDraw};
constexpr std::array<DivisionDraw, 3> kDivisionDraws = {SmallDivisorDraw, TwoDigitDivisorDraw,
                                                        ThreeDigitDivisorDraw};

}  // namespace

void FillMultiplicationDivisionSlots(const RuleContext& context) {
  SlotPairs& table = context.operandTable;
  table[1] = NumberTimesZero(context);
  table[2] = kTimesPlusMinusOneForms[static_cast<std::size_t>(context.cardNumber % 8)].With(
      context.RandomUpperHalf());
  for (int shift = 0; shift < 4; ++shift) {
    const OperandPair drawn = kProductDraws[static_cast<std::size_t>(shift)](context);
    table[3 + shift] =
        Signed(RotatedPattern(context.cardNumber, shift), InRandomOrder(context, drawn));
  }
  table[7] = kZeroDividendForms[static_cast<std::size_t>(context.cardNumber % 2)].With(
      context.RandomUpperHalf());
  table[8] = NumberDividedByOne(context);
  table[9] = EqualModuliDivision(context);
  for (int shift = 0; shift < 3; ++shift) {
    const Division division = kDivisionDraws[static_cast<std::size_t>(shift)](context);
    table[10 + shift] = division.Signed(RotatedPattern(context.cardNumber, shift));
  }
}

}  // namespace vertikon
