/*
 * Drives a SpinEdit through real Qt events and compares its text afterwards. The fixture shows a
 * form holding the field and a plain line edit, and each table-driven test loads a start text,
 * acts on the field by keys, clipboard, step calls or a focus change, then reads the result. Text
 * set directly skips the limits on typing, which is how out-of-range and non-numeric starts get
 * in.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "spin_edit.h"

namespace vertikon {
namespace {

// A spin field with a second widget to take the focus away from it.
class SpinEditTest : public testing::Test {
 protected:
  void SetUp() override {
    edit_ = new SpinEdit(&form_);
    edit_->setGeometry(0, 0, 60, 22);
    other_ = new QLineEdit(&form_);
    other_->setGeometry(0, 30, 60, 22);
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    form_.activateWindow();
    // The form owns both children, so nothing deletes them here. Focus events reach them only
    // while the form is the active window.
    edit_->setFocus();
  }

  void SetText(const char* text) {
    edit_->setText(QString::fromUtf8(text));
    // LeaveField leaves the focus on the other widget, so without this the next table row would
    // have no focus to lose.
    edit_->setFocus();
    edit_->end(false);
  }
  // Each character as a key press carrying its text, as a keyboard of any layout sends it.
  void Type(const char* text) {
    for (const QChar c : QString::fromUtf8(text)) {
      // ASCII letters map to Qt key codes by upper case: 'a' gives 65, Qt::Key_A. Others, such as
      // '№', get 0 and are known by their text alone.
      const int key = c.unicode() < 128 ? QChar(c).toUpper().unicode() : 0;
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
      QApplication::sendEvent(edit_, &press);
    }
  }
  std::string Text() const { return edit_->text().toStdString(); }
  void LeaveField() {
    other_->setFocus();
    QApplication::processEvents();
  }

  QWidget form_;
  SpinEdit* edit_;
  QLineEdit* other_;
};

// Characters are judged one at a time: "1,5" loses just the comma and gives "15", and "12345"
// stops at four characters.
TEST_F(SpinEditTest, TypingKeepsDigitsSignsAndTheSeparatorAndRefusesTheRest) {
  struct Case {
    const char* start;
    const char* typed;
    const char* result;
  };
  const Case cases[] = {
      {"", "12", "12"},   {"", "a1b2", "12"},        {"", "-5", "-5"},      {"", "+7", "+7"},
      {"", "1.5", "1.5"}, {"", "1,5", "15"},         {"", "12345", "1234"}, {"99", " 1", "991"},
      {"", "№9", "9"},    {"123456", "7", "123456"}, {"", "e", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " + " + c.typed);
    SetText(c.start);
    Type(c.typed);
    EXPECT_EQ(Text(), c.result);
  }
}

// A paste is taken whole or not at all: "12345" leaves the field empty, where typing it would
// leave "1234".
TEST_F(SpinEditTest, PastingObeysTheSameCharactersAndLength) {
  struct Case {
    const char* start;
    const char* clipboard;
    const char* result;
  };
  const Case cases[] = {{"", "12", "12"}, {"9", "123", "9123"}, {"", "12345", ""}, {"", "1a", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clipboard);
    SetText(c.start);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
    QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(), c.result);
  }
}

// Five characters remain, still over the typing limit, so that limit must not block edits that
// shorten the text.
TEST_F(SpinEditTest, DeletingFromALongerStoredNumberStaysPossible) {
  SetText("123456");
  QTest::keyClick(edit_, Qt::Key_Backspace);
  EXPECT_EQ(Text(), "12345");
}

TEST_F(SpinEditTest, ReturnIsRefusedAndChangesNothing) {
  SetText("5");
  QTest::keyClick(edit_, Qt::Key_Return);
  EXPECT_EQ(Text(), "5");
}

// The step comes first, then the clamp to 1..9999: 123456 - 1 = 123455 becomes 9999. Unreadable
// text counts as 1, so "abc" steps up to 2.
TEST_F(SpinEditTest, UpAndDownStepByOneWithinTheRange) {
  struct Case {
    const char* start;
    Qt::Key key;
    const char* result;
  };
  const Case cases[] = {
      {"5", Qt::Key_Up, "6"},   {"5", Qt::Key_Down, "4"}, {"9999", Qt::Key_Up, "9999"},
      {"1", Qt::Key_Down, "1"}, {"0", Qt::Key_Down, "1"}, {"123456", Qt::Key_Down, "9999"},
      {"abc", Qt::Key_Up, "2"}, {"", Qt::Key_Down, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start));
    SetText(c.start);
    QTest::keyClick(edit_, c.key);
    EXPECT_EQ(Text(), c.result);
  }
}

TEST_F(SpinEditTest, TheArrowButtonsStepLikeTheKeys) {
  SetText("9998");
  edit_->StepUp();
  edit_->StepUp();
  EXPECT_EQ(Text(), "9999");
  edit_->StepDown();
  EXPECT_EQ(Text(), "9998");
}

// Only whole numbers are corrected; "", "-" and "1.5" stay as typed.
TEST_F(SpinEditTest, LosingTheFocusCorrectsToTheNearerBoundOnly) {
  struct Case {
    const char* text;
    const char* corrected;
  };
  const Case cases[] = {
      {"0", "1"}, {"-5", "1"}, {"10000", "9999"}, {"123456", "9999"}, {"12", "12"},
      {"", ""},   {"-", "-"},  {"1.5", "1.5"},    {"9999", "9999"},   {"+0", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetText(c.text);
    LeaveField();
    EXPECT_EQ(Text(), c.corrected);
  }
}

// Value does not clamp: 0, -3 and 123456 come back unchanged, and 1 stands in only for text that
// is no whole number.
TEST_F(SpinEditTest, ValueIsTheWholeNumberOrTheMinimum) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  const Case cases[] = {{"42", 42},         {"0", 0},   {"-3", -3}, {"+12", 12},
                        {"123456", 123456}, {"", 1},    {"-", 1},   {"1.5", 1},
                        {"2,5", 1},         {"abc", 1}, {"1x", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetText(c.text);
    EXPECT_EQ(edit_->Value(), c.value);
  }
}

}  // namespace
}  // namespace vertikon
