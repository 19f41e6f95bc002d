/*
 * Compares RichEditPane, the pane the window shows, with simpler panes that receive the same
 * writes. PanePairTest runs the generator into two memory panes and, inside WriteInBatch, into two
 * Qt panes, then compares their content; it also tries selecting, copying, focus and scrolling on
 * the shown widget. StepByStepTest presses Generate in the real window and writes the same run
 * piece by piece into NaivePane widgets, which first take over the look of the window's panes.
 * Both give the two sides the same parameters and seed, so that the runs can be compared at all.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <functional>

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
    // Without an exposed window the tests that depend on laid-out lines, painting or focus would
    // have nothing settled to look at, so the set-up stops here if it doesn't appear.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
  }

  // The first card is 1 unless the test overwrites it, and fields not set here, such as the number
  // type, keep their defaults.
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
    // The parts of a braced list are evaluated left to right, so the memory run is over before the
    // Qt run begins. The error messages come back in that order too.
    return {RunInto(memoryCards_, memoryAnswers_, parameters, hooks),
            RunInQtPanes(parameters, hooks)};
  }

  std::string RunInQtPanes(const RunParameters& parameters, const RunHooks& hooks) {
    std::string error;
    // RunInto catches the run's error inside the batch, so WriteInBatch sees a writer that returns
    // normally and the message leaves through the captured string. An exception that does cross
    // WriteInBatch has a test of its own below.
    WriteInBatch(*cards_, *answers_,
                 [&] { error = RunInto(*cards_, *answers_, parameters, hooks); });
    return error;
  }

  // Takes the panes by their common base, so both kinds go through exactly the same run. Whatever
  // was written before an exception stays in the panes for the caller to compare.
  static std::string RunInto(RichTextPane& cards, RichTextPane& answers,
                             const RunParameters& parameters, const RunHooks& hooks) {
    try {
      HeadlessRun(parameters, cards, answers, hooks);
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
  // Children of form_, which deletes them, so the tests hold plain pointers.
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
  // The panes aren't cleared between cases, so each run must also replace what the one before
  // left. The last case has its last card just below the first: an empty range, which must still
  // return without an error.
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
  // Equal content would also result if both sides printed integers; the decimal comma in the
  // second paragraph shows that fractions were really printed.
  EXPECT_NE(cards_->Content().paragraphs.at(1).Text().find(','), std::string::npos);
}

TEST_F(PanePairTest, AnErrorMidwayLeavesTheSameWrittenContentInBoth) {
  RunHooks hooks;
  // Cards 1 and 2 are filled as usual and the third throws. Its header is already written when the
  // rule set is called, which is why the last paragraph below is the header of card 3.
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
  // The one paragraph is the first card's header: the empty maximum is converted only after that
  // has been written.
  ASSERT_EQ(cards_->Content().paragraphs.size(), 1u);
}

TEST_F(PanePairTest, BoldItalicHeadersAndBoldSignsBecomeRunsOfTheDocument) {
  cards_->SetCaretStyle(kBoldItalic);
  cards_->AppendLine("Вариант 4.1.");
  // No style is set after the header, so this text shows that the caret's style outlives the end
  // of a line. The later \r\n ends the paragraph without becoming part of its text, and the empty
  // line gives a paragraph with no runs.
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
  // AppendLine also ends its line, so the caret stands on a new empty line and the plain text
  // closes with a line end.
  EXPECT_EQ(cards_->toPlainText().toStdString(), "one\n");
  EXPECT_EQ(cards_->Content().alignment, Alignment::Center);
  cards_->BeginBatch();
  cards_->AppendLine("two");
  // Between BeginBatch and EndBatch the widget keeps showing the old text; the second line appears
  // only when the batch ends.
  EXPECT_EQ(cards_->toPlainText().toStdString(), "one\n");
  cards_->EndBatch();
  EXPECT_EQ(cards_->toPlainText().toStdString(), "one\ntwo\n");
  cards_->Clear();
  EXPECT_TRUE(cards_->Content().paragraphs.empty());
}

TEST_F(PanePairTest, AWriteThatFailsInABatchShowsWhatItWroteAndPassesItsErrorOn) {
  try {
    WriteInBatch(*cards_, *answers_, [&] {
      cards_->AppendLine("Вариант 1.1.");
      answers_->AppendLine("1.1.");
      throw std::runtime_error("write failed");
    });
    // Reached only if WriteInBatch swallowed the error, in which case the test stops here.
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "write failed");
  }
  EXPECT_EQ(cards_->toPlainText().toStdString(), "Вариант 1.1.\n");
  EXPECT_EQ(answers_->toPlainText().toStdString(), "1.1.\n");
}

TEST_F(PanePairTest, EachPaneShowsOnlyWhatItsLastWritesLeft) {
  // These lines go to the Qt pane alone. If the next run failed to replace them, the comparison
  // with the memory pane would show it.
  for (int i = 0; i < 5; ++i) cards_->AppendLine("line");
  RunBoth(Parameters(1, 3, "100", 2));
  RunBoth(Parameters(1, 2, "100", 3));
  answers_->AppendLine("more");
  memoryAnswers_.AppendLine("more");
  EXPECT_EQ(cards_->toPlainText().toStdString(), memoryCards_.Text());
  EXPECT_EQ(answers_->toPlainText().toStdString(), memoryAnswers_.Text());
}

TEST_F(PanePairTest, ManyParagraphsSurviveWithEmptyOnesInPlace) {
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
  // The last line gets its line end too, since a run leaves the caret on a fresh line below the
  // text.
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
  // Three paragraphs were written, so four or more laid-out lines mean that the long one wraps.
  ASSERT_GE(narrow.size(), 4);
  EXPECT_EQ(narrow[0].toStdString(), "Короткая строка.");
  EXPECT_EQ(narrow[1].toStdString(), "");
  // Joined with nothing between them, the pieces must give the whole line again, so the space at
  // which a line breaks has to stay in one of them.
  EXPECT_EQ(narrow.mid(2).join(QString()).toStdString(), longLine);

  cards_->setGeometry(0, 0, 1400, 400);
  QApplication::processEvents();
  const QStringList wide = cards_->LaidOutLines();
  // One line for each paragraph once the pane is wide enough. The empty line the caret stands on
  // is not counted.
  EXPECT_EQ(wide.size(), 3);
  EXPECT_LT(wide.size(), narrow.size());
}

TEST_F(PanePairTest, AfterARunTheLaidOutLinesAreTheParagraphsWhereNoneWraps) {
  RunBoth(Parameters(1, 20, "100", 5));
  std::vector<std::string> lines;
  for (const QString& line : cards_->LaidOutLines()) lines.push_back(line.toStdString());
  EXPECT_EQ(lines, memoryCards_.Lines());
}

// ---- reading the pane: mouse, keyboard, wheel ----------------------------------------------

// A point in the middle of the given line of the text (0 is the first), x into it; the
// pane's lines are 19 pixels apart below a margin of 4, as a QTextEdit's with its font.
QPoint PointOnLine(const RichEditPane& pane, int line, int x) {
  return {x, 4 + 19 * line + 9 - pane.verticalScrollBar()->value()};
}

TEST_F(PanePairTest, DraggingTheMouseSelectsAndCtrlCCopiesTheParagraphsAsLines) {
  cards_->AppendLine("Вариант 1.1.");
  cards_->AppendLine("1) 12 + 13;");
  cards_->AppendLine("2) 14 + 15;");
  QWidget* viewport = cards_->viewport();
  QTest::mousePress(viewport, Qt::LeftButton, {}, PointOnLine(*cards_, 0, 1));
  // At x = 1 the press lies in the left margin, so the selection starts before the first
  // character; x = 300 is past the end of the second line, so it stops after that line's last
  // character.
  QTest::mouseMove(viewport, PointOnLine(*cards_, 1, 300));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, PointOnLine(*cards_, 1, 300));
  EXPECT_EQ(cards_->SelectedText().toStdString(), "Вариант 1.1.\n1) 12 + 13;");
  QTest::keyClick(cards_, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Вариант 1.1.\n1) 12 + 13;");
  QTest::keyClick(cards_, Qt::Key_A, Qt::ControlModifier);
  // Unlike the drag, selecting everything takes in the end of the last line as well.
  EXPECT_EQ(cards_->SelectedText().toStdString(), "Вариант 1.1.\n1) 12 + 13;\n2) 14 + 15;\n");
}

TEST_F(PanePairTest, ShiftWithTheArrowHomeAndEndKeysSelectsFromWhereTheClickWas) {
  cards_->AppendLine("Вариант 1.1.");
  cards_->AppendLine("1) 12 + 13;");
  cards_->AppendLine("2) 14 + 15;");
  struct Key {
    Qt::KeyboardModifiers modifiers;
    Qt::Key key;
  };
  struct Case {
    const char* name;
    std::vector<Key> keys;
    const char* selected;
  };
  const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
  const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  // Shift keeps the anchor at the click and moves only the caret, and a paragraph's end counts as
  // one character. In "past a paragraph's end", End stops after "1.1.", the first Right takes the
  // line end and the second the "1" of the next line.
  const Case cases[] = {
      {"three characters",
       {{shift, Qt::Key_Right}, {shift, Qt::Key_Right}, {shift, Qt::Key_Right}},
       "Вар"},
      {"there and back", {{shift, Qt::Key_Right}, {shift, Qt::Key_Left}}, ""},
      {"to the end of the line", {{shift, Qt::Key_End}}, "Вариант 1.1."},
      {"a line down", {{shift, Qt::Key_Down}}, "Вариант 1.1.\n"},
      {"two lines down and back up",
       {{shift, Qt::Key_Down}, {shift, Qt::Key_Down}, {shift, Qt::Key_Up}},
       "Вариант 1.1.\n"},
      {"past a paragraph's end",
       {{shift, Qt::Key_End}, {shift, Qt::Key_Right}, {shift, Qt::Key_Right}},
       "Вариант 1.1.\n1"},
      {"to the end of the text",
       {{ctrlShift, Qt::Key_End}},
       "Вариант 1.1.\n1) 12 + 13;\n2) 14 + 15;\n"},
      {"to the end of the line and back to its start",
       {{shift, Qt::Key_End}, {shift, Qt::Key_Home}},
       ""},
      {"to the start of the next paragraph",
       {{shift, Qt::Key_Down}, {shift, Qt::Key_End}, {shift, Qt::Key_Home}},
       "Вариант 1.1.\n"},
      {"to the start of the paragraph from its middle",
       {{shift, Qt::Key_Down},
        {shift, Qt::Key_Right},
        {shift, Qt::Key_Right},
        {shift, Qt::Key_Home}},
       "Вариант 1.1.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new click drops the selection of the case before and puts the anchor back at the start of
    // the text; without it the keys would extend the old selection.
    QTest::mouseClick(cards_->viewport(), Qt::LeftButton, {}, PointOnLine(*cards_, 0, 1));
    for (const Key& key : c.keys) QTest::keyClick(cards_, key.key, key.modifiers);
    EXPECT_EQ(cards_->SelectedText().toStdString(), c.selected);
  }
}

TEST_F(PanePairTest, ADoubleClickSelectsAWord) {
  cards_->AppendLine("Вариант 1.1.");
  // Ten pixels in falls inside the first word, so neither the space nor the number after it may be
  // selected.
  QTest::mouseDClick(cards_->viewport(), Qt::LeftButton, {}, PointOnLine(*cards_, 0, 10));
  EXPECT_EQ(cards_->SelectedText().toStdString(), "Вариант");
}

// Tab into a pane draws the style's focus frame over its frame; Tab out takes it away.
TEST_F(PanePairTest, TheKeyboardFocusShowsAsTheStylesFocusFrame) {
  // Focus is put on the other pane first, so the picture taken next certainly shows this one
  // without focus, and Tab then has a known place to start from.
  answers_->setFocus();
  QApplication::processEvents();
  const QImage unfocused = cards_->grab().toImage();
  QTest::keyClick(answers_, Qt::Key_Tab);
  ASSERT_TRUE(cards_->hasFocus());
  const QImage focused = cards_->grab().toImage();
  EXPECT_NE(focused, unfocused);
  // Only the frame changes: the viewport with the text is painted as before.
  const QRect inside = cards_->viewport()->geometry();
  EXPECT_EQ(focused.copy(inside), unfocused.copy(inside));
  // With only two panes on the form, Tab goes back and forth between them; it must move the focus
  // and not be kept by the pane as a key of its own.
  QTest::keyClick(cards_, Qt::Key_Tab);
  ASSERT_TRUE(answers_->hasFocus());
  EXPECT_EQ(cards_->grab().toImage(), unfocused);
}

TEST_F(PanePairTest, KeysAndTheWheelScrollTheCards) {
  RunBoth(Parameters(1, 40, "100", 4));
  QScrollBar* bar = cards_->verticalScrollBar();
  // With nothing to scroll, the range would be zero and the steps below would say nothing about
  // scrolling.
  ASSERT_GT(bar->maximum(), 0);
  struct Step {
    const char* name;
    std::function<void()> act;
    // A function, so that the scroll bar is asked for its range and step sizes after the action
    // rather than when the table is built.
    std::function<int()> expected;
  };
  // The steps build on one another. From the top, Page Down and Down reach a page plus one step,
  // Page Up takes the page off and leaves one step, and the wheel adds three more, which makes
  // four.
  const Step steps[] = {
      {"Ctrl+End to the end", [&] { QTest::keyClick(cards_, Qt::Key_End, Qt::ControlModifier); },
       [&] { return bar->maximum(); }},
      {"Ctrl+Home to the top", [&] { QTest::keyClick(cards_, Qt::Key_Home, Qt::ControlModifier); },
       [] { return 0; }},
      {"Page Down a page", [&] { QTest::keyClick(cards_, Qt::Key_PageDown); },
       [&] { return bar->pageStep(); }},
      {"Down a step", [&] { QTest::keyClick(cards_, Qt::Key_Down); },
       [&] { return bar->pageStep() + bar->singleStep(); }},
      {"Page Up a page", [&] { QTest::keyClick(cards_, Qt::Key_PageUp); },
       [&] { return bar->singleStep(); }},
      {"a wheel notch down, three steps",
       [&] {
         // An angle delta of -120 is one notch towards the user; the pixel delta stays null, as
         // with an ordinary mouse wheel.
         QWheelEvent wheel(QPointF(20, 20), cards_->viewport()->mapToGlobal(QPointF(20, 20)),
                           QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
         QApplication::sendEvent(cards_->viewport(), &wheel);
       },
       [&] { return 4 * bar->singleStep(); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    EXPECT_EQ(bar->value(), step.expected());
  }
}

TEST_F(PanePairTest, TheLastCardIsPaintedAtTheEndOfTheScrollRange) {
  RunBoth(Parameters(1, 30, "100", 6));
  QTest::keyClick(cards_, Qt::Key_End, Qt::ControlModifier);
  // Selecting everything gives the text a background colour that can be counted, whatever the
  // glyphs look like.
  cards_->selectAll();
  const QImage shown = cards_->viewport()->grab().toImage();
  // At the bottom the margin, the caret's line and the card's empty line; above them the
  // card's last example, painted in the selection's highlight.
  const QColor highlight = cards_->palette().color(QPalette::Highlight);
  // The first row of the last example. For a viewport 398 pixels high it is 398 - 4 - 57 = 337,
  // and the line covers rows 337 to 355.
  const int lastExample = shown.height() - 4 - 3 * 19;
  int highlighted = 0;
  for (int y = lastExample; y < lastExample + 19; ++y)
    for (int x = 0; x < shown.width(); ++x) highlighted += shown.pixelColor(x, y) == highlight;
  // On average more than 50 highlighted pixels in each of the 19 rows. The pixels of the glyphs
  // have another colour and don't count, so the bound stays well below the width of the text.
  EXPECT_GT(highlighted, 19 * 50);
  int belowIt = 0;
  // This row lies within the four pixels of margin at the bottom, where even a complete selection
  // must paint nothing.
  for (int x = 0; x < shown.width(); ++x)
    belowIt += shown.pixelColor(x, shown.height() - 2) == highlight;
  EXPECT_EQ(belowIt, 0);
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
    // QRect::right() is the last column inside the rectangle, hence the one added to get a width
    // that holds both panes.
    naiveForm_.resize(naiveAnswers_->geometry().right() + 1, naiveCards_->height());
    naiveForm_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&naiveForm_));
  }

  // Runs one press twice: first into the naive panes, then in the window. The order matters,
  // because the reference copies the state of the window's panes and gauge and must do so before
  // the press changes it.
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
    // Kept from before the press, since a run that fails must leave the status text and the
    // buttons as they were.
    statusBefore_ = w.StatusBar1->SimpleText().toStdString();
    saveEnabledBefore_ = w.BitBtn2->isEnabled();

    // The reference starts from where the window's panes and gauge stand.
    naiveCards_->LookLike(*w.RichEdit1);
    naiveAnswers_->LookLike(*w.RichEdit2);
    // The gauge carries over between presses: a run that stops before it sets the gauge leaves the
    // old values, and the reference has to show the same ones.
    naiveProgress_.SetMaximum(w.Gauge1->Maximum());
    naiveProgress_.SetProgress(w.Gauge1->Progress());
    RunParameters parameters;
    parameters.kind = press.kind;
    parameters.first = press.first;
    parameters.last = press.last;
    // Read back from the combo box, so the reference gets the very text the window offers, also
    // when the index is -1 and none is chosen.
    parameters.maxNumberText = w.ComboBox1->currentText().toStdString();
    parameters.seed = press.seed;
    naiveError_ = NaiveRun(parameters);

    // Cleared so that a message from an earlier press isn't taken for one of this run.
    errors_.clear();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    windowError_ = errors_.empty() ? "" : errors_.front();
  }

  // The random source and the model are made anew for each run, so nothing but the parameters and
  // the state of the panes and gauge can influence the result. The writes go straight to the
  // panes, outside a batch.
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
    // A range with no cards may leave a maximum of zero, which must not be divided by.
    if (progress.Maximum() <= 0) return 0;
    // Widened to 64 bits before the multiplication, as a progress above 21,474,836 times 100 no
    // longer fits in 32. The division drops the fraction: 2 of 3 shows as 66.
    return static_cast<int>(std::int64_t{progress.Progress()} * 100 / progress.Maximum());
  }

  void ExpectSamePane(RichEditPane& pane, NaivePane& naive) {
    EXPECT_EQ(pane.Content(), naive.Content());
    EXPECT_EQ(pane.LaidOutLines(), naive.LaidOutLines());
    EXPECT_EQ(pane.isEnabled(), naive.isEnabled());
    // The scroll range depends on the height of the whole text, so the naive pane has to lay out
    // everything before its maximum is comparable.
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
    // A run that returned sets the closing status text and enables both buttons. After a failure
    // the status stays, and the buttons are enabled only if they already were.
    const bool returned = naiveError_.empty();
    EXPECT_EQ(w.StatusBar1->SimpleText().toStdString(), returned ? "Готово." : statusBefore_);
    EXPECT_EQ(w.BitBtn2->isEnabled(), returned || saveEnabledBefore_);
    EXPECT_EQ(w.BitBtn3->isEnabled(), returned || saveEnabledBefore_);

    // The style in force at the end carries over to what is written next.
    for (RichTextPane* pane :
         std::initializer_list<RichTextPane*>{w.RichEdit1, w.RichEdit2, naiveCards_, naiveAnswers_})
      pane->InsertAtCaret("next");
    // The word just inserted would form another run if the caret's styles differed. All four panes
    // are now altered, so a test that wants to compare them again needs a new press first.
    EXPECT_EQ(w.RichEdit1->Content(), naiveCards_->Content());
    EXPECT_EQ(w.RichEdit2->Content(), naiveAnswers_->Content());
  }

  QWidget naiveForm_;
  NaivePane* naiveCards_ = nullptr;
  NaivePane* naiveAnswers_ = nullptr;
  MemoryProgress naiveProgress_;
  // An empty string in either error means that the run returned.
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
  // A complete run comes before each failing one, so panes, gauge and buttons hold old state, and
  // it shows which parts the failing run had replaced before it stopped.
  const Press cardsFirst{"cards to replace", 7, 1, 8, 4, 1};
  // Counted as last - first + 1, the second case asks for 3 - 5 + 1 = -1 cards, whereas a last
  // card just below the first gives 0.
  const Press failing[] = {
      {"no maximum chosen: stops after the first headers", 3, 1, 10, -1, 2},
      {"last card two below the first: stops at the gauge", 1, 5, 3, 0, 3},
  };
  for (const Press& press : failing) {
    SCOPED_TRACE(press.name);
    PressGenerate(cardsFirst);
    PressGenerate(press);
    // Without this the test would also pass if both runs succeeded, and say nothing about
    // failures.
    EXPECT_NE(naiveError_, "");
    ExpectSameAsStepByStep();
  }
}

TEST_F(StepByStepTest, AfterARunResizingRewrapsAsPieceByPieceWritingDoes) {
  PressGenerate({"all operations up to a million", 7, 1, 15, 4, 2});
  TForm1& w = Window();
  // The sizes are applied in turn to the same text: taller and wider, wider still, then narrow, so
  // lines must both join up and break again without a new run.
  const QSize sizes[] = {{900, 700}, {1400, 533}, {608, 533}};
  for (const QSize& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
    w.resize(size);
    // The window first has to hand its panes their new sizes, which are then copied to the naive
    // panes; the second call lets those take in the change before the comparison.
    QApplication::processEvents();
    naiveCards_->resize(w.RichEdit1->size());
    naiveAnswers_->resize(w.RichEdit2->size());
    QApplication::processEvents();
    // Compares the panes only, without the insertion that ExpectSameAsStepByStep makes, so the
    // text stays the same from one size to the next.
    ExpectSamePane(*w.RichEdit1, *naiveCards_);
    ExpectSamePane(*w.RichEdit2, *naiveAnswers_);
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
