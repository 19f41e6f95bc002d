/*
 * Turns the bytes of a text file into UTF-8, then into numbered lines of fields. DelimitedText
 * holds only a view of what is left: each Next cuts a line off it with TakeLine and has SplitLine
 * try the candidate separators, and SplitFields does the quoting in one pass.
 */
#include "delimited_text.h"

#include "text_encoding.h"

namespace vertikon {

namespace {

// An empty separator equals no character, so a tab is blank then; when the tab separates, it is
// not.
bool IsFieldBlank(char c, std::optional<char> separator) {
  return (c == ' ' || c == '\t') && c != separator;
}

// The fields of a line split by separator (none: one field).
void SplitFields(std::string_view line, std::optional<char> separator, DelimitedLine& into) {
  into.fields.clear();
  into.separator = separator;
  std::string field;
  bool quoted = false;
  bool onlyBlanks = true;  // so far in this field: a quote here opens it
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c != '"') {
        field.push_back(c);
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        field.push_back('"');
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"' && onlyBlanks) {
      quoted = true;
      onlyBlanks = false;
      // Drops the blanks before the quote. With ';' the line  "a;b"x;c gives a;bx and c.
      field.clear();
    } else if (c == separator) {
      into.fields.push_back(std::move(field));
      field.clear();
      onlyBlanks = true;
    } else {
      field.push_back(c);
      onlyBlanks = onlyBlanks && IsFieldBlank(c, separator);
    }
  }
  into.unclosedQuote = quoted;
  into.fields.push_back(std::move(field));
}

}  // namespace

std::string_view TextEncodingName(TextEncoding encoding) {
  return encoding == TextEncoding::Utf8 ? "UTF-8" : "Windows-1251";
}

std::string_view WithoutByteOrderMark(std::string_view bytes) {
  if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
  return bytes;
}

DecodedText DecodeTextFile(std::string_view bytes) {
  bytes = WithoutByteOrderMark(bytes);
  if (IsUtf8(bytes)) return {std::string(bytes), TextEncoding::Utf8};
  return {Windows1251ToUtf8(bytes), TextEncoding::Windows1251};
}

std::string_view TakeLine(std::string_view& text) {
  std::size_t end = 0;
  while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
  const std::string_view line = text.substr(0, end);
  if (end == text.size()) {
    text = {};
  } else {
    const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    text.remove_prefix(end + (crlf ? 2 : 1));
  }
  return line;
}

void SplitLine(std::string_view line, std::string_view candidates, DelimitedLine& into) {
  for (const char candidate : candidates) {
    // Saves a split that could only give one field.
    if (line.find(candidate) == std::string_view::npos) continue;
    SplitFields(line, candidate, into);
    if (into.fields.size() > 1) return;  // it stood outside quotes
  }
  // Splitting again clears what the last failed candidate left in separator.
  SplitFields(line, std::nullopt, into);
}

bool DelimitedText::Next(DelimitedLine& line) {
  // Text ending in a line break has no extra line after it: "a\n" is one line, "a\n\n" two.
  if (rest_.empty()) return false;
  line.number = ++number_;
  SplitLine(TakeLine(rest_), candidates_, line);
  return true;
}

}  // namespace vertikon
