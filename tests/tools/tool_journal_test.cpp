// vertikon-cards with a journal (--data): a journal that cannot take the work refuses the
// run before any file is written; many runs on one new journal at once each record their
// work; a class's series again is the same work, and a card reprinted bears its student.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "file_faults.h"
#include "journal.h"
#include "tool_fixture.h"

namespace vertikon {
namespace {

namespace fs = std::filesystem;
using testing::Outcome;
using testing::ReadFile;

// Each test here runs the tool as a child process on a journal file in the test's own folder, then
// judges it by its exit code, its two streams and what is left on disk. The fixture writes the
// class file, builds the command lines and picks the series code or the PDF's text out of a run.
// What a run recorded is read back by opening the same file through Journal, while states the tool
// would not make itself are set up with raw SQL, file operations or a fault. A journal has to be
// at rest before its bytes are compared, so locks and connections are closed first.
constexpr char kClassFile[] =
    "Иванов Пётр\n"
    "Петрова Анна\n"
    "Сидоренко Максим\n"
    "Ким Ли\n";
// The names of kClassFile in the same order. Tests index this list by a student's place in the
// class, so the two must change together.
const std::vector<std::string> kNames = {"Иванов Пётр", "Петрова Анна", "Сидоренко Максим",
                                         "Ким Ли"};

// SQL on a file of the test's own, past the journal.
void Sql(const fs::path& path, const std::vector<std::string>& statements) {
  // A connection name of its own keeps this apart from Qt's default connection and from the
  // locker's below.
  const QString name = QStringLiteral("tool_journal_test.raw");
  {
    // The inner block destroys the handle before removeDatabase, which Qt requires: a connection
    // removed while a handle still refers to it is reported as still in use.
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    database.setDatabaseName(QString::fromStdString(path.string()));
    ASSERT_TRUE(database.open());
    for (const std::string& statement : statements)
      EXPECT_TRUE(QSqlQuery(database).exec(QString::fromStdString(statement))) << statement;
  }
  QSqlDatabase::removeDatabase(name);
}

class ToolJournalTest : public testing::ToolTest {
 protected:
  std::string ClassFile() {
    // The file's name matters: no option names the class, and the grade results test expects 6Б as
    // a column heading. The file is written anew on each call, with the same bytes.
    const fs::path path = dir / "6Б.txt";
    std::ofstream(path, std::ios::binary) << kClassFile;
    return path.string();
  }

  static std::string CodeOf(const Outcome& outcome) {
    const std::string mark = "Серия: ";
    const std::size_t at = outcome.err.find(mark);
    if (at == std::string::npos) return "<none>";
    // The code runs from the end of the mark to the end of its line. With "Серия: ABC\n" at 0, the
    // mark takes 12 bytes in UTF-8 and the newline is at 15, so the length is 15 - 0 - 12 = 3.
    // Without a newline the length comes out huge and substr stops at the end of the text.
    return outcome.err.substr(at + mark.size(), outcome.err.find('\n', at) - at - mark.size());
  }

  std::string PdfText(const fs::path& pdf) {
    const fs::path text = dir / "text.txt";
    const std::string command = "pdftotext '" + pdf.string() + "' '" + text.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadFile(text);
  }

  // A journal of this program with the class and one work in it.
  void MakeJournal(const fs::path& path) {
    // A failed ASSERT leaves this helper but not the test that called it. The work is of kind 2
    // with seed 9, unlike the one RunWithJournal asks for, so a refused run is one that had
    // something new to record.
    ASSERT_EQ(Run("--kind 2 --seed 9 --class '" + ClassFile() + "' --data '" + path.string() +
                  "' --sheets '" + (dir / "first.pdf").string() + "'")
                  .exitCode,
              0);
    fs::remove(dir / "first.pdf");
  }

