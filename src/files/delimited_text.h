#pragma once
// Text files of lines and fields as teachers and spreadsheets write them: class lists,
// answers, and any later import read them here, by one set of rules.
// - Bytes: a UTF-8 byte order mark is dropped; the rest is UTF-8 when it is well-formed,
//   Windows-1251 otherwise (what spreadsheets on Russian Windows save), and says which.
// - Lines end in LF, CRLF or CR alone.
// - The separator of a line is the first of the format's candidates that it holds outside
//   quotes; a line with none is one field. Spreadsheets write one separator throughout,
//   and a line typed by hand with another is still read as it was meant.
// - A field may be quoted as spreadsheets write it: a '"' at the field's start (blanks
//   before it aside) opens it, "" inside is a quote, and what follows the closing quote up
//   to the separator is kept. A quote anywhere else is an ordinary character. A quoted
//   field ends on its line: a quote left open is a fault of that line, not of the file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vertikon {

enum class TextEncoding { Utf8, Windows1251 };
// «UTF-8», «Windows-1251».
std::string_view TextEncodingName(TextEncoding encoding);

struct DecodedText {
  std::string text;  // UTF-8, without the byte order mark
  TextEncoding encoding = TextEncoding::Utf8;
};
DecodedText DecodeTextFile(std::string_view bytes);
// The bytes after a leading UTF-8 byte order mark.
std::string_view WithoutByteOrderMark(std::string_view bytes);

struct DelimitedLine {
  int number = 0;  // 1-based, as an editor counts lines
  std::vector<std::string> fields;
  std::optional<char> separator;  // none: the line is one field
  bool unclosedQuote = false;     // the fields are then as far as the line went
};

// The fields of one line, by the first of the candidates that separates them.
void SplitLine(std::string_view line, std::string_view candidates, DelimitedLine& into);

// The lines of decoded text one after another, each split into its fields. The text must
// outlive the reader.
class DelimitedText {
 public:
  DelimitedText(std::string_view text, std::string_view candidates)
      : rest_(text), candidates_(candidates) {}
  // The next line, blank ones included; false after the last.
  bool Next(DelimitedLine& line);

 private:
  std::string_view rest_;
  std::string_view candidates_;
  int number_ = 0;
};

// Takes the first line off text; LF, CRLF or CR ends it.
std::string_view TakeLine(std::string_view& text);

}  // namespace vertikon
