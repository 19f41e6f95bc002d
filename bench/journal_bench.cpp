// Importing a class list of 200 names (Windows-1251 CSV with a header, from bytes and from a
// file) and opening a journal that holds 100 works of a class of 40 (the file opened and
// brought up to date, its classes, the class's students and every work with its cards read).
// Usage: journal_bench [folder]
// Last line: import_200_ms=X import_file_200_ms=Y open_100x40_ms=Z record_work_ms=W

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "class_list.h"
#include "journal.h"

namespace {

using namespace vertikon;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 9;

double BestMilliseconds(const std::function<void()>& step) {
  double best = 1e300;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = Clock::now();
    step();
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return best;
}

// "Фамилия;Имя;Отчество;Класс" and 200 rows, in Windows-1251 (the slower way: UTF-8 is
// tried first).
std::string ListOf200() {
  std::string bytes =
      "\xD4\xE0\xEC\xE8\xEB\xE8\xFF;\xC8\xEC\xFF;\xCE\xF2\xF7\xE5\xF1\xF2\xE2\xEE;"
      "\xCA\xEB\xE0\xF1\xF1\r\n";
  for (int i = 0; i < 200; ++i)
    bytes += "\xC8\xE2\xE0\xED\xEE\xE2" + std::to_string(i) +
             ";\xC8\xE2\xE0\xED;\xC8\xE2\xE0\xED\xEE\xE2\xE8\xF7;5\xC0\r\n";
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QTemporaryDir temporary(argc > 1 ? QDir(QString::fromLocal8Bit(argv[1])).filePath("XXXXXX")
                                   : QDir::tempPath() + "/journal_bench-XXXXXX");
  const std::string list = ListOf200();
  const QString listPath = temporary.filePath("5a.csv");
  std::ofstream(listPath.toStdString(), std::ios::binary) << list;

  std::size_t students = 0;
  const double importMs =
      BestMilliseconds([&] { students = ParseClassList(list).students.size(); });
  const double importFileMs =
      BestMilliseconds([&] { students = ReadClassListFile(listPath).students.size(); });

  const QString path = temporary.filePath("vertikon.sqlite");
  double recordMs = 0;
  {
    Journal journal = Journal::Open(path);
    std::vector<Student> forty(ParseClassList(list).students);
    forty.resize(40);
    const std::int64_t classId = journal.SaveClass("5А", forty);
    const auto stored = journal.StudentsOf(classId);
    const auto start = Clock::now();
    for (int w = 0; w < 100; ++w) {
      Work work{
          QString("7-1000-%1-20261226").arg(w + 1), "Работа", QDate(2026, 12, 26), classId, {}};
      for (std::size_t s = 0; s < stored.size(); ++s)
        work.assignments.push_back({stored[s].id, static_cast<std::int32_t>(s + 1)});
      journal.RecordWork(work);
    }
    recordMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / 100;
  }
  std::size_t works = 0, cards = 0;
  const double openMs = BestMilliseconds([&] {
    Journal journal = Journal::Open(path);
    for (const StoredClass& stored : journal.Classes()) journal.StudentsOf(stored.id);
    const auto all = journal.Works();
    works = all.size();
    cards = 0;
    for (const StoredWork& work : all) cards += work.work.assignments.size();
  });

  std::printf(
      "import of %zu names: %.2f ms from bytes, %.2f ms from a file; journal of %zu works, %zu "
      "cards: opened and read in %.2f ms (best of %d); a work of 40 recorded in %.2f ms\n",
      students, importMs, importFileMs, works, cards, openMs, kRounds, recordMs);
  std::printf(
      "import_200_ms=%.2f import_file_200_ms=%.2f open_100x40_ms=%.2f record_work_ms=%.2f\n",
      importMs, importFileMs, openMs, recordMs);
  return 0;
}
