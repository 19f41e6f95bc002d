// Вертикон: practice cards of arithmetic examples with their answers.

#include <QApplication>

#include "main_window.h"
#include "window_look.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Вертикон"));
  vertikon::InstallFontSubstitutes();
  vertikon::TForm1 window;
  window.show();
  return QApplication::exec();
}
