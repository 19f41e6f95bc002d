// The special cases' names: twelve for every kind and number type, one for each slot type,
// and the case a card's own example shows where its slot rotates through several.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "series_code.h"
#include "slot_names.h"

namespace vertikon {
namespace {

constexpr NumberType kNumberTypes[] = {NumberType::Integers, NumberType::DecimalFractions};

// Slots of one kind's plan that test the same special case and so share their name.
struct SameType {
  OperationKind kind;
  NumberType numberType;
  int slot;
  int sameAs;
};
constexpr SameType kSameTypes[] = {
    {kAddition, NumberType::Integers, 3, 2},     // opposite numbers either way round
    {kSubtraction, NumberType::Integers, 4, 1},  // equal numbers, either sign
    {kSubtraction, NumberType::Integers, 3, 2},
};

bool SharesTypeWithEarlier(OperationKind kind, NumberType numberType, int slot, int earlier) {
  for (const SameType& same : kSameTypes)
    if (same.kind == kind && same.numberType == numberType && same.slot == slot &&
        same.sameAs == earlier)
      return true;
  return false;
}

TEST(SlotNamesTest, EveryKindAndNumberTypeNamesItsTwelveSlotTypesApart) {
  for (OperationKind kind = 1; kind <= kKindCount; ++kind)
    for (const NumberType numberType : kNumberTypes)
      for (int slot = 1; slot <= kSlotCount; ++slot) {
        const std::string_view name = SlotName(kind, numberType, slot);
        EXPECT_FALSE(name.empty()) << kind << " " << slot;
        EXPECT_EQ(name.find_first_of("\t\n"), std::string_view::npos);
        for (int earlier = 1; earlier < slot; ++earlier)
          EXPECT_EQ(name == SlotName(kind, numberType, earlier),
                    SharesTypeWithEarlier(kind, numberType, slot, earlier))
              << "kind " << kind << " slots " << earlier << " and " << slot << ": " << name;
      }
}

TEST(SlotNamesTest, TheKindsRowsHoldTheNames) {
  EXPECT_EQ(SlotName(kDivision, NumberType::Integers, 1), "деление нуля");
  EXPECT_EQ(SlotName(kMultiplication, NumberType::Integers, 3), "умножение на −1");
  EXPECT_EQ(FactsOf(kDivision)->decimalSlotNames, &kDecimalDivisionSlotNames);
  EXPECT_EQ(SlotName(kDivision, NumberType::DecimalFractions, 12), "частное отрицательных дробей");
  EXPECT_EQ(SlotName(0, NumberType::DecimalFractions, 1), "");
  EXPECT_EQ(SlotName(kAddition, NumberType::Integers, 0), "");
  EXPECT_EQ(SlotName(kAddition, NumberType::Integers, 13), "");
}

// Over cards of every kind, number type and maximum: a zero operand, a factor or divisor of
// 1 or -1 is always named as such, whatever the slot; no example is left without a name.
TEST(SlotNamesTest, AnExampleWithAZeroOrAUnitIsNamedByIt) {
  for (OperationKind kind = 1; kind <= kKindCount; ++kind)
    for (const NumberType numberType : kNumberTypes)
      for (const std::int32_t maximum : {100, 1000000}) {
        const Series series{kind, maximum, 1, 77, DrawsVersionOf(numberType), numberType};
        for (const Card& card : ReplayCards(series, 1, 24))
          for (const CardExample& example : card.examples) {
            const std::string name(SpecialCaseName(card, example));
            ASSERT_FALSE(name.empty());
            const Decimal zero{};
            const Decimal one = Decimal::Whole(1);
            const bool zeroOperand = example.first == zero || example.second == zero;
            if (!zeroOperand && example.operation == Operation::Divide && example.second == -one) {
              EXPECT_EQ(name, "деление на −1");
            }
            if (!zeroOperand && example.operation == Operation::Multiply &&
                (example.first == -one || example.second == -one)) {
              EXPECT_EQ(name, "умножение на −1");
            }
            if (example.operation == Operation::Multiply && zeroOperand) {
              EXPECT_EQ(name, "нулевой множитель");
            }
            if (example.operation == Operation::Subtract && example.first == zero) {
              EXPECT_EQ(name, "вычитание из нуля");
            }
            if (example.operation == Operation::Add && zeroOperand) {
              EXPECT_EQ(name, "сложение с нулём");
            }
          }
      }
}

// The special division of all operations rotates with the card number through a zero
// dividend, a divisor of 1 or -1 and equal moduli: twelve cards show every one of them.
TEST(SlotNamesTest, TheRotatingDivisionOfAllOperationsIsNamedByItsCase) {
  const Series series{kAllOperations, 1000, 1, 5, kDrawsVersion, NumberType::Integers};
  std::set<std::string> cases;
  for (const Card& card : ReplayCards(series, 1, 12))
    for (const CardExample& example : card.examples)
      if (example.slot == 10) cases.insert(std::string(SpecialCaseName(card, example)));
  EXPECT_EQ(cases, (std::set<std::string>{"деление нуля", "деление на 1", "деление на −1",
                                          "деление чисел с равными модулями"}));
}

}  // namespace
}  // namespace vertikon
