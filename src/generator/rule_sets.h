#pragma once
// A rule set fills all 12 slots of the operand table for one card. It is called once per
// card, only for integers, after ClearOperands and ShuffleExampleOrder, with CardNumber
// set. It may use DigitCount, the number routines, MaxNumber, MaxDigits and CardNumber;
// it never touches ExampleOrder, CurrentExample, the panes or the progress.

#include <cstdint>

#include "card_model.h"

namespace vertikon {

void FillAdditiveSlots(CardModel& model, std::int32_t cardNumber);                // kinds 1, 2
void FillAdditionSubtractionSlots(CardModel& model, std::int32_t cardNumber);     // kind 3
void FillMultiplicationSlots(CardModel& model, std::int32_t cardNumber);          // kind 4
void FillDivisionSlots(CardModel& model, std::int32_t cardNumber);                // kind 5
void FillMultiplicationDivisionSlots(CardModel& model, std::int32_t cardNumber);  // kind 6
void FillAllOperationsSlots(CardModel& model, std::int32_t cardNumber);           // kind 7

}  // namespace vertikon
