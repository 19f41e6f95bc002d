// Times Generate for cards 1..9999 in the window, offscreen, for every kind and maximum:
//
//   usable    from the press of Generate (through TForm1) until both panes hold their
//             cards, painted, with the vertical scroll bars final
//   headless  the run into memory panes (GenerationRun into MemoryPanes), best of five
//   peak      the peak resident memory (getrusage ru_maxrss) of a window process after the
//             9999-card run: each measurement runs in a child process of its own
//
// The window's figures are those of the best of five processes (with the median beside
// usable), since other work on the machine slows single runs. With the window holding 9999
// cards: the slowest step of scrolling the cards pane from the end to the top and down
// through a hundred places, each painted; and 100 cards to usable after the 9999.
//
// For the longest cards (all operations up to a million) and the shortest (additions up to
// 100) also:
//   naive     the same run written piece by piece into shown QTextEdits (NaivePane), laid
//             out and painted; time-boxed: when the box ends first, the cards done so far
//             are extrapolated linearly to 9999 (said so in the output)
//   saving both panes as RTF, resizing the window with the 9999 cards in it, and 100 cards
//   on a fresh window.
//
//   window_fill_bench [--naive-seconds S]    all cases (S: the naive run's time box, 60 s)
//
// Last line: usable_s=X naive_s=Y headless_s=Z peak_mb=W for the pair with the largest
// usable - headless (naive_s is that of all operations up to a million when the pair has no
// naive run of its own).

#ifdef __unix__
#include <sys/resource.h>
#endif

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "gauge.h"
#include "generation_run.h"
#include "main_window.h"
#include "memory_pane.h"
#include "naive_pane.h"
#include "rich_edit_pane.h"
#include "rtf_writer.h"
#include "spin_edit.h"
#include "window_look.h"

namespace {

using namespace vertikon;

constexpr int kAllCards = 9999;
constexpr int kFewCards = 100;
constexpr int kRepeats = 5;
// The naive writing stops at the first card after this many seconds and is extrapolated
// linearly from there; it grows faster than linearly, so an extrapolation is too kind to it.
constexpr double kDefaultNaiveSeconds = 60;

struct Case {
  int kind;
  int maxNumberIndex;  // into the max-number list: 0 is 100, 4 is 1000000
};

constexpr int kMaxima = static_cast<int>(kMaxNumberTexts.size());
// The longest cards and the shortest, which are also run the naive way.
const Case kNaiveCases[] = {{7, 4}, {1, 0}};

// The peak resident memory of this process; 0 where the platform does not tell it here.
long PeakKilobytes() {
#ifdef __unix__
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
#else
  return 0;
#endif
}

double Seconds(const QElapsedTimer& timer) {
  return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// What a child measured, as "key=value" words on its last line.
void PrintResult(const QMap<QString, double>& values) {
  QString line = QStringLiteral("result");
  for (auto it = values.begin(); it != values.end(); ++it)
    line += u' ' + it.key() + u'=' + QString::number(it.value(), 'g', 10);
  std::printf("%s\n", qPrintable(line));
  std::fflush(stdout);
}

// The kind by its file letters ("С", "УД", ...) and the maximum as the list shows it.
std::string KindLetters(const Case& c) { return std::string(FactsOf(c.kind)->fileLetters); }
std::string MaxNumberOf(const Case& c) {
  return std::string(kMaxNumberTexts[static_cast<std::size_t>(c.maxNumberIndex)]);
}

Case CaseOf(const char* kind, const char* maxNumberIndex) {
  return {std::clamp(std::atoi(kind), 1, kKindCount),
          std::clamp(std::atoi(maxNumberIndex), 0, kMaxima - 1)};
}

QStringList CaseArguments(const Case& c) {
  return {QString::number(c.kind), QString::number(c.maxNumberIndex)};
}

// Settings in a folder of their own and the offscreen platform, before the application.
struct QuietStart {
  QuietStart() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VERTIKON_SETTINGS", folder.filePath(QStringLiteral("vertikon.INI")).toUtf8());
  }
  QTemporaryDir folder;
};

// ---- the window ---------------------------------------------------------------------------

void PaintPanes(TForm1& window) {
  window.RichEdit1->viewport()->repaint();
  window.RichEdit2->viewport()->repaint();
}

// Seconds from the press until the panes are laid out and painted; whether the scroll
// bars then stay as they were while the event loop runs for a while.
std::pair<double, bool> PressGenerate(TForm1& window, int lastCard) {
  window.SpinEdit1->setText(QStringLiteral("1"));
  window.SpinEdit2->setText(QString::number(lastCard));
  QElapsedTimer timer;
  timer.start();
  window.BitBtn1Click();
  PaintPanes(window);
  const double usable = Seconds(timer);
  const int cardsMaximum = window.RichEdit1->verticalScrollBar()->maximum();
  const int answersMaximum = window.RichEdit2->verticalScrollBar()->maximum();
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 300) QApplication::processEvents();
  return {usable, cardsMaximum == window.RichEdit1->verticalScrollBar()->maximum() &&
                      answersMaximum == window.RichEdit2->verticalScrollBar()->maximum()};
}

