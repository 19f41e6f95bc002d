#pragma once
// The operand table of a card: for each of the 12 slots the two operands as the card prints
// them, as Decimals for both number types. A card of integers holds whole values, written
// by its rule set as whole pairs; a card of decimal fractions holds thousandths, and a
// subtraction slot holds the printed pair (a, -b). Everything that reads the table reads
// Decimals, whatever the number type.

#include <array>
#include <cstdint>

#include "decimal.h"
#include "operation_kinds.h"

namespace vertikon {

// The decimal places a value of a card may have: none on a card of integers, so that a
// division with a remainder is no example of one.
constexpr int PlacesOf(NumberType type) { return type == NumberType::Integers ? 0 : kMaxPlaces; }

// Two whole operands, as the rule sets of integer cards draw them.
struct OperandPair {
  std::int32_t first = 0;
  std::int32_t second = 0;
  friend bool operator==(const OperandPair&, const OperandPair&) = default;
};

// The operands of one slot.
struct SlotOperands {
  Decimal first;
  Decimal second;

  constexpr SlotOperands() = default;
  constexpr SlotOperands(Decimal a, Decimal b) : first(a), second(b) {}
  // A whole pair of an integer card; implicit, so that a rule set puts its pairs as drawn.
  constexpr SlotOperands(OperandPair whole)
      : first(Decimal::Whole(whole.first)), second(Decimal::Whole(whole.second)) {}
  friend constexpr bool operator==(const SlotOperands&, const SlotOperands&) = default;
};

// Slots are numbered 1..12.
class SlotPairs {
 public:
  SlotOperands& operator[](int slot) { return slots_[static_cast<std::size_t>(slot - 1)]; }
  const SlotOperands& operator[](int slot) const {
    return slots_[static_cast<std::size_t>(slot - 1)];
  }
  auto begin() const { return slots_.begin(); }
  auto end() const { return slots_.end(); }
  void Clear() { slots_.fill({}); }
  // The cells of all 12 slots, filled or not, whose absolute value is |v|: 0 to 24.
  std::int32_t CountAbsMatches(Decimal v) const {
    const Decimal magnitude = Abs(v);
    std::int32_t count = 0;
    for (const SlotOperands& cells : slots_) {
      count += Abs(cells.first) == magnitude;
      count += Abs(cells.second) == magnitude;
    }
    return count;
  }
  friend bool operator==(const SlotPairs&, const SlotPairs&) = default;

 private:
  std::array<SlotOperands, kSlotCount> slots_{};
};

}  // namespace vertikon
