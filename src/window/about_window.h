#pragma once
// TForm2, the About window: borderless, not modal, shown over the main window and hidden
// again by its "Х" button. It keeps the place of its first showing.

#include <QWidget>

class QPushButton;
class QTextEdit;

namespace vertikon {

class BevelPanel;

class TForm2 : public QWidget {
 public:
  explicit TForm2(QWidget* parent = nullptr);

  // Shows the window in front; centred over owner the first time.
  void ShowOver(const QWidget& owner);

  BevelPanel* Panel1;
  QTextEdit* Memo1;
  QPushButton* BitBtn1;

 private:
  void BitBtn1Click();

  bool placed_ = false;
};

}  // namespace vertikon
