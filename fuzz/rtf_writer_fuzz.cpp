// The RTF writer on arbitrary styled text. Text drawn from a palette of characters that a
// pane can hold (ASCII, the RTF specials, Cyrillic, U+00B7, U+00A0, characters outside
// Windows-1251 and beyond the BMP) must read back as the same paragraphs, runs and
// alignment; arbitrary bytes as text must still give a document that reads back.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "rtf_reader.h"
#include "rtf_writer.h"

namespace {

using namespace vertikon;

constexpr const char* kPalette[] = {
    "a",      "Z",      "0",      " ",      ".", ";",  "(",      ")",      "+", "-",
    "\\",     "{",      "}",      "?",      "'", "Б",  "я",      "Ё",      "ё", "\u00B7",
    "\u00A0", "\u2116", "\u20AC", "\u00AB", "Ω", "中", "\u2212", "\uFFFD", "😀", "\U0001D400",
};

std::string PaletteText(FuzzedDataProvider& data) {
  std::string text;
  const std::size_t length = data.ConsumeIntegralInRange<std::size_t>(0, 12);
  for (std::size_t i = 0; i < length; ++i)
    text += kPalette[data.ConsumeIntegralInRange<std::size_t>(0, std::size(kPalette) - 1)];
  return text;
}

// Adjacent runs of one style are one run, and empty runs are none, as in a pane.
void AddRun(Paragraph& paragraph, std::string text, TextStyle style) {
  if (text.empty()) return;
  if (!paragraph.runs.empty() && paragraph.runs.back().style == style)
    paragraph.runs.back().text += text;
  else
    paragraph.runs.push_back({std::move(text), style});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  const bool rawBytes = data.ConsumeBool();
  PaneContent content;
  content.alignment = data.ConsumeBool() ? Alignment::Center : Alignment::Left;
  const std::size_t paragraphs = data.ConsumeIntegralInRange<std::size_t>(0, 8);
  for (std::size_t p = 0; p < paragraphs; ++p) {
    Paragraph& paragraph = content.paragraphs.emplace_back();
    const std::size_t runs = data.ConsumeIntegralInRange<std::size_t>(0, 6);
    for (std::size_t r = 0; r < runs; ++r) {
      const TextStyle style{data.ConsumeBool(), data.ConsumeBool()};
      AddRun(paragraph, rawBytes ? data.ConsumeRandomLengthString(16) : PaletteText(data), style);
    }
  }
  const std::string rtf = WriteRtf(content);
  // A document without paragraphs has no alignment to carry.
  if (content.paragraphs.empty()) content.alignment = Alignment::Left;
  const testing::ReadDocument read = testing::ReadRtf(rtf);
  if (read.paragraphs.size() != content.paragraphs.size()) std::abort();
  if (!rawBytes && !(read.Content() == content)) std::abort();
  return 0;
}