// Jumps to the end, then moves through a hundred places from top to bottom, painting
// each; the whole time and the slowest step.
std::pair<double, double> ScrollTopToBottom(RichEditPane& pane) {
  QScrollBar* bar = pane.verticalScrollBar();
  QElapsedTimer timer;
  timer.start();
  double slowest = 0;
  constexpr int kPlaces = 100;
  for (int place = -1; place <= kPlaces; ++place) {
    QElapsedTimer step;
    step.start();
    // First the jump to the end, then the way down from the top.
    bar->setValue(place < 0 ? bar->maximum()
                            : static_cast<int>(std::int64_t{bar->maximum()} * place / kPlaces));
    pane.viewport()->repaint();
    slowest = std::max(slowest, Seconds(step));
  }
  return {Seconds(timer), slowest};
}

double SaveBothAsRtf(TForm1& window, const QTemporaryDir& folder) {
  QElapsedTimer timer;
  timer.start();
  WriteFileAtomically(folder.filePath(QStringLiteral("cards.rtf")).toStdString(),
                      WriteRtf(window.RichEdit1->Content()));
  WriteFileAtomically(folder.filePath(QStringLiteral("answers.rtf")).toStdString(),
                      WriteRtf(window.RichEdit2->Content()));
  return Seconds(timer);
}

// The slower of growing the window and shrinking it back, each until both panes are
// re-wrapped and painted.
double ResizeAndPaint(TForm1& window) {
  const QSize before = window.size();
  double slowest = 0;
  for (const QSize size : {QSize(1200, 900), before}) {
    QElapsedTimer timer;
    timer.start();
    window.resize(size);
    QApplication::processEvents();
    PaintPanes(window);
    slowest = std::max(slowest, Seconds(timer));
  }
  return slowest;
}

int WindowChild(int argc, char** argv, const Case& c) {
  QuietStart start;
  QApplication application(argc, argv);
  InstallFontSubstitutes();
  TForm1 window;
  window.SetRunSeed(1);
  window.show();
  QRadioButton* const operations[] = {window.RadioButton1, window.RadioButton2, window.RadioButton3,
                                      window.RadioButton4, window.RadioButton5, window.RadioButton6,
                                      window.RadioButton7};
  operations[c.kind - 1]->setChecked(true);
  window.ComboBox1->setCurrentIndex(c.maxNumberIndex);
  QApplication::processEvents();

  QMap<QString, double> result;
  result[QStringLiteral("few_first_s")] = PressGenerate(window, kFewCards).first;
  const auto [usable, final] = PressGenerate(window, kAllCards);
  result[QStringLiteral("usable_s")] = usable;
  result[QStringLiteral("scroll_final")] = final ? 1 : 0;
  result[QStringLiteral("peak_kb")] = static_cast<double>(PeakKilobytes());
  const auto [scroll, slowestStep] = ScrollTopToBottom(*window.RichEdit1);
  result[QStringLiteral("scroll_s")] = scroll;
  result[QStringLiteral("scroll_step_s")] = slowestStep;
  result[QStringLiteral("save_s")] = SaveBothAsRtf(window, start.folder);
  result[QStringLiteral("resize_s")] = ResizeAndPaint(window);
  result[QStringLiteral("peak_end_kb")] = static_cast<double>(PeakKilobytes());
  result[QStringLiteral("few_after_s")] = PressGenerate(window, kFewCards).first;
  PrintResult(result);
  return 0;
}

