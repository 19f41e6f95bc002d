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

// The character that starts text and how many bytes it takes; a length of 0 when the first
// byte starts no well-formed character (an overlong form, a surrogate, past U+10FFFF, cut
// short). text is not empty.
struct Utf8Character {
  char32_t point = 0;
  std::size_t length = 0;
};
Utf8Character FirstUtf8Character(std::string_view text);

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
