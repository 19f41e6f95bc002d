#pragma once
// The numeric spin field of the card numbers: a line edit with up/down arrows.
//
// Typing accepts digits, signs and the decimal separator and refuses anything else with a
// beep; at most four characters can be typed (a longer text set by the program is shown
// as it is). The arrows and the Up/Down keys step by one within the range. On losing the
// focus a value outside the range is replaced by the nearer bound. Value() is the text as
// an integer, the minimum when the text is not a whole number.

#include <QLineEdit>
#include <cstdint>

class QToolButton;

namespace vertikon {

class SpinEdit : public QLineEdit {
 public:
  explicit SpinEdit(QWidget* parent = nullptr);

  void SetRange(std::int32_t minValue, std::int32_t maxValue);
  void SetMaxTypedLength(int length) { maxTypedLength_ = length; }
  int MaxTypedLength() const { return maxTypedLength_; }

  std::int32_t Value() const;
  // Sets the text to value clamped to the range.
  void SetValue(std::int64_t value);
  void StepUp() { Step(+1); }
  void StepDown() { Step(-1); }

  // Whether a typed character is one the field accepts.
  static bool IsAcceptedCharacter(QChar c);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Step(int delta);
  void CorrectToRange();
  std::int64_t Clamped(std::int64_t value) const;
  void PlaceArrows();

  std::int32_t minValue_ = 1;
  std::int32_t maxValue_ = 9999;
  int maxTypedLength_ = 4;
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace vertikon
