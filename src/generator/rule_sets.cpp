#include "rule_sets.h"

#include <array>

namespace vertikon {

RuleSet RuleSetFor(int kind) {
  static constexpr std::array<RuleSet, 7> kRuleSets = {
      FillAdditiveSlots,       FillAdditiveSlots, FillAdditionSubtractionSlots,
      FillMultiplicationSlots, FillDivisionSlots, FillMultiplicationDivisionSlots,
      FillAllOperationsSlots,
  };
  if (kind < 1 || kind > 7) return nullptr;
  return kRuleSets[static_cast<std::size_t>(kind - 1)];
}

}  // namespace vertikon
