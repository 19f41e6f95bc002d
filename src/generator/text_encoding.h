#pragma once
// Code points of text in UTF-8 and in Windows-1251, the two encodings that the files of a
// class (lists, answers) and the RTF documents come in. What a student, a teacher or a
// scanner sent may be anything, so malformed UTF-8 is reported, not assumed away.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vertikon {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
// U+FEFF in UTF-8: what spreadsheet programs take as the mark of a UTF-8 file.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The character that starts text and how many bytes it takes; a length of 0 when the first
// byte starts no well-formed character (an overlong form, a surrogate, past U+10FFFF, cut
// short). text is not empty.
struct Utf8Character {
  char32_t point = 0;
  std::size_t length = 0;
};
inline Utf8Character FirstUtf8Character(std::string_view text) {
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80U) return {lead, 1};
  const std::size_t length = lead >= 0xC2U && lead <= 0xDFU   ? 2
                             : lead >= 0xE0U && lead <= 0xEFU ? 3
                             : lead >= 0xF0U && lead <= 0xF4U ? 4
                                                              : 0;
  if (length == 0 || length > text.size()) return {};
  char32_t point = lead & (0x7FU >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0U) != 0x80U) return {};
    point = point << 6 | (byte & 0x3FU);
  }
  if (point < kMinimum[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
    return {};
  return {point, length};
}

// The code points of text, or nothing when it is not well-formed UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view text);
bool IsUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t point);
std::string EncodeUtf8(std::u32string_view text);

// The code point of a Windows-1251 byte; U+FFFD for 0x98, which has none.
char32_t Windows1251Point(unsigned char byte);
// The Windows-1251 byte of a code point above U+007F, or 0 when the code page lacks it.
unsigned char Windows1251Byte(char32_t point);
// Windows-1251 bytes as UTF-8.
std::string Windows1251ToUtf8(std::string_view bytes);

// Text for a message or a table: well-formed UTF-8 stays as it is, but a control character
// (NUL, BEL, ESC, ..., DEL and U+0080..U+009F) and a byte that is no part of a character
// are shown as \xNN (\u0085 for the C1 controls), so that quoting any input leaves
// printable text.
std::string PrintableText(std::string_view text);

// A space, a tab, a line end, a no-break space (U+00A0) or a narrow one (U+202F).
bool IsBlank(char32_t point);
std::u32string_view TrimBlanks(std::u32string_view text);

}  // namespace vertikon