// ---- the naive panes and the headless run -------------------------------------------------

RunParameters ParametersOf(const Case& c, int lastCard) {
  RunParameters parameters;
  parameters.kind = c.kind;
  parameters.first = 1;
  parameters.last = lastCard;
  parameters.maxNumberText = kMaxNumberTexts[static_cast<std::size_t>(c.maxNumberIndex)];
  parameters.seed = 1;
  return parameters;
}

// Passes the progress on to the gauge, and ends the run at the first card boundary after
// the time box: the naive writing of 9999 cards can take the better part of a minute.
class TimeBoxedProgress final : public ProgressSink {
 public:
  struct Reached {};
  TimeBoxedProgress(ProgressSink& gauge, double seconds) : gauge_(gauge), seconds_(seconds) {
    timer_.start();
  }
  void SetMaximum(std::int64_t maximum) override { gauge_.SetMaximum(maximum); }
  void SetProgress(std::int32_t value) override {
    gauge_.SetProgress(value);
    examples_ = value;
    if (value % kSlotCount == 0 && Seconds(timer_) > seconds_) throw Reached{};
  }
  int CardsDone() const { return examples_ / kSlotCount; }

 private:
  ProgressSink& gauge_;
  double seconds_;
  QElapsedTimer timer_;
  std::int32_t examples_ = 0;
};

int NaiveChild(int argc, char** argv, const Case& c, double timeBox) {
  QuietStart start;
  QApplication application(argc, argv);
  InstallFontSubstitutes();
  // The window only lends its panes' look; the naive panes stand in its place, shown.
  TForm1 window;
  QWidget form;
  auto* naiveCards = new NaivePane(&form);
  auto* naiveAnswers = new NaivePane(&form);
  auto* gauge = new Gauge(&form);
  naiveCards->LookLike(*window.RichEdit1);
  naiveAnswers->LookLike(*window.RichEdit2);
  naiveAnswers->move(naiveCards->width(), 0);
  gauge->setGeometry(window.Gauge1->geometry().translated(naiveAnswers->geometry().right(), 0));
  form.resize(gauge->geometry().right() + 1, std::max(naiveCards->height(), gauge->height()));
  form.show();
  QApplication::processEvents();

  SeededRandom random;
  CardModel model(random);
  QElapsedTimer timer;
  timer.start();
  TimeBoxedProgress progress(*gauge, timeBox);
  int cards = kAllCards;
  try {
    GenerationRun(ParametersOf(c, kAllCards), model, *naiveCards, *naiveAnswers, progress);
  } catch (const TimeBoxedProgress::Reached&) {
    cards = progress.CardsDone();
  }
  naiveCards->FinishLayout();
  naiveAnswers->FinishLayout();
  naiveCards->viewport()->repaint();
  naiveAnswers->viewport()->repaint();
  PrintResult({{QStringLiteral("naive_s"), Seconds(timer)},
               {QStringLiteral("naive_cards"), cards},
               {QStringLiteral("peak_kb"), static_cast<double>(PeakKilobytes())}});
  return 0;
}

