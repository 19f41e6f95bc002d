// The window on a screen scaled by two, as QT_SCALE_FACTOR=2 scales it. Qt reads the factor
// when the application object is made, so it is set before main runs.

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "about_window.h"
#include "window_fixture.h"

namespace {
const bool kScaledByTwo = qputenv("QT_SCALE_FACTOR", "2");
}  // namespace

namespace vertikon {
namespace {

class ScaledWindowTest : public WindowTest {};

TEST_F(ScaledWindowTest, EveryCaptionOfBothWindowsIsWhole) {
  ASSERT_TRUE(kScaledByTwo);
  TForm1& window = Window();
  ASSERT_EQ(window.devicePixelRatio(), 2.0);
  window.Label5DblClick();
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    if (!label->isVisible() || label->wordWrap() || label->text().isEmpty()) continue;
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
  }
  for (const QRadioButton* button : window.findChildren<QRadioButton*>())
    EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
  // A push button's hint is the style's smallest button; its caption must fit inside.
  for (const QPushButton* button : window.findChildren<QPushButton*>()) {
    const QString caption = QString(button->text()).remove(u'&');
    if (!button->isVisible() || caption.isEmpty()) continue;
    EXPECT_LT(button->fontMetrics().horizontalAdvance(caption), button->width())
        << caption.toStdString();
  }
}

}  // namespace
}  // namespace vertikon
