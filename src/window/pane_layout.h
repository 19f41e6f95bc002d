#pragma once
// What a rich edit pane shows, laid out as a QTextEdit would lay it out, without a widget:
// the paragraphs of the content, each one wrapped at the text width, one below the other
// inside the document margin, and a last empty line where a finished last paragraph left
// the caret.
//
// Only the paragraphs on screen are laid out with Qt (QTextLayout). The height of every
// paragraph, and so the scroll range, comes from its line count, which is worked out from
// the font's advances: a paragraph that fits the width is one line; one that does not is
// broken at its blanks as Qt breaks it. A paragraph whose break points this cannot tell
// for certain (a character that Qt may break at, a word wider than the line, a width
// within half a pixel of a break) is laid out with Qt. Laying out 9999 cards with Qt took
// a second; counting their lines takes a few milliseconds.

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "memory_pane.h"

namespace vertikon {

class PaneLayout {
 public:
  // The margin around the text, as a QTextDocument has it.
  static constexpr int kMargin = 4;

  PaneLayout();

  void SetContent(MemoryPane content);
  void SetFont(const QFont& font);
  // The width of the pane's text area; the text wraps at it less the margins.
  void SetWidth(int width);

  const MemoryPane& Content() const { return content_; }
  const QFont& Font() const { return font_; }
  Alignment GetAlignment() const { return content_.GetAlignment(); }

  // The paragraphs shown: the content's, and the caret's empty line after a finished one.
  int ParagraphCount() const { return static_cast<int>(lineTops_.size()) - 1; }
  int LineCount(int paragraph) const;
  // From the top of the document, margin included.
  int Top(int paragraph) const;
  int Height() const;
  // The paragraph at y (clamped to the first and the last).
  int ParagraphAt(int y) const;
  int LineAdvance() const { return lineAdvance_; }

  QString Text(int paragraph) const;
  // Text(paragraph).size(), counted without making the text.
  int TextLength(int paragraph) const;
  // The runs of the paragraph: ranges of Text(paragraph), bold or italic or neither.
  QList<QTextLayout::FormatRange> Formats(int paragraph) const;
  // The paragraph laid out at the text width, its lines one advance apart from y 0.
  std::unique_ptr<QTextLayout> Layout(int paragraph) const;
  // The lines of every paragraph but the caret's, as Qt wraps them at the text width (a
  // wrapped line keeps the blank it was broken at).
  QStringList LaidOutLines() const;

  // The lines of the paragraph from the characters' advances, as Qt would break it; 0 where
  // that cannot be told for certain (a word within half a pixel of the width, a break point
  // inside a word) and LineCount has asked Qt instead.
  int LinesByAdvances(int paragraph) const;

 private:
  struct Run {
    std::string_view text;
    TextStyle style;
  };
  // Advance and negative right bearing of the characters below kMeasuredBelow, per style.
  struct Metrics {
    std::vector<float> advance;
    std::vector<float> overhang;
  };
  static constexpr char32_t kMeasuredBelow = 0x500;

  void Index();
  void Measure();
  void MeasureFont();
  int LinesByQt(int paragraph) const;
  qreal TextWidth() const { return width_ - 2 * kMargin; }

  MemoryPane content_;
  QFont font_;
  int width_ = 0;
  int lineAdvance_ = 0;
  std::array<Metrics, kStyleCount> metrics_;
  std::vector<Run> runs_;
  std::vector<std::size_t> firstRun_;  // per paragraph, and the end
  std::vector<int> lineTops_;          // lines above each paragraph, and all lines
};

}  // namespace vertikon
