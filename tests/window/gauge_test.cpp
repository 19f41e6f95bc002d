/*
 * Checks the progress gauge alone, then in a shown widget, then during real runs of the main
 * window. The arithmetic tests only set values and read the percentage back. The painting tests
 * put an event filter on the gauge that notes the percentage at each paint, and compare that list
 * with the steps made. Because painting is limited in time, these tests decide exactly when the
 * event loop may run, and the fixture drains the pending paints before a recorder is attached.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <vector>

#include "gauge.h"
#include "spin_edit.h"
#include "window_fixture.h"
#include "window_look.h"

namespace vertikon {
namespace {

TEST(GaugeTest, PercentFollowsProgressAndHoldsItInRange) {
  Gauge gauge;
  gauge.SetMaximum(120);
  struct Case {
    std::int32_t progress;
    int percent;
  };
  // The percentage is rounded down: 2 of 120 is 1.67 and gives 1, and 119 of 120 is 99.17 and
  // gives 99, so 100 means the end was reached. Progress beyond either end is held at 0 or 100.
  const Case cases[] = {{0, 0},    {1, 0},     {2, 1},     {60, 50},
                        {119, 99}, {120, 100}, {500, 100}, {-5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    gauge.SetProgress(c.progress);
    EXPECT_EQ(gauge.PercentDone(), c.percent);
  }
}

TEST(GaugeTest, ANegativeMaximumIsRefusedWithTheRangeErrorAndChangesNothing) {
  Gauge gauge;
  gauge.SetMaximum(12);
  gauge.SetProgress(6);
  try {
    gauge.SetMaximum(-12);
    FAIL() << "no error";
  } catch (const RangeError& error) {
    EXPECT_STREQ(error.what(), "Value must be between 1 and 2147483647");
  }
  // The old maximum still counts after the refusal: 6 of 12 is 50 percent.
  EXPECT_EQ(gauge.Maximum(), 12);
  EXPECT_EQ(gauge.PercentDone(), 50);
}

TEST(GaugeTest, AZeroMaximumShowsNothingDone) {
  Gauge gauge;
  gauge.SetMaximum(0);
  gauge.SetProgress(0);
  // There is no share of zero to compute, so the percentage is 0 instead of a division by zero.
  EXPECT_EQ(gauge.PercentDone(), 0);
}

// Records the percentage the gauge shows at each of its paints.
class ShownPercents : public QObject {
 public:
  // The recorder keeps a reference, so the gauge has to outlive it.
  explicit ShownPercents(Gauge& gauge) : gauge_(gauge) { gauge.installEventFilter(this); }
  std::vector<int> percents;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // The filter runs before the gauge handles the event, so the value read is the one about to be
    // painted. Returning false lets the paint go on.
    if (event->type() == QEvent::Paint) percents.push_back(gauge_.PercentDone());
    return false;
  }

 private:
  Gauge& gauge_;
};

// Painted percentages climb, each shown once, and the last one painted is full.
void ExpectClimbingToFull(const std::vector<int>& percents) {
  ASSERT_FALSE(percents.empty());
  // Sorted order alone would allow repeats. Together with the search for equal neighbours it
  // demands that each value is larger than the one before.
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_EQ(std::adjacent_find(percents.begin(), percents.end()), percents.end());
  EXPECT_EQ(percents.back(), 100);
}

class ShownGaugeTest : public testing::Test {
 protected:
  void SetUp() override {
    gauge_.resize(36, 100);
    gauge_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gauge_));
    gauge_.SetMaximum(1200);
    // Handles the paints left from showing and from the new maximum, so they do not end up in a
    // test's list.
    QApplication::processEvents();
  }
  Gauge gauge_;
};

TEST_F(ShownGaugeTest, RepaintsAtOnceAtMostThirtyTimesASecondAndFullAlways) {
  ShownPercents shown(gauge_);
  QElapsedTimer timer;
  timer.start();
  // As during a run: no event loop between the steps.
  for (std::int32_t step = 1; step <= 1200; ++step) gauge_.SetProgress(step);
  const qint64 elapsedMs = timer.elapsed();
  ExpectClimbingToFull(shown.percents);
  // Thirty paints a second for the measured time, plus two for the first and the last. A run of
  // 100 ms may have 3 + 2 = 5.
  EXPECT_LE(static_cast<qint64>(shown.percents.size()), elapsedMs * 30 / 1000 + 2);
}

TEST_F(ShownGaugeTest, APercentHeldBackIsPaintedWhenTheEventLoopRuns) {
  gauge_.SetProgress(120);  // painted at once: nothing was painted for a while
  ShownPercents shown(gauge_);
  gauge_.SetProgress(600);  // within the interval: held back
  gauge_.SetProgress(720);
  EXPECT_TRUE(shown.percents.empty());
  QApplication::processEvents();
  // One paint stands for both steps: it shows 720 of 1200, which is 60, and the 50 percent of the
  // step before is never seen.
  EXPECT_EQ(shown.percents, std::vector<int>{60});
}

TEST_F(ShownGaugeTest, AStepAfterAPauseIsPaintedAtOnce) {
  gauge_.SetProgress(120);
  // Longer than the 33 ms that thirty paints a second leave between two of them.
  QTest::qWait(50);  // the event loop runs: a pause, as between two runs
  ShownPercents shown(gauge_);
  gauge_.SetProgress(240);
  EXPECT_EQ(shown.percents, std::vector<int>{20});
}

using GaugeInWindowTest = WindowTest;

TEST_F(GaugeInWindowTest, DuringEveryRunTheGaugeClimbsAndEndsPaintedFull) {
  TForm1& w = Window();
  ClickRadio(w.RadioButton1);
  w.ComboBox1->setCurrentIndex(0);
  w.SpinEdit1->setText(QStringLiteral("1"));
  w.SpinEdit2->setText(QStringLiteral("300"));
  QApplication::processEvents();

  ShownPercents first(*w.Gauge1);
  QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
  ExpectClimbingToFull(first.percents);
  EXPECT_EQ(w.Gauge1->PercentDone(), 100);

  // From here only the second recorder listens. Its list has to climb from its first entry, so the
  // full gauge of the first run must not be painted again when the second begins.
  w.Gauge1->removeEventFilter(&first);
  ShownPercents second(*w.Gauge1);
  QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
  ExpectClimbingToFull(second.percents);
}

TEST(GaugeTest, FillsUpwardsInNavy) {
  Gauge gauge;
  gauge.resize(36, 100);
  gauge.SetMaximum(4);
  gauge.SetProgress(1);
  const QImage image = gauge.grab().toImage();
  // One of four fills the lowest quarter, about rows 75 to 99. Row 98 lies inside it and row 2 far
  // above it, both a little way in from the edge.
  EXPECT_EQ(image.pixelColor(2, 98), kNavy);
  EXPECT_NE(image.pixelColor(2, 2), kNavy);
}

}  // namespace
}  // namespace vertikon
