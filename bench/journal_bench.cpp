// Importing a class list of 200 names (Windows-1251 CSV with a header, from bytes and from a
// file) and opening a journal that holds 100 works of a class of 40 (the file opened and
// brought up to date, its classes, the class's students and every work with its cards read).
// Then a school year (200 works of 30 cards, 72,000 marked items, recorded by the code the
// tool and the window record with) and ten of them: what the marking window asks the
// journal for (the works holding a card, one work with its cards and results, the latest
// works) beside reading every work; and the cost of one save, a commit on the disk, here
// and in the WAL mode of the files of before.
// Usage: journal_bench [folder]
// Last line: import_200_ms=X import_file_200_ms=Y open_100x40_ms=Z record_work_ms=W
// save_ms=S save_wal_open_ms=V save_wal_each_ms=E, then for year1 and year10: _open_ms _holdings_ms
// _work_ms _latest_ms _all_works_ms

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <random>
#include <vector>

#include "class_cards.h"
#include "class_list.h"
#include "journal.h"
#include "series_code.h"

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

constexpr int kClassSize = 30;
constexpr int kWorksAYear = 200;
constexpr int kClassesAYear = 8;

// A class list of its own for each class of each year.
ClassFile ClassOfYear(int year, int index) {
  ClassFile file;
  file.path = QString("%1%2.csv").arg(5 + index % 7).arg(QChar(0x0410 + year * 8 + index));
  file.list.className = QString("%1-%2").arg(year).arg(index);
  for (int s = 0; s < kClassSize; ++s)
    file.list.students.push_back({QString("Фамилия%1").arg(s), QString("Имя%1").arg(s), {}});
  return file;
}

// Year after year of works, each a series of its own for one class, every card marked.
std::vector<QString> FillYears(Journal& journal, int years) {
  std::mt19937_64 random(20261226);
  std::vector<QString> codes;
  const QDateTime at(QDate(2026, 9, 1), QTime(9, 0), Qt::UTC);
  for (int year = 0; year < years; ++year)
    for (int w = 0; w < kWorksAYear; ++w) {
      Series series;
      series.kind = 1 + w % 7;
      series.maxNumber = 1000;
      series.first = 1;
      series.seed = random() & 0xFFFFFFFFFFull;
      const QString code = QString::fromStdString(EncodeSeries(series));
      codes.push_back(code);
      journal.InOneTransaction([&] {
        const std::int64_t workId =
            RecordClassFileWork(journal, ClassOfYear(year, w % kClassesAYear), code, "Работа",
                                QDate(2026, 9, 1).addDays(w), 1);
        for (const StoredAssignment& card : journal.AssignmentsOf(workId)) {
          std::vector<ItemResult> items;
          for (int item = 1; item <= kSlotCount; ++item)
            items.push_back({item, QString::number(item * 7),
                             item % 5 == 0 ? StoredMark::Wrong : StoredMark::Right, at});
          journal.SaveResults(card.id, items);
        }
      });
    }
  return codes;
}

struct YearFigures {
  double open = 0, holdings = 0, work = 0, latest = 0, allWorks = 0;
  std::size_t works = 0, results = 0;
};

YearFigures MeasureYears(const QString& path, int years) {
  std::vector<QString> codes;
  {
    Journal journal = Journal::Open(path);
    codes = FillYears(journal, years);
  }
  YearFigures figures;
  figures.open = BestMilliseconds([&] { Journal::Open(path); });
  Journal journal = Journal::Open(path);
  const QString code = codes[codes.size() / 3];
  figures.holdings = BestMilliseconds([&] { journal.WorkHoldings(code, 17); });
  const std::int64_t workId = journal.WorkHolding(code, 17)->workId;
  figures.work = BestMilliseconds([&] {
    const std::optional<StoredWork> work = journal.WorkOf(workId);
    journal.StudentsOf(work->work.classId);
    journal.AssignmentsOf(workId);
    figures.results = journal.ResultsOf(workId).size();
  });
  figures.latest = BestMilliseconds([&] { journal.LatestWorks(10); });
  figures.allWorks = BestMilliseconds([&] { figures.works = journal.Works().size(); });
  return figures;
}

constexpr int kSaves = 50;

