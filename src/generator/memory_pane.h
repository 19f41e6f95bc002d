#pragma once
// An in-memory rich-text pane: the text with its style changes and the pane's alignment.
// Serves the headless tool and the tests, and is what the output floor reads.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rich_text.h"

namespace vertikon {

struct TextRun {
  std::string text;
  TextStyle style;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// One paragraph: its runs in order, adjacent runs always of different styles.
struct Paragraph {
  std::vector<TextRun> runs;
  std::string Text() const;
  friend bool operator==(const Paragraph&, const Paragraph&) = default;
};

// A pane's whole content as the output floor reads it (for RTF), whichever pane held it.
struct PaneContent {
  std::vector<Paragraph> paragraphs;
  Alignment alignment = Alignment::Left;
  friend bool operator==(const PaneContent&, const PaneContent&) = default;
};

class MemoryPane final : public RichTextPane {
 public:
  void Clear() override;
  void SetAlignment(Alignment alignment) override { alignment_ = alignment; }
  void SetCaretStyle(TextStyle style) override { caretStyle_ = style; }
  void AppendLine(std::string_view text) override;
  void InsertAtCaret(std::string_view text) override;
  void Enable() override { enabled_ = true; }

  bool Enabled() const { return enabled_; }
  Alignment GetAlignment() const { return alignment_; }
  TextStyle CaretStyle() const { return caretStyle_; }

  // All text, each paragraph ended by '\n' except an unfinished last one.
  const std::string& Text() const { return text_; }
  std::vector<std::string> Lines() const;
  std::vector<Paragraph> Paragraphs() const;
  PaneContent Content() const { return {Paragraphs(), alignment_}; }
  // The paragraphs' runs in order without copying them: run(text, style) for each stretch
  // of one style within a paragraph, paragraphEnd() where the next paragraph starts.
  template <class Run, class ParagraphEnd>
  void VisitParagraphs(Run run, ParagraphEnd paragraphEnd) const;

 private:
  struct StyleChange {
    std::size_t offset;
    TextStyle style;
  };
  void Write(std::string_view text);

  std::string text_;
  std::vector<StyleChange> styles_;
  TextStyle caretStyle_;
  Alignment alignment_ = Alignment::Left;
  bool enabled_ = false;
};

template <class Run, class ParagraphEnd>
void MemoryPane::VisitParagraphs(Run run, ParagraphEnd paragraphEnd) const {
  const std::string_view text = text_;
  std::size_t change = 0;
  TextStyle style = kRegular;
  std::size_t pos = 0;
  while (pos < text.size()) {
    while (change < styles_.size() && styles_[change].offset <= pos)
      style = styles_[change++].style;
    const std::size_t next = change < styles_.size() ? styles_[change].offset : text.size();
    const std::size_t newline = text.find('\n', pos);
    const std::size_t end = newline < next ? newline : next;
    if (end > pos) run(text.substr(pos, end - pos), style);
    pos = end;
    if (end == newline) {
      ++pos;
      if (pos < text.size()) paragraphEnd();
    }
  }
}

// A pane that keeps nothing: for runs whose cards are wanted only as Cards.
class DiscardingPane final : public RichTextPane {
 public:
  void Clear() override {}
  void SetAlignment(Alignment) override {}
  void SetCaretStyle(TextStyle) override {}
  void AppendLine(std::string_view) override {}
  void InsertAtCaret(std::string_view) override {}
  void Enable() override {}
};

class MemoryProgress final : public ProgressSink {
 public:
  void SetProgress(std::int32_t value) override { progress_ = value; }
  void SetMaximum(std::int64_t maximum) override;
  std::int32_t Progress() const { return progress_; }
  std::int32_t Maximum() const { return maximum_; }

 private:
  std::int32_t progress_ = 0;
  std::int32_t maximum_ = 100;
};

}  // namespace vertikon
