#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <numeric>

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

// Records the percentage the gauge shows at each of its paints.
class ShownPercents : public QObject {
 public:
  explicit ShownPercents(Gauge& gauge) : gauge_(gauge) { gauge.installEventFilter(this); }
  std::vector<int> percents;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) percents.push_back(gauge_.PercentDone());
    return false;
  }

 private:
  Gauge& gauge_;
};

using GaugeInWindowTest = WindowTest;

TEST_F(GaugeInWindowTest, DuringARunTheGaugeShowsEachPercentOnceOnItsWayToFull) {
  TForm1& w = Window();
  ClickRadio(w.RadioButton1);
  w.ComboBox1->setCurrentIndex(0);
  w.SpinEdit1->setText(QStringLiteral("1"));
  w.SpinEdit2->setText(QStringLiteral("30"));  // 360 steps: every percent is reached
  QApplication::processEvents();
  std::vector<int> upToFull(100);
  std::iota(upToFull.begin(), upToFull.end(), 1);

  ShownPercents first(*w.Gauge1);
  QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
  EXPECT_EQ(first.percents, upToFull);
  EXPECT_EQ(w.Gauge1->PercentDone(), 100);

  // A second run starts from the full gauge: it shows 0 once, then climbs again.
  w.Gauge1->removeEventFilter(&first);
  ShownPercents second(*w.Gauge1);
  QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
  upToFull.insert(upToFull.begin(), 0);
  EXPECT_EQ(second.percents, upToFull);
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
