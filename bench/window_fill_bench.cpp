// Times a generation run in the window, offscreen: from the Generate press until both panes
// hold their documents laid out to the end (the vertical scroll bar final), for 100 and
// for 9999 cards of additions up to 100 (and of the longest cards, additions and
// subtractions up to a million), and the peak memory of the process.

#ifdef __unix__
#include <sys/resource.h>
#endif

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>

#include "main_window.h"
#include "rich_edit_pane.h"
#include "spin_edit.h"
#include "window_look.h"

namespace {

using vertikon::TForm1;

// The peak resident memory of the process; 0 where the platform does not tell it here.
long PeakKilobytes() {
#ifdef __unix__
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
#else
  return 0;
#endif
}

void TimeRun(TForm1& window, int lastCard) {
  window.SpinEdit1->setText(QStringLiteral("1"));
  window.SpinEdit2->setText(QString::number(lastCard));
  QElapsedTimer timer;
  timer.start();
  // The run lays both panes out to the end before it returns.
  window.BitBtn1Click();
  const qint64 laidOut = timer.elapsed();
  const int cardsMaximum = window.RichEdit1->verticalScrollBar()->maximum();
  const int answersMaximum = window.RichEdit2->verticalScrollBar()->maximum();
  // Whatever the background layout would still do must not move the scroll bars.
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 500) QApplication::processEvents();
  const bool final = cardsMaximum == window.RichEdit1->verticalScrollBar()->maximum() &&
                     answersMaximum == window.RichEdit2->verticalScrollBar()->maximum();
  std::printf("%5d cards: filled and laid out in %lld ms; scroll bars %d / %d, %s\n", lastCard,
              static_cast<long long>(laidOut), cardsMaximum, answersMaximum,
              final ? "final" : "NOT final");
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir settings;
  qputenv("VERTIKON_SETTINGS", settings.filePath(QStringLiteral("vertikon.INI")).toUtf8());
  QApplication application(argc, argv);
  vertikon::InstallFontSubstitutes();
  TForm1 window;
  window.SetRunSeed(1);
  window.show();
  window.ComboBox1->setCurrentIndex(0);
  window.RadioButton1->setChecked(true);
  QApplication::processEvents();
  const long before = PeakKilobytes();
  for (int lastCard : {100, 9999, 100, 9999}) TimeRun(window, lastCard);
  // The longest cards: additions and subtractions up to a million.
  std::printf("kind 3, max 1000000:\n");
  window.ComboBox1->setCurrentIndex(4);
  window.RadioButton3->setChecked(true);
  for (int lastCard : {100, 9999}) TimeRun(window, lastCard);
  std::printf("peak memory: %ld MB (%ld MB before the runs)\n", PeakKilobytes() / 1024,
              before / 1024);
  return 0;
}
