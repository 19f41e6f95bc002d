#pragma once
// The operation kinds and everything that differs from kind to kind: the name on the
// radio button, the operation of each slot, the rule set that fills a card of integers and
// the plan of a card of decimal fractions, the descriptions of both number types, the
// letters of the file names. One row per kind in operation_kinds.cpp; every other place
// reads it, and a new kind is a new row.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vertikon {

inline constexpr int kSlotCount = 12;

// OperationKind: the Tag of the operation radio buttons, 1..kKindCount; 0 is none chosen.
using OperationKind = int;

inline constexpr OperationKind kAddition = 1;
inline constexpr OperationKind kSubtraction = 2;
inline constexpr OperationKind kAdditionSubtraction = 3;
inline constexpr OperationKind kMultiplication = 4;
inline constexpr OperationKind kDivision = 5;
inline constexpr OperationKind kMultiplicationDivision = 6;
inline constexpr OperationKind kAllOperations = 7;
inline constexpr int kKindCount = 7;

// NumberType, stored as TypNumber in the settings: its values are the stored ones.
enum class NumberType : std::int32_t { Integers = 1, DecimalFractions = 2 };

// The settings' TypNumber of a number type, and the number type of a stored TypNumber:
// integers for 1, decimal fractions for anything else.
constexpr std::int32_t TypNumberOf(NumberType type) { return static_cast<std::int32_t>(type); }
constexpr NumberType NumberTypeOfTypNumber(std::int32_t typNumber) {
  return typNumber == TypNumberOf(NumberType::Integers) ? NumberType::Integers
                                                        : NumberType::DecimalFractions;
}

enum class Operation { Add, Subtract, Multiply, Divide };

struct RuleContext;
// The contract of a rule set: rule_sets.h.
using RuleSet = void (*)(const RuleContext& context);

// The operand table of a card: operand_table.h.
class SlotPairs;
class DecimalCard;
// What fills a decimal card in place of its kind's plan (tests): decimal_rules.h.
using DecimalRuleSet = void (*)(DecimalCard& card, SlotPairs& table);
// A short Russian name of each slot's special case: slot_names.h.
using SlotNames = std::array<std::string_view, kSlotCount>;

// A decimal card's plan: the example type of each slot, one of twelve types of a family
// (decimal_additive, decimal_multiplication, decimal_division). Slot s at index s - 1.
enum class DecimalFamily : std::uint8_t { Additive, Multiplication, Division };
struct PlannedType {
  DecimalFamily family;
  int type;  // 1..12 of its family
};
using DecimalPlan = std::array<PlannedType, kSlotCount>;

using DescriptionLines = std::span<const std::string_view>;

struct KindFacts {
  std::string_view name;            // the radio button's text, UTF-8
  std::string_view nameInSentence;  // the same within a sentence: "сложение и вычитание"
  std::array<Operation, kSlotCount> slotOperations;
  RuleSet ruleSet;  // fills a card of integers
  DecimalPlan decimalPlan;
  DescriptionLines integerDescription;  // the cards pane's lines while the kind is chosen
  DescriptionLines decimalDescription;
  std::string_view fileLetters;  // the kind's part of a file name: "С", "УД", "АДс"...
  // The names of the slots' special cases, of the integer plan and of the decimal one.
  const SlotNames* slotNames;
  const SlotNames* decimalSlotNames;

  Operation OperationOf(int slot) const {
    return slotOperations[static_cast<std::size_t>(slot - 1)];
  }
  PlannedType PlannedTypeOf(int slot) const {
    return decimalPlan[static_cast<std::size_t>(slot - 1)];
  }
  DescriptionLines Description(NumberType numberType) const {
    return numberType == NumberType::Integers ? integerDescription : decimalDescription;
  }
  // "СЦЧ", "УДДД", ...: the letters of the kind and of the number type.
  std::string Abbreviation(NumberType numberType) const;
};

// The rows in the order of the kinds: row k - 1 is kind k.
std::span<const KindFacts, kKindCount> Kinds();
// nullptr for a kind outside 1..kKindCount.
const KindFacts* FactsOf(OperationKind kind);

// The operation that EvaluateExample applies to a slot (1..12) of a kind (1..kKindCount).
Operation OperationOf(OperationKind kind, int slot);
// The rule set of a kind; nullptr for a kind without one.
RuleSet RuleSetFor(OperationKind kind);
// The description of a kind for a number type; empty for a kind outside 1..kKindCount.
DescriptionLines KindDescription(OperationKind kind, NumberType numberType = NumberType::Integers);

}  // namespace vertikon
