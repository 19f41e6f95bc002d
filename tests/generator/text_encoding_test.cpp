/*
 * Checks the conversions between code points, UTF-8 and Windows-1251, and the escaped form of text
 * meant for display. Valid characters are taken there and back, while malformed input must be
 * reported by a length of 0, false or an empty optional, depending on the function.
 */
#include "text_encoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vertikon {
namespace {

TEST(TextEncoding, EveryCodePointGoesThroughUtf8AndBack) {
  for (char32_t point = 0; point <= 0x10FFFF; ++point) {
    // Surrogates are not characters of their own and have no valid UTF-8 form.
    if (point >= 0xD800 && point <= 0xDFFF) continue;
    std::string bytes;
    AppendUtf8(bytes, point);
    // The extra letter shows that decoding stops at the character's own end.
    const Utf8Character character = FirstUtf8Character(bytes + "x");
    ASSERT_EQ(character.point, point);
    ASSERT_EQ(character.length, bytes.size()) << static_cast<std::uint32_t>(point);
    ASSERT_TRUE(IsUtf8(bytes));
  }
  // The sample mixes characters of one, two, three and four bytes.
  EXPECT_EQ(DecodeUtf8("Ёж → 𝑥"), std::u32string(U"Ёж → 𝑥"));
  EXPECT_EQ(EncodeUtf8(U"Ёж → 𝑥"), "Ёж → 𝑥");
}

TEST(TextEncoding, MalformedUtf8IsNoCharacter) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"a continuation byte alone", "\x80"},
      {"a lead byte no character has", "\xF5\x80\x80\x80"},
      {"an overlong two-byte form", "\xC0\x80"},
      {"an overlong three-byte form", "\xE0\x80\x80"},
      {"an overlong four-byte form", "\xF0\x80\x80\x80"},
      {"a surrogate half", "\xED\xA0\x80"},
      {"past U+10FFFF", "\xF4\x90\x80\x80"},
      {"cut short", "\xE2\x82"},
      {"a lead byte followed by no continuation", "\xD0\x41"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FirstUtf8Character(c.bytes).length, 0u);
    // The valid start must not hide the bad bytes after it.
    EXPECT_FALSE(IsUtf8("ok" + c.bytes));
    EXPECT_EQ(DecodeUtf8("ok" + c.bytes), std::nullopt);
  }
}

TEST(TextEncoding, EveryWindows1251ByteHasItsCodePointAndBack) {
  EXPECT_EQ(Windows1251Point(0xC0), U'А');
  EXPECT_EQ(Windows1251Point(0xFF), U'я');
  EXPECT_EQ(Windows1251Point(0xA8), U'Ё');
  EXPECT_EQ(Windows1251Point(0xB9), U'№');
  EXPECT_EQ(Windows1251Point(0x98), kReplacementCharacter);
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    // This byte has no character in Windows-1251, so it cannot make the round trip.
    if (byte == 0x98) continue;
    EXPECT_EQ(Windows1251Byte(Windows1251Point(static_cast<unsigned char>(byte))), byte) << byte;
  }
  // A result of 0 means the code page has no byte for the character.
  EXPECT_EQ(Windows1251Byte(kReplacementCharacter), 0);
  EXPECT_EQ(Windows1251Byte(U'ü'), 0);
  EXPECT_EQ(Windows1251ToUtf8("M\xFC\x6C\x6C\x65r \xC8\xE2\xE0\xED"), "Mьller Иван");
}

TEST(TextEncoding, PrintableTextEscapesControlsAndStrayBytes) {
  const struct {
    const char* name;
    std::string text;
    std::string shown;
  } cases[] = {
      {"text", "Иванов 2,5 → ✓", "Иванов 2,5 → ✓"},
      {"NUL", std::string("a\0b", 3), "a\\x00b"},
      {"BEL, ESC and DEL", "\x07\x1B[2J\x7F", "\\x07\\x1B[2J\\x7F"},
      {"a tab and a line end", "a\tb\r\n", "a\\x09b\\x0D\\x0A"},
      {"a C1 control", "\xC2\x85", "\\u0085"},
      {"a byte that is no character", "\xFF\xD0", "\\xFF\\xD0"},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintableText(c.text), c.shown) << c.name;
}

}  // namespace
}  // namespace vertikon
