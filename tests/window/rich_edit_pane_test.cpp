#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>

#include "gauge.h"
#include "generation_run.h"
#include "generator/pane_printing.h"
#include "naive_pane.h"
#include "rich_edit_pane.h"
#include "spin_edit.h"
#include "status_bar.h"
#include "window_fixture.h"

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
    int first;
    int last;
    const char* maxNumber;
    std::uint64_t seed;
  };
  const Case cases[] = {
      {1, 1, 1, "100", 1},     {1, 1, 40, "1000", 7},    {2, 1, 17, "10000", 42},
      {3, 1, 33, "100000", 3}, {3, 1, 5, "1000000", 99}, {2, 2, 1, "100", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " cards " << c.first << ".." << c.last
                                    << " max " << c.maxNumber << " seed " << c.seed);
    RunParameters parameters = Parameters(c.kind, c.last, c.maxNumber, c.seed);
    parameters.first = c.first;
    const auto [memoryError, qtError] = RunBoth(parameters);
    EXPECT_EQ(memoryError, "");
    EXPECT_EQ(qtError, "");
    ExpectSameContent();
  }
}

TEST_F(PanePairTest, DecimalFractionsPrintAlike) {
  RunParameters parameters = Parameters(1, 3, "100", 1);
  parameters.numberType = NumberType::DecimalFractions;
  const auto [memoryError, qtError] = RunBoth(parameters);
  EXPECT_EQ(qtError, "");
  ExpectSameContent();
  EXPECT_NE(cards_->Content().paragraphs.at(1).Text().find(','), std::string::npos);
}

TEST_F(PanePairTest, AnErrorMidwayLeavesTheSameWrittenContentInBoth) {
  RunHooks hooks;
  hooks.ruleSet = [](const RuleContext& context) {
    if (context.cardNumber == 3) throw std::runtime_error("rule set failed on card 3");
    FillAdditiveSlots(context);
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

TEST_F(PanePairTest, EachPaneKeepsOnlyTheDocumentItShowsInItsOwnThread) {
  for (int i = 0; i < 5; ++i) cards_->AppendLine("line");
  // A run presents both panes at once, the cards' document built in another thread.
  RunBoth(Parameters(1, 3, "100", 2));
  RunBoth(Parameters(1, 2, "100", 3));
  answers_->AppendLine("more");
  for (RichEditPane* pane : {cards_, answers_}) {
    const auto documents = pane->findChildren<QTextDocument*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(documents.front(), pane->document());
    EXPECT_EQ(pane->document()->thread(), pane->thread());
  }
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

// ---- Generate in the window against the same run written step by step --------------------

// One Generate press: the controls it reads.
struct Press {
  const char* name;
  int kind;
  std::int32_t first;
  std::int32_t last;
  int maxNumberIndex;  // -1: no maximum chosen
  std::uint64_t seed;
};

// Beside the window, naive panes at the sizes of its panes, and the gauge's state as plain
// numbers: the same run written piece by piece into them is what the window must show.
class StepByStepTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    naiveCards_ = new NaivePane(&naiveForm_);
    naiveAnswers_ = new NaivePane(&naiveForm_);
    TForm1& w = Window();
    naiveCards_->LookLike(*w.RichEdit1);
    naiveAnswers_->LookLike(*w.RichEdit2);
    naiveAnswers_->move(naiveCards_->width() + 10, 0);
    naiveForm_.resize(naiveAnswers_->geometry().right() + 1, naiveCards_->height());
    naiveForm_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&naiveForm_));
  }

  void PressGenerate(const Press& press) {
    TForm1& w = Window();
    QRadioButton* const operations[] = {w.RadioButton1, w.RadioButton2, w.RadioButton3,
                                        w.RadioButton4, w.RadioButton5, w.RadioButton6,
                                        w.RadioButton7};
    ClickRadio(operations[press.kind - 1]);
    w.ComboBox1->setCurrentIndex(press.maxNumberIndex);
    w.SpinEdit1->setText(QString::number(press.first));
    w.SpinEdit2->setText(QString::number(press.last));
    w.SetRunSeed(press.seed);
    statusBefore_ = w.StatusBar1->SimpleText().toStdString();
    saveEnabledBefore_ = w.BitBtn2->isEnabled();

    // The reference starts from where the window's panes and gauge stand.
    naiveCards_->LookLike(*w.RichEdit1);
    naiveAnswers_->LookLike(*w.RichEdit2);
    naiveProgress_.SetMaximum(w.Gauge1->Maximum());
    naiveProgress_.SetProgress(w.Gauge1->Progress());
    RunParameters parameters;
    parameters.kind = press.kind;
    parameters.first = press.first;
    parameters.last = press.last;
    parameters.maxNumberText = w.ComboBox1->currentText().toStdString();
    parameters.seed = press.seed;
    naiveError_ = NaiveRun(parameters);

    errors_.clear();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    windowError_ = errors_.empty() ? "" : errors_.front();
  }

  std::string NaiveRun(const RunParameters& parameters) {
    SeededRandom random;
    CardModel model(random);
    try {
      GenerationRun(parameters, model, *naiveCards_, *naiveAnswers_, naiveProgress_);
      return "";
    } catch (const std::exception& error) {
      return error.what();
    }
  }

  static int ShownPercent(const MemoryProgress& progress) {
    if (progress.Maximum() <= 0) return 0;
    return static_cast<int>(std::int64_t{progress.Progress()} * 100 / progress.Maximum());
  }

  void ExpectSamePane(RichEditPane& pane, NaivePane& naive) {
    EXPECT_EQ(pane.Content(), naive.Content());
    EXPECT_EQ(pane.LaidOutLines(), naive.LaidOutLines());
    EXPECT_EQ(pane.isEnabled(), naive.isEnabled());
    naive.FinishLayout();
    EXPECT_EQ(pane.verticalScrollBar()->maximum(), naive.verticalScrollBar()->maximum());
  }

  // Everything the press left that the user can see, against the reference.
  void ExpectSameAsStepByStep() {
    TForm1& w = Window();
    EXPECT_EQ(windowError_, naiveError_);
    ExpectSamePane(*w.RichEdit1, *naiveCards_);
    ExpectSamePane(*w.RichEdit2, *naiveAnswers_);
    EXPECT_EQ(w.Gauge1->Maximum(), naiveProgress_.Maximum());
    EXPECT_EQ(w.Gauge1->Progress(), naiveProgress_.Progress());
    EXPECT_EQ(w.Gauge1->PercentDone(), ShownPercent(naiveProgress_));
    const bool returned = naiveError_.empty();
    EXPECT_EQ(w.StatusBar1->SimpleText().toStdString(), returned ? "Готово." : statusBefore_);
    EXPECT_EQ(w.BitBtn2->isEnabled(), returned || saveEnabledBefore_);
    EXPECT_EQ(w.BitBtn3->isEnabled(), returned || saveEnabledBefore_);

    // The style in force at the end carries over to what is written next.
    for (RichTextPane* pane :
         std::initializer_list<RichTextPane*>{w.RichEdit1, w.RichEdit2, naiveCards_, naiveAnswers_})
      pane->InsertAtCaret("next");
    EXPECT_EQ(w.RichEdit1->Content(), naiveCards_->Content());
    EXPECT_EQ(w.RichEdit2->Content(), naiveAnswers_->Content());
  }

  QWidget naiveForm_;
  NaivePane* naiveCards_ = nullptr;
  NaivePane* naiveAnswers_ = nullptr;
  MemoryProgress naiveProgress_;
  std::string naiveError_, windowError_, statusBefore_;
  bool saveEnabledBefore_ = false;
};