  // The tool with a class, the journal and every output of a run.
  Outcome RunWithJournal(const fs::path& journal, const std::string& before = "") {
    // All three outputs are asked for so that a refusal can be checked against each of them. The
    // text in before lands directly in front of the tool's name, so it must end in a space or a
    // separator.
    return Run("--kind 1 --seed 5 --no-qr --class '" + ClassFile() + "' --data '" +
                   journal.string() + "' --sheets '" + (dir / "s.pdf").string() + "' --cards '" +
                   (dir / "cards.txt").string() + "' --answers '" + (dir / "answers.txt").string() +
                   "'",
               before);
  }
};

// The whole of standard error, compared for equality: an extra line from the tool fails the test
// as well.
std::string Refusal(const fs::path& journal, const char* reason) {
  return "vertikon-cards: Не удалось открыть журнал \"" + journal.string() + "\": " + reason + "\n";
}

TEST_F(ToolJournalTest, AJournalThatCannotTakeTheWorkRefusesTheRunAndNoFileIsWritten) {
  const fs::path journal = dir / "j.sqlite";
  std::string text;
  for (int i = 0; i < 100; ++i) text += "Это не журнал, а заметки.\n";
  struct Case {
    const char* name;
    // Makes the journal's path what the case says; why it cannot be made here, or "".
    std::function<std::string()> make;
    const char* reason;
    // The fault begun once the file's bytes are read: reading them would drop a lock.
    std::function<void()> strike = nullptr;
  };
  std::string asNobody;
  std::optional<testing::FaultyFolder> full;
  // The cases capture these variables by reference, so make can redirect path or set asNobody for
  // the run that follows. The loop puts both back before each case.
  fs::path path = journal;
  QSqlDatabase locker;
  const QString lockerName = QStringLiteral("tool_journal_test.locker");
  const Case cases[] = {
      {"text", [&] { return std::ofstream(path) << text, std::string(); },
       "файл повреждён или не является журналом"},
      {"a journal cut short",
       [&] {
         MakeJournal(path);
         // The start of the file stays, SQLite's header with it, so unlike the plain text above
         // this still looks like a database at first sight.
         fs::resize_file(path, 5000);
         return std::string();
       },
       "файл повреждён или не является журналом"},
      {"another program's tables",
       [&] { return Sql(path, {"CREATE TABLE notes (x)"}), std::string(); },
       "файл не является журналом этой программы"},
      {"tables of the journal's names",
       [&] {
         return Sql(path, {"CREATE TABLE classes (x)", "CREATE TABLE works (x)"}), std::string();
       },
       "файл не является журналом этой программы"},
      {"user_version -1", [&] { return Sql(path, {"PRAGMA user_version = -1"}), std::string(); },
       "неизвестная версия журнала: -1"},
      {"user_version 99", [&] { return Sql(path, {"PRAGMA user_version = 99"}), std::string(); },
       "журнал записан более новой версией программы"},
      {"user_version 2 with another schema",
       [&] {
         // A version number alone must not be enough: the tables have to match too.
         return Sql(path, {"CREATE TABLE classes (x)", "PRAGMA user_version = 2"}), std::string();
       },
       "файл не является журналом этой программы"},
      {"a folder", [&] { return fs::create_directory(path), std::string(); }, "это папка"},
      {"a FIFO", [&] { return testing::MakeFifo(path); },
       "это именованный канал, а не обычный файл"},
      {"a read-only journal",
       [&] {
         MakeJournal(path);
         // The file is readable but not writable, for its owner and for others. The folder stays
         // open to others because the run may be made under another user, who must still reach the
         // journal.
         fs::permissions(path, fs::perms::owner_read | fs::perms::others_read);
         fs::permissions(dir, fs::perms::owner_all | fs::perms::others_all);
         // The tool run as nobody where the test runs as root.
         if (geteuid() == 0) asNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
         return std::string();
       },
       "файл или его папка доступны только для чтения"},
      {"a journal another program is writing", [&] { return MakeJournal(path), std::string(); },
       "журнал занят другой программой",
       [&] {
         locker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), lockerName);
         locker.setDatabaseName(QString::fromStdString(path.string()));
         ASSERT_TRUE(locker.open());
         // The transaction stays open after the lambda returns because locker lives outside the
         // loop; it is ended once the tool has run.
         ASSERT_TRUE(QSqlQuery(locker).exec(QStringLiteral("BEGIN EXCLUSIVE")));
       }},
      {"a journal on a full disk",
       [&] {
         MakeJournal(journal);
         full.emplace(testing::FileFault::FullDisk, "j.sqlite", ReadFile(journal), 256);
         if (!full->Unavailable().empty()) return full->Unavailable();
         // From here the case works on the copy in the faulty folder, so the run, the expected
         // message and the comparison of bytes all use that path.
         path = full->Target();
         full->Strike();
         return std::string();
       },
       "на диске нет места"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    path = journal;
    asNobody.clear();
    std::error_code ignored;
    fs::remove_all(journal, ignored);
    for (const char* output : {"s.pdf", "cards.txt", "answers.txt"}) fs::remove(dir / output);
    // A non-empty answer means this machine cannot set the case up; it is printed and the case is
    // skipped, not failed.
    const std::string unavailable = c.make();
    if (!unavailable.empty()) {
      std::cout << c.name << ": " << unavailable << '\n';
      continue;
    }
    // Folders and FIFOs are left out: opening a FIFO to read would block until somebody opened it
    // to write.
    const bool isFile = fs::is_regular_file(path);
    const std::string before = isFile ? ReadFile(path) : "";
    if (c.strike) c.strike();
    const Outcome outcome = RunWithJournal(path, asNobody);
    // The lock goes before the file is read again. The handle is replaced by an empty one first,
    // so that nothing refers to the connection when it is removed.
    if (locker.isOpen()) {
      locker.close();
      locker = QSqlDatabase();
      QSqlDatabase::removeDatabase(lockerName);
    }
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, Refusal(path, c.reason));
    EXPECT_EQ(outcome.out, "");
    if (isFile) {
      // EXPECT_TRUE on the comparison keeps the bytes of a database out of the failure message.
      EXPECT_TRUE(ReadFile(path) == before) << "the journal changed";
    }
    for (const char* output : {"s.pdf", "cards.txt", "answers.txt"})
      EXPECT_FALSE(fs::exists(dir / output)) << output;
    full.reset();
    fs::permissions(dir, fs::perms::owner_all);
  }
  // An empty file is a journal not begun yet: it takes the class and the work.
  fs::remove_all(journal);
  std::ofstream(journal).close();
  ASSERT_EQ(RunWithJournal(journal).exitCode, 0);
  EXPECT_EQ(Journal::Open(QString::fromStdString(journal.string())).Works().size(), 1u);
}

