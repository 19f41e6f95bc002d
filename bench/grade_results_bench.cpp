// «Результаты параллели» of a grade of 150 students: five classes of 30, each with a work of
// division marked item by item, read from the journal and tallied. Measured with the cards
// drawn already (what the window does: it keeps the series it drew) and with every card
// drawn again first.
// Usage: grade_results_bench [journal]  (a file, made in a temporary folder when not given,
// or a school's journal on a server whose user is a teacher: its classes are added to it)
// Last line: grade150_ms=X grade150_cold_ms=Y cases=N

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "journal.h"
#include "journal_results.h"
#include "operation_kinds.h"
#include "series_code.h"

namespace {

using namespace vertikon;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 9;
constexpr int kClasses = 5;
constexpr int kStudents = 30;

double BestMilliseconds(const std::function<void()>& step) {
  double best = 1e300;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = Clock::now();
    step();
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return best;
}

// Classes 6А… with a work each on cards 1..30 of a series of their own; about one item in
// five wrong.
void FillGrade(Journal& journal) {
  std::mt19937 marks(42);
  const char* names[kClasses] = {"6А", "6Б", "6В", "6Г", "6Д"};
  for (int c = 0; c < kClasses; ++c) {
    std::vector<Student> students;
    for (int s = 0; s < kStudents; ++s)
      students.push_back({QStringLiteral("Ученик%1").arg(s), QStringLiteral("Имя"), {}});
    const std::int64_t classId = journal.SaveClass(QString::fromUtf8(names[c]), students);
    const Series series{
        kDivision,           1000, 1, static_cast<std::uint64_t>(100 + c), kDrawsVersion,
        NumberType::Integers};
    Work work{QString::fromStdString(EncodeSeries(series)),
              QStringLiteral("деление"),
              QDate(2026, 12, 26),
              classId,
              {}};
    std::int32_t card = 0;
    for (const StoredStudent& student : journal.StudentsOf(classId))
      work.assignments.push_back({student.id, ++card});
    const std::int64_t workId = journal.RecordWork(work);
    journal.InOneTransaction([&] {
      for (const StoredAssignment& assignment : journal.AssignmentsOf(workId)) {
        std::vector<ItemResult> items;
        for (int item = 1; item <= kSlotCount; ++item)
          items.push_back({item,
                           {},
                           marks() % 5 == 0 ? StoredMark::Wrong : StoredMark::Right,
                           QDateTime::currentDateTimeUtc()});
        journal.SaveResults(assignment.id, items);
      }
    });
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QTemporaryDir folder;
  const QString address =
      argc > 1 ? QString::fromLocal8Bit(argv[1]) : folder.filePath(QStringLiteral("grade.sqlite"));
  Journal journal = Journal::Open(address);
  FillGrade(journal);

  const CardSource warm = ReplayedCards();
  std::size_t cases = GradeResultsOf(journal, kDivision, 6, warm).cases.size();
  const double warmMs =
      BestMilliseconds([&] { cases = GradeResultsOf(journal, kDivision, 6, warm).cases.size(); });
  const double coldMs =
      BestMilliseconds([&] { GradeResultsOf(journal, kDivision, 6, ReplayedCards()); });
  std::printf("grade150_ms=%.2f grade150_cold_ms=%.2f cases=%zu\n", warmMs, coldMs, cases);
  return 0;
}