int HeadlessChild(const Case& c) {
  double best = 1e9;
  for (int repeat = 0; repeat < kRepeats; ++repeat) {
    MemoryPane cards, answers;
    QElapsedTimer timer;
    timer.start();
    HeadlessRun(ParametersOf(c, kAllCards), cards, answers);
    best = std::min(best, Seconds(timer));
  }
  PrintResult({{QStringLiteral("headless_s"), best},
               {QStringLiteral("peak_kb"), static_cast<double>(PeakKilobytes())}});
  return 0;
}

// ---- the parent ---------------------------------------------------------------------------

QMap<QString, double> RunChild(const QStringList& arguments) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(), arguments);
  child.waitForFinished(-1);
  QMap<QString, double> values;
  const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n');
  for (const QString& line : lines) {
    if (!line.startsWith(QStringLiteral("result "))) continue;
    for (const QString& word : line.mid(7).split(u' ', Qt::SkipEmptyParts)) {
      const qsizetype equals = word.indexOf(u'=');
      values[word.left(equals)] = word.mid(equals + 1).toDouble();
    }
  }
  if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || values.isEmpty()) {
    std::printf("child %s failed\n", qPrintable(arguments.join(u' ')));
    std::exit(1);
  }
  return values;
}

double Ms(double seconds) { return seconds * 1000; }
double Mb(double kilobytes) { return kilobytes / 1024; }

struct Measured {
  Case c{};
  double usable = 0, median = 0, headless = 0, peakMb = 0;
  bool final = true;
  QMap<QString, double> window;  // of the best process
};

Measured MeasureWindowAndHeadless(const Case& c) {
  Measured measured;
  measured.c = c;
  std::vector<double> usables;
  for (int repeat = 0; repeat < kRepeats; ++repeat) {
    const auto one = RunChild(QStringList{QStringLiteral("--window")} + CaseArguments(c));
    usables.push_back(one["usable_s"]);
    measured.final = measured.final && one["scroll_final"] != 0;
    if (measured.window.isEmpty() || one["usable_s"] < measured.window["usable_s"])
      measured.window = one;
  }
  std::sort(usables.begin(), usables.end());
  measured.usable = usables.front();
  measured.median = usables[usables.size() / 2];
  measured.peakMb = Mb(measured.window["peak_kb"]);
  measured.headless =
      RunChild(QStringList{QStringLiteral("--headless")} + CaseArguments(c))["headless_s"];
  return measured;
}

void PrintTableHead() {
  std::printf("cards 1..%d, window offscreen, best of %d processes each:\n", kAllCards, kRepeats);
  std::printf("%-17s %8s %8s %8s %9s %10s %8s %10s %9s\n", "kind", "maximum", "usable", "median",
              "headless", "window adds", "peak", "scroll step", "100 after");
}

void PrintTableRow(const Measured& m) {
  std::printf("%-17s %8s %6.0f ms %5.0f ms %6.0f ms %8.0f ms %5.0f MB %8.1f ms %6.1f ms%s\n",
              KindLetters(m.c).c_str(), MaxNumberOf(m.c).c_str(), Ms(m.usable), Ms(m.median),
              Ms(m.headless), Ms(m.usable - m.headless), m.peakMb, Ms(m.window["scroll_step_s"]),
              Ms(m.window["few_after_s"]), m.final ? "" : "  scroll bars NOT final in some");
}

