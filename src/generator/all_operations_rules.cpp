// All-operations cards: three additions, three subtractions, three products and three
// quotients. The special cases rotate with the card number and repeat every 12 cards.

#include <array>
#include <utility>

#include "rule_sets.h"
#include "shared_draws.h"

namespace vertikon {

namespace {

// The digits of B: the first table (slots 1, 3, 5) is that of the two-digit factor draw,
// the second (slots 2, 4, 6) has the parities exchanged for MaxNumber 100000 and 1000000.
constexpr MaxDigitsTable kSecondSumDigits = {Always(1), Always(2), Always(3), OddEven(4, 3),
                                             OddEven(5, 4)};

// An operand of a sum slot: the larger magnitude A, the smaller B, or 0.
enum class SumTerm { A, B, Zero };

struct SumForm {
  SumTerm first;
  SumTerm second;
  Signs signs;
  bool randomOrder;  // the terms exchange places on Random(2) = 1, before the signs
};

constexpr SumForm Fixed(SumTerm first, std::int32_t firstSign, SumTerm second,
                        std::int32_t secondSign) {
  return {first, second, {firstSign, secondSign}, false};
}
// (±X, ±Y): A and B in random order.
constexpr SumForm Mixed(std::int32_t firstSign, std::int32_t secondSign) {
  return {SumTerm::A, SumTerm::B, {firstSign, secondSign}, true};
}
// ±A and 0 in random order.
constexpr SumForm WithZero(std::int32_t sign) {
  return {SumTerm::A, SumTerm::Zero, {sign, sign}, true};
}

constexpr std::int32_t kPlus = 1;
constexpr std::int32_t kMinus = -1;

using enum SumTerm;

// By CardNumber mod 6, then slot 1..6 (1 to 3 add, 4 to 6 subtract).
// clang-format off
constexpr std::array<std::array<SumForm, 6>, 6> kSumForms = {{
    {Fixed(A, kMinus, B, kPlus), Mixed(kMinus, kMinus),       Mixed(kPlus, kPlus),
     Fixed(A, kPlus, B, kPlus),  Mixed(kPlus, kMinus),        Fixed(Zero, kPlus, A, kMinus)},
    {Mixed(kPlus, kPlus),        Fixed(A, kPlus, A, kMinus),  Mixed(kMinus, kPlus),
     Mixed(kMinus, kPlus),       Fixed(B, kMinus, A, kMinus), Fixed(A, kPlus, Zero, kPlus)},
    {Fixed(B, kMinus, A, kPlus), Mixed(kMinus, kMinus),       Mixed(kPlus, kMinus),
     Fixed(A, kPlus, A, kPlus),  Mixed(kPlus, kMinus),        Fixed(A, kMinus, Zero, kPlus)},
    {Mixed(kPlus, kPlus),        Fixed(B, kPlus, A, kMinus),  WithZero(kPlus),
     Mixed(kMinus, kPlus),       Fixed(A, kMinus, A, kMinus), Mixed(kPlus, kMinus)},
    {Fixed(A, kMinus, A, kPlus), Mixed(kMinus, kMinus),       WithZero(kMinus),
     Fixed(B, kPlus, A, kPlus),  Mixed(kPlus, kMinus),        Mixed(kMinus, kPlus)},
    {Mixed(kPlus, kPlus),        Fixed(A, kPlus, B, kMinus),  Mixed(kMinus, kMinus),
     Mixed(kMinus, kPlus),       Fixed(A, kMinus, B, kMinus), Fixed(Zero, kPlus, A, kPlus)},
}};
// clang-format on

// Slot 7 before its exchange, by CardNumber mod 6: the factor is 0, 1 or -1 by mod 3.
constexpr std::array<PairForm, 6> kSmallFactorForms = {{
    {kMinusN, kMinusOne},
    {kN, kZero},
    {kN, kOne},
    {kN, kMinusOne},
    {kMinusN, kZero},
    {kMinusN, kOne},
}};

// Slot 10 by CardNumber mod 12: equal moduli, a divisor ±1, a dividend 0, in turn.
constexpr std::array<PairForm, 12> kSpecialDivisionForms = {{
    {kN, kMinusN},
    {kMinusN, kMinusOne},
    {kZero, kMinusN},
    {kN, kN},
    {kN, kOne},
    {kZero, kN},
    {kMinusN, kN},
    {kN, kMinusOne},
    {kZero, kMinusN},
    {kMinusN, kMinusN},
    {kMinusN, kOne},
    {kZero, kN},
}};

std::int32_t Magnitude(SumTerm term, OperandPair sumPair) {
  switch (term) {
    case A:
      return sumPair.first;
    case B:
      return sumPair.second;
    case Zero:
      break;
  }
  return 0;
}

OperandPair SumSlot(const RuleContext& context, int slot) {
  const MaxDigitsTable& digits = slot % 2 == 1 ? kTwoDigitFactorDigits : kSecondSumDigits;
  const OperandPair sumPair = SumPairDraw(context, digits);
  const SumForm& form = kSumForms[static_cast<std::size_t>(context.cardNumber % 6)]
                                 [static_cast<std::size_t>(slot - 1)];
  OperandPair terms{Magnitude(form.first, sumPair), Magnitude(form.second, sumPair)};
  if (form.randomOrder) terms = InRandomOrder(context, terms);
  return Signed(form.signs, terms);
}

// Here the exchange happens on 0, not on 1.
OperandPair SmallFactorSlot(const RuleContext& context) {
  OperandPair pair = kSmallFactorForms[static_cast<std::size_t>(context.cardNumber % 6)].With(
      context.RandomUpperHalf());
  if (context.draws.Random(2) == 0) std::swap(pair.first, pair.second);
  return pair;
}

}  // namespace

void FillAllOperationsSlots(const RuleContext& context) {
  SlotPairs& table = context.operandTable;
  for (int slot = 1; slot <= 6; ++slot) table[slot] = SumSlot(context, slot);
  table[7] = SmallFactorSlot(context);
  table[8] = Signed(RotatedPattern(context.cardNumber, 0),
                    InRandomOrder(context, SmallFactorDraw(context)));
  table[9] = Signed(RotatedPattern(context.cardNumber, 1),
                    InRandomOrder(context, TwoDigitFactorDraw(context)));
  table[10] = kSpecialDivisionForms[static_cast<std::size_t>(context.cardNumber % 12)].With(
      context.RandomUpperHalf());
  table[11] = SmallDivisorDraw(context).Signed(RotatedPattern(context.cardNumber, 2));
  table[12] = TwoDigitDivisorDraw(context).Signed(RotatedPattern(context.cardNumber, 3));
}

}  // namespace vertikon
