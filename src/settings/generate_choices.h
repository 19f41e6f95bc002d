#pragma once
// What a press of Generate hands the run: the window's choices as they stand, with the
// card numbers taken the way a card-number field corrects itself on losing the focus.
//
// The fields show a stored number as it is, however far outside 1..9999, and correct it
// only when they lose the focus; the run never sees such a number. Needs no widget, so
// that the fuzz build reaches it from the settings file.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "card_model.h"
#include "generation_run.h"
#include "settings_file.h"

namespace vertikon {

struct GenerateChoices {
  int kind = 0;
  std::int32_t firstField = 1;  // the values of the two card-number fields
  std::int32_t lastField = 1;
  std::string maxNumberText;  // "" when no item of the list is chosen
  NumberType numberType = NumberType::Integers;
};

// A field's value as the run takes it: clamped to kLowestCardNumber..kHighestCardNumber.
std::int32_t CardNumberOfField(std::int32_t fieldValue);

// The run's parameters for the choices; the seed is left to the caller.
RunParameters RunParametersOf(const GenerateChoices& choices);

// The choices of a window just opened with these parameters once an operation is chosen:
// the list item MaxNumberIndex (none outside the list), the fields as stored, integers
// for TypNumber 1 and fractions otherwise.
GenerateChoices ChoicesAtStart(const Parameters& parameters, int kind);

}  // namespace vertikon
