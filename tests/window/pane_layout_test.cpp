#include "pane_layout.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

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
  for (const NumberType numberType : {NumberType::Integers, NumberType::DecimalFractions})
    for (int kind = 1; kind <= kKindCount; ++kind) {
      for (const std::string_view maxNumber : kMaxNumberTexts) {
        testing::GeneratedCards run;
        testing::Generate(run, kind, 1, 12, std::string(maxNumber),
                          static_cast<std::uint64_t>(kind) * 31, numberType);
        for (const MemoryPane* pane : {&run.cards, &run.answers}) {
          PaneLayout layout;
          layout.SetFont(PaneFont());
          layout.SetContent(*pane);
          for (int width : kWidths) {
            SCOPED_TRACE(::testing::Message()
                         << "kind " << kind << " max " << maxNumber << " width " << width
                         << (pane == &run.cards ? " cards" : " answers")
                         << (numberType == NumberType::Integers ? "" : ", decimals"));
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

// Every width in whole pixels, for paragraphs that meet each thing the layout must get right
// without asking Qt: the overhang of italic and bold glyphs at the line's end, widths within
// a hair of a word's end, and the break points Qt finds inside a word (a hyphen before a
// letter, a closing bracket before an opening one), where only Qt may break the line.
TEST(PaneLayoutTest, EveryWidthBreaksAsQtBreaks) {
  testing::GeneratedCards integers;
  testing::Generate(integers, kAllOperations, 9995, 9999, "1000000", 5);
  testing::GeneratedCards decimals;
  testing::Generate(decimals, kAllOperations, 9995, 9999, "1000000", 5,
                    NumberType::DecimalFractions);
  MemoryPane words;
  for (const TextStyle style :
       {kRegular, TextStyle{true, false}, TextStyle{false, true}, TextStyle{true, true}}) {
    words.SetCaretStyle(style);
    // Long paragraphs, so that where Qt breaks inside a word it takes fewer lines.
    for (const char* word :
         {"Вариант 12.345. Wf Vf ff", "(-5)(+7) (1)(2)(3)", "а-бв вг-д-е", "1 22 333 4444 55555"}) {
      for (int repeat = 0; repeat < 12; ++repeat) {
        words.InsertAtCaret(word);
        words.InsertAtCaret(" ");
      }
      words.InsertAtCaret(word);
      words.InsertAtCaret("\r\n");
    }
  }
  for (const MemoryPane* pane :
       {&integers.cards, &integers.answers, &decimals.cards, &decimals.answers, &words}) {
    PaneLayout layout;
    layout.SetFont(PaneFont());
    layout.SetContent(*pane);
    for (int width = 24; width <= 640; ++width) {
      layout.SetWidth(width);
      for (int paragraph = 0; paragraph < layout.ParagraphCount(); ++paragraph)
        ASSERT_EQ(layout.LineCount(paragraph), layout.Layout(paragraph)->lineCount())
            << "width " << width << ", " << layout.Text(paragraph).toStdString();
    }
  }
}

// Qt's own sums of the advances may round otherwise than the layout's: a line that ends
// within half a pixel of the width is left to Qt, and one clearly inside it is not.
TEST(PaneLayoutTest, ALineWithinHalfAPixelOfTheWidthIsLeftToQt) {
  MemoryPane pane;
  pane.AppendLine("00000 0000");
  PaneLayout layout;
  layout.SetFont(PaneFont());
  layout.SetContent(pane);
  const qreal words = QFontMetricsF(PaneFont()).horizontalAdvance(QStringLiteral("00000 0000"));
  const int exact = static_cast<int>(std::ceil(words));
  ASSERT_LT(exact - words, 0.5) << "the words should end within half a pixel of a whole width";
  const int margins = 2 * PaneLayout::kMargin;
  layout.SetWidth(exact + margins);
  EXPECT_EQ(layout.LinesByAdvances(0), 0) << "at the width of the words";
  EXPECT_EQ(layout.LineCount(0), layout.Layout(0)->lineCount());
  layout.SetWidth(exact + margins + 1);
  EXPECT_EQ(layout.LinesByAdvances(0), 1) << "a pixel wider";
  layout.SetWidth(exact + margins - 1);
  EXPECT_EQ(layout.LinesByAdvances(0), 2) << "a pixel narrower";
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
