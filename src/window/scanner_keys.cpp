#include "scanner_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "card_reference.h"

namespace vertikon {

namespace {

// A scanner types a whole payload within some tens of milliseconds; a hand pauses longer.
constexpr int kScanPauseMs = 500;

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

bool IsModifier(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
         key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

TypedReference ShapeOf(const QString& typed) { return ReadTypedReference(typed.toStdString()); }

}  // namespace

ScannerKeys::ScannerKeys(QWidget* window, ScanTaken onScan)
    : QObject(window), window_(window), onScan_(std::move(onScan)), pause_(new QTimer(this)) {
  pause_->setSingleShot(true);
  pause_->setInterval(kScanPauseMs);
  connect(pause_, &QTimer::timeout, this, [this] { Pause(); });
}

void ScannerKeys::WatchFields(std::initializer_list<const QWidget*> except) {
  for (QWidget* field : window_->findChildren<QWidget*>())
    if (field->focusPolicy() != Qt::NoFocus &&
        std::find(except.begin(), except.end(), field) == except.end())
      field->installEventFilter(this);
}

bool ScannerKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || releasing_) return false;
  // A key reaches the field with the focus first; what that field passes on to its parents
  // or hands to a part of its own (a spin box's line) is not taken again.
  if (watched != window_->focusWidget()) return false;
  return Take(static_cast<QWidget*>(watched), *static_cast<const QKeyEvent*>(event));
}

// True when the key is taken from the field.
bool ScannerKeys::Take(QWidget* field, const QKeyEvent& key) {
  if (IsModifier(key.key())) return false;
  if (IsEnter(key.key())) {
    if (held_.empty()) return false;
    const TypedReference shape = ShapeOf(typed_);
    if (shape != TypedReference::Payload && shape != TypedReference::Whole) {
      Release();
      return false;  // Enter goes on to the field
    }
    const QString typed = typed_;
    pause_->stop();
    held_.clear();
    typed_.clear();
    onScan_(typed, true);
    return true;
  }
  const QString text = key.text();
  const bool typing =
      !text.isEmpty() && text.at(0).isPrint() &&
      !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (!typing) {
    if (!held_.empty()) Release();
    return false;
  }
  const QString candidate = typed_ + text;
  const TypedReference shape = ShapeOf(candidate);
  if (held_.empty()) {
    // Only a letter begins a scan: digits, signs and commas are the answers' own.
    if (shape == TypedReference::None || !text.at(0).isLetter()) return false;
    field_ = field;
  }
  held_.push_back({key.key(), key.modifiers(), text});
  if (shape == TypedReference::None) {
    Release();
    return true;
  }
  typed_ = candidate;
  pause_->start();
  return true;
}

// The held keys go to their field as if they had never been held.
void ScannerKeys::Release() {
  pause_->stop();
  const std::vector<HeldKey> held = std::move(held_);
  held_.clear();
  typed_.clear();
  QWidget* field = field_;
  field_ = nullptr;
  if (field == nullptr) return;
  releasing_ = true;
  for (const HeldKey& each : held) {
    QKeyEvent press(QEvent::KeyPress, each.key, each.modifiers, each.text);
    QCoreApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, each.key, each.modifiers, each.text);
    QCoreApplication::sendEvent(field, &release);
  }
  releasing_ = false;
}

// The keys stopped without Enter: a payload is handed over, anything else was typing.
void ScannerKeys::Pause() {
  if (held_.empty()) return;
  if (ShapeOf(typed_) != TypedReference::Payload) {
    Release();
    return;
  }
  const QString typed = typed_;
  held_.clear();
  typed_.clear();
  field_ = nullptr;
  onScan_(typed, false);
}

}  // namespace vertikon
