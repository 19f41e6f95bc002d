/*
 * Checks that the table of operation kinds and the lookup by tag agree: tag k finds row k - 1 with
 * its names, descriptions and rule set, and a tag outside the range finds nothing.
 */
#include "operation_kinds.h"

#include <gtest/gtest.h>

namespace vertikon {
namespace {

TEST(OperationKinds, RowsAreTheKindsInTheOrderOfTheirTags) {
  struct Case {
    OperationKind kind;
    const char* name;
    const char* inSentence;
  };
  const Case cases[] = {
      {kAddition, "Сложение", "сложение"},
      {kSubtraction, "Вычитание", "вычитание"},
      {kAdditionSubtraction, "Сложение и вычитание", "сложение и вычитание"},
      {kMultiplication, "Умножение", "умножение"},
      {kDivision, "Деление", "деление"},
      {kMultiplicationDivision, "Умножение и деление", "умножение и деление"},
      {kAllOperations, "Все действия", "все действия"},
  };
  ASSERT_EQ(std::size(cases), Kinds().size());
  for (const Case& c : cases) {
    // Stops the test here, since the lines below read through the pointer.
    ASSERT_NE(FactsOf(c.kind), nullptr) << c.name;
    // Comparing addresses shows that the lookup gives the row itself, not an equal copy; tag 1 is
    // row 0.
    EXPECT_EQ(FactsOf(c.kind), &Kinds()[static_cast<std::size_t>(c.kind - 1)]) << c.name;
    EXPECT_EQ(FactsOf(c.kind)->name, c.name);
    EXPECT_EQ(FactsOf(c.kind)->nameInSentence, c.inSentence);
    EXPECT_FALSE(FactsOf(c.kind)->Description(NumberType::Integers).empty()) << c.name;
    EXPECT_FALSE(FactsOf(c.kind)->Description(NumberType::DecimalFractions).empty()) << c.name;
    EXPECT_NE(FactsOf(c.kind)->ruleSet, nullptr) << c.name;
  }
}

TEST(OperationKinds, NoFactsOutsideTheKinds) {
  // 0 and kKindCount + 1 are the nearest tags outside the range on either side.
  for (const OperationKind kind : {-1, 0, kKindCount + 1}) {
    EXPECT_EQ(FactsOf(kind), nullptr) << kind;
    EXPECT_EQ(RuleSetFor(kind), nullptr) << kind;
  }
}

}  // namespace
}  // namespace vertikon
