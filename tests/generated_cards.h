#pragma once
// Cards and answers of a seeded generation run, in memory panes: what the window and the
// output floor are compared with.

#include <cstdint>
#include <string>

#include "generation_run.h"
#include "memory_pane.h"

namespace vertikon::testing {

struct GeneratedCards {
  MemoryPane cards;
  MemoryPane answers;
};

inline void Generate(GeneratedCards& out, int kind, std::int32_t first, std::int32_t last,
                     const std::string& maxNumber, std::uint64_t seed = 2024,
                     NumberType numberType = NumberType::Integers) {
  RunParameters parameters;
  parameters.kind = kind;
  parameters.first = first;
  parameters.last = last;
  parameters.maxNumberText = maxNumber;
  parameters.seed = seed;
  parameters.numberType = numberType;
  HeadlessRun(parameters, out.cards, out.answers);
}

}  // namespace vertikon::testing
