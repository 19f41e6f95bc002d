/*
 * Keeps a pane as one string plus a list of offsets where the style changes. Text enters through
 * Write, which records a change only when text arrives in a new style; Lines and Paragraphs split
 * the string again at each '\n'.
 */
#include "memory_pane.h"

namespace vertikon {

std::string Paragraph::Text() const {
  std::string text;
  for (const TextRun& run : runs) text += run.text;
  return text;
}

// Alignment and the enabled flag are kept.
void MemoryPane::Clear() {
  text_.clear();
  styles_.clear();
  caretStyle_ = kRegular;
}

void MemoryPane::Write(std::string_view text) {
  if (text.empty()) return;
  if (styles_.empty() || styles_.back().style != caretStyle_) {
    if (!styles_.empty() && styles_.back().offset == text_.size())
      styles_.back().style = caretStyle_;
    else
      styles_.push_back({text_.size(), caretStyle_});
  }
  // "\r\n" ends a line; the pane keeps a bare '\n'.
  for (std::size_t cr; (cr = text.find('\r')) != std::string_view::npos;) {
    text_.append(text.substr(0, cr));
    text.remove_prefix(cr + 1);
    // A lone '\r' becomes '\n', while the '\n' of a pair stays in text and is appended later:
    // "a\r\nb\rc" is stored as "a\nb\nc".
    if (text.empty() || text.front() != '\n') text_.push_back('\n');
  }
  text_.append(text);
}

void MemoryPane::AppendLine(std::string_view text) {
  // Ends an unfinished line first, so the text starts on its own line.
  if (!text_.empty() && text_.back() != '\n') Write("\n");
  Write(text);
  Write("\n");
}

void MemoryPane::InsertAtCaret(std::string_view text) { Write(text); }

std::vector<std::string> MemoryPane::Lines() const {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A final '\n' adds no empty line, but "a\n\nb" gives three.
  while (start < text_.size()) {
    std::size_t end = text_.find('\n', start);
    if (end == std::string::npos) end = text_.size();
    lines.emplace_back(text_, start, end - start);
    start = end + 1;
  }
  return lines;
}

std::vector<Paragraph> MemoryPane::Paragraphs() const {
  std::vector<Paragraph> paragraphs;
  if (text_.empty()) return paragraphs;
  // VisitParagraphs reports only the breaks between paragraphs, so the first is opened here.
  paragraphs.emplace_back();
  VisitParagraphs(
      [&](std::string_view text, TextStyle style) {
        auto& runs = paragraphs.back().runs;
        if (!runs.empty() && runs.back().style == style)
          runs.back().text.append(text);
        else
          runs.push_back({std::string(text), style});
      },
      [&] { paragraphs.emplace_back(); });
  return paragraphs;
}

void MemoryProgress::SetMaximum(std::int64_t maximum) {
  // Checked ahead of the cast, which narrows to 32 bits.
  CheckProgressMaximum(maximum);
  maximum_ = static_cast<std::int32_t>(maximum);
}

}  // namespace vertikon
