// The INI layer on arbitrary bytes as a settings file: binary, NULs, huge lines, CR-only,
// LF and CRLF line ends, mixed. A small reader of its own, written apart from the layer,
// says what each key must read as (the first such key of the first such section, its
// value an integer, or else the default), and exactly which bytes a write may change: the
// key's value up to its line end, or one key line added after the section's last line
// that is not blank, or one section appended at the end. Every other byte stays.

#include <fuzzer/FuzzedDataProvider.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings_file.h"

namespace {

using vertikon::IniText;

void Require(bool condition) {
  if (!condition) std::abort();
}

// ---- the reference reader -----------------------------------------------------------------

struct TextLine {
  std::string_view text;  // without its line end
  std::size_t begin;
  std::size_t next;  // where the next line begins
  bool HasLineEnd() const { return next > begin + text.size(); }
};

std::vector<TextLine> LinesOf(std::string_view bytes) {
  std::vector<TextLine> lines;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    const bool crlf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
    lines.push_back({bytes.substr(begin, i - begin), begin, i + 1 + crlf});
    i += crlf;
    begin = i + 1;
  }
  if (begin < bytes.size()) lines.push_back({bytes.substr(begin), begin, bytes.size()});
  return lines;
}

std::string_view WithoutBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// "[name]" with blanks around either; text after the "]" does not count.
std::optional<std::string_view> HeaderName(std::string_view line) {
  const std::string_view text = WithoutBlanks(line);
  if (text.empty() || text[0] != '[') return std::nullopt;
  const std::size_t close = text.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return WithoutBlanks(text.substr(1, close - 1));
}

// The offset of the "=" of a key line of that key, if the line is one.
std::optional<std::size_t> KeyEquals(std::string_view line, std::string_view key) {
  const std::string_view text = WithoutBlanks(line);
  if (HeaderName(line) || (!text.empty() && text[0] == ';')) return std::nullopt;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos || !SameLetters(WithoutBlanks(line.substr(0, equals)), key))
    return std::nullopt;
  return equals;
}

