#pragma once
// Integer <-> text conversions with the run-time library's failure: a text that is not a
// whole number fails with "'<text>' is not a valid integer value".

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "user_error.h"

namespace vertikon {

// The run-time library's own text, in English as the program has always shown it.
class ConversionError : public UserError {
 public:
  explicit ConversionError(std::string_view text);
};

// Accepts an optional sign and decimal digits within the 32-bit range; nothing else.
std::int32_t StrToInt(std::string_view text);

// Appends the plain decimal text of value (no grouping, '-' for negatives).
void AppendInt(std::string& out, std::int64_t value);
std::string IntToStr(std::int64_t value);

}  // namespace vertikon
