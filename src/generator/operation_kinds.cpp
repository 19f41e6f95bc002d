#include "operation_kinds.h"

#include <iterator>

#include "decimal_rules.h"
#include "rule_sets.h"
#include "slot_names.h"

namespace vertikon {

namespace {

using enum Operation;

constexpr std::array<Operation, kSlotCount> EverySlot(Operation operation) {
  std::array<Operation, kSlotCount> slots{};
  slots.fill(operation);
  return slots;
}

// Slots 1-6 and 7-12.
constexpr std::array<Operation, kSlotCount> Halves(Operation first, Operation second) {
  std::array<Operation, kSlotCount> slots{};
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = i < 6 ? first : second;
  return slots;
}

// Slots 1-3, 4-6, 7-9 and 10-12.
constexpr std::array<Operation, kSlotCount> Quarters(Operation a, Operation b, Operation c,
                                                     Operation d) {
  const std::array<Operation, 4> quarters = {a, b, c, d};
  std::array<Operation, kSlotCount> slots{};
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = quarters[i / 3];
  return slots;
}

constexpr KindFacts kKinds[] = {
    {"Сложение", EverySlot(Add), FillAdditiveSlots, FillDecimalAdditionSlots, "С",
     &kAdditionSlotNames, &kDecimalAdditionSlotNames},
    {"Вычитание", EverySlot(Subtract), FillAdditiveSlots, FillDecimalSubtractionSlots, "В",
     &kSubtractionSlotNames, &kDecimalSubtractionSlotNames},
    {"Сложение и вычитание", Halves(Add, Subtract), FillAdditionSubtractionSlots,
     FillDecimalAdditionSubtractionSlots, "СВ", &kAdditionSubtractionSlotNames,
     &kDecimalAdditionSubtractionSlotNames},
    {"Умножение", EverySlot(Multiply), FillMultiplicationSlots, FillDecimalMultiplicationSlots, "У",
     &kMultiplicationSlotNames, &kDecimalMultiplicationSlotNames},
    {"Деление", EverySlot(Divide), FillDivisionSlots, FillDecimalDivisionSlots, "Д",
     &kDivisionSlotNames, &kDecimalDivisionSlotNames},
    {"Умножение и деление", Halves(Multiply, Divide), FillMultiplicationDivisionSlots,
     FillDecimalMultiplicationDivisionSlots, "УД", &kMultiplicationDivisionSlotNames,
     &kDecimalMultiplicationDivisionSlotNames},
    {"Все действия", Quarters(Add, Subtract, Multiply, Divide), FillAllOperationsSlots,
     FillDecimalAllOperationsSlots, "АДс", &kAllOperationsSlotNames,
     &kDecimalAllOperationsSlotNames},
};
static_assert(std::size(kKinds) == kKindCount);

}  // namespace

std::string KindFacts::Abbreviation(NumberType numberType) const {
  std::string abbreviation(fileLetters);
  abbreviation += numberType == NumberType::Integers ? "ЦЧ" : "ДД";
  return abbreviation;
}

std::span<const KindFacts, kKindCount> Kinds() { return kKinds; }

const KindFacts* FactsOf(OperationKind kind) {
  if (kind < 1 || kind > kKindCount) return nullptr;
  return &kKinds[kind - 1];
}

Operation OperationOf(OperationKind kind, int slot) { return FactsOf(kind)->OperationOf(slot); }

RuleSet RuleSetFor(OperationKind kind) {
  const KindFacts* facts = FactsOf(kind);
  return facts ? facts->ruleSet : nullptr;
}

}  // namespace vertikon
