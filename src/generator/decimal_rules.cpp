/*
 * Draws the operand pairs of a decimal card by rejection: a slot's pair is drawn whole by its
 * family's function, tested, and drawn again until it passes. The DecimalCard carries the state
 * between slots, namely the random draws and the magnitudes already taken, so filling in ascending
 * order is part of the result. Signs, lengths, places and operand order are not random but follow
 * from card number plus slot.
 */
#include "decimal_rules.h"

#include <algorithm>

#include "card_model.h"
#include "operand_table.h"

namespace vertikon {

namespace {

std::optional<DecimalCandidate> DrawType(PlannedType planned, DecimalCard& card, int slot) {
  switch (planned.family) {
    case DecimalFamily::Additive:
      return DrawAdditiveType(planned.type, card, slot);
    case DecimalFamily::Multiplication:
      return DrawMultiplicationType(planned.type, card, slot);
    case DecimalFamily::Division:
      return DrawDivisionType(planned.type, card, slot);
  }
  return std::nullopt;
}

// The operation of a family's pair: an additive type is drawn as a sum, whatever it prints.
constexpr Operation OperationOf(DecimalFamily family) {
  switch (family) {
    case DecimalFamily::Additive:
      return Operation::Add;
    case DecimalFamily::Multiplication:
      return Operation::Multiply;
    case DecimalFamily::Division:
      return Operation::Divide;
  }
  return Operation::Add;
}

// An additive pair is tested as a sum even when it will be printed as a subtraction, because a -
// (-b) has the same value. An inexact result is rejected before its size is looked at.
bool WithinLimits(DecimalFamily family, const DecimalCandidate& c, Decimal max) {
  if (Abs(c.a) > max || Abs(c.b) > max) return false;
  const Outcome result = Apply(OperationOf(family), c.a, c.b);
  return result.exact && Abs(result.value) <= max;
}

// Constant and Tied operands are exempt. The last line compares the two counted operands with each
// other, since neither is recorded while the pair is still a candidate.
bool BringsNewMagnitudes(const DecimalCard& card, const DecimalCandidate& c) {
  const bool aCounts = c.aRole == Role::Counted;
  const bool bCounts = c.bRole == Role::Counted;
  if (aCounts && !card.IsNewMagnitude(c.a)) return false;
  if (bCounts && !card.IsNewMagnitude(c.b)) return false;
  return !(aCounts && bCounts && Abs(c.a) == Abs(c.b));
}

// Far beyond what any slot needs on any card the tests sweep (a few tries on average): a
// card whose earlier slots took every magnitude a slot can reach repeats one rather than hang.
constexpr std::int64_t kTriesBeforeMagnitudesMayRepeat = 100000;

DecimalCandidate DrawSlot(PlannedType planned, DecimalCard& card, int slot) {
  for (std::int64_t tries = 1;; ++tries) {
    card.CountTry(slot);
    const std::optional<DecimalCandidate> c = DrawType(planned, card, slot);
    if (!c || !WithinLimits(planned.family, *c, card.Max())) continue;
    // Only the magnitude rule lapses after the last permitted try; the type and the limits above
    // still have to hold.
    if (!BringsNewMagnitudes(card, *c) && tries < kTriesBeforeMagnitudesMayRepeat) continue;
    if (c->aRole == Role::Counted) card.RecordMagnitude(c->a);
    if (c->bRole == Role::Counted) card.RecordMagnitude(c->b);
    return *c;
  }
}

}  // namespace

void FillDecimalSlots(const KindFacts& kind, DecimalCard& card, SlotPairs& table) {
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const DecimalCandidate c = DrawSlot(kind.PlannedTypeOf(slot), card, slot);
    const bool printedAsSubtraction = kind.OperationOf(slot) == Operation::Subtract;
    // The drawn sum 2.5 + (-1.3) is stored as (2.5, 1.3) and printed as 2.5 - 1.3, so both forms
    // give 1.2.
    table[slot] = {c.a, printedAsSubtraction ? -c.b : c.b};
  }
}

DecimalCard::DecimalCard(RandomSource& random, std::int64_t maxNumber, std::int32_t maxDigits,
                         std::int32_t cardNumber, SlotTries* tries)
    : draws_(random),
      maxNumber_(maxNumber),
      widest_(maxDigits - 1),
      cardNumber_(cardNumber),
      tries_(tries) {}

Signs DecimalCard::FreeSigns(int slot) const {
  return kSignCombinations[static_cast<std::size_t>(Turn(slot) % 4)];
}

Signs DecimalCard::OppositeSigns(int slot) const {
  return Turn(slot) % 2 == 0 ? kPlusMinus : kMinusPlus;
}

// Places run 1, 2, 3 with the turn, and SecondFree is one step ahead: turn 5 gives 3 and 1. The
// two free operands of a slot therefore never get the same number of places.
Shape DecimalCard::FirstFree(int slot) const { return {DigitRule(slot), 1 + Turn(slot) % 3}; }

Shape DecimalCard::SecondFree(int slot) const {
  return {DigitRule(slot + 1), 1 + (Turn(slot) + 1) % 3};
}

// Searches only the filled part of the array; its unused zeros would otherwise make 0 look taken.
bool DecimalCard::IsNewMagnitude(Decimal x) const {
  const std::int64_t m = Abs(x).thousandths;
  const auto end = magnitudes_.begin() + magnitudeCount_;
  return std::find(magnitudes_.begin(), end, m) == end;
}

// The array has room for two magnitudes in each of 12 slots, so this may be called only for an
// accepted pair, not for every try.
void DecimalCard::RecordMagnitude(Decimal x) {
  magnitudes_[static_cast<std::size_t>(magnitudeCount_++)] = Abs(x).thousandths;
}

void DecimalCard::CountTry(int slot) {
  if (tries_) ++(*tries_)[static_cast<std::size_t>(slot - 1)];
}

// Signs belong to positions, not operands: with signs (+,-), special 10 and other 2.5, an even
// turn gives (10, -2.5) and an odd one (2.5, -10).
DecimalCandidate InEitherOrder(const DecimalCard& card, int slot, Decimal special, Role specialRole,
                               Decimal other, Signs signs) {
  if (card.SpecialSecond(slot))
    return {WithSign(signs.first, other), WithSign(signs.second, special), Role::Counted,
            specialRole};
  return {WithSign(signs.first, special), WithSign(signs.second, other), specialRole,
          Role::Counted};
}

}  // namespace vertikon
