#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "generation_run.h"
#include "rich_edit_pane.h"

namespace vertikon {
namespace {

// Two panes of each sort side by side, shown, so that the Qt panes lay out at a width.
class PanePairTest : public testing::Test {
 protected:
  void SetUp() override {
    form_.resize(700, 400);
    cards_ = new RichEditPane(&form_);
    cards_->setGeometry(0, 0, 340, 400);
    answers_ = new RichEditPane(&form_);
    answers_->setGeometry(350, 0, 340, 400);
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
  }

  RunParameters Parameters(int kind, int last, const char* maxNumber, std::uint64_t seed) {
    RunParameters parameters;
    parameters.kind = kind;
    parameters.first = 1;
    parameters.last = last;
    parameters.maxNumberText = maxNumber;
    parameters.seed = seed;
    return parameters;
  }

  // The run into the memory panes and, in a batch as the window runs it, into the Qt panes;
  // the error message of each, or "" when it returned.
  std::pair<std::string, std::string> RunBoth(const RunParameters& parameters,
                                              const RunHooks& hooks = {}) {
    return {RunInto(memoryCards_, memoryAnswers_, parameters, hooks),
            RunInQtPanes(parameters, hooks)};
  }

  std::string RunInQtPanes(const RunParameters& parameters, const RunHooks& hooks) {
    PaneBatch batch(*cards_, *answers_);
    return RunInto(*cards_, *answers_, parameters, hooks);
  }

  static std::string RunInto(RichTextPane& cards, RichTextPane& answers,
                             const RunParameters& parameters, const RunHooks& hooks) {
    SeededRandom random;
    CardModel model(random);
    MemoryProgress progress;
    try {
      GenerationRun(parameters, model, cards, answers, progress, hooks);
      return "";
    } catch (const std::exception& error) {
      return error.what();
    }
  }

  void ExpectSameContent() {
    EXPECT_EQ(cards_->Content(), memoryCards_.Content());
    EXPECT_EQ(answers_->Content(), memoryAnswers_.Content());
  }

