/*
 * Pairs format names and suffixes with writer functions and picks a pair by the end of a file
 * name. Both lookups go through EndsInSuffix and return the first match in list order. What they
 * return refers to the format itself, not to a copy.
 */
#include "document_format.h"

#include <array>
#include <cctype>

#include "rtf_writer.h"

namespace vertikon {

namespace {

char LowerAscii(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

// Only the name is lowered, so an upper-case letter in the suffix would never match.
bool EndsInSuffix(std::string_view fileName, std::string_view suffix) {
  // The extra one is the dot, and equality is refused too, so that a character must precede it:
  // for "rtf", ".rtf" (4) fails and "a.rtf" (5) passes. The check also keeps the substr start
  // below from wrapping under zero.
  if (fileName.size() <= suffix.size() + 1) return false;
  const std::string_view end = fileName.substr(fileName.size() - suffix.size() - 1);
  if (end.front() != '.') return false;
  for (std::size_t i = 0; i < suffix.size(); ++i)
    if (LowerAscii(end[i + 1]) != suffix[i]) return false;
  return true;
}

constexpr DocumentFormat kRtfFormat{"Текст в формате RTF", "rtf",
                                    [](const DocumentSource& source) { return WriteRtf(source); }};
constexpr DocumentFormat kPlainTextFormat{"Текст", "txt", &WritePlainText};

std::string FileFilter(const DocumentFormat& format) {
  std::string filter(format.name);
  filter += " (*.";
  filter += format.suffix;
  filter += ')';
  return filter;
}

const DocumentFormat& FormatForFileName(std::string_view fileName) {
  static constexpr std::array<const DocumentFormat*, 2> kFormats = {&kRtfFormat, &kPlainTextFormat};
  for (const DocumentFormat* format : kFormats)
    if (EndsInSuffix(fileName, format->suffix)) return *format;
  return kPlainTextFormat;
}

const DocumentFormat& FormatOfName(std::string_view fileName,
                                   std::span<const DocumentFormat* const> formats) {
  for (const DocumentFormat* format : formats)
    if (EndsInSuffix(fileName, format->suffix)) return *format;
  // The span must not be empty, as front() needs an element.
  return *formats.front();
}

std::string WritePlainText(const DocumentSource& source) {
  std::string text;
  source.AppendText(text);
  return text;
}

}  // namespace vertikon
