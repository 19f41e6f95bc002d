/*
 * Converts between UTF-8 bytes and code points, and trims blanks from decoded text. Decoding is
 * strict: one malformed sequence rejects the whole text, so a caller never gets a partly decoded
 * string.
 */
#include "utf8_text.h"

namespace vertikon {

namespace {

constexpr char32_t kNoBreakSpace = 0xA0;
constexpr char32_t kNarrowNoBreakSpace = 0x202F;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

// The length of the sequence a lead byte starts and its payload bits; 0 for no lead byte.
std::size_t SequenceLength(unsigned char lead) {
  // The gaps between the ranges are deliberate: 0x80..0xBF are continuation bytes, 0xC0 and 0xC1
  // could only start overlong forms, and 0xF5 and above would pass U+10FFFF.
  if (lead < 0x80U) return 1;
  if (lead >= 0xC2U && lead <= 0xDFU) return 2;
  if (lead >= 0xE0U && lead <= 0xEFU) return 3;
  if (lead >= 0xF0U && lead <= 0xF4U) return 4;
  return 0;
}

}  // namespace

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  // The smallest point that needs a sequence of each length, indexed by that length; index 0 is
  // never used.
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  std::u32string points;
  points.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    const std::size_t length = SequenceLength(lead);
    // Checked before the continuation bytes are read, so a sequence cut off at the end of the text
    // is not read past it.
    if (length == 0 || pos + length > text.size()) return std::nullopt;
    // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // For D0 96 the lead gives 0x10, and the next byte makes it 0x10 << 6 | 0x16 = 0x416, "Ж".
    char32_t point = length == 1 ? lead : lead & (0x7FU >> length);
    for (std::size_t i = 1; i < length; ++i) {
      const auto byte = static_cast<unsigned char>(text[pos + i]);
      if (!IsContinuation(byte)) return std::nullopt;
      point = point << 6 | (byte & 0x3FU);
    }
    // Refuses overlong forms (E0 80 80 gives 0, below 0x800), points past the Unicode range and
    // UTF-16 surrogates.
    if (point < kMinimum[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
      return std::nullopt;
    points.push_back(point);
    pos += length;
  }
  return points;
}

void AppendUtf8(std::string& out, char32_t point) {
  const auto byte = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
  if (point < 0x80) {
    byte(point);
  } else if (point < 0x800) {
    byte(0xC0 | point >> 6);
    byte(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    byte(0xE0 | point >> 12);
    byte(0x80 | (point >> 6 & 0x3F));
    byte(0x80 | (point & 0x3F));
  } else {
    byte(0xF0 | point >> 18);
    byte(0x80 | (point >> 12 & 0x3F));
    byte(0x80 | (point >> 6 & 0x3F));
    byte(0x80 | (point & 0x3F));
  }
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (const char32_t point : text) AppendUtf8(out, point);
  return out;
}

bool IsBlank(char32_t point) {
  return point == U' ' || point == U'\t' || point == U'\r' || point == U'\n' ||
         point == kNoBreakSpace || point == kNarrowNoBreakSpace;
}

// The result is a view into the caller's text, so it must not outlive that text; blanks inside
// stay.
std::u32string_view TrimBlanks(std::u32string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace vertikon