// Ten tools making one new journal at once, again and again: each records its work.
TEST_F(ToolJournalTest, TenToolsOnOneNewJournalAtOnceEachRecordTheirWork) {
  const std::string classFile = ClassFile();
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const fs::path journal = dir / ("j" + std::to_string(round) + ".sqlite");
    // No --seed is given, unlike in the other tests: the same series twice would be one work, and
    // ten are expected below. A tool that fails echoes its number and its error, so empty output
    // means that all ten succeeded. The final wait keeps the script from ending before them.
    const Outcome outcome = Script(
        "for i in 0 1 2 3 4 5 6 7 8 9; do\n"
        "  TOOL --kind 3 --no-qr --class '" +
        classFile + "' --data '" + journal.string() +
        "' --sheets DIR/s$i.pdf --cards DIR/c$i.txt --answers DIR/a$i.txt 2>DIR/err$i ||"
        " echo \"$i: $(cat DIR/err$i)\" &\n"
        "done\n"
        "wait\n");
    EXPECT_EQ(outcome.out, "");
    Journal opened = Journal::Open(QString::fromStdString(journal.string()));
    // All ten runs bring the same class file, which must end up as one class however they
    // interleave.
    EXPECT_EQ(opened.Classes().size(), 1u);
    EXPECT_EQ(opened.Works().size(), 10u);
  }
}

