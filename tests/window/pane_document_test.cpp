/*
 * Checks that BuildPaneDocument turns a MemoryPane into a QTextDocument that holds the same
 * content. ReadBack walks the document back into a PaneContent, which is compared with the pane's
 * own Content(), for generated cards and for small panes sized around kParagraphsPerBlock.
 * Paragraphs may share a block, parted by kLineSeparator, so the number of blocks is checked
 * separately.
 */
#include "pane_document.h"

#include <gtest/gtest.h>

#include <QTextBlock>

#include "generated_cards.h"
#include "window_look.h"

namespace vertikon {
namespace {

// The paragraphs and runs of a pane's document: its blocks split at the line separators,
// without the caret's empty last block.
PaneContent ReadBack(const QTextDocument& document) {
  PaneContent content;
  // The first block stands for the whole document, since a PaneContent has a single alignment.
  content.alignment = document.begin().blockFormat().alignment() & Qt::AlignHCenter
                          ? Alignment::Center
                          : Alignment::Left;
  auto addRun = [&](const QString& text, TextStyle style) {
    if (text.isEmpty()) return;
    std::vector<TextRun>& runs = content.paragraphs.back().runs;
    // Neighbouring pieces of one style are joined, so the comparison doesn't depend on how Qt cuts
    // the text into fragments.
    if (!runs.empty() && runs.back().style == style)
      runs.back().text += text.toStdString();
    else
      runs.push_back({text.toStdString(), style});
  };
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    // A block's length counts its own end, so an empty one has length 1. An empty pane therefore
    // reads back as no paragraphs.
    if (!block.next().isValid() && block.length() <= 1) break;
    content.paragraphs.emplace_back();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      const TextStyle style{format.fontWeight() >= QFont::Bold, format.fontItalic()};
      const QStringList lines = it.fragment().text().split(kLineSeparator);
      for (qsizetype i = 0; i < lines.size(); ++i) {
        // The first piece continues the paragraph already open; each separator opens another, even
        // when no text follows it.
        if (i > 0) content.paragraphs.emplace_back();
        addRun(lines[i], style);
      }
    }
  }
  return content;
}

TEST(PaneDocumentTest, TheDocumentHoldsTheStagedParagraphsRunsAndAlignment) {
  struct Case {
    const char* name;
    int kind;
    int last;
    const char* maxNumber;
  };
  const Case cases[] = {
      {"one card of additions", 1, 1, "100"},
      {"cards of all operations, bold signs in most examples", 7, 23, "1000000"},
      {"divisions up to 10000", 5, 17, "10000"},
  };
  const QFont font = SerifFont(12);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::GeneratedCards run;
    testing::Generate(run, c.kind, 1, c.last, c.maxNumber);
    for (const MemoryPane* pane : {&run.cards, &run.answers}) {
      const std::unique_ptr<QTextDocument> document = BuildPaneDocument(*pane, font);
      EXPECT_EQ(ReadBack(*document), pane->Content());
      EXPECT_EQ(document->defaultFont(), font);
      EXPECT_FALSE(document->isUndoRedoEnabled());
      EXPECT_EQ(document->parent(), nullptr);
    }
  }
}

TEST(PaneDocumentTest, ParagraphsShareBlocksAndAFinishedLastLineLeavesTheCaretsBlock) {
  struct Case {
    const char* name;
    int paragraphs;
    bool finished;
    int blocks;
  };
  // Paragraphs divided by kParagraphsPerBlock, rounded up, plus one block when the last line is
  // finished: one more than a full block gives 2, or 3 finished.
  const Case cases[] = {
      {"empty pane", 0, false, 1},
      {"one unfinished line", 1, false, 1},
      {"one finished line", 1, true, 2},
      {"a block full, finished", kParagraphsPerBlock, true, 2},
      {"one more than a block, finished", kParagraphsPerBlock + 1, true, 3},
      {"one more than a block, unfinished", kParagraphsPerBlock + 1, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryPane pane;
    pane.SetAlignment(Alignment::Center);
    for (int i = 0; i < c.paragraphs; ++i) {
      if (i + 1 < c.paragraphs || c.finished)
        pane.AppendLine("строка " + std::to_string(i));
      else
        pane.InsertAtCaret("строка " + std::to_string(i));
    }
    const std::unique_ptr<QTextDocument> document = BuildPaneDocument(pane, SerifFont(12));
    EXPECT_EQ(document->blockCount(), c.blocks);
    EXPECT_EQ(ReadBack(*document), pane.Content());
  }
}

}  // namespace
}  // namespace vertikon
