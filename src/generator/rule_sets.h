#pragma once
// A rule set fills all 12 slots of the operand table for one card. It is called once per
// card, only for integers, after ClearOperands and ShuffleExampleOrder. What it may use is
// its context: the draws, the maximum, the card number, the operand table and DigitCount;
// it never sees ExampleOrder, CurrentExample, the panes or the progress.

#include <cstdint>

#include "card_model.h"

namespace vertikon {

struct RuleContext {
  Draws& draws;
  const MaxNumberChoice& maxNumber;
  std::int32_t cardNumber;
  SlotPairs& operandTable;
  std::int32_t& digitCount;  // the card model's DigitCount: it keeps its last value

  std::int32_t MaxNumber() const { return maxNumber.Value(); }
  std::int32_t MaxDigits() const { return maxNumber.Digits(); }
  std::int32_t RandomUpperHalf() const { return draws.UpperHalf(MaxNumber()); }
  // Neither v nor -v stands on the card yet.
  bool IsNewMagnitude(std::int32_t v) const {
    return operandTable.CountAbsMatches(Decimal::Whole(v)) == 0;
  }
};

// The context of the card model's current card (CardNumber).
RuleContext ContextOf(CardModel& model);

void FillAdditiveSlots(const RuleContext& context);                // kinds 1, 2
void FillAdditionSubtractionSlots(const RuleContext& context);     // kind 3
void FillMultiplicationSlots(const RuleContext& context);          // kind 4
void FillDivisionSlots(const RuleContext& context);                // kind 5
void FillMultiplicationDivisionSlots(const RuleContext& context);  // kind 6
void FillAllOperationsSlots(const RuleContext& context);           // kind 7

}  // namespace vertikon
