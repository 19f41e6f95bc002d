/*
 * Converts text between UTF-8, code points and Windows-1251, escapes control characters for
 * display and trims blanks. The UTF-8 readers ask FirstUtf8Character for the next character and
 * cut its length off the view; a length of 0 marks malformed input. DecodeUtf8 and IsUtf8 give up
 * there, while PrintableText escapes one byte and goes on. One table and the two Cyrillic bounds
 * serve both directions of the Windows-1251 mapping, so they cannot drift apart.
 */
#include "text_encoding.h"

#include <array>

namespace vertikon {

namespace {

constexpr char32_t kNoBreakSpace = 0xA0;
constexpr char32_t kNarrowNoBreakSpace = 0x202F;

// Code points of the bytes 0x80..0xBF of Windows-1251; 0x98 has none. 0xC0..0xFF are
// U+0410..U+044F in order.
constexpr std::array<char32_t, 64> kWindows1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};
constexpr char32_t kFirstCyrillicCapital = 0x0410;  // А, the byte 0xC0
constexpr char32_t kLastCyrillicSmall = 0x044F;     // я, the byte 0xFF

bool IsControl(char32_t point) { return point < 0x20 || (point >= 0x7F && point <= 0x9F); }

// Writes exactly the given number of hex digits, highest first: 0x1B with 2 digits is shifted by
// 4, then by 0, giving "1B". Higher bits are dropped.
void AppendEscaped(std::string& out, std::string_view prefix, unsigned value, int digits) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  out += prefix;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(value >> shift) & 15U];
}

}  // namespace

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string points;
  points.reserve(text.size());
  while (!text.empty()) {
    const Utf8Character character = FirstUtf8Character(text);
    // The points decoded so far are discarded, so a caller never sees a partial text.
    if (character.length == 0) return std::nullopt;
    points.push_back(character.point);
    text.remove_prefix(character.length);
  }
  return points;
}

bool IsUtf8(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = FirstUtf8Character(text).length;
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

// U+0416 (Ж) takes the two-byte form: 0xC0 | 0x10 = 0xD0, then 0x80 | 0x16 = 0x96. The caller must
// pass a valid code point; none is rejected here.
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

char32_t Windows1251Point(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xC0) return kFirstCyrillicCapital + (byte - 0xC0U);
  return kWindows1251High[byte - 0x80U];
}

// Returns 0 for a point without a high byte. That includes ASCII, which callers must handle
// themselves.
unsigned char Windows1251Byte(char32_t point) {
  if (point >= kFirstCyrillicCapital && point <= kLastCyrillicSmall)
    return static_cast<unsigned char>(0xC0 + (point - kFirstCyrillicCapital));
  // The filler at 0x98 must not match, or a replacement character would be encoded as that
  // unassigned byte.
  for (std::size_t i = 0; i < kWindows1251High.size(); ++i)
    if (kWindows1251High[i] == point && point != kReplacementCharacter)
      return static_cast<unsigned char>(0x80 + i);
  return 0;
}

std::string Windows1251ToUtf8(std::string_view bytes) {
  std::string text;
  // Two bytes hold a Cyrillic letter; the string grows if there are many three-byte characters
  // such as €.
  text.reserve(bytes.size() * 2);
  for (const char byte : bytes)
    AppendUtf8(text, Windows1251Point(static_cast<unsigned char>(byte)));
  return text;
}

std::string PrintableText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const Utf8Character character = FirstUtf8Character(text);
    if (character.length == 0 || character.point < 0x80) {
      const auto byte = static_cast<unsigned char>(text[0]);
      if (character.length == 0 || IsControl(byte))
        AppendEscaped(shown, "\\x", byte, 2);
      else
        shown += text[0];
      // Advancing a single byte after a malformed one lets a valid character right behind it still
      // be shown.
      text.remove_prefix(1);
    } else {
      // Only U+0080..U+009F can be controls here, so four digits are enough.
      if (IsControl(character.point))
        AppendEscaped(shown, "\\u", static_cast<unsigned>(character.point), 4);
      else
        shown += text.substr(0, character.length);
      text.remove_prefix(character.length);
    }
  }
  return shown;
}

bool IsBlank(char32_t point) {
  return point == U' ' || point == U'\t' || point == U'\r' || point == U'\n' ||
         point == kNoBreakSpace || point == kNarrowNoBreakSpace;
}

// The result points into the caller's text and is empty if all of it is blank.
std::u32string_view TrimBlanks(std::u32string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace vertikon