  QWidget form_;
  RichEditPane* cards_;
  RichEditPane* answers_;
  MemoryPane memoryCards_, memoryAnswers_;
};

TEST_F(PanePairTest, AGeneratedRunGivesTheContentOfMemoryPanes) {
  struct Case {
    int kind;
    int last;
    const char* maxNumber;
    std::uint64_t seed;
  };
  const Case cases[] = {
      {1, 1, "100", 1},     {1, 40, "1000", 7},    {2, 17, "10000", 42},
      {3, 33, "100000", 3}, {3, 5, "1000000", 99}, {2, 0, "100", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " cards " << c.last << " max "
                                    << c.maxNumber << " seed " << c.seed);
    const auto [memoryError, qtError] = RunBoth(Parameters(c.kind, c.last, c.maxNumber, c.seed));
    EXPECT_EQ(memoryError, "");
    EXPECT_EQ(qtError, "");
    ExpectSameContent();
  }
}

TEST_F(PanePairTest, DecimalFractionsPrintZeroExamplesAlike) {
  RunParameters parameters = Parameters(1, 3, "100", 1);
  parameters.numberType = NumberType::DecimalFractions;
  RunBoth(parameters);
  ExpectSameContent();
  EXPECT_EQ(cards_->Content().paragraphs.at(1).Text(), "1) 0 + 0;");
}

TEST_F(PanePairTest, AnErrorMidwayLeavesTheSameWrittenContentInBoth) {
  RunHooks hooks;
  hooks.ruleSet = [](CardModel& model, std::int32_t card) {
    if (card == 3) throw std::runtime_error("rule set failed on card 3");
    FillAdditiveSlots(model, card);
  };
  const auto [memoryError, qtError] = RunBoth(Parameters(1, 9, "1000", 11), hooks);
  EXPECT_EQ(memoryError, "rule set failed on card 3");
  EXPECT_EQ(qtError, memoryError);
  ExpectSameContent();
  EXPECT_EQ(cards_->Content().paragraphs.back().Text(), "Вариант 1.3.");
}

TEST_F(PanePairTest, AnEmptyMaximumFailsInTheFirstCardAfterItsHeaders) {
  const auto [memoryError, qtError] = RunBoth(Parameters(2, 4, "", 1));
  EXPECT_EQ(qtError, "'' is not a valid integer value");
  ExpectSameContent();
  ASSERT_EQ(cards_->Content().paragraphs.size(), 1u);
}

TEST_F(PanePairTest, BoldItalicHeadersAndBoldSignsBecomeRunsOfTheDocument) {
  cards_->SetCaretStyle(kBoldItalic);
  cards_->AppendLine("Вариант 4.1.");
  cards_->InsertAtCaret("1) (-7)");
  cards_->SetCaretStyle(kBold);
  cards_->InsertAtCaret(" \u00B7 ");
  cards_->SetCaretStyle(kRegular);
  cards_->InsertAtCaret("3;\r\n");
  cards_->AppendLine("");
  const PaneContent content = cards_->Content();
  ASSERT_EQ(content.paragraphs.size(), 3u);
  EXPECT_EQ(content.paragraphs[0].runs, (std::vector<TextRun>{{"Вариант 4.1.", kBoldItalic}}));
  EXPECT_EQ(
      content.paragraphs[1].runs,
      (std::vector<TextRun>{{"1) (-7)", kBoldItalic}, {" \u00B7 ", kBold}, {"3;", kRegular}}));
  EXPECT_TRUE(content.paragraphs[2].runs.empty());
}

TEST_F(PanePairTest, WritesOutsideABatchShowAtOnce) {
  cards_->SetAlignment(Alignment::Center);
  cards_->AppendLine("one");
  EXPECT_EQ(cards_->toPlainText().toStdString(), "one\n");
  EXPECT_EQ(cards_->Content().alignment, Alignment::Center);
  cards_->BeginBatch();
  cards_->AppendLine("two");
  EXPECT_EQ(cards_->toPlainText().toStdString(), "one\n");
  cards_->EndBatch();
  EXPECT_EQ(cards_->toPlainText().toStdString(), "one\ntwo\n");
  cards_->Clear();
  EXPECT_TRUE(cards_->Content().paragraphs.empty());
}

TEST_F(PanePairTest, ManyParagraphsSurviveTheDocumentsBlocksWithEmptyOnesInPlace) {
  for (int i = 0; i < 50; ++i) {
    const std::string line = i % 7 == 0 ? "" : "line " + std::to_string(i);
    cards_->AppendLine(line);
    memoryCards_.AppendLine(line);
  }
  cards_->InsertAtCaret("unfinished");
  memoryCards_.InsertAtCaret("unfinished");
  EXPECT_EQ(cards_->Content(), memoryCards_.Content());
}

TEST_F(PanePairTest, SelectingAllAndCopyingGivesTheParagraphsAsLines) {
  RunBoth(Parameters(2, 3, "100", 8));
  cards_->selectAll();
  cards_->copy();
  std::string expected;
  for (const std::string& line : memoryCards_.Lines()) expected += line + "\n";
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected);
}

TEST_F(PanePairTest, LaidOutLinesFollowTheWidthOfThePane) {
  const std::string longLine =
      "Все примеры АВТОМАТИЧЕСКИ формируются по собственным подпрограммам из случайных чисел и "
      "включаются в вариант в произвольном порядке.";
  cards_->AppendLine("Короткая строка.");
  cards_->AppendLine("");
  cards_->AppendLine(longLine);
  const QStringList narrow = cards_->LaidOutLines();
  ASSERT_GE(narrow.size(), 4);
  EXPECT_EQ(narrow[0].toStdString(), "Короткая строка.");
  EXPECT_EQ(narrow[1].toStdString(), "");
  EXPECT_EQ(narrow.mid(2).join(QString()).toStdString(), longLine);

  cards_->setGeometry(0, 0, 1400, 400);
  QApplication::processEvents();
  const QStringList wide = cards_->LaidOutLines();
  EXPECT_EQ(wide.size(), 3);
  EXPECT_LT(wide.size(), narrow.size());
}

TEST_F(PanePairTest, AfterARunTheLaidOutLinesAreTheParagraphsWhereNoneWraps) {
  RunBoth(Parameters(1, 20, "100", 5));
  cards_->FinishLayout();
  std::vector<std::string> lines;
  for (const QString& line : cards_->LaidOutLines()) lines.push_back(line.toStdString());
  EXPECT_EQ(lines, memoryCards_.Lines());
}

}  // namespace
}  // namespace vertikon
