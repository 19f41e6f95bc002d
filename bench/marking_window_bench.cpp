// The marking window: how long after its code is complete a card appears, and how long the
// results of a work of 40 students take to show. Usage: marking_window_bench (offscreen
// platform; the journal and the settings file go to a temporary folder).
//
// Per kind and maximum, card 9999 of a series: the replay from the series' first card (what
// a card costs that was never drawn), and the card taken from the series' cards once they
// are drawn. Then card 9999 of the slowest series in the window: after Enter with the series
// drawn in the background, and typed right after its code (the worker then has the few
// milliseconds of typing the card number as a head start). Then the results of 40 students.
// Last line: worst_replay_ms=R worst_drawn_ms=D window_card_ms=W window_card_typed_ms=T
// results_40_ms=S

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <thread>

#include "bench_timing.h"
#include "journal.h"
#include "marking_dialog.h"
#include "results_tab.h"
#include "series_cards.h"
#include "series_library.h"

namespace {

using namespace vertikon;
using bench::Clock;
using bench::Milliseconds;

constexpr std::int32_t kLastCard = kHighestCardNumber;
constexpr int kStudents = 40;
constexpr int kRounds = 5;

template <class Run>
double BestMs(const Run& run, int rounds = kRounds) {
  double best = 1e300;
  for (int round = 0; round < rounds; ++round) {
    const auto start = Clock::now();
    run();
    best = std::min(best, Milliseconds(Clock::now() - start));
  }
  return best;
}

// A class of 40, each with a card of the series from its first on, every item marked.
std::int64_t RecordMarkedWork(const QString& journalPath, const Series& series) {
  Journal journal = Journal::Open(journalPath);
  std::vector<Student> students;
  for (int i = 1; i <= kStudents; ++i)
    students.push_back({QStringLiteral("Ученик%1").arg(i), QStringLiteral("Имя"), {}});
  const std::int64_t classId = journal.SaveClass(QStringLiteral("7Б"), students);
  Work work{QString::fromStdString(EncodeSeries(series)),
            QStringLiteral("Контрольная"),
            QDate(2027, 3, 12),
            classId,
            {}};
  std::int32_t card = series.first;
  for (const StoredStudent& student : journal.StudentsOf(classId))
    work.assignments.push_back({student.id, card++});
  const std::int64_t workId = journal.RecordWork(work);
  for (const Assignment& assignment : work.assignments) {
    const auto holding = journal.WorkHolding(work.seriesCode, assignment.card);
    std::vector<ItemResult> items;
    for (int item = 1; item <= kSlotCount; ++item)
      items.push_back({item, QStringLiteral("12"),
                       (item + assignment.card) % 5 == 0 ? StoredMark::Wrong : StoredMark::Right,
                       QDateTime::currentDateTimeUtc()});
    journal.SaveResults(holding->assignmentId, items);
  }
  return workId;
}

}  // namespace

int main(int, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  QTemporaryDir folder;
  qputenv("VERTIKON_DATA", folder.filePath("vertikon.sqlite").toUtf8());
  qputenv("VERTIKON_SETTINGS", folder.filePath("vertikon.INI").toUtf8());

  double worstReplay = 0;
  double worstDrawn = 0;
  Series slowest;
  std::printf("%-8s %-5s %-4s %10s %10s %10s\n", "max", "kind", "type", "replay_ms", "worker_ms",
              "drawn_ms");
  for (const std::int32_t maximum : {10000, 1000000})
    for (int kind = 1; kind <= kKindCount; ++kind)
      for (const NumberType type : {NumberType::Integers, NumberType::DecimalFractions}) {
        const Series series{kind, maximum, 1, 2024, DrawsVersionOf(type), type};
        const double replay = BestMs([&] { ReplayCards(series, kLastCard, kLastCard); }, 3);
        // A library of its own: the window's below starts without these series.
        SeriesLibrary library;
        SeriesCards cards(library);
        const auto start = Clock::now();
        cards.CardOf(series, kLastCard);
        const double worker = Milliseconds(Clock::now() - start);
        const double drawn = BestMs([&] { cards.CardOf(series, kLastCard); });
        std::printf("%-8d %-5d %-4s %10.2f %10.2f %10.4f\n", maximum, kind,
                    type == NumberType::Integers ? "int" : "dec", replay, worker, drawn);
        if (replay > worstReplay) slowest = series;
        worstReplay = std::max(worstReplay, replay);
        worstDrawn = std::max(worstDrawn, drawn);
      }

  const std::string code = EncodeSeries(slowest);
  double windowCard = 0;
  double windowTyped = 0;
  {
    MarkingDialog dialog;
    dialog.show();
    QTest::keyClicks(dialog.CodeField, QString::fromStdString(code + " "));
    dialog.CodeField->setText(QString::fromStdString(code + " 9999"));
    dialog.OpenCode();  // the first: waits for the whole series
    windowCard = BestMs([&] { dialog.OpenCode(); });
  }
  {
    // The program keeps the series the first window drew: another seed of it, never drawn.
    Series fresh = slowest;
    ++fresh.seed;
    const std::string freshCode = EncodeSeries(fresh);
    MarkingDialog dialog;
    dialog.show();
    QTest::keyClicks(dialog.CodeField, QString::fromStdString(freshCode + " "));
    // A scanner or a quick hand: the card number and Enter some 10 ms after the code.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    dialog.CodeField->setText(QString::fromStdString(freshCode + " 9999"));
    const auto start = Clock::now();
    dialog.OpenCode();
    windowTyped = Milliseconds(Clock::now() - start);
  }

  const Series classSeries{kAllOperations, 1000000, 1, 99, kDrawsVersion, NumberType::Integers};
  const std::int64_t workId = RecordMarkedWork(folder.filePath("vertikon.sqlite"), classSeries);
  MarkingDialog dialog;
  dialog.show();
  const auto first = Clock::now();
  dialog.Results->ShowResults(workId);
  const double firstResults = Milliseconds(Clock::now() - first);
  const double results = BestMs([&] { dialog.Results->ShowResults(workId); });
  std::printf(
      "slowest series %s: card 9999 in the window %.2f ms once drawn, %.1f ms typed 10 ms "
      "after its code\n",
      code.c_str(), windowCard, windowTyped);
  std::printf("results of %d students: %.1f ms (the first, drawing their cards: %.1f ms)\n",
              kStudents, results, firstResults);
  std::printf(
      "worst_replay_ms=%.1f worst_drawn_ms=%.4f window_card_ms=%.2f window_card_typed_ms=%.1f "
      "results_40_ms=%.1f\n",
      worstReplay, worstDrawn, windowCard, windowTyped, results);
}
