#pragma once
// A card as data: what a run makes, once, and what every output renders. The panes, the
// RTF, the print jobs, the sheets and the exports all draw on these values;
// card_notation.h is the one place that turns a Card into text and styles.
//
// One value type serves both number types: a card of integers holds whole Decimals, so
// nothing downstream branches on the number type to read a value.

#include <array>
#include <cstdint>

#include "decimal.h"
#include "operation_kinds.h"

namespace vertikon {

struct CardExample {
  int slot = 0;  // the plan's slot 1..12 the example came from: its special case
  Operation operation = Operation::Add;
  Decimal first;  // the operands as printed
  Decimal second;
  Decimal result;  // exact; meaningful only when sound
  // False for an example no card may show (a generator fault): it is printed as an error
  // line and has no answer.
  bool sound = true;
  friend bool operator==(const CardExample&, const CardExample&) = default;
};

struct Card {
  OperationKind kind = 0;
  std::int32_t number = 0;
  NumberType numberType = NumberType::Integers;
  std::array<CardExample, kSlotCount> examples{};  // in print order: position p at p - 1
  friend bool operator==(const Card&, const Card&) = default;

  const CardExample& At(int position) const {
    return examples[static_cast<std::size_t>(position - 1)];
  }
};

}  // namespace vertikon