// The journal's SaveResults statement on a file in WAL mode, as the files of before were:
// on one connection kept open (what lost saves), or on a connection opened and closed for
// each save (the other sound way); milliseconds a save.
double WalSaves(const QString& path, bool connectionEachSave) {
  const QString name = "journal_bench.wal";
  const auto open = [&] {
    QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", name);
    database.setDatabaseName(path);
    database.open();
    QSqlQuery(database).exec("PRAGMA journal_mode = WAL");
    QSqlQuery(database).exec("PRAGMA synchronous = FULL");
    return database;
  };
  const auto close = [&](QSqlDatabase& database) {
    database.close();
    database = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
  };
  QSqlDatabase database = open();
  QSqlQuery(database).exec(
      "CREATE TABLE results (assignment_id, item, answer, mark, marked_at,"
      " PRIMARY KEY (assignment_id, item))");
  const auto start = Clock::now();
  for (int i = 0; i < kSaves; ++i) {
    if (connectionEachSave && i > 0) database = open();
    QSqlQuery(database).exec("BEGIN IMMEDIATE");
    QSqlQuery query(database);
    query.prepare(
        "INSERT INTO results VALUES (1, ?, ?, 1, ?) ON CONFLICT (assignment_id, item)"
        " DO UPDATE SET answer = excluded.answer, marked_at = excluded.marked_at");
    query.addBindValue(1 + i % 12);
    query.addBindValue(QString::number(i));
    query.addBindValue(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    query.exec();
    query = QSqlQuery();
    QSqlQuery(database).exec("COMMIT");
    if (connectionEachSave) close(database);
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (!connectionEachSave) close(database);
  return ms / kSaves;
}

struct SaveFigures {
  double journal = 0, walKeptOpen = 0, walEachSave = 0;
};

// One item saved, again and again, each on the disk before the next: the journal's own way
// beside the WAL ways.
SaveFigures SaveCosts(const QString& folder) {
  Journal journal = Journal::Open(folder + "/save.sqlite");
  const std::int64_t classId = journal.SaveClass("5А", {{"Иванов", "Иван", {}}});
  const std::int64_t workId = journal.RecordWork(
      {"S", "Работа", QDate(2026, 12, 26), classId, {{journal.StudentsOf(classId)[0].id, 1}}});
  const std::int64_t card = journal.AssignmentsOf(workId)[0].id;
  const auto start = Clock::now();
  for (int i = 0; i < kSaves; ++i)
    journal.SaveResult(
        card, {1 + i % 12, QString::number(i), StoredMark::Right, QDateTime::currentDateTimeUtc()});
  SaveFigures figures;
  figures.journal =
      std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kSaves;
  figures.walKeptOpen = WalSaves(folder + "/wal-open.sqlite", false);
  figures.walEachSave = WalSaves(folder + "/wal-each.sqlite", true);
  return figures;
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
  const SaveFigures saves = SaveCosts(temporary.path());
  std::printf(
      "one item saved and on the disk: %.2f ms; in WAL mode on a connection kept open %.2f ms, "
      "on a connection opened for each save %.2f ms\n",
      saves.journal, saves.walKeptOpen, saves.walEachSave);
  const YearFigures year1 = MeasureYears(temporary.filePath("year1.sqlite"), 1);
  const YearFigures year10 = MeasureYears(temporary.filePath("year10.sqlite"), 10);
  for (const auto& [name, figures] : {std::pair{"one year", year1}, std::pair{"ten years", year10}})
    std::printf(
        "%s, %zu works: opened %.2f ms; the works holding a card %.3f ms; one work with its cards "
        "and %zu results %.3f ms; the 10 latest works %.3f ms; every work %.2f ms\n",
        name, figures.works, figures.open, figures.holdings, figures.results, figures.work,
        figures.latest, figures.allWorks);
  std::printf(
      "import_200_ms=%.2f import_file_200_ms=%.2f open_100x40_ms=%.2f record_work_ms=%.2f "
      "save_ms=%.2f save_wal_open_ms=%.2f save_wal_each_ms=%.2f",
      importMs, importFileMs, openMs, recordMs, saves.journal, saves.walKeptOpen,
      saves.walEachSave);
  for (const auto& [name, figures] : {std::pair{"year1", year1}, std::pair{"year10", year10}})
    std::printf(
        " %s_open_ms=%.2f %s_holdings_ms=%.3f %s_work_ms=%.3f %s_latest_ms=%.3f "
        "%s_all_works_ms=%.2f",
        name, figures.open, name, figures.holdings, name, figures.work, name, figures.latest, name,
        figures.allWorks);
  std::printf("\n");
  return 0;
}
