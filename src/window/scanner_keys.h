#pragma once
// A USB scanner types a card's QR payload and Enter like a keyboard, into whichever field
// has the focus. ScannerKeys watches the fields of a window: keys that begin a card
// reference (ReadTypedReference: a letter, where answers begin with none) are held back
// from the field; once they are a payload, or a series code and a card number followed by
// Enter, they go to onScan and never reach the field. Keys that turn out to be typing are
// handed to the field as they came, so "12x" can still be typed as an answer.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

class QKeyEvent;
class QTimer;
class QWidget;

namespace vertikon {

class ScannerKeys : public QObject {
 public:
  // typed: the keys' text; entered: Enter ended it. Without Enter, a payload is handed over
  // after a pause in the keys, for the code field to take the rest.
  using ScanTaken = std::function<void(const QString& typed, bool entered)>;

  ScannerKeys(QWidget* window, ScanTaken onScan);

  // Every field of the window that takes the focus, but those given.
  void WatchFields(std::initializer_list<const QWidget*> except);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct HeldKey {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
  };
  bool Take(QWidget* field, const QKeyEvent& key);
  void Release();
  void Pause();

  QWidget* window_;
  ScanTaken onScan_;
  QTimer* pause_;
  QPointer<QWidget> field_;  // where the held keys were going
  QString typed_;
  std::vector<HeldKey> held_;
  bool releasing_ = false;
};

}  // namespace vertikon
