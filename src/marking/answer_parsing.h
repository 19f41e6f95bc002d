#pragma once
// A student's answer as typed into a field or a line of a file: a number, nothing, or text
// that is no number, with the reason the field shows.
//
// Accepted: an optional sign (-, + or the minus sign U+2212), the whole part with or without
// thousands separators (a space, a no-break space U+00A0 or a narrow no-break space U+202F
// between groups of three digits), a decimal comma or point and up to three places, the
// whole in brackets as the cards print negative operands, blanks around it: "-2,25",
// "−2,25", "-2.25", "2,250", "+7", "(-7)", "1 000 000". Zeros beyond the third place are
// accepted ("2,2500" is 2,25): the value is still exactly one a card can have.

#include <string>
#include <string_view>
#include <utility>

#include "decimal.h"

namespace vertikon {

struct ParsedAnswer {
  enum class Kind { NotAnswered, Number, Unreadable };
  Kind kind = Kind::NotAnswered;
  Decimal value;       // for a Number
  std::string reason;  // for Unreadable: why, in Russian, as the field says it

  static ParsedAnswer Number(Decimal value) { return {Kind::Number, value, {}}; }
  static ParsedAnswer Unreadable(std::string reason) {
    return {Kind::Unreadable, {}, std::move(reason)};
  }
  friend bool operator==(const ParsedAnswer&, const ParsedAnswer&) = default;
};

ParsedAnswer ParseAnswer(std::string_view text);

}  // namespace vertikon
