/*
 * Keeps one constant table with a row per operation kind and answers lookups from it. The small
 * constexpr helpers build each row's slot operations and the decimal plans, so the table is
 * complete at compile time and needs no set-up call. FactsOf turns a kind into its row and is the
 * one place that checks the range; the free functions below it go through it and then read a field
 * or let the row's own method choose by slot or number type.
 */
#include "operation_kinds.h"

#include <iterator>

#include "kind_descriptions.h"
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
  // The index is zero-based while slots count from 1: i = 5 is slot 6 and still takes first, i = 6
  // is slot 7 and takes second.
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = i < 6 ? first : second;
  return slots;
}

// Slots 1-3, 4-6, 7-9 and 10-12.
constexpr std::array<Operation, kSlotCount> Quarters(Operation a, Operation b, Operation c,
                                                     Operation d) {
  const std::array<Operation, 4> quarters = {a, b, c, d};
  std::array<Operation, kSlotCount> slots{};
  // Integer division picks the group: i = 5 (slot 6) gives 1, so b; i = 9 (slot 10) gives 3, so d.
  // This relies on kSlotCount being 12, since a thirteenth slot would index past the four entries.
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = quarters[i / 3];
  return slots;
}

// The decimal plans: the example type of each slot (S, P, Q: the additive, multiplication and
// division types). An additive type in a subtraction slot is printed as a - b.
constexpr PlannedType S(int type) { return {DecimalFamily::Additive, type}; }
constexpr PlannedType P(int type) { return {DecimalFamily::Multiplication, type}; }
constexpr PlannedType Q(int type) { return {DecimalFamily::Division, type}; }

// Serves both kind 1 and kind 2, which also share FillAdditiveSlots; their rows tell a sum from a
// difference through slotOperations.
constexpr DecimalPlan kAdditivePlan = {S(1), S(2), S(3), S(4),  S(5),  S(6),
                                       S(7), S(8), S(9), S(10), S(11), S(12)};
// Each of the twelve additive types appears once: six in the addition slots 1-6, the other six in
// the subtraction slots 7-12.
constexpr DecimalPlan kAdditionSubtractionPlan = {S(1), S(3), S(4), S(6), S(8),  S(10),
                                                  S(2), S(5), S(7), S(9), S(11), S(12)};
constexpr DecimalPlan kMultiplicationPlan = {P(1), P(2), P(3), P(4),  P(5),  P(6),
                                             P(7), P(8), P(9), P(10), P(11), P(12)};
constexpr DecimalPlan kDivisionPlan = {Q(1), Q(2), Q(3), Q(4),  Q(5),  Q(6),
                                       Q(7), Q(8), Q(9), Q(10), Q(11), Q(12)};
// The order must agree with Halves(Multiply, Divide) in the kind's row: P types in slots 1-6, Q
// types in slots 7-12.
constexpr DecimalPlan kMultiplicationDivisionPlan = {P(1), P(2), P(5), P(6), P(9), P(12),
                                                     Q(1), Q(2), Q(5), Q(7), Q(9), Q(11)};
// Three slots per operation, matching Quarters in the kind's row. A type is not tied to a sign:
// S(4) and S(8) fall in subtraction slots here but in addition slots of kAdditionSubtractionPlan.
constexpr DecimalPlan kAllOperationsPlan = {S(3), S(6), S(10), S(4), S(8), S(12),
                                            P(2), P(6), P(12), Q(2), Q(7), Q(11)};

namespace d = kind_descriptions;