TEST_F(StepByStepTest, EveryKindAndMaximumShowsWhatPieceByPieceWritingShows) {
  // One window, press after press: each run replaces what the one before left.
  const Press presses[] = {
      {"additions up to 100, cards 1 to 30", 1, 1, 30, 0, 1},
      {"subtractions up to 1000, four-digit card numbers", 2, 9990, 9999, 1, 2},
      {"additions and subtractions up to a million", 3, 1, 20, 4, 3},
      {"multiplications up to 10000", 4, 1, 20, 2, 4},
      {"divisions up to 100000", 5, 1, 20, 3, 5},
      {"multiplications and divisions up to a million", 6, 1, 20, 4, 6},
      {"all operations up to a million, cards 1 to 30", 7, 1, 30, 4, 7},
      {"all operations up to 100, one card", 7, 5, 5, 0, 8},
      {"last card just below the first: no card", 1, 5, 4, 0, 9},
      {"additions up to 100 again, another seed", 1, 1, 12, 0, 10},
  };
  for (const Press& press : presses) {
    SCOPED_TRACE(press.name);
    PressGenerate(press);
    ExpectSameAsStepByStep();
  }
}

TEST_F(StepByStepTest, RunsThatFailMidwayLeaveWhatPieceByPieceWritingLeaves) {
  const Press cardsFirst{"cards to replace", 7, 1, 8, 4, 1};
  const Press failing[] = {
      {"no maximum chosen: stops after the first headers", 3, 1, 10, -1, 2},
      {"last card two below the first: stops at the gauge", 1, 5, 3, 0, 3},
  };
  for (const Press& press : failing) {
    SCOPED_TRACE(press.name);
    PressGenerate(cardsFirst);
    PressGenerate(press);
    EXPECT_NE(naiveError_, "");
    ExpectSameAsStepByStep();
  }
}

TEST_F(StepByStepTest, AnswerLinesWrapAtThePaneWidthAsTheyWouldWrittenPieceByPiece) {
  PressGenerate({"all operations up to a million", 7, 1, 10, 4, 4});
  // Answer lines are wider than the pane: the comparison of the laid-out lines is about
  // wrapped lines, not only about paragraphs.
  TForm1& w = Window();
  EXPECT_GT(w.RichEdit2->LaidOutLines().size(),
            static_cast<qsizetype>(w.RichEdit2->Content().paragraphs.size()));
  ExpectSameAsStepByStep();
}

}  // namespace
}  // namespace vertikon