// A decimal integer within 32 bits, with one optional sign.
std::optional<std::int32_t> IntegerOf(std::string_view text) {
  if (!text.empty() && text[0] == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text[0] == '-') return std::nullopt;
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

struct Found {
  std::optional<std::size_t> header;  // line of the first such section
  std::size_t end = 0;                // one past its last line
  std::optional<std::size_t> keyLine;
};

Found Find(const std::vector<TextLine>& lines, std::string_view section, std::string_view key) {
  Found found;
  for (std::size_t i = 0; i < lines.size() && !found.header; ++i) {
    const auto name = HeaderName(lines[i].text);
    if (name && SameLetters(*name, section)) found.header = i;
  }
  if (!found.header) return found;
  found.end = *found.header + 1;
  while (found.end < lines.size() && !HeaderName(lines[found.end].text)) ++found.end;
  for (std::size_t i = *found.header + 1; i < found.end && !found.keyLine; ++i)
    if (KeyEquals(lines[i].text, key)) found.keyLine = i;
  return found;
}

std::int32_t ExpectedRead(const std::vector<TextLine>& lines, std::string_view section,
                          std::string_view key, std::int32_t defaultValue) {
  const Found found = Find(lines, section, key);
  if (!found.keyLine) return defaultValue;
  const std::string_view line = lines[*found.keyLine].text;
  return IntegerOf(WithoutBlanks(line.substr(*KeyEquals(line, key) + 1))).value_or(defaultValue);
}

std::string FirstLineEnd(std::string_view bytes, const std::vector<TextLine>& lines) {
  for (const TextLine& line : lines)
    if (line.HasLineEnd())
      return std::string(
          bytes.substr(line.begin + line.text.size(), line.next - line.begin - line.text.size()));
  return "\n";
}

std::string ExpectedWrite(const std::string& bytes, const std::string& section,
                          const std::string& key, std::int32_t value) {
  const std::vector<TextLine> lines = LinesOf(bytes);
  const Found found = Find(lines, section, key);
  const std::string lineEnd = FirstLineEnd(bytes, lines);
  const std::string entry = key + "=" + std::to_string(value);
  if (found.keyLine) {
    const TextLine& line = lines[*found.keyLine];
    return bytes.substr(0, line.begin + *KeyEquals(line.text, key) + 1) + std::to_string(value) +
           bytes.substr(line.begin + line.text.size());
  }
  if (found.header) {
    std::size_t last = *found.header;
    for (std::size_t i = last + 1; i < found.end; ++i)
      if (!WithoutBlanks(lines[i].text).empty()) last = i;
    const TextLine& after = lines[last];
    return bytes.substr(0, after.next) + (after.HasLineEnd() ? "" : lineEnd) + entry + lineEnd +
           bytes.substr(after.next);
  }
  const bool open = !bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r';
  return bytes + (open ? lineEnd : "") + "[" + section + "]" + lineEnd + entry + lineEnd;
}

// ---- the input ----------------------------------------------------------------------------

// The four parameters' names, other spellings of them and names of other sections and keys.
constexpr const char* kSections[] = {"MaxNumber", "BegNumber", "EndNumber", "TypNumber",
                                     "maxnumber", "Window",    "A"};
constexpr const char* kKeys[] = {"MNumber", "BNumber", "ENumber", "TNumber",
                                 "MNUMBER", "Left",    "A"};

// The four parameters and a few pairs across them.
struct Pair {
  const char* section;
  const char* key;
};
constexpr Pair kChecked[] = {{"MaxNumber", "MNumber"},
                             {"BegNumber", "BNumber"},
                             {"EndNumber", "ENumber"},
                             {"TypNumber", "TNumber"},
                             {"Window", "Left"},
                             {"MaxNumber", "Left"},
                             {"A", "A"}};

// What each checked pair reads as, after checking it against the reference reader.
std::vector<std::int32_t> CheckedReads(const IniText& ini, const std::string& bytes) {
  constexpr std::int32_t kDefault = -7;
  const std::vector<TextLine> lines = LinesOf(bytes);
  std::vector<std::int32_t> reads;
  for (const Pair& pair : kChecked) {
    reads.push_back(ini.ReadInteger(pair.section, pair.key, kDefault));
    Require(reads.back() == ExpectedRead(lines, pair.section, pair.key, kDefault));
  }
  return reads;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string section = kSections[input.ConsumeIntegralInRange<std::size_t>(0, 6)];
  const std::string key = kKeys[input.ConsumeIntegralInRange<std::size_t>(0, 6)];
  const auto value = input.ConsumeIntegral<std::int32_t>();
  // A long run of one byte somewhere makes the huge lines that short inputs cannot.
  const auto runLength = input.ConsumeIntegralInRange<std::size_t>(0, 255) *
                         (input.ConsumeIntegralInRange<int>(0, 15) == 0 ? 128 : 1);
  const auto runByte = input.ConsumeIntegral<char>();
  std::string bytes = input.ConsumeRemainingBytesAsString();
  bytes.insert(bytes.size() / 2, runLength, runByte);

  IniText ini(bytes);
  const std::vector<std::int32_t> before = CheckedReads(ini, bytes);

  ini.WriteInteger(section, key, value);
  Require(ini.Bytes() == ExpectedWrite(bytes, section, key, value));
  Require(ini.ReadInteger(section, key, value == 1 ? 2 : 1) == value);
  const std::vector<std::int32_t> after = CheckedReads(ini, ini.Bytes());
  // Every other key reads as it did.
  for (std::size_t i = 0; i < std::size(kChecked); ++i)
    if (!SameLetters(kChecked[i].section, section) || !SameLetters(kChecked[i].key, key))
      Require(after[i] == before[i]);
  return 0;
}
