// The marking window on a school's journal beside the same journal in a file: how long a
// card of a marked class work takes to appear after Enter (the works holding it read, its
// student and its saved items shown), with the series drawn already, so that what differs
// is the journal alone. The server is one of the bench's own (scripts/postgres.sh own, a
// Unix socket in a temporary folder), as near as a school's server on its network can be.
// Then each read the marking window and its results make, on the server (the row policies
// are checked on every row read).
// Usage: school_marking_bench (offscreen platform)
// Lines holdings_ms= results_ms= classes_ms= work_ms= latest_ms=; last line:
// file_card_ms=F server_card_ms=S ratio=R

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "bench_timing.h"
#include "card_reference.h"
#include "journal.h"
#include "journal_source.h"
#include "marking_dialog.h"
#include "school_server.h"
#include "series_code.h"

namespace {

using namespace vertikon;
using bench::Clock;
using bench::Milliseconds;

constexpr int kStudents = 30;
constexpr int kRounds = 5;
const Series kSeries{kDivision, 1000, 1, 77, kDrawsVersion, NumberType::Integers};

// A class of 30 with a card each, every item marked.
void RecordMarkedWork(Journal& journal) {
  std::vector<Student> students;
  for (int i = 1; i <= kStudents; ++i)
    students.push_back({QStringLiteral("Ученик%1").arg(i), QStringLiteral("Имя"), {}});
  const std::int64_t classId = journal.SaveClass(QStringLiteral("6Б"), students);
  Work work{QString::fromStdString(EncodeSeries(kSeries)),
            QStringLiteral("Деление"),
            QDate(2027, 3, 12),
            classId,
            {}};
  std::int32_t card = 0;
  for (const StoredStudent& student : journal.StudentsOf(classId))
    work.assignments.push_back({student.id, ++card});
  const std::int64_t workId = journal.RecordWork(work);
  for (const StoredAssignment& assignment : journal.AssignmentsOf(workId)) {
    std::vector<ItemResult> items;
    for (int item = 1; item <= kSlotCount; ++item)
      items.push_back(
          {item, QStringLiteral("12"), StoredMark::Right, QDateTime::currentDateTimeUtc()});
    journal.SaveResults(assignment.id, items);
  }
}

// The best of the rounds of showing every card of the class once, per card.
double CardMs() {
  MarkingDialog dialog;
  dialog.show();
  auto showAll = [&] {
    for (std::int32_t card = 1; card <= kStudents; ++card) {
      dialog.CodeField->setText(QString::fromStdString(QrPayload(kSeries, card)));
      dialog.OpenCode();
    }
  };
  showAll();  // the series drawn, the connection made
  double best = 1e300;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = Clock::now();
    showAll();
    best = std::min(best, Milliseconds(Clock::now() - start) / kStudents);
  }
  return best;
}

int Psql(const QString& socket, const QString& sql) {
  return QProcess::execute(
      QStringLiteral("psql"),
      {QStringLiteral("-h"), socket, QStringLiteral("-U"), QStringLiteral("postgres"),
       QStringLiteral("-d"), QStringLiteral("postgres"), QStringLiteral("-q"), QStringLiteral("-c"),
       sql});
}

}  // namespace

int main(int, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  QTemporaryDir folder;
  QTemporaryDir serverFolder;
  qputenv("VERTIKON_DATA", folder.filePath("vertikon.sqlite").toUtf8());
  qputenv("VERTIKON_SETTINGS", folder.filePath("vertikon.INI").toUtf8());

  {
    Journal file = Journal::Open(folder.filePath("vertikon.sqlite"));
    RecordMarkedWork(file);
  }
  const double fileMs = CardMs();

  const QString script = QStringLiteral(VERTIKON_POSTGRES_SCRIPT);
  if (QProcess::execute(script, {QStringLiteral("own"), serverFolder.path()}) != 0) {
    std::printf("no PostgreSQL server\nfile_card_ms=%.3f\n", fileMs);
    return 1;
  }
  const QString socket = serverFolder.path();
  const QString host = QString::fromUtf8(QUrl::toPercentEncoding(socket));
  Psql(socket, QStringLiteral("CREATE DATABASE school"));
  InitSchoolJournal(QStringLiteral("postgresql:///school?host=%1&user=postgres").arg(host));
  Psql(socket, QStringLiteral("CREATE ROLE anna LOGIN"));
  QProcess::execute(QStringLiteral("psql"),
                    {QStringLiteral("-h"), socket, QStringLiteral("-U"), QStringLiteral("postgres"),
                     QStringLiteral("-d"), QStringLiteral("school"), QStringLiteral("-q"),
                     QStringLiteral("-c"), QStringLiteral("GRANT vertikon_teacher TO anna")});
  const QString address = QStringLiteral("postgresql:///school?host=%1&user=anna").arg(host);
  {
    Journal server = Journal::OpenOnServer(address);
    RecordMarkedWork(server);
  }
  {
    Journal server = Journal::OpenOnServer(address);
    const QString code = QString::fromStdString(EncodeSeries(kSeries));
    auto time = [&](const char* what, const std::function<void()>& step) {
      const auto start = Clock::now();
      for (int i = 0; i < 20; ++i) step();
      std::printf("%s_ms=%.3f\n", what, Milliseconds(Clock::now() - start) / 20);
    };
    time("holdings", [&] { server.WorkHoldings(code, 5); });
    const std::int64_t workId = server.WorkHolding(code, 5)->workId;
    time("results", [&] { server.ResultsOf(workId); });
    time("classes", [&] { server.Classes(); });
    time("work", [&] { server.WorkOf(workId); });
    time("latest", [&] { server.LatestWorks(3); });
  }
  ChooseJournal(address, {});
  const double serverMs = CardMs();
  ChooseJournal({}, {});
  QProcess::execute(script, {QStringLiteral("stop"), serverFolder.path()});
  std::printf("file_card_ms=%.3f server_card_ms=%.3f ratio=%.2f\n", fileMs, serverMs,
              serverMs / fileMs);
  return 0;
}
