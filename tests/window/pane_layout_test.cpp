#include "pane_layout.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>

#include "descriptions.h"
#include "generated_cards.h"
#include "window_look.h"

namespace vertikon {
namespace {

QFont PaneFont() {
  QFont font = SerifFont(12);
  font.setStyleStrategy(QFont::PreferNoShaping);
  font.setKerning(false);
  return font;
}

// The content in a QTextDocument as a QTextEdit of that width holds it, piece by piece.
std::unique_ptr<QTextDocument> DocumentOf(const MemoryPane& pane, int width) {
  auto document = std::make_unique<QTextDocument>();
  document->setDefaultFont(PaneFont());
  QTextCursor cursor(document.get());
  QTextBlockFormat block;
  block.setAlignment(pane.GetAlignment() == Alignment::Center ? Qt::AlignHCenter : Qt::AlignLeft);
  cursor.setBlockFormat(block);
  pane.VisitParagraphs(
      [&](std::string_view text, TextStyle style) {
        QTextCharFormat format;
        format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(style.italic);
        cursor.insertText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                          format);
      },
      [&] { cursor.insertBlock(); });
  if (!pane.Text().empty() && pane.Text().back() == '\n') cursor.insertBlock();
  document->setTextWidth(width);
  return document;
}

MemoryPane Lines(std::span<const std::string_view> lines, Alignment alignment) {
  MemoryPane pane;
  pane.SetAlignment(alignment);
  for (std::string_view line : lines) pane.AppendLine(line);
  return pane;
}

// Widths of the pane's text area from narrower than the window ever makes it to a wide screen.
constexpr int kWidths[] = {120, 200, 278, 331, 420, 560, 787, 1250};

TEST(PaneLayoutTest, LinesAndHeightsAreThoseOfQtForEveryKindMaximumAndWidth) {
  const char* const maxima[] = {"100", "1000", "10000", "100000", "1000000"};
  for (int kind = 1; kind <= kKindCount; ++kind) {
    for (const char* maxNumber : maxima) {
      testing::GeneratedCards run;
      testing::Generate(run, kind, 1, 12, maxNumber, static_cast<std::uint64_t>(kind) * 31);
      for (const MemoryPane* pane : {&run.cards, &run.answers}) {
        PaneLayout layout;
        layout.SetFont(PaneFont());
        layout.SetContent(*pane);
        for (int width : kWidths) {
          SCOPED_TRACE(::testing::Message()
                       << "kind " << kind << " max " << maxNumber << " width " << width
                       << (pane == &run.cards ? " cards" : " answers"));
          layout.SetWidth(width);
          for (int paragraph = 0; paragraph < layout.ParagraphCount(); ++paragraph)
            ASSERT_EQ(layout.LineCount(paragraph), layout.Layout(paragraph)->lineCount())
                << paragraph << ": " << layout.Text(paragraph).toStdString();
          EXPECT_EQ(layout.Height(), DocumentOf(*pane, width)->size().height());
        }
      }
    }
  }
}

TEST(PaneLayoutTest, TheIntroAndTheDescriptionsWrapAsQtWrapsThem) {
  std::vector<MemoryPane> panes{Lines(IntroText(), Alignment::Center)};
  for (int kind = 1; kind <= kKindCount; ++kind)
    panes.push_back(Lines(KindDescription(kind), Alignment::Center));
  for (const MemoryPane& pane : panes) {
    PaneLayout layout;
    layout.SetFont(PaneFont());
    layout.SetContent(pane);
    for (int width : kWidths) {
      SCOPED_TRACE(::testing::Message() << "width " << width << ": " << pane.Text().substr(0, 40));
      layout.SetWidth(width);
      for (int paragraph = 0; paragraph < layout.ParagraphCount(); ++paragraph)
        ASSERT_EQ(layout.LineCount(paragraph), layout.Layout(paragraph)->lineCount());
      EXPECT_EQ(layout.Height(), DocumentOf(pane, width)->size().height());
    }
  }
}

TEST(PaneLayoutTest, ParagraphsAndTheCaretsLineAsTheContentEnds) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    const char* unfinished;
    int paragraphs;
  };
  const Case cases[] = {
      {"empty pane: one empty line", {}, "", 1},
      {"an unfinished line", {}, "a", 1},
      {"a finished line and the caret's", {"a"}, "", 2},
      {"empty lines in place", {"a", "", "", "b"}, "", 5},
      {"finished lines, then an unfinished one", {"a", "b"}, "c", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryPane pane;
    for (const std::string& line : c.lines) pane.AppendLine(line);
    pane.InsertAtCaret(c.unfinished);
    PaneLayout layout;
    layout.SetFont(PaneFont());
    layout.SetContent(pane);
    layout.SetWidth(300);
    EXPECT_EQ(layout.ParagraphCount(), c.paragraphs);
    EXPECT_EQ(layout.Height(), DocumentOf(pane, 300)->size().height());
    EXPECT_EQ(layout.ParagraphAt(-50), 0);
    EXPECT_EQ(layout.ParagraphAt(layout.Height() + 50), c.paragraphs - 1);
    for (int paragraph = 0; paragraph < layout.ParagraphCount(); ++paragraph)
      EXPECT_EQ(layout.ParagraphAt(layout.Top(paragraph)), paragraph);
  }
}

}  // namespace
}  // namespace vertikon
