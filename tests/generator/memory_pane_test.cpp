/*
 * Exercises the in-memory pane by writing text as whole lines or at the caret and reading it back
 * as plain lines or styled paragraphs. Text takes the caret style in force when it is written, so
 * the order of style and text calls decides the expected runs. The last test covers the progress
 * maximum instead.
 */
#include "memory_pane.h"

#include <gtest/gtest.h>

namespace vertikon {
namespace {

TEST(MemoryPaneTest, AppendAndInsertBuildParagraphsWithStyledRuns) {
  MemoryPane pane;
  pane.SetCaretStyle(kBoldItalic);
  pane.AppendLine("Вариант 1.1.");
  pane.InsertAtCaret("1) (-44)");
  pane.SetCaretStyle(kRegular);
  pane.InsertAtCaret(" + ");
  pane.InsertAtCaret("(+56);\r\n");
  pane.SetCaretStyle(kBold);
  pane.InsertAtCaret(" \u00B7 ");
  pane.SetCaretStyle(kRegular);
  pane.InsertAtCaret("3.\r\n");
  pane.AppendLine("");

  EXPECT_EQ(pane.Lines(),
            (std::vector<std::string>{"Вариант 1.1.", "1) (-44) + (+56);", " \u00B7 3.", ""}));
  // Neighbouring pieces of equal style join: " + " and "(+56);" are inserted separately but form
  // one regular run.
  const std::vector<Paragraph> expected = {
      {{{"Вариант 1.1.", kBoldItalic}}},
      {{{"1) (-44)", kBoldItalic}, {" + (+56);", kRegular}}},
      {{{" \u00B7 ", kBold}, {"3.", kRegular}}},
      {{}},
  };
  EXPECT_EQ(pane.Paragraphs(), expected);
}

TEST(MemoryPaneTest, AppendLineStartsANewLineAfterUnfinishedText) {
  MemoryPane pane;
  pane.InsertAtCaret("a");
  // The unfinished "a" is closed first, and the appended line ends itself, so "c" starts a third
  // line.
  pane.AppendLine("b");
  pane.InsertAtCaret("c\r\nd");
  EXPECT_EQ(pane.Lines(), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(pane.Text(), "a\nb\nc\nd");
}

TEST(MemoryPaneTest, StyleChangesWithoutTextLeaveNoEmptyRuns) {
  MemoryPane pane;
  pane.SetCaretStyle(kBold);
  pane.InsertAtCaret("");
  pane.SetCaretStyle(kRegular);
  pane.InsertAtCaret("x");
  // No text is written in bold italic, so x and y still share one run.
  pane.SetCaretStyle(kBoldItalic);
  pane.SetCaretStyle(kRegular);
  pane.InsertAtCaret("y");
  EXPECT_EQ(pane.Paragraphs(), (std::vector<Paragraph>{{{{"xy", kRegular}}}}));
}

TEST(MemoryPaneTest, ClearRemovesTextAndFormattingButKeepsAlignmentAndEnabling) {
  MemoryPane pane;
  pane.SetAlignment(Alignment::Center);
  pane.SetCaretStyle(kBoldItalic);
  pane.AppendLine("x");
  pane.Enable();
  pane.Clear();
  EXPECT_TRUE(pane.Lines().empty());
  EXPECT_TRUE(pane.Paragraphs().empty());
  EXPECT_EQ(pane.CaretStyle(), kRegular);
  EXPECT_EQ(pane.GetAlignment(), Alignment::Center);
  EXPECT_TRUE(pane.Enabled());
  EXPECT_EQ(pane.Content(), (PaneContent{{}, Alignment::Center}));
}

TEST(MemoryProgressTest, RefusesANegativeMaximumWithTheGaugeMessage) {
  MemoryProgress progress;
  progress.SetMaximum(0);
  EXPECT_EQ(progress.Maximum(), 0);
  try {
    progress.SetMaximum(-12);
    FAIL();
  } catch (const RangeError& error) {
    EXPECT_STREQ(error.what(), "Value must be between 1 and 2147483647");
  }
  // The refused value must leave the earlier maximum in place.
  EXPECT_EQ(progress.Maximum(), 0);
}

}  // namespace
}  // namespace vertikon
