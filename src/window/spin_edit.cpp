/*
 * Runs a numeric line edit whose text is the sole store of the value: Value() parses it on demand
 * and SetValue writes it back clamped. The arrow buttons and the Up/Down keys both end in Step,
 * which reads, adds and writes through those two. Input is filtered twice, per key in
 * keyPressEvent and per resulting text by the validator.
 */
#include "spin_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QToolButton>
#include <QValidator>
#include <algorithm>

#include "integer_text.h"

namespace vertikon {

namespace {

constexpr int kArrowWidth = 15;

// Refuses pasted text with characters the field does not take. Text set by the program
// is always a number and passes.
class AcceptedCharactersValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Empty input passes, since all_of holds for no characters, so the field can be cleared. One bad
  // character makes QLineEdit drop the whole paste.
  State validate(QString& input, int&) const override {
    return std::all_of(input.begin(), input.end(), SpinEdit::IsAcceptedCharacter) ? Acceptable
                                                                                  : Invalid;
  }
};

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow) {
  auto* button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setAccessibleName(arrow == Qt::UpArrow ? QStringLiteral("Больше на единицу")
                                                 : QStringLiteral("Меньше на единицу"));
  // Without focus of their own, the arrows do not take it from the field, so a click does not set
  // off the correction in focusOutEvent.
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoRepeat(true);
  button->setCursor(Qt::ArrowCursor);
  return button;
}

}  // namespace

SpinEdit::SpinEdit(QWidget* parent)
    : QLineEdit(parent), up_(MakeArrow(this, Qt::UpArrow)), down_(MakeArrow(this, Qt::DownArrow)) {
  setValidator(new AcceptedCharactersValidator(this));
  setTextMargins(0, 0, kArrowWidth, 0);
  connect(up_, &QToolButton::clicked, this, &SpinEdit::StepUp);
  connect(down_, &QToolButton::clicked, this, &SpinEdit::StepDown);
}

// Clamped needs minValue <= maxValue. The text shown is not touched here; a step or the loss of
// focus brings it into the new range.
void SpinEdit::SetRange(std::int32_t minValue, std::int32_t maxValue) {
  minValue_ = minValue;
  maxValue_ = maxValue;
}

bool SpinEdit::IsAcceptedCharacter(QChar c) {
  return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' ||
         QLocale().decimalPoint() == QString(c);
}

std::int32_t SpinEdit::Value() const {
  try {
    return StrToInt(text().toStdString());
  } catch (const ConversionError&) {
    return minValue_;
  }
}

std::int64_t SpinEdit::Clamped(std::int64_t value) const {
  return std::clamp<std::int64_t>(value, minValue_, maxValue_);
}

void SpinEdit::SetValue(std::int64_t value) { setText(QString::number(Clamped(value))); }

void SpinEdit::Step(int delta) {
  // setText works on a read-only field too, so the arrows and keys have to be stopped here.
  if (isReadOnly()) {
    QApplication::beep();
    return;
  }
  // The sum is made in 64 bits, so a step past the int32 limits is clamped instead of overflowing.
  // With the range 1 to 9999, Up at 9999 stays at 9999.
  SetValue(std::int64_t{Value()} + delta);
}

void SpinEdit::CorrectToRange() {
  const std::int32_t value = Value();
  // Text that does not convert reads as minValue_, which is in range, so it stays as typed.
  if (Clamped(value) != value) SetValue(value);
}

void SpinEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    Step(event->key() == Qt::Key_Up ? +1 : -1);
    return;
  }
  // Return is refused like any other character the field does not take.
  const QString typed = event->text();
  const bool isCharacter = !typed.isEmpty() && typed.front() >= u' ';
  const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool isTyping = isCharacter && !(event->modifiers() & Qt::ControlModifier);
  if (isReturn || (isTyping && !std::all_of(typed.begin(), typed.end(), IsAcceptedCharacter))) {
    QApplication::beep();
    // Accepting the event keeps a refused Return from reaching the parent, where a dialog could
    // press its default button.
    event->accept();
    return;
  }
  // The length limit holds for typing and pasting only: a longer number set by the
  // program still shows, and can be shortened.
  const QString inserted = isTyping ? typed
                           : event->matches(QKeySequence::Paste)
                               ? QGuiApplication::clipboard()->text()
                               : QString();
  // Selected text is about to be replaced, so it does not count. With a limit of 4 and "23"
  // selected in "1234", typing 7 gives 4 - 2 + 1 = 3 and passes; with no selection it gives 5 and
  // is swallowed.
  if (!inserted.isEmpty() &&
      text().size() - selectedText().size() + inserted.size() > maxTypedLength_) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void SpinEdit::focusOutEvent(QFocusEvent* event) {
  CorrectToRange();
  QLineEdit::focusOutEvent(event);
}

void SpinEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  PlaceArrows();
}

void SpinEdit::PlaceArrows() {
  const int half = height() / 2;
  // For a height of 21, half is 10: the upper arrow covers rows 1 to 9 and the lower one rows 10
  // to 19, leaving a pixel of frame at the top and bottom.
  up_->setGeometry(width() - kArrowWidth - 1, 1, kArrowWidth, half - 1);
  down_->setGeometry(width() - kArrowWidth - 1, half, kArrowWidth, height() - half - 1);
}

}  // namespace vertikon