// The class's sheets of one series saved twice are one work; card 5 reprinted, with the list
// or from the journal alone, bears the name of the student who had it.
TEST_F(ToolJournalTest, ACardReprintedBearsItsStudentsNameAndTheWorkStaysOne) {
  const std::string classFile = ClassFile();
  const fs::path journal = dir / "j.sqlite";
  // The quote is left open on purpose: each caller adds its PDF's path and the closing quote.
  const std::string data = " --data '" + journal.string() + "' --sheets '";
  const Outcome first = Run("--kind 3 --seed 21 --first 3 --class '" + classFile + "'" + data +
                            (dir / "a.pdf").string() + "'");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::string code = CodeOf(first);
  // The journal is opened afresh on each call, so it shows what the last run left. An empty
  // journal gives a default Work, which fails the comparison instead of reading past the end.
  const auto workOf = [&] {
    Journal opened = Journal::Open(QString::fromStdString(journal.string()));
    const std::vector<StoredWork> works = opened.Works();
    EXPECT_EQ(works.size(), 1u);
    return works.empty() ? Work{} : works[0].work;
  };
  const Work recorded = workOf();
  ASSERT_EQ(recorded.assignments.size(), kNames.size());
  // With --first 3 the four students get cards 3, 4, 5 and 6, so index 2 is card 5 and its student
  // is kNames[2].
  EXPECT_EQ(recorded.assignments[2].card, 5);

  struct Case {
    const char* name;
    std::string arguments;
  };
  const Case cases[] = {
      {"the same sheets again", "--series " + code + " --first 3 --class '" + classFile + "'"},
      {"card 5 with the list",
       "--series " + code + " --first 5 --last 5 --class '" + classFile + "'"},
      {"card 5 from the journal alone", "--series " + code + " --first 5 --last 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path pdf = dir / "again.pdf";
    const Outcome again = Run(c.arguments + data + pdf.string() + "'");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find(kNames[2]), std::string::npos) << text;
    // A run of card 5 alone must not show the student of card 3; the full set does.
    if (std::string(c.name) != "the same sheets again") {
      EXPECT_EQ(text.find(kNames[0]), std::string::npos) << text;
    }
    // The whole work is compared, so reprinting one card must leave the other assignments as they
    // were.
    EXPECT_EQ(workOf(), recorded);
  }
}

// --grade-results: the cases of a kind over the grade's classes, the worst first, as lines
// of fields; counted from the marks the journal holds.
TEST_F(ToolJournalTest, GradeResultsCountTheMarkedCardsOfTheGradesClasses) {
  const fs::path journal = dir / "journal.sqlite";
  MakeJournal(journal);  // a work of kind 2 for 6Б
  {
    // The block closes this connection before the tool opens the journal.
    Journal opened = Journal::Open(QString::fromStdString(journal.string()));
    const std::vector<StoredAssignment> cards = opened.AssignmentsOf(opened.Works().at(0).id);
    std::vector<ItemResult> wrong;
    // Items are numbered from 1. Every item of one card is marked wrong, which makes each count
    // below predictable.
    for (int item = 1; item <= kSlotCount; ++item)
      wrong.push_back({item, {}, StoredMark::Wrong, QDateTime::currentDateTimeUtc()});
    opened.SaveResults(cards.at(0).id, wrong);
  }
  const std::string data = " --data '" + journal.string() + "'";
  const Outcome counted = Run("--grade-results 2 6" + data);
  ASSERT_EQ(counted.exitCode, 0) << counted.err;
  std::istringstream lines(counted.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "Особый случай;Параллель;6Б");
  int cases = 0;
  while (std::getline(lines, line)) {
    ++cases;
    // one marked card, all of it wrong: each case 1 of 1, in the grade and in 6Б
    EXPECT_EQ(line.substr(line.find(';')), ";1 из 1;1 из 1") << line;
  }
  // Without this, a table with no rows would pass, as the loop would have checked nothing.
  EXPECT_GT(cases, 1);
  EXPECT_NE(counted.err.find("Результаты параллели 6, вычитание: классов 1"), std::string::npos)
      << counted.err;

  struct Call {
    const char* name;
    std::string arguments;
    int exitCode;
    const char* out;
  };
  // A valid question with nothing to count exits with 0 and prints the heading without class
  // columns, even for kind 1, where 6Б exists but has no such work. Bad or conflicting arguments
  // give 2, and a journal that cannot be opened gives 1, both with nothing on standard output.
  const Call calls[] = {
      {"another grade has no class", "--grade-results 2 7" + data, 0, "Особый случай;Параллель\n"},
      {"another kind has no work", "--grade-results 1 6" + data, 0, "Особый случай;Параллель\n"},
      {"a kind out of range", "--grade-results 9 6" + data, 2, ""},
      {"a grade out of range", "--grade-results 2 0" + data, 2, ""},
      {"without a journal", "--grade-results 2 6", 2, ""},
      {"with another option", "--grade-results 2 6" + data + " --kind 2", 2, ""},
      {"a journal that is not there", "--grade-results 2 6 --data '" + (dir / "no").string() + "'",
       1, ""},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(call.name);
    const Outcome outcome = Run(call.arguments);
    EXPECT_EQ(outcome.exitCode, call.exitCode) << outcome.err;
    EXPECT_EQ(outcome.out, call.out);
  }
}

}  // namespace
}  // namespace vertikon
