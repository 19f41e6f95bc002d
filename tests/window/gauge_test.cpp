#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include "gauge.h"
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
  EXPECT_EQ(gauge.Maximum(), 12);
  EXPECT_EQ(gauge.PercentDone(), 50);
}

TEST(GaugeTest, AZeroMaximumShowsNothingDone) {
  Gauge gauge;
  gauge.SetMaximum(0);
  gauge.SetProgress(0);
  EXPECT_EQ(gauge.PercentDone(), 0);
}

// Counts the paints of the widget it watches.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST(GaugeTest, RepaintsAtOnceAndOnlyWhenTheShownPercentChanges) {
  Gauge gauge;
  gauge.resize(36, 100);
  gauge.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&gauge));
  gauge.SetMaximum(1200);
  QApplication::processEvents();
  PaintCounter counter;
  gauge.installEventFilter(&counter);
  // As during a run: no event loop between the steps.
  for (std::int32_t step = 1; step <= 1200; ++step) gauge.SetProgress(step);
  EXPECT_EQ(counter.paints, 100);
}

TEST(GaugeTest, FillsUpwardsInNavy) {
  Gauge gauge;
  gauge.resize(36, 100);
  gauge.SetMaximum(4);
  gauge.SetProgress(1);
  const QImage image = gauge.grab().toImage();
  EXPECT_EQ(image.pixelColor(2, 98), kNavy);
  EXPECT_NE(image.pixelColor(2, 2), kNavy);
}

}  // namespace
}  // namespace vertikon
