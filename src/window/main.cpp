// Вертикон: practice cards of arithmetic examples with their answers.

#include <QApplication>
#include <cstdio>

#include "desktop_session.h"
#include "main_window.h"
#include "window_look.h"

int main(int argc, char** argv) {
  if (!vertikon::GraphicalSessionAvailable()) {
    std::fputs(vertikon::NoGraphicalSessionMessage(), stderr);
    return 1;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Вертикон"));
  // Translations and locale need the application object, and all three calls precede the window,
  // whose constructor already creates texts and fonts. Missing translations do not stop the start:
  // the result is ignored.
  vertikon::InstallQtTranslations();
  vertikon::UseRussianLocale();
  vertikon::InstallFontSubstitutes();
  vertikon::TForm1 window;
  window.show();
  return QApplication::exec();
}
