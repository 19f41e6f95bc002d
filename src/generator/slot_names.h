#pragma once
// The special case that each slot of a kind's plan tests, as a short Russian name: what the
// results of a work count the class's mistakes by. One array of 12 per kind and number type,
// slot s at index s - 1; the kind's row (KindFacts) points at its two arrays.
//
// Some slots of the integer plans rotate their special case with the card number (a zero
// operand placed by the card's remainder, the special division of all operations): their
// name is the slot's general case, and SpecialCaseName gives the case the card's example has.

#include <string_view>

#include "card.h"
#include "operation_kinds.h"

namespace vertikon {

extern const SlotNames kAdditionSlotNames;
extern const SlotNames kSubtractionSlotNames;
extern const SlotNames kAdditionSubtractionSlotNames;
extern const SlotNames kMultiplicationSlotNames;
extern const SlotNames kDivisionSlotNames;
extern const SlotNames kMultiplicationDivisionSlotNames;
extern const SlotNames kAllOperationsSlotNames;

extern const SlotNames kDecimalAdditionSlotNames;
extern const SlotNames kDecimalSubtractionSlotNames;
extern const SlotNames kDecimalAdditionSubtractionSlotNames;
extern const SlotNames kDecimalMultiplicationSlotNames;
extern const SlotNames kDecimalDivisionSlotNames;
extern const SlotNames kDecimalMultiplicationDivisionSlotNames;
extern const SlotNames kDecimalAllOperationsSlotNames;

// The name of slot 1..12 of a kind 1..kKindCount; "" outside them.
std::string_view SlotName(OperationKind kind, NumberType numberType, int slot);

// The special case of the card's example: a zero operand, a factor or divisor of 1 or -1,
// equal or opposite operands where the example has one; otherwise its slot's name.
std::string_view SpecialCaseName(const Card& card, const CardExample& example);

}  // namespace vertikon