// Row order is part of the contract, because a kind is found by position and no row stores its own
// number. The designated initializers must keep the order in which KindFacts declares its fields.
constexpr KindFacts kKinds[] = {
    {.name = "Сложение",
     .nameInSentence = "сложение",
     .slotOperations = EverySlot(Add),
     .ruleSet = FillAdditiveSlots,
     .decimalPlan = kAdditivePlan,
     .integerDescription = d::kIntegersAddition,
     .decimalDescription = d::kDecimalsAddition,
     .fileLetters = "С",
     .slotNames = &kAdditionSlotNames,
     .decimalSlotNames = &kDecimalAdditionSlotNames},
    {.name = "Вычитание",
     .nameInSentence = "вычитание",
     .slotOperations = EverySlot(Subtract),
     .ruleSet = FillAdditiveSlots,
     .decimalPlan = kAdditivePlan,
     .integerDescription = d::kIntegersSubtraction,
     .decimalDescription = d::kDecimalsSubtraction,
     .fileLetters = "В",
     .slotNames = &kSubtractionSlotNames,
     .decimalSlotNames = &kDecimalSubtractionSlotNames},
    {.name = "Сложение и вычитание",
     .nameInSentence = "сложение и вычитание",
     .slotOperations = Halves(Add, Subtract),
     .ruleSet = FillAdditionSubtractionSlots,
     .decimalPlan = kAdditionSubtractionPlan,
     .integerDescription = d::kIntegersAdditionSubtraction,
     .decimalDescription = d::kDecimalsAdditionSubtraction,
     .fileLetters = "СВ",
     .slotNames = &kAdditionSubtractionSlotNames,
     .decimalSlotNames = &kDecimalAdditionSubtractionSlotNames},
    {.name = "Умножение",
     .nameInSentence = "умножение",
     .slotOperations = EverySlot(Multiply),
     .ruleSet = FillMultiplicationSlots,
     .decimalPlan = kMultiplicationPlan,
     .integerDescription = d::kIntegersMultiplication,
     .decimalDescription = d::kDecimalsMultiplication,
     .fileLetters = "У",
     .slotNames = &kMultiplicationSlotNames,
     .decimalSlotNames = &kDecimalMultiplicationSlotNames},
    {.name = "Деление",
     .nameInSentence = "деление",
     .slotOperations = EverySlot(Divide),
     .ruleSet = FillDivisionSlots,
     .decimalPlan = kDivisionPlan,
     .integerDescription = d::kIntegersDivision,
     .decimalDescription = d::kDecimalsDivision,
     .fileLetters = "Д",
     .slotNames = &kDivisionSlotNames,
     .decimalSlotNames = &kDecimalDivisionSlotNames},
    {.name = "Умножение и деление",
     .nameInSentence = "умножение и деление",
     .slotOperations = Halves(Multiply, Divide),
     .ruleSet = FillMultiplicationDivisionSlots,
     .decimalPlan = kMultiplicationDivisionPlan,
     .integerDescription = d::kIntegersMultiplicationDivision,
     .decimalDescription = d::kDecimalsMultiplicationDivision,
     .fileLetters = "УД",
     .slotNames = &kMultiplicationDivisionSlotNames,
     .decimalSlotNames = &kDecimalMultiplicationDivisionSlotNames},
    {.name = "Все действия",
     .nameInSentence = "все действия",
     .slotOperations = Quarters(Add, Subtract, Multiply, Divide),
     .ruleSet = FillAllOperationsSlots,
     .decimalPlan = kAllOperationsPlan,
     .integerDescription = d::kIntegersAllOperations,
     .decimalDescription = d::kDecimalsAllOperations,
     .fileLetters = "АДс",
     .slotNames = &kAllOperationsSlotNames,
     .decimalSlotNames = &kDecimalAllOperationsSlotNames},
};
// Checks the number of rows, not their order: a new kind needs its row at the end and kKindCount
// raised with it.
static_assert(std::size(kKinds) == kKindCount);

}  // namespace

std::string KindFacts::Abbreviation(NumberType numberType) const {
  std::string abbreviation(fileLetters);
  // The number type's letters always come last: kind 4 gives "УЦЧ" for integers and "УДД" for
  // decimal fractions.
  abbreviation += numberType == NumberType::Integers ? "ЦЧ" : "ДД";
  return abbreviation;
}

std::span<const KindFacts, kKindCount> Kinds() { return kKinds; }

const KindFacts* FactsOf(OperationKind kind) {
  // Kind 0, none chosen, ends here as nullptr; kind 7 is the last valid one and reads kKinds[6].
  if (kind < 1 || kind > kKindCount) return nullptr;
  return &kKinds[kind - 1];
}

// Dereferences the row without a null check, unlike the two lookups below, so the caller must rule
// out kind 0 first.
Operation OperationOf(OperationKind kind, int slot) { return FactsOf(kind)->OperationOf(slot); }

RuleSet RuleSetFor(OperationKind kind) {
  const KindFacts* facts = FactsOf(kind);
  return facts ? facts->ruleSet : nullptr;
}

DescriptionLines KindDescription(OperationKind kind, NumberType numberType) {
  const KindFacts* facts = FactsOf(kind);
  // An empty span lets a caller loop over the lines without testing the kind.
  return facts ? facts->Description(numberType) : DescriptionLines{};
}

}  // namespace vertikon
