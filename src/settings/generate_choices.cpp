/*
 * Turns the window's field values into a run's parameters and fills the same fields from the
 * stored settings, where numbers stay raw until RunParametersOf clamps them.
 */
#include "generate_choices.h"

#include <algorithm>

namespace vertikon {

std::int32_t CardNumberOfField(std::int32_t fieldValue) {
  // With limits of 1 and 9999, a stored 0 becomes 1 and 12000 becomes 9999.
  return std::clamp(fieldValue, kLowestCardNumber, kHighestCardNumber);
}

RunParameters RunParametersOf(const GenerateChoices& choices) {
  RunParameters parameters;
  parameters.kind = choices.kind;
  parameters.first = CardNumberOfField(choices.firstField);
  parameters.last = CardNumberOfField(choices.lastField);
  parameters.maxNumberText = choices.maxNumberText;
  parameters.numberType = choices.numberType;
  return parameters;
}

GenerateChoices ChoicesAtStart(const Parameters& parameters, int kind) {
  GenerateChoices choices;
  choices.kind = kind;
  choices.firstField = parameters.BegNumber;
  choices.lastField = parameters.EndNumber;
  const std::int32_t index = parameters.MaxNumberIndex;
  // The sign is tested before the cast, because -1 as a size would be huge.
  if (index >= 0 && static_cast<std::size_t>(index) < kMaxNumberTexts.size())
    choices.maxNumberText = kMaxNumberTexts[static_cast<std::size_t>(index)];
  choices.numberType = NumberTypeOfTypNumber(parameters.TypNumber);
  return choices;
}

}  // namespace vertikon
