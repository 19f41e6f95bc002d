// The sheets dialog over 9999 cards: the time to open it with its preview and to redraw
// after one option changes. Usage: sheets_dialog_bench (offscreen platform)
// Last line: dialog_open_ms=X dialog_refresh_ms=Y preview_sheets=N

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <cstdio>

#include "series_library.h"
#include "sheets_dialog.h"

int main(int, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  // The dialog opens the journal: a journal of the bench's own, unless one is chosen.
  QTemporaryDir data;
  if (qEnvironmentVariableIsEmpty("VERTIKON_DATA"))
    qputenv("VERTIKON_DATA", data.filePath(QStringLiteral("vertikon.sqlite")).toUtf8());
  using namespace vertikon;
  const Series series{7, 1000000, 1, 5};
  // The cards drawn beforehand, as the marking or an earlier dialog leaves them.
  SharedSeriesLibrary().DrawUpTo(series, 9999);
  SheetsRun run{series, 1, 9999};
  SheetOptions options;
  QElapsedTimer timer;
  timer.start();
  SheetsDialog dialog(run, options, nullptr);
  dialog.show();
  QCoreApplication::processEvents();
  const qint64 openMs = timer.elapsed();
  timer.restart();
  dialog.CutLines->setChecked(false);
  QCoreApplication::processEvents();
  const qint64 refreshMs = timer.elapsed();
  std::printf("dialog_open_ms=%lld dialog_refresh_ms=%lld preview_sheets=%d\n", openMs, refreshMs,
              dialog.Preview->pageCount());
  return 0;
}
