#pragma once
// The operand table read the way the checks of the plans count: the whole numbers of a card
// of integers, the thousandths of a card of decimal fractions.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "operand_table.h"

namespace vertikon::testing {

// The slot's operands as whole numbers; a cell that holds none fails the test that reads it.
inline OperandPair WholePair(const SlotOperands& cells) {
  EXPECT_TRUE(IsWhole(cells.first) && IsWhole(cells.second))
      << "a cell of an integer card holds " << cells.first.thousandths << " and "
      << cells.second.thousandths << " thousandths";
  return {static_cast<std::int32_t>(cells.first.thousandths / kThousandthsPerUnit),
          static_cast<std::int32_t>(cells.second.thousandths / kThousandthsPerUnit)};
}

// A card of integers' table as whole numbers, slots 1..12.
class WholeTable {
 public:
  WholeTable(const SlotPairs& table) {  // implicit: read where the table is
    for (int slot = 1; slot <= kSlotCount; ++slot)
      pairs_[static_cast<std::size_t>(slot - 1)] = WholePair(table[slot]);
  }
  const OperandPair& operator[](int slot) const {
    return pairs_[static_cast<std::size_t>(slot - 1)];
  }
  auto begin() const { return pairs_.begin(); }
  auto end() const { return pairs_.end(); }

 private:
  std::array<OperandPair, kSlotCount> pairs_{};
};

// A table as thousandths, slot s at index s - 1.
using ThousandthsTable = std::array<std::array<std::int64_t, 2>, kSlotCount>;

inline ThousandthsTable ThousandthsOf(const SlotPairs& table) {
  ThousandthsTable cells{};
  for (int slot = 1; slot <= kSlotCount; ++slot)
    cells[static_cast<std::size_t>(slot - 1)] = {table[slot].first.thousandths,
                                                 table[slot].second.thousandths};
  return cells;
}

inline void FillFromThousandths(SlotPairs& table, const ThousandthsTable& cells) {
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const auto& [a, b] = cells[static_cast<std::size_t>(slot - 1)];
    table[slot] = {Decimal{a}, Decimal{b}};
  }
}

}  // namespace vertikon::testing