// The naive run of a case, in its own process; seconds for all 9999 cards.
double MeasureNaive(const Measured& m, double naiveTimeBox) {
  const auto naive = RunChild(QStringList{QStringLiteral("--naive")} + CaseArguments(m.c) +
                              QStringList{QString::number(naiveTimeBox)});
  const int naiveCards = std::max(static_cast<int>(naive["naive_cards"]), 1);
  const double naiveAll = naive["naive_s"] * kAllCards / naiveCards;
  std::printf("%s up to %s:\n", KindLetters(m.c).c_str(), MaxNumberOf(m.c).c_str());
  if (naiveCards == kAllCards)
    std::printf("  naive, piece by piece: %7.0f ms (all cards, within its time box)\n",
                Ms(naiveAll));
  else
    std::printf(
        "  naive, piece by piece: %7.0f ms, extrapolated linearly from the %d cards done in"
        " its time box, %.0f ms\n",
        Ms(naiveAll), naiveCards, Ms(naive["naive_s"]));
  std::printf("  usable in the window:  %7.0f ms, %.0f times faster than naive\n", Ms(m.usable),
              naiveAll / m.usable);
  std::printf(
      "  peak memory: window %.0f MB after the 9999-card run, %.0f MB after scrolling and"
      " saving; naive (%d cards) %.0f MB\n",
      m.peakMb, Mb(m.window["peak_end_kb"]), naiveCards, Mb(naive["peak_kb"]));
  std::printf(
      "  scrolling the cards pane: jump to the end and 100 places top to bottom, each"
      " painted: %.0f ms, slowest step %.1f ms\n",
      Ms(m.window["scroll_s"]), Ms(m.window["scroll_step_s"]));
  std::printf("  saving both panes as RTF: %.0f ms\n", Ms(m.window["save_s"]));
  std::printf("  resizing the window to 1200 x 900 or back, re-wrapped and painted: %.0f ms\n",
              Ms(m.window["resize_s"]));
  std::printf("  %d cards to usable: %.1f ms on a fresh window, %.1f ms after the 9999 cards\n",
              kFewCards, Ms(m.window["few_first_s"]), Ms(m.window["few_after_s"]));
  return naiveAll;
}

int Parent(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  double naiveTimeBox = kDefaultNaiveSeconds;
  const QStringList arguments = QCoreApplication::arguments();
  const qsizetype given = arguments.indexOf(QStringLiteral("--naive-seconds"));
  if (given > 0 && given + 1 < arguments.size())
    naiveTimeBox = std::max(arguments[given + 1].toDouble(), 0.0);

  PrintTableHead();
  std::vector<Measured> all;
  for (int kind = 1; kind <= kKindCount; ++kind)
    for (int maxIndex = 0; maxIndex < kMaxima; ++maxIndex) {
      all.push_back(MeasureWindowAndHeadless({kind, maxIndex}));
      PrintTableRow(all.back());
      std::fflush(stdout);
    }
  const auto find = [&](const Case& c) {
    return *std::find_if(all.begin(), all.end(), [&](const Measured& m) {
      return m.c.kind == c.kind && m.c.maxNumberIndex == c.maxNumberIndex;
    });
  };
  QMap<int, double> naiveOf;  // by kind * 10 + maximum index
  for (const Case& c : kNaiveCases)
    naiveOf[c.kind * 10 + c.maxNumberIndex] = MeasureNaive(find(c), naiveTimeBox);

  const Measured& widest =
      *std::max_element(all.begin(), all.end(), [](const Measured& a, const Measured& b) {
        return a.usable - a.headless < b.usable - b.headless;
      });
  const int key = widest.c.kind * 10 + widest.c.maxNumberIndex;
  const double naive =
      naiveOf.value(key, naiveOf.value(kNaiveCases[0].kind * 10 + kNaiveCases[0].maxNumberIndex));
  std::printf("largest usable - headless: %s up to %s\n", KindLetters(widest.c).c_str(),
              MaxNumberOf(widest.c).c_str());
  std::printf("usable_s=%.3f naive_s=%.1f headless_s=%.3f peak_mb=%.0f\n", widest.usable, naive,
              widest.headless, widest.peakMb);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 3 ? argv[1] : "";
  if (mode == "--window") return WindowChild(argc, argv, CaseOf(argv[2], argv[3]));
  if (mode == "--naive" && argc > 4)
    return NaiveChild(argc, argv, CaseOf(argv[2], argv[3]), std::atof(argv[4]));
  if (mode == "--headless") return HeadlessChild(CaseOf(argv[2], argv[3]));
  return Parent(argc, argv);
}
