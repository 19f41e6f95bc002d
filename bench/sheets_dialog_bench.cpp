// The sheets dialog over 9999 cards: the time to open it with its preview, and to redraw
// after each option changes, one after the other. Usage: sheets_dialog_bench (offscreen)
// Lines: each change and its milliseconds; last line: dialog_open_ms=X dialog_refresh_ms=Y
// (the slowest change) preview_sheets=N

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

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
  // Until every paint the change asked for is done.
  const auto settle = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10000); };
  settle();
  const qint64 openMs = timer.elapsed();
  const auto choose = [](QComboBox* box, const char* text) {
    box->setCurrentIndex(box->findText(QString::fromUtf8(text)));
  };
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"no title line", [&] { dialog.TitleLine->setChecked(false); }},
      {"cut lines off", [&] { dialog.CutLines->setChecked(false); }},
      {"8 a sheet", [&] { choose(dialog.CardsPerSheet, "8"); }},
      {"1 a sheet", [&] { choose(dialog.CardsPerSheet, "1"); }},
      {"font 12", [&] { choose(dialog.FontSize, "12"); }},
      {"font auto", [&] { choose(dialog.FontSize, "авто"); }},
      {"letter", [&] { choose(dialog.PaperChoice, "Letter"); }},
      {"landscape", [&] { choose(dialog.Orientation, "альбомная"); }},
      {"no QR code", [&] { dialog.QrCode->setChecked(false); }},
      {"no marking table", [&] { dialog.MarkingTable->setChecked(false); }},
      {"date line", [&] { dialog.DateLine->setChecked(true); }},
      {"no answer blanks", [&] { dialog.AnswerBlanks->setChecked(false); }},
      {"cards 2-9999", [&] { dialog.FromCard->setValue(2); }},
      {"next sheet", [&] { dialog.NextSheet->click(); }},
      {"mistyped code", [&] { dialog.SeriesCode->setText(dialog.SeriesCode->text() + "2"); }},
      {"code again", [&] { dialog.SeriesCode->backspace(); }},
  };
  qint64 slowest = 0;
  for (const auto& [name, change] : changes) {
    timer.restart();
    change();
    settle();
    const qint64 ms = timer.elapsed();
    slowest = std::max(slowest, ms);
    std::printf("%-18s %lld ms\n", name, ms);
  }
  std::printf("dialog_open_ms=%lld dialog_refresh_ms=%lld preview_sheets=%d\n", openMs, slowest,
              dialog.Preview->pageCount());
  return 0;
}
