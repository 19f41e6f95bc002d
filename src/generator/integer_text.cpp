/*
 * Converts between text and whole numbers, refusing with ConversionError whatever does not fit 32
 * bits on the way in.
 */
#include "integer_text.h"

#include <charconv>
#include <limits>

namespace vertikon {

ConversionError::ConversionError(std::string_view text)
    : UserError("'" + std::string(text) + "' is not a valid integer value") {}

std::int32_t StrToInt(std::string_view text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) throw ConversionError(text);
  std::int64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') throw ConversionError(text);
    value = value * 10 + (c - '0');
    // Lets 2147483648 through because it is valid after a minus sign; without one the range check
    // below refuses it. Stopping here also keeps long digit strings from overflowing the 64-bit
    // value.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
      throw ConversionError(text);
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max() ||
      value < std::numeric_limits<std::int32_t>::min())
    throw ConversionError(text);
  return static_cast<std::int32_t>(value);
}

void AppendInt(std::string& out, std::int64_t value) {
  // The longest 64-bit value takes 20 characters, so to_chars cannot run out of room.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

std::string IntToStr(std::int64_t value) {
  std::string text;
  AppendInt(text, value);
  return text;
}

}  // namespace vertikon
