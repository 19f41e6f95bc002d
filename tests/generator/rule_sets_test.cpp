/*
 * Checks which rule set each operation kind leads to, and what happens when the maximum is left
 * empty. Called directly, a rule set throws a ConversionError before drawing; within a whole run
 * the same error escapes after the first header of each pane is written.
 */
#include "rule_sets.h"

#include <gtest/gtest.h>

#include "generation_run.h"
#include "integer_text.h"
#include "memory_pane.h"

namespace vertikon {
namespace {

TEST(RuleSetFor, EveryKindHasItsRuleSet) {
  struct Case {
    int kind;
    RuleSet expected;
  };
  // Addition and subtraction share one rule set; the other kinds have one each.
  const Case cases[] = {
      {kAddition, FillAdditiveSlots},
      {kSubtraction, FillAdditiveSlots},
      {kAdditionSubtraction, FillAdditionSubtractionSlots},
      {kMultiplication, FillMultiplicationSlots},
      {kDivision, FillDivisionSlots},
      {kMultiplicationDivision, FillMultiplicationDivisionSlots},
      {kAllOperations, FillAllOperationsSlots},
  };
  for (const Case& c : cases) EXPECT_EQ(RuleSetFor(c.kind), c.expected) << "kind " << c.kind;
  EXPECT_EQ(RuleSetFor(0), nullptr);
  EXPECT_EQ(RuleSetFor(kKindCount + 1), nullptr);
}

// An unchosen max-number list leaves its text empty; each rule set must fail before it draws
// anything, with the conversion error, and never index a table by the missing digits.
TEST(RuleSetFor, EmptyMaxNumberTextFailsBeforeTheFirstDraw) {
  for (int kind = kAddition; kind <= kAllOperations; ++kind) {
    ScriptedRandom random;  // empty: any draw would fail differently
    CardModel model(random);
    model.SetMaxNumberText("");
    model.CardNumber = 1;
    // Caught by hand instead of with EXPECT_THROW, because the message is compared too.
    try {
      RuleSetFor(kind)(ContextOf(model));
      ADD_FAILURE() << "kind " << kind << ": no error";
    } catch (const ConversionError& error) {
      EXPECT_STREQ(error.what(), "'' is not a valid integer value") << "kind " << kind;
    }
  }
}

TEST(RuleSetFor, EmptyMaxNumberTextStopsTheRunAfterTheFirstHeaders) {
  for (int kind = kMultiplication; kind <= kAllOperations; ++kind) {
    SeededRandom random;
    CardModel model(random);
    MemoryPane cards, answers;
    MemoryProgress progress;
    RunParameters parameters;
    parameters.kind = kind;
    parameters.first = 1;
    // More cards than are reached: the error ends the run at card 1 instead of skipping to the
    // next.
    parameters.last = 24;
    parameters.maxNumberText = "";
    parameters.seed = 1;
    EXPECT_THROW(GenerationRun(parameters, model, cards, answers, progress), ConversionError)
        << "kind " << kind;
    // The header is written before the rule set runs, so it stays in the pane with no examples
    // after it.
    EXPECT_EQ(cards.Lines(), std::vector<std::string>{"Вариант " + std::to_string(kind) + ".1."});
    EXPECT_EQ(answers.Lines(), std::vector<std::string>{std::to_string(kind) + ".1."});
  }
}

}  // namespace
}  // namespace vertikon
