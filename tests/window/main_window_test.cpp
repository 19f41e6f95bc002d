/*
 * Drives the main window as a user would, with clicks, keys and typed text, and checks what its
 * controls show afterwards. Most tests take the same road: choose an operation, set the range and
 * maximum, press Generate, and compare the panes with the same run made without a window. The
 * window's condition is compared as a whole against four named states. Messages meant for the user
 * are collected in a list by the fixture, so a test can also demand that none came. Settings have
 * to be written before the window is first asked for, since it reads them when it is built.
 */
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>

#include "about_window.h"
#include "bevel_panel.h"
#include "descriptions.h"
#include "gauge.h"
#include "generated_cards.h"
#include "generation_run.h"
#include "run_record.h"
#include "settings_file.h"
#include "spin_edit.h"
#include "status_bar.h"
#include "window_fixture.h"

namespace vertikon {
namespace {

// Copies the views into strings, so that the result compares directly with the paragraphs read
// from a pane.
std::vector<std::string> Lines(std::span<const std::string_view> lines) {
  return {lines.begin(), lines.end()};
}

// What the table of window states fixes for one state.
struct WindowState {
  std::string label6;
  bool generateEnabled;
  // One value for both buttons, since saving and printing become possible and impossible together.
  bool saveAndPrintEnabled;
  bool answersEnabled;
  std::string status;
  bool blinking;
};

// Checks the whole state at once, so a change that spoils a control the test was not about is
// noticed too. The cards' pane is enabled in each state and therefore has no field. The status is
// the text that was set, not the text visible now, which may be in a blank phase.
void ExpectState(TForm1& w, const WindowState& state) {
  EXPECT_EQ(w.Label6->text().toStdString(), state.label6);
  EXPECT_EQ(w.BitBtn1->isEnabled(), state.generateEnabled);
  EXPECT_EQ(w.BitBtn2->isEnabled(), state.saveAndPrintEnabled);
  EXPECT_EQ(w.BitBtn3->isEnabled(), state.saveAndPrintEnabled);
  EXPECT_TRUE(w.RichEdit1->isEnabled());
  EXPECT_EQ(w.RichEdit2->isEnabled(), state.answersEnabled);
  EXPECT_EQ(w.StatusBar1->SimpleText().toStdString(), state.status);
  EXPECT_EQ(w.StatusBlinking(), state.blinking);
}

// Nothing can be generated yet, and the blinking status asks for a choice.
const WindowState kStart{"Описание", false, false, false, "Выберите действие.", true};
const WindowState kChosenBeforeRun{
    "Виды примеров", true, false, false, "Нажмите кнопку Сформировать.", true};
const WindowState kGenerated{"Карточки", true, true, true, "Готово.", false};
// Differs from the choice before a run in two ways: the answers' pane stays enabled, and the
// status no longer blinks.
const WindowState kChosenAfterRun{
    "Виды примеров", true, false, true, "Нажмите кнопку Сформировать.", false};

// The same run into memory panes: what the window's panes must hold after Generate.
std::pair<PaneContent, PaneContent> ExpectedRun(int kind, int first, int last,
                                                const std::string& maxNumber, std::uint64_t seed,
                                                NumberType numberType = NumberType::Integers) {
  // The run is fixed by its parameters and its seed. The panes can match only if the window drew
  // with the same seed, which is why tests that do not set one themselves pass 7 here.
  testing::GeneratedCards run;
  testing::Generate(run, kind, first, last, maxNumber, seed, numberType);
  return {run.cards.Content(), run.answers.Content()};
}

using MainWindowTest = WindowTest;

// Walks through all four states in one session, so each step starts from what the step before
// really left behind.
TEST_F(MainWindowTest, RoadFromFirstStartThroughTwoOperationsToClose) {
  TForm1& w = Window();
  EXPECT_EQ(w.windowTitle().toStdString(), "Вертикон");
  EXPECT_EQ(w.ComboBox1->currentText().toStdString(), "1000");
  EXPECT_EQ(w.SpinEdit1->text().toStdString(), "1");
  EXPECT_EQ(w.SpinEdit2->text().toStdString(), "1");
  EXPECT_TRUE(w.RadioButton8->isChecked());
  EXPECT_FALSE(w.RadioButton9->isChecked());
  ExpectState(w, kStart);
  EXPECT_EQ(ParagraphTexts(*w.RichEdit1), Lines(IntroText()));
  EXPECT_EQ(w.RichEdit1->Content().alignment, Alignment::Center);
  EXPECT_TRUE(w.RichEdit2->Content().paragraphs.empty());

  ClickRadio(w.RadioButton1);
  ExpectState(w, kChosenBeforeRun);
  EXPECT_EQ(ParagraphTexts(*w.RichEdit1), Lines(KindDescription(1)));
  EXPECT_EQ(w.RichEdit1->Content().alignment, Alignment::Center);

  // Selecting first makes the typed 3 replace the old 1 instead of being added to it.
  w.SpinEdit2->selectAll();
  QTest::keyClicks(w.SpinEdit2, "3");
  QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
  ExpectState(w, kGenerated);
  const auto [cards, answers] = ExpectedRun(1, 1, 3, "1000", 7);
  EXPECT_EQ(w.RichEdit1->Content(), cards);
  EXPECT_EQ(w.RichEdit2->Content(), answers);
  EXPECT_EQ(w.Gauge1->PercentDone(), 100);

  ClickRadio(w.RadioButton2);
  ExpectState(w, kChosenAfterRun);
  EXPECT_EQ(ParagraphTexts(*w.RichEdit1), Lines(KindDescription(2)));
  // Choosing another operation discards the answers together with the cards, so the panes never
  // show answers to cards that are gone.
  EXPECT_TRUE(w.RichEdit2->Content().paragraphs.empty());

  w.close();
  // The file is written on closing. MNumber is the position in the list of maximums, not the
  // maximum: 1 stands for the second entry, 1000. TNumber 1 stands for whole numbers.
  EXPECT_EQ(ReadSettings(),
            std::string("[MaxNumber]\nMNumber=1\n[BegNumber]\nBNumber=1\n[EndNumber]\nENumber=3\n"
                        "[TypNumber]\nTNumber=1\n") +
                kDefaultSheetsSection);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(MainWindowTest, DecimalFractionsFromTheChoiceToTheCardsAndTheSettings) {
  TForm1& w = Window();
  const std::vector<std::string> intro = ParagraphTexts(*w.RichEdit1);
  ASSERT_EQ(intro.size(), 8u);
  EXPECT_EQ(intro[4],
            "Примеры составляются из целых чисел или из десятичных дробей — по выбору в группе "
            "«Числа».");
  EXPECT_EQ(intro[5], "В десятичных дробях не больше трёх знаков после запятой.");

  // The number type alone is no choice of an operation, so only the parameter changes and Generate
  // stays disabled.
  ClickRadio(w.RadioButton9);
  ExpectState(w, kStart);  // no operation yet: the introduction stays
  EXPECT_EQ(ParagraphTexts(*w.RichEdit1), intro);
  EXPECT_EQ(w.CurrentParameters().TypNumber, 2);

  ClickRadio(w.RadioButton6);
  ExpectState(w, kChosenBeforeRun);
  const std::vector<std::string> description = ParagraphTexts(*w.RichEdit1);
  // Which description is shown depends on both the operation and the number type, so switching
  // either one has to refresh the pane.
  EXPECT_EQ(description, Lines(KindDescription(6, NumberType::DecimalFractions)));
  ASSERT_EQ(description.size(), 11u);
  EXPECT_EQ(description[0], "Умножение и деление положительных и отрицательных десятичных дробей");
  EXPECT_EQ(description[10], "- деление целых чисел с дробным частным.");
  EXPECT_EQ(w.RichEdit1->Content().alignment, Alignment::Center);

  // The other number type shows the operation's description for it.
  ClickRadio(w.RadioButton8);
  EXPECT_EQ(ParagraphTexts(*w.RichEdit1), Lines(KindDescription(6)));
  ClickRadio(w.RadioButton9);
  EXPECT_EQ(ParagraphTexts(*w.RichEdit1), description);

  w.SpinEdit2->selectAll();
  QTest::keyClicks(w.SpinEdit2, "2");
  QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
  ExpectState(w, kGenerated);
  const auto [cards, answers] = ExpectedRun(6, 1, 2, "1000", 7, NumberType::DecimalFractions);
  EXPECT_EQ(w.RichEdit1->Content(), cards);
  EXPECT_EQ(w.RichEdit2->Content(), answers);
  const std::vector<std::string> cardLines = ParagraphTexts(*w.RichEdit1);
  // Checked before any line is used by its index. Paragraph 0 is the header of the first card, and
  // paragraphs 1 to 12 are examined below.
  ASSERT_EQ(cardLines.size(), 28u);
  EXPECT_EQ(cardLines[0], "Вариант 6.1.");
  const std::vector<std::string> answerLines = ParagraphTexts(*w.RichEdit2);
  ASSERT_EQ(answerLines.size(), 6u);
  EXPECT_EQ(answerLines[0], "6.1.");
  EXPECT_TRUE(answerLines[1].starts_with("1)\u00A0")) << answerLines[1];
  // The decimal comma in the first answer shows that fractions reached the answers and not only
  // the description.
  EXPECT_NE(answerLines[1].find(','), std::string::npos) << answerLines[1];
  for (std::size_t p = 1; p <= 12; ++p)
    EXPECT_EQ(cardLines[p].find("ОШИБКА"), std::string::npos) << cardLines[p];

  // After a run, the other number type discards its cards as another operation would.
  ClickRadio(w.RadioButton8);
  ExpectState(w, kChosenAfterRun);
  // Chosen again before closing: the step above left whole numbers selected, and the settings
  // would then hold 1.
  ClickRadio(w.RadioButton9);

  w.close();
  // The default of 0 is no valid choice, so a missing key cannot pass for the stored 2.
  EXPECT_EQ(IniText(ReadSettings()).ReadInteger("TypNumber", "TNumber", 0), 2);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(MainWindowTest, EveryOperationShowsItsDescriptionCentred) {
  TForm1& w = Window();
  const std::array<QRadioButton*, kKindCount> buttons = w.OperationButtons();
  for (const NumberType numberType : {NumberType::Integers, NumberType::DecimalFractions}) {
    // The number type is switched first. In the second pass an operation is still selected from
    // the first, so the combinations are reached with and without an earlier choice.
    ClickRadio(numberType == NumberType::Integers ? w.RadioButton8 : w.RadioButton9);
    for (int kind = 1; kind <= kKindCount; ++kind) {
      SCOPED_TRACE(kind);
      // Operations count from 1 and the array from 0.
      ClickRadio(buttons[static_cast<std::size_t>(kind - 1)]);
      EXPECT_EQ(w.SelectedKind(), kind);
      EXPECT_EQ(ParagraphTexts(*w.RichEdit1), Lines(KindDescription(kind, numberType)));
      EXPECT_EQ(w.RichEdit1->Content().alignment, Alignment::Center);
    }
  }
}

TEST_F(MainWindowTest, ReselectingTheOperationOrChangingParametersKeepsTheCards) {
  TForm1& w = Window();
  ClickRadio(w.RadioButton1);
  QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
  const PaneContent cards = w.RichEdit1->Content();
  const PaneContent answers = w.RichEdit2->Content();
  // A click on the button already chosen is no change and must not discard the cards.
  ClickRadio(w.RadioButton1);
  w.SpinEdit1->setText(QStringLiteral("4"));
  w.SpinEdit2->setText(QStringLiteral("8"));
  w.ComboBox1->setFocus();
  QTest::keyClick(w.ComboBox1, Qt::Key_Down);
  // The save and print buttons stay enabled although the fields now differ from the run: they
  // belong to the cards shown, not to the fields.
  ExpectState(w, kGenerated);
  EXPECT_EQ(w.RichEdit1->Content(), cards);
  EXPECT_EQ(w.RichEdit2->Content(), answers);
}

TEST_F(MainWindowTest, WithoutAMaximumTheHintStaysAwayAndGenerateReportsTheConversion) {
  // The list has five entries, so position 9 selects none and the maximum stays empty.
  WriteSettings("[MaxNumber]\nMNumber=9\n");
  TForm1& w = Window();
  EXPECT_EQ(w.ComboBox1->currentText().toStdString(), "");
  ClickRadio(w.RadioButton3);
  EXPECT_TRUE(w.BitBtn1->isEnabled());
  // An operation is chosen and Generate is enabled, but without a maximum the status keeps its
  // first text.
  EXPECT_EQ(w.StatusBar1->SimpleText().toStdString(), "Выберите действие.");

  QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
  // The empty text of the maximum is converted only once the run has begun, which is why the error
  // comes from Generate and not from the choice of the operation.
  EXPECT_EQ(errors_, std::vector<std::string>{"'' is not a valid integer value"});
  // The run stopped inside the first card, after its headers; those stay in the panes.
  EXPECT_EQ(ParagraphTexts(*w.RichEdit1), std::vector<std::string>{"Вариант 3.1."});
  EXPECT_EQ(ParagraphTexts(*w.RichEdit2), std::vector<std::string>{"3.1."});
  EXPECT_FALSE(w.BitBtn2->isEnabled());
  EXPECT_FALSE(w.RichEdit2->isEnabled());
  EXPECT_EQ(w.StatusBar1->SimpleText().toStdString(), "Выберите действие.");
  // The blinking stops when a run begins, so it does not return after a run that failed.
  EXPECT_FALSE(w.StatusBlinking());

  // The program goes on: with a maximum picked the same button works.
  w.ComboBox1->setCurrentIndex(0);
  QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
  // Still the one message from before: the second run added none.
  EXPECT_EQ(errors_.size(), 1u);
  ExpectState(w, kGenerated);
  // The whole pane is compared, so the header left by the stopped run must have been cleared.
  EXPECT_EQ(w.RichEdit1->Content(), ExpectedRun(3, 1, 1, "100", 7).first);
}

TEST_F(MainWindowTest, ReversedCardRangeStopsAtTheGaugeWithItsRangeError) {
  TForm1& w = Window();
  ClickRadio(w.RadioButton1);
  w.SpinEdit1->setText(QStringLiteral("5"));
  w.SpinEdit2->setText(QStringLiteral("3"));
  QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
  // The range 5 to 3 makes 3 - 5 + 1 = -1 cards. The gauge refuses a negative maximum before any
  // card is made, and its message is what the user sees.
  EXPECT_EQ(errors_, std::vector<std::string>{"Value must be between 1 and 2147483647"});
  // The caption has already changed and the panes are empty when the error comes, but saving stays
  // disabled and the status still asks for a run.
  EXPECT_EQ(w.Label6->text().toStdString(), "Карточки");
  EXPECT_TRUE(w.RichEdit1->Content().paragraphs.empty());
  EXPECT_FALSE(w.BitBtn2->isEnabled());
  EXPECT_EQ(w.StatusBar1->SimpleText().toStdString(), "Нажмите кнопку Сформировать.");
}

// The window records the run when Generate ends: what it was asked for, its seed and its
// series code. The fields changed afterwards and a run that failed leave the record alone.
TEST_F(MainWindowTest, GenerateRecordsTheRunOnceItEnds) {
  TForm1& w = Window();
  EXPECT_FALSE(w.LastRun().has_value());
  // A seed of its own shows that the record takes the seed really used and not a usual value.
  w.SetRunSeed(4242);
  ClickRadio(w.RadioButton9);
  w.ComboBox1->setCurrentIndex(1);
  w.SpinEdit1->setText(QStringLiteral("3"));
  w.SpinEdit2->setText(QStringLiteral("5"));
  ClickRadio(w.RadioButton4);
  QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
  ASSERT_TRUE(w.LastRun().has_value());
  // A copy, so the later checks compare with the record as it was and not with whatever the window
  // holds by then.
  const RunRecord record = *w.LastRun();
  EXPECT_EQ(record.parameters.kind, kMultiplication);
  EXPECT_EQ(record.First(), 3);
  EXPECT_EQ(record.Last(), 5);
  EXPECT_EQ(record.parameters.maxNumberText, "1000");
  EXPECT_EQ(record.GetNumberType(), NumberType::DecimalFractions);
  EXPECT_EQ(record.Seed(), 4242u);
  // The code is worked out again from the recorded parameters and the seed, and then decoded. Both
  // directions have to agree, or a code noted by the user would bring back other cards.
  EXPECT_EQ(record.seriesCode, EncodeSeries(SeriesOf(record.parameters, 4242)));
  EXPECT_EQ(DecodeSeries(record.seriesCode), record.series);

  w.SpinEdit1->setText(QStringLiteral("1"));
  ClickRadio(w.RadioButton8);
  ClickRadio(w.RadioButton2);
  // The fields now say another first card, number type and operation, but the record still
  // describes the run that was made.
  EXPECT_EQ(w.LastRun()->seriesCode, record.seriesCode) << "the fields are not the record";
  w.SpinEdit1->setText(QStringLiteral("5"));
  w.SpinEdit2->setText(QStringLiteral("3"));
  QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
  EXPECT_EQ(errors_, std::vector<std::string>{"Value must be between 1 and 2147483647"});
  EXPECT_EQ(w.LastRun()->seriesCode, record.seriesCode) << "a failed run records nothing";
}

TEST_F(MainWindowTest, LastOneBelowFirstGivesEmptyEnabledPanesAndDone) {
  TForm1& w = Window();
  ClickRadio(w.RadioButton1);
  w.SpinEdit1->setText(QStringLiteral("5"));
  w.SpinEdit2->setText(QStringLiteral("4"));
  // The range 5 to 4 makes 4 - 5 + 1 = 0 cards. A maximum of zero is accepted by the gauge, so the
  // run ends normally with nothing in it, unlike a range reversed by more.
  QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
  EXPECT_TRUE(errors_.empty());
  ExpectState(w, kGenerated);
  EXPECT_TRUE(w.RichEdit1->Content().paragraphs.empty());
  EXPECT_TRUE(w.RichEdit2->Content().paragraphs.empty());
}

// Card numbers stored far outside 1..9999 (a number typed and not yet corrected when the
// window closed, or an edited file): the fields show them as stored, and the run takes
// them as the fields correct them on losing the focus.
TEST_F(MainWindowTest, StoredCardNumbersOutOfRangeRunClampedAndStayShownAsStored) {
  struct Case {
    const char* name;
    const char* firstStored;
    const char* lastStored;
    int first;
    int last;
  };
  // Both ends are brought into 1..9999 separately. From -7 to 1 the run makes card 1. With both
  // ends above 9999 only card 9999 is left, and 9990 to 178956970 becomes 9990 to 9999, ten cards.
  const Case cases[] = {
      {"a negative first card", "-7", "1", 1, 1},
      {"both below one", "-2147483648", "0", 1, 1},
      {"a range that ends at the top of 32 bits", "2147483640", "2147483647", 9999, 9999},
      {"a last card that means millions of cards", "9990", "178956970", 9990, 9999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSettings(std::string("[BegNumber]\nBNumber=") + c.firstStored +
                  "\n[EndNumber]\nENumber=" + c.lastStored + "\n");
    // Drops the window of the case before, so that the next call builds a new one from the
    // settings just written.
    window_.reset();
    TForm1& w = Window();
    ClickRadio(w.RadioButton1);
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(errors_, std::vector<std::string>{});
    ExpectState(w, kGenerated);
    const auto [cards, answers] = ExpectedRun(1, c.first, c.last, "1000", 7);
    EXPECT_EQ(w.RichEdit1->Content(), cards);
    EXPECT_EQ(w.RichEdit2->Content(), answers);
    // The correction is made for the run only. Writing it back would change a field the user has
    // not left yet.
    EXPECT_EQ(w.SpinEdit1->text().toStdString(), c.firstStored);
    EXPECT_EQ(w.SpinEdit2->text().toStdString(), c.lastStored);
    // A message from a failed case must not be counted against the next one.
    errors_.clear();
  }
}

TEST_F(MainWindowTest, TypingALoneMinusReportsTheConversionAndKeepsTheNumber) {
  TForm1& w = Window();
  w.SpinEdit1->setText(QStringLiteral("12"));
  w.SpinEdit1->setFocus();
  // With the old number selected the minus replaces it, and the field holds "-" alone, which is
  // what a user has halfway through typing a negative number.
  w.SpinEdit1->selectAll();
  QTest::keyClick(w.SpinEdit1, Qt::Key_Minus);
  EXPECT_EQ(errors_, std::vector<std::string>{"'-' is not a valid integer value"});
  // The parameter changes only after a successful conversion, so the last good number stays.
  EXPECT_EQ(w.CurrentParameters().BegNumber, 12);
}

TEST_F(MainWindowTest, StatusBlinksBeforeTheFirstRunAndStandsStillAfterIt) {
  TForm1& w = Window();
  EXPECT_EQ(w.Timer1->interval(), 500);
  EXPECT_TRUE(w.Timer1->isActive());
  EXPECT_EQ(w.StatusBar1->ShownText().toStdString(), "Выберите действие.");
  // The timer's handler is called directly, so each call is exactly one phase and the test does
  // not depend on real time.
  w.Timer1Timer();
  EXPECT_EQ(w.StatusBar1->ShownText().toStdString(), "");
  ClickRadio(w.RadioButton1);
  // A new text set in the blank phase shows in the next visible one.
  EXPECT_EQ(w.StatusBar1->ShownText().toStdString(), "");
  w.Timer1Timer();
  EXPECT_EQ(w.StatusBar1->ShownText().toStdString(), "Нажмите кнопку Сформировать.");

  // The run begins in a blank phase; the status stays visible for good afterwards.
  w.Timer1Timer();
  // Pressed while the status is blank. Stopping the timer alone would leave it blank for good, so
  // the run also has to make it visible.
  QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
  EXPECT_FALSE(w.Timer1->isActive());
  EXPECT_EQ(w.StatusBar1->ShownText().toStdString(), "Готово.");
  ClickRadio(w.RadioButton2);
  EXPECT_FALSE(w.Timer1->isActive());
  EXPECT_EQ(w.StatusBar1->ShownText().toStdString(), "Нажмите кнопку Сформировать.");
}

// Here the real timer has to fire. The loop waits for the first change and gives up after five
// seconds, ten times the interval, so a slow machine does not fail it.
TEST_F(MainWindowTest, TheTimerTogglesTheStatusEveryHalfSecond) {
  TForm1& w = Window();
  const bool shownAtStart = w.StatusBar1->SimplePanel();
  QElapsedTimer clock;
  clock.start();
  while (w.StatusBar1->SimplePanel() == shownAtStart && clock.elapsed() < 5000) QTest::qWait(10);
  EXPECT_NE(w.StatusBar1->SimplePanel(), shownAtStart);
}

TEST_F(MainWindowTest, WindowNeverShrinksBelowItsMinimumAndEachDimensionSnapsAlone) {
  TForm1& w = Window();
  // The first showing comes before the platform tells the frame: the window's own size
  // is then taken for its outer size.
  EXPECT_EQ(w.size(), TForm1::kMinimumOuterSize);
  // Sizes are outer sizes, frame included where the platform draws one.
  const QSize frame = w.frameGeometry().size() - w.size();
  struct Case {
    const char* name;
    QSize asked;
    QSize got;
  };
  // The minimum is 608 by 533, and each dimension is raised on its own. A request of 500 by 700
  // gives 608 by 700: the height, already large enough, is not touched.
  const Case cases[] = {
      {"narrow and tall", {500, 700}, {608, 700}},
      {"wide and low", {800, 300}, {800, 533}},
      {"both too small", {100, 100}, {608, 533}},
      {"both larger", {900, 700}, {900, 700}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.resize(c.asked - frame);
    QTest::qWait(1);
    EXPECT_EQ(w.frameGeometry().size(), c.got);
  }
}

TEST_F(MainWindowTest, FormResizeSnapsASizeThatGotBelowTheMinimum) {
  TForm1& w = Window();
  // As if the platform had made the window smaller than it may be.
  w.setMinimumSize(0, 0);
  const QSize frame = w.frameGeometry().size() - w.size();
  w.resize(QSize(300, 900) - frame);
  // Called by hand after the minimum was lifted, so the handler's own correction is tested and not
  // Qt's limit. The width goes from 300 to 608 and the height of 900 stays.
  w.FormResize();
  EXPECT_EQ(w.frameGeometry().size(), QSize(608, 900));
}

TEST_F(MainWindowTest, GrowingMovesAndStretchesTheControlsByTheirAnchors) {
  TForm1& w = Window();
  const QRect panel2 = w.Panel2->geometry();
  const QRect label5 = w.Label5->geometry();
  // Growing by 200 and 100 from the design size makes the expected rectangles plain sums,
  // independent of the size the window opened with.
  const QSize grown = TForm1::kDesignClientSize + QSize(200, 100);
  w.resize(grown);
  QTest::qWait(1);
  EXPECT_EQ(w.Panel1->geometry(), QRect(282, 8, 510, 310));
  // The panes are placed inside their panels and keep a margin of 8 at each side: 510 - 16 = 494.
  EXPECT_EQ(w.RichEdit1->geometry(), QRect(8, 24, 494, 278));
  // The two panels share the added height and keep a gap of 10 between them: the first ends at 8 +
  // 310 = 318 and the second begins at 328.
  EXPECT_EQ(w.Panel3->geometry(), QRect(282, 328, 510, 210));
  EXPECT_EQ(w.RichEdit2->geometry(), QRect(8, 24, 494, 178));
  EXPECT_EQ(w.Gauge1->geometry(), QRect(240, 8, 36, 528));
  EXPECT_EQ(w.BitBtn1->geometry(), QRect(354, 546, 112, 25));
  EXPECT_EQ(w.BitBtn2->geometry(), QRect(478, 546, 25, 25));
  EXPECT_EQ(w.BitBtn3->geometry(), QRect(505, 546, 25, 25));
  EXPECT_EQ(w.StatusBar1->geometry(), QRect(0, grown.height() - 20, grown.width(), 20));
  // Controls fixed to the upper left neither move nor stretch.
  EXPECT_EQ(w.Panel2->geometry(), panel2);
  EXPECT_EQ(w.Label5->geometry(), label5);
}

TEST_F(MainWindowTest, TabOrderRunsFromGenerateThroughThePanelsToPrint) {
  TForm1& w = Window();
  const std::vector<QWidget*> expected = {
      w.BitBtn1,      w.RichEdit1,    w.SpinEdit1,    w.SpinEdit2,    w.ComboBox1,
      w.RadioButton1, w.RadioButton2, w.RadioButton3, w.RadioButton4, w.RadioButton5,
      w.RadioButton6, w.RadioButton7, w.RadioButton8, w.RadioButton9, w.RichEdit2,
      w.BitBtn2,      w.BitBtn3};
  // The chain also passes through inner parts (scroll bars, viewports); keep the controls.
  std::vector<QWidget*> chain;
  QWidget* widget = w.BitBtn1;
  // The focus chain is a ring. The loop starts at Generate and ends when it comes back there, so
  // its condition can only be tested after the first step.
  do {
    if (std::find(expected.begin(), expected.end(), widget) != expected.end() &&
        std::find(chain.begin(), chain.end(), widget) == chain.end())
      chain.push_back(widget);
    widget = widget->nextInFocusChain();
  } while (widget != w.BitBtn1);
  EXPECT_EQ(chain, expected);

  // The Tab key walks it, through the read-only panes as well.
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  // Generate is disabled until an operation is chosen, and a disabled button cannot take the
  // focus.
  w.BitBtn1->setEnabled(true);
  w.BitBtn1->setFocus();
  // The second step matters most: Tab pressed inside a text pane has to leave it and not be taken
  // as text.
  for (QWidget* next : {static_cast<QWidget*>(w.RichEdit1), static_cast<QWidget*>(w.SpinEdit1)}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
  }
}

TEST_F(MainWindowTest, AboutWindowOpensCentredOnDoubleClickAndKeepsItsPlace) {
  TForm1& w = Window();
  // A single click has to do nothing, so the later check shows the double click to be the cause.
  QTest::mouseClick(w.Label5, Qt::LeftButton);
  EXPECT_FALSE(w.Form2->isVisible());

  QTest::mouseDClick(w.Label5, Qt::LeftButton);
  ASSERT_TRUE(w.Form2->isVisible());
  EXPECT_EQ(w.Form2->size(), QSize(341, 232));
  EXPECT_TRUE(w.Form2->windowFlags() & Qt::FramelessWindowHint);
  // The memo begins with an empty line, which is why the joined text starts with a separator.
  const QStringList memo = w.Form2->Memo1->toPlainText().split(u'\n');
  ASSERT_GE(memo.size(), 5);
  EXPECT_EQ(memo.mid(0, 4).join(u'|').toStdString(), "|ВЕРТИКОН|(генератор примеров)|Версия 1.0");
  EXPECT_EQ(w.Form2->BitBtn1->text().toStdString(), "Х");
  const QPoint centre = w.frameGeometry().center();
  const QPoint aboutCentre = w.Form2->frameGeometry().center();
  // Centres are whole pixels, and windows of odd and even size cannot share one exactly. A
  // distance of 2 in all allows for the rounding.
  EXPECT_LE((centre - aboutCentre).manhattanLength(), 2);
  const QPoint firstPlace = w.Form2->pos();

  // Not modal: the main window still works while it is shown.
  ClickRadio(w.RadioButton1);
  QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
  ExpectState(w, kGenerated);

  QTest::mouseClick(w.Form2->BitBtn1, Qt::LeftButton);
  EXPECT_FALSE(w.Form2->isVisible());
  ExpectState(w, kGenerated);

  // After the main window has moved, the second opening must use the old place: centring happens
  // the first time only.
  w.move(w.pos() + QPoint(40, 30));
  QTest::mouseDClick(w.Label5, Qt::LeftButton);
  EXPECT_TRUE(w.Form2->isVisible());
  EXPECT_EQ(w.Form2->pos(), firstPlace);
}

TEST_F(MainWindowTest, ControlsCarryTheirTextsAndSettings) {
  TForm1& w = Window();
  EXPECT_EQ(w.BitBtn1->text().toStdString(), "&Сформировать");
  // The letter after the ampersand becomes the shortcut together with Alt. Renaming the button
  // therefore changes its key as well.
  EXPECT_EQ(w.BitBtn1->shortcut(), QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(u'С'))));
  EXPECT_EQ(w.BitBtn1->toolTip().toStdString(), "Сформировать примеры с ответами");
  EXPECT_EQ(w.BitBtn2->toolTip().toStdString(), "Сохранить примеры и ответы (рекомендуется)");
  EXPECT_EQ(w.BitBtn3->toolTip().toStdString(), "Печать");
  EXPECT_FALSE(w.BitBtn2->icon().isNull());
  EXPECT_FALSE(w.windowIcon().isNull());
  EXPECT_TRUE(w.RadioButton9->isEnabled());
  // The stored position of the maximum refers to these five entries, so adding or moving one
  // changes what existing settings mean.
  EXPECT_EQ(w.ComboBox1->count(), 5);
  EXPECT_FALSE(w.ComboBox1->isEditable());
  EXPECT_TRUE(w.RichEdit1->isReadOnly());
  EXPECT_EQ(w.RichEdit1->font().family().toStdString(), "Times New Roman");
  EXPECT_EQ(w.RichEdit1->font().pointSize(), 12);
  EXPECT_EQ(w.Label7->text().toStdString(), "Ответы");
}

}  // namespace
}  // namespace vertikon
