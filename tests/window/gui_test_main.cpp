// One application object for all GUI tests of a binary, the project's fonts, and a
// pinned locale, so that the decimal separator and number texts are the same everywhere.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

#include "window_look.h"

int main(int argc, char** argv) {
  // Also when the binary runs by hand or is asked for its list of tests.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QLocale::setDefault(QLocale::c());
  QApplication application(argc, argv);
  // Dialogs that open the journal never open the user's own; a test may choose another.
  QTemporaryDir data;
  if (!data.isValid()) return 1;
  qputenv("VERTIKON_DATA", data.filePath(QStringLiteral("vertikon.sqlite")).toUtf8());
  vertikon::InstallFontSubstitutes();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
