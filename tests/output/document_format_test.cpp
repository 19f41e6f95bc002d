/*
 * Checks the choice of a document format by file name, the filter text for file dialogs, and the
 * writing of panes. PaneCases builds panes by hand for the awkward layouts and adds generated
 * ones. Each is then written twice, once read in place and once from its copied content, and the
 * bytes must agree.
 */
#include "document_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generated_cards.h"

namespace vertikon {
namespace {

struct FileNameCase {
  const char* fileName;
  // A pointer, because the tests compare which format object is returned, not what it holds.
  const DocumentFormat* format;
};

TEST(FormatForFileName, IsTheFormatOfTheSuffixAndPlainTextOtherwise) {
  // The case of the suffix does not matter, but it must end the last part of the path and have a
  // name before it: ".rtf" alone, "a.rtf/b" and "a.rtf " with a blank are plain text.
  const FileNameCase cases[] = {
      {"карточки.rtf", &kRtfFormat},    {"ОТВЕТЫ.RTF", &kRtfFormat},
      {"a.Rtf", &kRtfFormat},           {"/tmp/x.rtf", &kRtfFormat},
      {"a.txt", &kPlainTextFormat},     {"a", &kPlainTextFormat},
      {"-", &kPlainTextFormat},         {".rtf", &kPlainTextFormat},
      {"rtf", &kPlainTextFormat},       {"artf", &kPlainTextFormat},
      {"a.rtf.txt", &kPlainTextFormat}, {"a.rtf/b", &kPlainTextFormat},
      {"a.rtf ", &kPlainTextFormat},    {"", &kPlainTextFormat},
  };
  for (const FileNameCase& c : cases)
    EXPECT_EQ(&FormatForFileName(c.fileName), c.format) << '"' << c.fileName << '"';
}

TEST(FileFilter, IsTheNameAndTheSuffixPattern) {
  EXPECT_EQ(FileFilter(kRtfFormat), "Текст в формате RTF (*.rtf)");
  EXPECT_EQ(FileFilter(kPlainTextFormat), "Текст (*.txt)");
}

// The panes' lines, each ended by '\n': what the text of a pane has always been.
std::string JoinedLines(const MemoryPane& pane) {
  std::string text;
  // The last line gets its '\n' too, even when the pane's text stops without one.
  for (const std::string& line : pane.Lines()) text += line + '\n';
  return text;
}

struct PaneCase {
  const char* name;
  MemoryPane pane;
};

std::vector<PaneCase> PaneCases() {
  std::vector<PaneCase> cases;
  cases.push_back({"Empty", {}});
  MemoryPane unfinished;
  unfinished.AppendLine("a");
  unfinished.SetCaretStyle(kBold);
  // The text ends inside a line and in another style, with no line end after it.
  unfinished.InsertAtCaret("b");
  cases.push_back({"UnfinishedLastLine", unfinished});
  MemoryPane blankLines;
  blankLines.SetAlignment(Alignment::Center);
  blankLines.AppendLine("");
  blankLines.AppendLine("x");
  blankLines.AppendLine("");
  cases.push_back({"CentredWithBlankLines", blankLines});
  MemoryPane restyled;  // a style change replaced before any text: two regular stretches
  restyled.InsertAtCaret("x");
  restyled.SetCaretStyle(kBold);
  restyled.InsertAtCaret("");
  restyled.SetCaretStyle(kBoldItalic);
  restyled.InsertAtCaret("y\r\n");
  restyled.SetCaretStyle(kRegular);
  restyled.InsertAtCaret("z\tw\r\n");
  cases.push_back({"StyleChangesAndATab", restyled});
  // The last ten card numbers with the largest maximum give the longest numbers to lay out, for
  // each kind.
  for (int kind = 1; kind <= kKindCount; ++kind) {
    testing::GeneratedCards run;
    testing::Generate(run, kind, 9990, 9999, "1000000");
    cases.push_back({"GeneratedCards", run.cards});
    cases.push_back({"GeneratedAnswers", run.answers});
  }
  return cases;
}

// A memory pane read in place gives the bytes that its copied content gives, in every format.
TEST(DocumentSource, AMemoryPaneReadInPlaceWritesAsItsContent) {
  for (const PaneCase& c : PaneCases()) {
    SCOPED_TRACE(c.name);
    // The content is a named value because ContentSource is built from it again for each format
    // below.
    const PaneContent content = c.pane.Content();
    EXPECT_EQ(WritePlainText(MemoryPaneSource(c.pane)), JoinedLines(c.pane));
    for (const DocumentFormat* format : {&kRtfFormat, &kPlainTextFormat})
      EXPECT_EQ(format->write(MemoryPaneSource(c.pane)), format->write(ContentSource(content)));
  }
}

}  // namespace
}  // namespace vertikon
