// Addition and subtraction cards: kinds 1 and 2 share one operand plan, kind 3 has its own.
// The magnitudes of a card are all different, apart from the designed pairs (x, x) and
// (x, -x); the card number turns the signs, the order of the magnitudes and the digits.

#include <algorithm>
#include <array>

#include "rule_sets.h"
#include "shared_draws.h"

namespace vertikon {

namespace {

// D(n) of the maximum, on the turn CardNumber + n. The row check refuses an unchosen or
// unknown maximum as every table of the plans does.
std::int32_t DigitRule(const RuleContext& context, int n) {
  static_cast<void>(MaxDigitsRow(context));
  return vertikon::DigitRule(context.MaxDigits(), context.cardNumber + n);
}

std::int32_t WidestDigits(const RuleContext& context) { return context.MaxDigits() - 1; }

// Pattern A: a new magnitude of W digits.
std::int32_t DrawA(const RuleContext& context) {
  for (;;) {
    const std::int32_t x = context.draws.RandomWithDigits(WidestDigits(context));
    if (context.IsNewMagnitude(x)) return x;
  }
}

// Pattern A2: as A, and twice it stays below the maximum.
std::int32_t DrawA2(const RuleContext& context) {
  for (;;) {
    const std::int32_t x = context.draws.RandomWithDigits(WidestDigits(context));
    if (context.IsNewMagnitude(x) && 2 * x < context.MaxNumber()) return x;
  }
}

// Pattern B: x of D(n) digits and its complement to the maximum, both new. Magnitudes (x, y).
OperandPair DrawComplement(const RuleContext& context, int n) {
  context.digitCount = DigitRule(context, n);
  for (;;) {
    const std::int32_t x = context.draws.RandomWithDigits(context.digitCount);
    const std::int32_t y = context.MaxNumber() - x;
    if (context.IsNewMagnitude(x) && context.IsNewMagnitude(y)) return {x, y};
  }
}

// Pattern C: x of D(n) digits and y of W digits, distinct, new, summing below the maximum.
// Magnitudes (x, y).
OperandPair DrawPair(const RuleContext& context, int n) {
  context.digitCount = DigitRule(context, n);
  for (;;) {
    const std::int32_t x = context.draws.RandomWithDigits(context.digitCount);
    const std::int32_t y = context.draws.RandomWithDigits(WidestDigits(context));
    if (y != x && context.IsNewMagnitude(x) && context.IsNewMagnitude(y) &&
        x + y < context.MaxNumber())
      return {x, y};
  }
}

// Where two drawn magnitudes stand: as drawn, or the smaller (s) or the larger (l) first.
enum class Order { AsDrawn, SmallerFirst, LargerFirst };

struct OrderedForm {
  Order order;
  Signs signs;
  OperandPair With(OperandPair drawn) const {
    const std::int32_t s = std::min(drawn.first, drawn.second);
    const std::int32_t l = std::max(drawn.first, drawn.second);
    switch (order) {
      case Order::SmallerFirst:
        return Signed(signs, {s, l});
      case Order::LargerFirst:
        return Signed(signs, {l, s});
      case Order::AsDrawn:
        break;
    }
    return Signed(signs, drawn);
  }
};
using Mod4OrderedForms = std::array<OrderedForm, 4>;
const OrderedForm& FormFor(const Mod4OrderedForms& forms, std::int32_t card) {
  return forms[static_cast<std::size_t>(card % 4)];
}

// Forms by parity of the card: {even, odd}.
using ParityForms = std::array<PairForm, 2>;
const PairForm& FormFor(const ParityForms& forms, std::int32_t card) {
  return forms[static_cast<std::size_t>(card % 2)];
}

struct ZeroCells {
  int firstOperandSlot;   // slot whose first operand becomes 0
  int secondOperandSlot;  // slot whose second operand becomes 0
};

// By CardNumber mod 4.
constexpr std::array<ZeroCells, 4> kZeroPlacement = {{{9, 8}, {5, 12}, {8, 9}, {12, 5}}};

// Kind 3, by CardNumber mod 4 or parity.
constexpr Mod4Forms kNumberAndZero = {
    {{kMinusN, kZero}, {kZero, kN}, {kZero, kMinusN}, {kN, kZero}}};
constexpr ParityForms kOppositeNumbers = {{{kMinusN, kN}, {kN, kMinusN}}};
constexpr ParityForms kFromZero = {{{kZero, kN}, {kZero, kMinusN}}};
constexpr ParityForms kZeroSubtracted = {{{kMinusN, kZero}, {kN, kZero}}};
constexpr ParityForms kEqualNumbersSubtracted = {{{kN, kN}, {kMinusN, kMinusN}}};
constexpr ParityForms kEqualNumbersAdded = {{{kMinusN, kMinusN}, {kN, kN}}};
constexpr std::array<Signs, 2> kFullSumSigns = {kPlusPlus, kMinusMinus};
constexpr Mod4OrderedForms kSlot5Forms = {{{Order::LargerFirst, kPlusMinus},
                                           {Order::SmallerFirst, kMinusPlus},
                                           {Order::SmallerFirst, kPlusMinus},
                                           {Order::LargerFirst, kMinusPlus}}};
constexpr Mod4OrderedForms kSlot6Forms = {{{Order::LargerFirst, kMinusPlus},
                                           {Order::SmallerFirst, kPlusMinus},
                                           {Order::SmallerFirst, kMinusPlus},
                                           {Order::LargerFirst, kPlusMinus}}};
// Slots 10 to 12 change their form between the remainders 0, 1 and 2, 3.
constexpr OrderedForm kLow10{Order::LargerFirst, kPlusPlus};
constexpr OrderedForm kHigh10{Order::SmallerFirst, kPlusPlus};
constexpr Mod4OrderedForms kSlot10Forms = {kLow10, kLow10, kHigh10, kHigh10};
constexpr OrderedForm kLow11{Order::AsDrawn, kMinusPlus};
constexpr OrderedForm kHigh11{Order::AsDrawn, kPlusMinus};
constexpr Mod4OrderedForms kSlot11Forms = {kLow11, kLow11, kHigh11, kHigh11};
constexpr OrderedForm kLow12{Order::LargerFirst, kMinusMinus};
constexpr OrderedForm kHigh12{Order::SmallerFirst, kMinusMinus};
constexpr Mod4OrderedForms kSlot12Forms = {kLow12, kLow12, kHigh12, kHigh12};

}  // namespace

void FillAdditiveSlots(const RuleContext& context) {
  SlotPairs& table = context.operandTable;
  const std::int32_t card = context.cardNumber;
  // Slot k of a group of four takes the signs (+,+), (+,-), (-,+), (-,-).
  for (int slot = 1; slot <= 4; ++slot) {
    const std::int32_t x = DrawA2(context);
    table[slot] = Signed(kSignCombinations[static_cast<std::size_t>(slot - 1)], {x, x});
  }
  // Slots 5-8 put the smaller magnitude first on odd cards, slots 9-12 on even cards.
  const bool odd = card % 2 == 1;
  for (int slot = 5; slot <= 12; ++slot) {
    const OperandPair drawn = slot <= 8 ? DrawComplement(context, slot) : DrawPair(context, slot);
    const Order order = (slot <= 8) == odd ? Order::SmallerFirst : Order::LargerFirst;
    table[slot] =
        OrderedForm{order, kSignCombinations[static_cast<std::size_t>((slot - 5) % 4)]}.With(drawn);
  }
  const ZeroCells zeros = kZeroPlacement[static_cast<std::size_t>(card % 4)];
  table[zeros.firstOperandSlot].first = {};
  table[zeros.secondOperandSlot].second = {};
}

// The conditions on new magnitudes see the slots filled before, so the order of filling is
// part of the plan.
void FillAdditionSubtractionSlots(const RuleContext& context) {
  SlotPairs& table = context.operandTable;
  const std::int32_t card = context.cardNumber;
  table[1] = FormFor(kNumberAndZero, card).With(DrawA(context));
  table[2] = FormFor(kOppositeNumbers, card).With(DrawA(context));
  table[7] = FormFor(kFromZero, card).With(DrawA(context));
  table[8] = FormFor(kZeroSubtracted, card).With(DrawA(context));
  table[9] = FormFor(kEqualNumbersSubtracted, card).With(DrawA(context));
  table[3] = FormFor(kEqualNumbersAdded, card).With(DrawA2(context));
  table[4] = Signed(kFullSumSigns[static_cast<std::size_t>(card % 2)], DrawComplement(context, 4));
  table[5] = FormFor(kSlot5Forms, card).With(DrawComplement(context, 5));
  table[6] = FormFor(kSlot6Forms, card).With(DrawPair(context, 9));  // the digits of slot 9
  table[10] = FormFor(kSlot10Forms, card).With(DrawPair(context, 10));
  table[11] = FormFor(kSlot11Forms, card).With(DrawPair(context, 11));
  table[12] = FormFor(kSlot12Forms, card).With(DrawPair(context, 12));
}

}  // namespace vertikon
