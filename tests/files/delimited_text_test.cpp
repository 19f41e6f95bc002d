// The one reader of delimited text: the bytes' encoding, the line ends, a line's separator
// and its quotes.

#include "delimited_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vertikon {
namespace {

// The encoding is judged on what follows the mark: EF BB BF before C8 E2 is dropped, and the rest
// is still read as Windows-1251, giving "Ив". Only one mark is taken off, and empty input counts
// as UTF-8.
TEST(DecodeTextFile, AByteOrderMarkGoesAndTheBytesSayTheirEncoding) {
  const struct {
    const char* name;
    std::string bytes;
    std::string text;
    TextEncoding encoding;
  } cases[] = {
      {"UTF-8", "Ёлкин", "Ёлкин", TextEncoding::Utf8},
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBFЁлкин", "Ёлкин", TextEncoding::Utf8},
      {"a second mark is text", "\xEF\xBB\xBF\xEF\xBB\xBF", "\xEF\xBB\xBF", TextEncoding::Utf8},
      {"nothing", "", "", TextEncoding::Utf8},
      {"Windows-1251", "\xA8\xEB\xEA\xE8\xED", "Ёлкин", TextEncoding::Windows1251},
      {"a mark before bytes that are not UTF-8", "\xEF\xBB\xBF\xC8\xE2", "Ив",
       TextEncoding::Windows1251},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedText decoded = DecodeTextFile(c.bytes);
    EXPECT_EQ(decoded.text, c.text);
    EXPECT_EQ(decoded.encoding, c.encoding);
  }
  EXPECT_EQ(TextEncodingName(TextEncoding::Utf8), "UTF-8");
  EXPECT_EQ(TextEncodingName(TextEncoding::Windows1251), "Windows-1251");
}

// Keeps each line's number and first field only. Reading fields[0] relies on a blank line still
// giving one empty field.
std::vector<std::pair<int, std::string>> LinesOf(std::string_view text) {
  std::vector<std::pair<int, std::string>> lines;
  DelimitedText reader(text, ";");
  for (DelimitedLine line; reader.Next(line);) lines.emplace_back(line.number, line.fields[0]);
  return lines;
}

TEST(DelimitedText, LfCrlfAndCrEachEndALineAndBlankLinesAreCounted) {
  const std::vector<std::pair<int, std::string>> expected = {{1, "a"}, {2, ""}, {3, "b"}};
  for (const std::string end : {"\n", "\r\n", "\r"}) {
    EXPECT_EQ(LinesOf("a" + end + end + "b" + end), expected) << ::testing::PrintToString(end);
    EXPECT_EQ(LinesOf("a" + end + end + "b"), expected) << "without the last line end";
  }
  EXPECT_EQ(LinesOf("a\r\nb\rc\nd"),
            (std::vector<std::pair<int, std::string>>{{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}}));
  EXPECT_EQ(LinesOf("\r\r\n"), (std::vector<std::pair<int, std::string>>{{1, ""}, {2, ""}}));
  // Empty text has no line at all, while SplitLine given an empty line makes one empty field.
  EXPECT_EQ(LinesOf(""), (std::vector<std::pair<int, std::string>>{}));
}

// A quote counts only at the start of a field, with blanks allowed before it. So ab"c;d" is split
// at its ';' and keeps both quotes, while a field that opens with blanks and "q" loses them and
// runs on into the text after: q tail.
TEST(SplitLine, TheFirstCandidateOutsideQuotesSeparatesAndQuotesOpenOnlyAtAFieldsStart) {
  const struct {
    const char* name;
    std::string line;
    std::string candidates;
    std::vector<std::string> fields;
    std::optional<char> separator;
    bool unclosed;
  } cases[] = {
      {"semicolons", "a;b;c", ";,", {"a", "b", "c"}, ';', false},
      {"commas on a line without ';'", "a,b", ";,", {"a", "b"}, ',', false},
      {"';' before ','", "a;2,5", ";,", {"a", "2,5"}, ';', false},
      {"a quoted comma", "\"2,5\",3", ";,", {"2,5", "3"}, ',', false},
      {"a separator only inside quotes", "\"a;b\"", ";,", {"a;b"}, std::nullopt, false},
      {"a doubled quote inside quotes",
       "\"say \"\"hi\"\"\";x",
       ";,",
       {"say \"hi\"", "x"},
       ';',
       false},
      {"a quote inside a field", "ab\"c;d\"", ";,", {"ab\"c", "d\""}, ';', false},
      {"blanks before a quote, text after it", "  \"q\" tail;x", ";,", {"q tail", "x"}, ';', false},
      {"a quote left open", "a;\"open;x", ";,", {"a", "open;x"}, ';', true},
      {"a tab before ';'", "a\tb;c", "\t;,", {"a", "b;c"}, '\t', false},
      {"a quote after a tab", "x\t\"y\tz\"", "\t;,", {"x", "y\tz"}, '\t', false},
      {"empty fields", "a;;", ";,", {"a", "", ""}, ';', false},
      {"nothing", "", ";,", {""}, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DelimitedLine line;
    SplitLine(c.line, c.candidates, line);
    EXPECT_EQ(line.fields, c.fields);
    // No separator is reported when every candidate stands inside quotes or none is there; the
    // line is then one field.
    EXPECT_EQ(line.separator, c.separator);
    // An open quote hides the separators after it: in a;"open;x the first ';' splits, the second
    // stays in the field open;x, and this flag is what tells that the quote never closed.
    EXPECT_EQ(line.unclosedQuote, c.unclosed);
  }
}

}  // namespace
}  // namespace vertikon
