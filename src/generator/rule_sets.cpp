/*
 * Builds a rule set's context, whose table and digit count are the model's own.
 */
#include "rule_sets.h"

namespace vertikon {

RuleContext ContextOf(CardModel& model) {
  return {model.RandomDraws(), model.MaxNumberChosen(), model.CardNumber, model.OperandTable,
          model.DigitCount};
}

}  // namespace vertikon
