#pragma once
// The status bar: no panels, one simple text across its width. In simple-text mode it
// shows that text; out of it, having no panels, it shows nothing. The blink of the window
// toggles the mode.

#include <QString>
#include <QWidget>

namespace vertikon {

class StatusBar : public QWidget {
 public:
  explicit StatusBar(QWidget* parent = nullptr);

  void SetSimpleText(const QString& text);
  const QString& SimpleText() const { return simpleText_; }
  void SetSimplePanel(bool simple);
  bool SimplePanel() const { return simplePanel_; }
  // What the bar shows right now.
  QString ShownText() const { return simplePanel_ ? simpleText_ : QString(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString simpleText_;
  bool simplePanel_ = false;
};

}  // namespace vertikon
