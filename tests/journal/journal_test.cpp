// The journal on real SQLite files in temporary folders: what it keeps, how a file of an
// older schema is brought up to date, and what a failure (a refused change, a lock, a damaged,
// read-only or full file) leaves behind.

#include "journal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "file_faults.h"
#include "series_code.h"

namespace vertikon {
namespace {

// Takes UTF-8 literals. A student given without a patronymic gets an empty string there, which is
// also how the raw rows of the first schema store it, so the two compare equal.
Student S(const char* surname, const char* name, const char* patronymic = "") {
  return {QString::fromUtf8(surname), QString::fromUtf8(name), QString::fromUtf8(patronymic)};
}

// Reads in binary mode, so two results are equal only if the files match byte for byte. A file
// that cannot be opened gives an empty string, not an error.
std::string Bytes(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Straight to the file, past the journal: raw SQL of the test's own.
class RawConnection {
 public:
  // The connection goes under one fixed name, and Qt replaces a connection when its name is added
  // again. Keep one RawConnection alive at a time: most uses are temporaries or sit in a block of
  // their own for that reason.
  explicit RawConnection(const QString& path) {
    database_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
    database_.setDatabaseName(path);
    EXPECT_TRUE(database_.open()) << database_.lastError().text().toStdString();
  }
  ~RawConnection() {
    // The order matters: Qt wants no QSqlDatabase object left on a connection when its name is
    // removed, so the member is closed and emptied first. Closing also frees the file for whatever
    // the test does next.
    database_.close();
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(kName);
  }
  void Exec(const QString& sql) {
    // The query is local, so it is gone before the destructor closes the connection. A failed
    // statement is reported with EXPECT, and the test goes on.
    QSqlQuery query(database_);
    EXPECT_TRUE(query.exec(sql)) << sql.toStdString() << ": "
                                 << query.lastError().text().toStdString();
  }
  // Every row of the query, a line each, fields between '|'.
  std::string Rows(const QString& sql) {
    QSqlQuery query(database_);
    EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
    std::string rows;
    // A row with id 1 and name 5Б comes out as "1|5Б" and a line break. A NULL becomes empty text,
    // so it looks the same as an empty string here.
    while (query.next()) {
      for (int i = 0; i < query.record().count(); ++i)
        rows += (i ? "|" : "") + query.value(i).toString().toStdString();
      rows += "\n";
    }
    return rows;
  }
  // The version, the schema and every row of every table.
  std::string Everything() {
    // Compares what the database holds and not its bytes, so it suits tests where pages may be
    // rearranged without any change in content.
    std::string all = "version " + Rows(QStringLiteral("PRAGMA user_version"));
    all += Rows(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
    // The names are gathered into a string first, a name a line, and then each table is read by a
    // query of its own. The names go into the SQL unquoted, which is enough for the plain names
    // used here.
    const std::string tables =
        Rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    std::istringstream names(tables);
    for (std::string table; std::getline(names, table);)
      all += table + ":\n" + Rows(QStringLiteral("SELECT * FROM %1").arg(table.c_str()));
    return all;
  }

 private:
  static constexpr char kName[] = "journal_test.raw";
  QSqlDatabase database_;
};

// The temporary connection is closed again by the time the caller has the text, so the call leaves
// no lock behind.
std::string Everything(const QString& path) { return RawConnection(path).Everything(); }

// Gives the message of a JournalError, to be compared whole. Any other exception passes through
// and fails the test. A step that does not throw gives "<no error>", which matches none of the
// expected messages, so a silent success is caught too.
std::string ErrorOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const JournalError& error) {
    return error.what();
  }
  return "<no error>";
}

// Builds the full sentence the journal is expected to throw. With the action "открыть", the path
// /t/a and the reason "это папка" it is: Не удалось открыть журнал "/t/a": это папка.
std::string Message(const char* action, const QString& path, const char* reason) {
  return std::string("Не удалось ") + action + " журнал \"" + path.toStdString() + "\": " + reason;
}
std::string OpenFailure(const QString& path, const char* reason) {
  return Message("открыть", path, reason);
}
// The preposition belongs to the action, so the sentence reads "Не удалось записать в журнал". The
// three actions used in these tests, opening, reading and writing, tell at which stage a failure
// was noticed.
std::string WriteFailure(const QString& path, const char* reason) {
  return Message("записать в", path, reason);
}

// GoogleTest makes a new fixture for each test, so each gets its own temporary folder, which is
// deleted with the fixture. The two ids stay 0 until FillAClass has run.
class JournalTest : public ::testing::Test {
 protected:
  // Names the file without making it; it appears when a journal or a raw connection opens it.
  QString Path() const { return folder_.filePath(QStringLiteral("vertikon.sqlite")); }

  // A class of three and one work of theirs; the journal is left closed.
  void FillAClass() {
    // The journal is local and closes on return, so a test can open, copy, damage or delete the
    // file afterwards. A second call in one test needs the path cleared first.
    Journal journal = Journal::Open(Path());
    classId_ = journal.SaveClass(QStringLiteral("5А"), {S("Иванов", "Иван", "Иванович"),
                                                        S("Петрова", "Алёна"), S("Ёлкин", "Пётр")});
    // The ids are given out by the database, so they are read back before cards can be assigned.
    // The list comes in the order of saving: Иванов gets card 1, Петрова card 2 and Ёлкин card 3,
    // and many tests below count on that.
    const auto students = journal.StudentsOf(classId_);
    workId_ =
        journal.RecordWork(Work{QStringLiteral("7-1000-1-20261225"),
                                QStringLiteral("Контрольная"),
                                QDate(2026, 12, 25),
                                classId_,
                                {{students[0].id, 1}, {students[1].id, 2}, {students[2].id, 3}}});
  }

  QTemporaryDir folder_;
  std::int64_t classId_ = 0;
  std::int64_t workId_ = 0;
};

TEST_F(JournalTest, KeepsClassesStudentsWorksAndResultsFromOneOpeningToTheNext) {
  FillAClass();
  // A second Journal on the same path: what it returns can only have come from the file.
  Journal journal = Journal::Open(Path());
  EXPECT_EQ(journal.Classes(), (std::vector<StoredClass>{{classId_, QStringLiteral("5А"), 3}}));
  auto students = journal.StudentsOf(classId_);
  ASSERT_EQ(students.size(), 3u);
  EXPECT_EQ(students[0].student, S("Иванов", "Иван", "Иванович"));

  // The class changes after the work: the work keeps who had which card.
  const std::int64_t added = journal.AddStudent(classId_, S("Сидоров", "Сидор"));
  journal.RenameStudent(students[1].id, S("Петрова", "Алёна", "Сергеевна"));
  // A removed student leaves the class list, but the lookup by card further down still has to name
  // him.
  journal.RemoveStudent(students[0].id);
  // The new order has to name exactly the students now in the class. Иванов is already removed, so
  // he is left out and the added one is in: three minus one plus one makes three again.
  journal.ReorderStudents(classId_, {added, students[2].id, students[1].id});
  journal.RenameClass(classId_, QStringLiteral("6А"));
  std::vector<StoredStudent> expected = {{added, S("Сидоров", "Сидор")},
                                         {students[2].id, S("Ёлкин", "Пётр")},
                                         {students[1].id, S("Петрова", "Алёна", "Сергеевна")}};
  EXPECT_EQ(journal.StudentsOf(classId_), expected);
  EXPECT_EQ(journal.Classes(), (std::vector<StoredClass>{{classId_, QStringLiteral("6А"), 3}}));

  // Card 1 belongs to Иванов, who has just been removed from a class that has just been renamed.
  // The work still gives his name as it was.
  const auto holding = journal.WorkHolding(QStringLiteral("7-1000-1-20261225"), 1);
  ASSERT_TRUE(holding.has_value());
  EXPECT_EQ(holding->student, S("Иванов", "Иван", "Иванович"));
  EXPECT_EQ(holding->workId, workId_);
  // Card 4 was not handed out in this series, and the next line asks for card 1 of a series nobody
  // had. Both give an empty optional and not an error.
  EXPECT_EQ(journal.WorkHolding(QStringLiteral("7-1000-1-20261225"), 4), std::nullopt);
  EXPECT_EQ(journal.WorkHolding(QStringLiteral("7-1000-2-20261225"), 1), std::nullopt);

  // The same series handed out again: its cards are the latest work's.
  const Work again{QStringLiteral("7-1000-1-20261225"),
                   QStringLiteral("Ещё раз"),
                   QDate(2026, 12, 26),
                   classId_,
                   {{students[2].id, 1}}};
  const std::int64_t againId = journal.RecordWork(again);
  EXPECT_EQ(journal.WorkHolding(QStringLiteral("7-1000-1-20261225"), 1)->student,
            S("Ёлкин", "Пётр"));
  ASSERT_EQ(journal.Works().size(), 2u);
  // The earlier work comes first in Works, so index 1 is the one just recorded. Index 0 must still
  // have its three cards, though the series now points to the later work.
  EXPECT_EQ(journal.Works()[1], (StoredWork{againId, again}));
  EXPECT_EQ(journal.Works()[0].work.assignments.size(), 3u);

  // The 250 milliseconds are there on purpose: the times are compared for equality below, so
  // storing them to the second would fail the test.
  const QDateTime first(QDate(2026, 12, 27), QTime(9, 30, 1, 250), Qt::UTC);
  const QDateTime later = first.addSecs(600);
  // Items 1, 2 and 12 leave a gap, and 12 is the last number a card accepts; 13 is refused in a
  // later test. An unanswered item is kept as a row of its own with an empty answer.
  journal.SaveResults(holding->assignmentId, {{1, QStringLiteral("12"), StoredMark::Right, first},
                                              {2, QStringLiteral("-3,5"), StoredMark::Wrong, first},
                                              {12, QString(), StoredMark::Unanswered, first}});
  // Item 2 is saved a second time. The new answer, mark and time replace the old row, so three
  // results are expected below and not four.
  journal.SaveResult(holding->assignmentId, {2, QStringLiteral("3,5"), StoredMark::Right, later});
  const std::vector<StoredResult> results = {
      {holding->assignmentId, {1, QStringLiteral("12"), StoredMark::Right, first}},
      {holding->assignmentId, {2, QStringLiteral("3,5"), StoredMark::Right, later}},
      {holding->assignmentId, {12, QString(), StoredMark::Unanswered, first}}};
  EXPECT_EQ(journal.ResultsOf(workId_), results);
  EXPECT_TRUE(journal.ResultsOf(againId).empty());
  EXPECT_EQ(journal.ResultsOfCard(holding->assignmentId), results);
  // This card has the same series and the same number 1 as the one with results, yet it has none:
  // results hang on the assignment's id, not on series and card.
  EXPECT_TRUE(journal.ResultsOfCard(journal.AssignmentsOf(againId).at(0).id).empty());

  // Removing a class takes it off the list of classes. Its works and their results have to stay,
  // which the next lines check through newly opened journals.
  journal.RemoveClass(classId_);
  EXPECT_TRUE(journal.Classes().empty());
  EXPECT_EQ(Journal::Open(Path()).ResultsOf(workId_), results);
  EXPECT_EQ(Journal::Open(Path()).Works().size(), 2u);
}

TEST_F(JournalTest, OneSeriesHandedOutToTwoClassesHoldsEachCardInBothWorks) {
  FillAClass();
  Journal journal = Journal::Open(Path());
  const QString code = QStringLiteral("7-1000-1-20261225");
  const std::int64_t otherClass =
      journal.SaveClass(QStringLiteral("5Б"), {S("Яковлев", "Яков"), S("Шишкина", "Ольга")});
  const auto others = journal.StudentsOf(otherClass);
  // The cards are given against the class order, Шишкина card 1 and Яковлев card 2, so that a
  // mix-up of position and card number would show.
  const std::int64_t otherWork = journal.RecordWork(Work{code,
                                                         QStringLiteral("Все действия"),
                                                         QDate(2026, 12, 26),
                                                         otherClass,
                                                         {{others[1].id, 1}, {others[0].id, 2}}});
  // A different series in which card 2 is also handed out. It must not turn up among the holders
  // of card 2 of the first series.
  journal.RecordWork(Work{QStringLiteral("7-1000-2-20261225"),
                          QStringLiteral("Другая серия"),
                          QDate(2026, 12, 27),
                          otherClass,
                          {{others[0].id, 2}}});
  journal.RemoveClass(classId_);  // the work still names its class

  const std::vector<StoredAssignment> first = journal.AssignmentsOf(workId_);
  const std::vector<StoredAssignment> second = journal.AssignmentsOf(otherWork);
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second.size(), 2u);
  // The assignments come back as card 1, then card 2, so index 0 is the second student of the
  // class.
  EXPECT_EQ(second[0].studentId, others[1].id);
  EXPECT_EQ(second[0].card, 1);
  EXPECT_EQ(second[1].studentId, others[0].id);
  EXPECT_EQ(second[1].card, 2);
  // An id that no work has gives an empty list and no error.
  EXPECT_TRUE(journal.AssignmentsOf(otherWork + 100).empty());

  // Two works handed out card 2 of this series. The later one, of 26 December, comes first, and
  // the class 5А still has its name in the second although it was removed above.
  const std::vector<Holding> holdings = journal.WorkHoldings(code, 2);
  const std::vector<Holding> expected = {
      {otherWork, second[1].id, others[0].id, S("Яковлев", "Яков"), QStringLiteral("5Б"),
       QStringLiteral("Все действия"), QDate(2026, 12, 26)},
      {workId_, first[1].id, first[1].studentId, S("Петрова", "Алёна"), QStringLiteral("5А"),
       QStringLiteral("Контрольная"), QDate(2026, 12, 25)}};
  EXPECT_EQ(holdings, expected);
  // The single lookup gives the first of the list, that is, the latest work with this card.
  EXPECT_EQ(journal.WorkHolding(code, 2), expected[0]);
  EXPECT_EQ(journal.WorkHoldings(code, 3).size(), 1u) << "card 3 is the first class's only";
  EXPECT_TRUE(journal.WorkHoldings(code, 4).empty());

  // Results saved to one work's card stay that work's.
  const QDateTime at(QDate(2026, 12, 28), QTime(10, 0), Qt::UTC);
  // Index 1 is the earlier work's holding. A result keyed by series and card would show up under
  // the other work too, and the last check would fail.
  journal.SaveResult(holdings[1].assignmentId, {1, QStringLiteral("5"), StoredMark::Right, at});
  EXPECT_EQ(journal.ResultsOf(workId_).size(), 1u);
  EXPECT_TRUE(journal.ResultsOf(otherWork).empty());
}

TEST_F(JournalTest, TextThatLooksLikeSqlIsKeptAsText) {
  Journal journal = Journal::Open(Path());
  // The values hold quotes, the end of a statement and the placeholders %1, ? and :name. Text
  // pasted into the SQL, or run through QString::arg, would come back altered or break the
  // statement.
  const QString name = QStringLiteral("5А'); DROP TABLE students; --");
  const Student student{QStringLiteral("O'Брайен"), QStringLiteral("\"; DELETE FROM classes"),
                        QStringLiteral("%1 ? :name")};
  const std::int64_t classId = journal.SaveClass(name, {student});
  EXPECT_EQ(journal.Classes()[0].name, name);
  EXPECT_EQ(journal.StudentsOf(classId)[0].student, student);
}

// The first schema as it was released, written by the test itself.
const char* const kFirstSchema[] = {
    "CREATE TABLE classes ( id INTEGER PRIMARY KEY, name TEXT NOT NULL, removed INTEGER NOT "
    "NULL DEFAULT 0)",
    "CREATE TABLE students ( id INTEGER PRIMARY KEY, class_id INTEGER NOT NULL REFERENCES "
    "classes(id), position INTEGER NOT NULL, surname TEXT NOT NULL, name TEXT NOT NULL, "
    "patronymic TEXT NOT NULL, removed INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX students_of_class ON students(class_id, position)",
    "CREATE TABLE works ( id INTEGER PRIMARY KEY, series_code TEXT NOT NULL, title TEXT NOT "
    "NULL, date TEXT NOT NULL, class_id INTEGER NOT NULL REFERENCES classes(id))",
    "CREATE INDEX works_of_series ON works(series_code)",
    "CREATE TABLE assignments ( id INTEGER PRIMARY KEY, work_id INTEGER NOT NULL REFERENCES "
    "works(id), student_id INTEGER NOT NULL REFERENCES students(id), card INTEGER NOT NULL, "
    "UNIQUE (work_id, card), UNIQUE (work_id, student_id))",
    "INSERT INTO classes (id, name) VALUES (1, '5Б')",
    "INSERT INTO students VALUES (7, 1, 1, 'Иванов', 'Иван', '', 0)",
    "INSERT INTO works VALUES (3, '1-20-5-1', 'Старая работа', '2026-09-01', 1)",
    "INSERT INTO assignments VALUES (11, 3, 7, 5)",
    "PRAGMA user_version = 1",
};

// Leaves out the column with the root page, since page numbers depend on the order in which tables
// were made. The SQL text itself is compared, so a migrated table has to read letter for letter
// like a newly made one.
std::string SchemaOf(const QString& path) {
  return RawConnection(path).Rows(
      QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name"));
}

// Two ways to the current schema: from a file of no bytes, and from version 1 with rows in it.
// Both have to end at the same version, mark, journal mode and schema.
TEST_F(JournalTest, MigratesAnEmptyFileAndAFileOfTheFirstSchemaToTheSameSchema) {
  const QString fresh = folder_.filePath(QStringLiteral("fresh.sqlite"));
  // SQLite takes a file of zero length for an empty database, so there is no header yet from which
  // a version could be read.
  std::ofstream(fresh.toStdString()).close();  // an empty file, as a user might make one
  // The journal is a temporary, closed at the end of the statement, so the raw connections after
  // it see the finished file.
  Journal::Open(fresh);
  const std::string current = std::to_string(kJournalVersion) + "\n";
  EXPECT_EQ(RawConnection(fresh).Rows(QStringLiteral("PRAGMA user_version")), current);
  // WAL mode is recorded in the file itself and would be reported to any new connection. The
  // answer "delete" therefore shows that the file is not in WAL mode.
  EXPECT_EQ(RawConnection(fresh).Rows(QStringLiteral("PRAGMA journal_mode")), "delete\n");
  EXPECT_EQ(RawConnection(fresh).Rows(QStringLiteral("PRAGMA application_id")),
            std::to_string(kJournalApplicationId) + "\n");

  {
    // As the first version left it: in WAL mode, with no mark of ours.
    RawConnection raw(Path());
    raw.Exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    for (const char* statement : kFirstSchema) raw.Exec(QString::fromUtf8(statement));
  }
  {
    Journal journal = Journal::Open(Path());
    EXPECT_EQ(journal.Classes(), (std::vector<StoredClass>{{1, QStringLiteral("5Б"), 1}}));
    // These are the rows the first schema's statements put in: work 3 with student 7 holding card
    // 5. The ids have to survive the migration, since other rows refer to them.
    EXPECT_EQ(journal.Works(), (std::vector<StoredWork>{{3,
                                                         {QStringLiteral("1-20-5-1"),
                                                          QStringLiteral("Старая работа"),
                                                          QDate(2026, 9, 1),
                                                          1,
                                                          {{7, 5}}}}}));
    const QDateTime at(QDate(2026, 9, 2), QTime(8, 0), Qt::UTC);
    // 11 is the id of the old assignment. The first schema has no table for results, so this save
    // works only if the migration has added one.
    journal.SaveResult(11, {3, QStringLiteral("40"), StoredMark::Right, at});
    EXPECT_EQ(journal.ResultsOf(3),
              (std::vector<StoredResult>{{11, {3, QStringLiteral("40"), StoredMark::Right, at}}}));
  }
  EXPECT_EQ(RawConnection(Path()).Rows(QStringLiteral("PRAGMA user_version")), current);
  EXPECT_EQ(RawConnection(Path()).Rows(QStringLiteral("PRAGMA journal_mode")), "delete\n");
  EXPECT_EQ(RawConnection(Path()).Rows(QStringLiteral("PRAGMA application_id")),
            std::to_string(kJournalApplicationId) + "\n");
  // The migrated file and the new one are compared as a whole, indexes included, so a step
  // forgotten in the migration shows up here.
  EXPECT_EQ(SchemaOf(Path()), SchemaOf(fresh));
  // The old work is found by its series as the new ones are.
  EXPECT_EQ(Journal::Open(Path()).ClassWork(1, QStringLiteral("1-20-5-1")), 3);
}

// A file of before, in WAL mode, left by a program killed with changes still in its log:
// they are read, and the file goes over to the rollback journal with them in it.
TEST_F(JournalTest, AFileOfBeforeWithChangesStillInItsWalIsReadWithThem) {
  const QString copy = folder_.filePath(QStringLiteral("copy.sqlite"));
  {
    RawConnection raw(Path());
    raw.Exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    // Without automatic checkpoints the changes stay in the log and are not moved into the main
    // file.
    raw.Exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    for (const char* statement : kFirstSchema) raw.Exec(QString::fromUtf8(statement));
    // Written after the rest, so this class is the one missing if the log is not read to its end.
    // The copy is made while the connection is open: closing the last connection would move the
    // log into the file and delete it.
    raw.Exec(QStringLiteral("INSERT INTO classes (id, name) VALUES (2, 'в журнале WAL')"));
    // What a kill leaves: the file and its log, no index of the log.
    for (const char* end : {"", "-wal"})
      std::filesystem::copy_file(Path().toStdString() + end, copy.toStdString() + end);
  }
  // Guards the test itself: with an empty log the checks below would pass without proving
  // anything.
  ASSERT_GT(std::filesystem::file_size(copy.toStdString() + "-wal"), 0u);
  {
    Journal journal = Journal::Open(copy);
    ASSERT_EQ(journal.Classes().size(), 2u);
    EXPECT_EQ(journal.Classes()[1].name, QStringLiteral("в журнале WAL"));
    EXPECT_EQ(journal.WorkOf(3)->work.assignments, (std::vector<Assignment>{{7, 5}}));
  }
  // Checked after the block has closed the journal. With the log gone, the raw reading that
  // follows has just the main file to read from, and both classes must be in it.
  EXPECT_FALSE(std::filesystem::exists(copy.toStdString() + "-wal"));
  EXPECT_EQ(RawConnection(copy).Rows(QStringLiteral("SELECT name FROM classes ORDER BY id")),
            "5Б\nв журнале WAL\n");
}

TEST_F(JournalTest, AFileOfANewerSchemaIsRefusedAndLeftAsItWas) {
  {
    // The file carries our own mark, so it is the version that gets it refused. One above the
    // current version is the smallest number that counts as newer.
    RawConnection raw(Path());
    raw.Exec(QStringLiteral("CREATE TABLE future (x)"));
    raw.Exec(QStringLiteral("PRAGMA application_id = %1").arg(kJournalApplicationId));
    raw.Exec(QStringLiteral("PRAGMA user_version = %1").arg(kJournalVersion + 1));
  }
  // Taken after the raw connection is closed, so its last writes are already in the file.
  const std::string before = Bytes(Path());
  EXPECT_EQ(ErrorOf([&] { Journal::Open(Path()); }),
            OpenFailure(Path(), "журнал записан более новой версией программы"));
  EXPECT_EQ(Bytes(Path()), before);
}

TEST_F(JournalTest, AFailedChangeLeavesTheFileAsItWasAndTheJournalGoesOn) {
  FillAClass();
  Journal journal = Journal::Open(Path());
  const auto students = journal.StudentsOf(classId_);
  // The state every refused change has to leave behind. It is read through a second connection
  // while the journal stays open.
  const std::string before = Everything(Path());
  // The work and its first card are fine by themselves; the clash comes with the second student. A
  // change that was not undone as a whole would leave a work with one card, and the comparison in
  // the loop would show it.
  const Work twoOnOneCard{QStringLiteral("7-1000-2-20261225"),
                          QStringLiteral("Вторая"),
                          QDate(2026, 12, 26),
                          classId_,
                          {{students[0].id, 1}, {students[1].id, 1}}};
  struct Case {
    const char* name;
    std::function<void()> change;
    const char* reason;
  };
  // The cases are lambdas over one open journal and run one after another. So each case also shows
  // that the failure before it did not leave the journal stuck in a transaction.
  const Case cases[] = {
      {"two students on one card", [&] { journal.RecordWork(twoOnOneCard); },
       "запись не согласуется с журналом"},
      {"a student of another class",
       [&] {
         // The first student belongs to the class. The second id is a hundred past it, and no
         // student here has it, so the whole work has to be refused.
         journal.RecordWork({QStringLiteral("x"),
                             QStringLiteral("x"),
                             QDate(2026, 1, 1),
                             classId_,
                             {{students[0].id, 1}, {students[0].id + 100, 2}}});
       },
       "ученика нет в классе этой работы"},
      {"201 students", [&] { journal.SaveClass("5В", std::vector<Student>(201, S("А", "Б"))); },
       "в классе может быть не больше 200 учеников"},
      {"an item past the card's twelve",
       [&] {
         // Item 1 is in order and only 13 is past the end. Both come in one call, so item 1 must
         // not be saved either.
         journal.SaveResults(
             1, {{1, QStringLiteral("5"), StoredMark::Right, QDateTime::currentDateTimeUtc()},
                 {13, QStringLiteral("5"), StoredMark::Right, QDateTime::currentDateTimeUtc()}});
       },
       "на карточке нет примера 13"},
      {"a new order that leaves a student out",
       [&] {
         // Names two of the three students. Accepting it would leave the third without a place in
         // the order.
         journal.ReorderStudents(classId_, {students[1].id, students[0].id});
       },
       "новый порядок не совпадает с учениками класса"},
      {"a student who is not there", [&] { journal.RenameStudent(999, S("А", "Б")); },
       "нет такого ученика"},
      {"a class that is not there", [&] { journal.AddStudent(999, S("А", "Б")); },
       "нет такого класса"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole message is compared, so a change refused for another reason than the expected one
    // fails as well.
    EXPECT_EQ(ErrorOf(c.change), WriteFailure(Path(), c.reason));
    EXPECT_EQ(Everything(Path()), before);
  }
  // A class of 200 is full: one more is refused.
  const std::int64_t full = journal.SaveClass("5Г", std::vector<Student>(200, S("А", "Б")));
  EXPECT_EQ(ErrorOf([&] { journal.AddStudent(full, S("В", "Г")); }),
            WriteFailure(Path(), "в классе может быть не больше 200 учеников"));
  EXPECT_EQ(journal.StudentsOf(full).size(), 200u);
}

// Three journals are open on one file: one that only reads and two that write at the same moment,
// each from its own thread. A writer has to wait for the other's lock and not fail.
TEST_F(JournalTest, TwoJournalsOnOneFileWriteAtOnceAndSeeEachOthersWorks) {
  FillAClass();
  Journal other = Journal::Open(Path());
  const auto students = other.StudentsOf(classId_);
  constexpr int kWorksEach = 40;
  const auto recordWorks = [&](int firstCard) {
    // Opened inside the function, and so in the thread that uses it: a Qt database connection may
    // be used only from the thread that created it.
    Journal journal = Journal::Open(Path());
    // The two runs do not overlap: one writes S-1 to S-40, the other S-5000 to S-5039. The second
    // student's card is 1000 higher, so the two cards of a work differ.
    for (int i = 0; i < kWorksEach; ++i)
      journal.RecordWork(
          {QStringLiteral("S-%1").arg(firstCard + i),
           QStringLiteral("Работа"),
           QDate(2026, 12, 25),
           classId_,
           {{students[0].id, firstCard + i}, {students[1].id, firstCard + i + 1000}}});
  };
  // Written by the second thread and read after join, so it needs no lock. The error has to be
  // caught in the thread, since an exception leaving a thread's function ends the program.
  std::string failure;
  std::thread second([&] {
    try {
      recordWorks(5000);
    } catch (const JournalError& error) {
      failure = error.what();
    }
  });
  // The first run goes on in the main thread, alongside the second.
  recordWorks(1);
  second.join();
  EXPECT_EQ(failure, "");
  // The journal opened first sees what both wrote.
  EXPECT_EQ(other.Works().size(), 1u + 2 * kWorksEach);
  // The last work of the second thread: 5000 + 39 gives series S-5039, and 5039 + 1000 gives card
  // 6039, held by the second student.
  EXPECT_EQ(other.WorkHolding(QStringLiteral("S-5039"), 6039)->student, students[1].student);
}

TEST_F(JournalTest, ALockedFileGivesUpAfterTheBusyTimeoutAndWorksOnceFree) {
  FillAClass();
  // 50 milliseconds keep the test short, since each refusal below comes after waiting this long.
  Journal journal = Journal::Open(Path(), std::chrono::milliseconds(50));
  const auto students = journal.StudentsOf(classId_);
  {
    RawConnection other(Path());
    // BEGIN IMMEDIATE takes the write lock at once and not at the first change. Others can still
    // read until the commit, and that is why the reading further down succeeds.
    other.Exec(QStringLiteral("BEGIN IMMEDIATE"));
    other.Exec(QStringLiteral("INSERT INTO classes (name) VALUES ('чужой')"));
    EXPECT_EQ(ErrorOf([&] { journal.AddStudent(classId_, S("А", "Б")); }),
              WriteFailure(Path(), "журнал занят другой программой"));
    // A new journal opened for writing is refused in the same way, but with the message for
    // opening.
    EXPECT_EQ(ErrorOf([&] { Journal::Open(Path(), std::chrono::milliseconds(50)); }),
              OpenFailure(Path(), "журнал занят другой программой"));
    // Reading goes on while another writes.
    EXPECT_EQ(journal.StudentsOf(classId_), students);
    other.Exec(QStringLiteral("ROLLBACK"));
  }
  // The same journal object that was refused a moment ago now succeeds, so a timeout does not
  // spoil its connection.
  journal.AddStudent(classId_, S("А", "Б"));
  EXPECT_EQ(journal.StudentsOf(classId_).size(), 4u);
}

// What SQLite says in English comes out as a reason in Russian.
TEST_F(JournalTest, ATableTakenAwayUnderTheJournalIsSaidInRussian) {
  FillAClass();
  Journal journal = Journal::Open(Path());
  // The table goes while the journal is open, so this failure cannot be noticed at opening; it
  // comes out of a read.
  RawConnection(Path()).Exec(QStringLiteral("DROP TABLE results"));
  EXPECT_EQ(ErrorOf([&] { journal.ResultsOf(workId_); }),
            Message("прочитать", Path(), "файл не является журналом этой программы или повреждён"));
}

TEST_F(JournalTest, ADamagedFileIsRefusedAndLeftAsItWas) {
  std::string garbage;
  // Fixed arithmetic, so the bytes are the same on each run. The first byte is 0, so the file does
  // not begin with the text that starts an SQLite file.
  for (int i = 0; i < 8192; ++i) garbage += static_cast<char>((i * 7919) % 251);
  struct Case {
    const char* name;
    // A function and not a string: two of the cases have to make a real journal first, and that
    // has to wait until the loop has cleared the path.
    std::function<std::string()> bytes;
  };
  const Case cases[] = {
      {"garbage", [&] { return garbage; }},
      {"a journal whose first page is overwritten",
       [&] {
         FillAClass();
         std::string bytes = Bytes(Path());
         // The first 200 bytes take in the 100-byte header of an SQLite file. As many bytes go in
         // as come out, so the length stays the same.
         bytes.replace(0, 200, garbage.substr(0, 200));
         return bytes;
       }},
      {"a journal cut short",
       [&] {
         FillAClass();
         // With pages of 4096 bytes this keeps the first page whole and 904 bytes of the second.
         // The header still looks right, but most of the pages it counts are gone.
         return Bytes(Path()).substr(0, 5000);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A log left from the case before would be taken by SQLite as belonging to the new file, so it
    // is removed too.
    for (const char* end : {"", "-wal", "-shm"})
      std::filesystem::remove(Path().toStdString() + end);
    const std::string bytes = c.bytes();
    std::filesystem::remove(Path().toStdString());
    std::ofstream(Path().toStdString(), std::ios::binary) << bytes;
    // Classes and Works are read as well, yet the expected message is the one for opening: the
    // damage has to be noticed by Open itself, before anyone reads.
    EXPECT_EQ(ErrorOf([&] {
                Journal journal = Journal::Open(Path());
                journal.Classes();
                journal.Works();
              }),
              OpenFailure(Path(), "файл повреждён или не является журналом"));
    EXPECT_EQ(Bytes(Path()), bytes);
  }
}

TEST_F(JournalTest, DamageMetWhileReadingIsReportedNotTakenForTheEnd) {
  std::int64_t classId = 0;
  {
    Journal journal = Journal::Open(Path());
    // 200 students with long names spread the table over several pages, so one page can be spoiled
    // while the others stay readable.
    classId = journal.SaveClass(
        QStringLiteral("5А"),
        std::vector<Student>(200, S("Длиннофамильный", "Длинноимённый", "Длинноотчествович")));
  }
  std::string bytes = Bytes(Path());
  constexpr std::size_t kPage = 4096;
  // Makes sure there are enough pages that the last one is far from the first, which holds the
  // header and the schema.
  ASSERT_GT(bytes.size(), 4 * kPage);
  // The students' last page: the first rows read well, the rest cannot be read.
  for (std::size_t at = bytes.size() - kPage; at < bytes.size(); ++at)
    bytes[at] = static_cast<char>(at * 31);
  std::ofstream(Path().toStdString(), std::ios::binary | std::ios::trunc) << bytes;
  // Opened outside ErrorOf, so opening has to succeed here. The failure is expected from the
  // reading below, after some rows have already come.
  Journal journal = Journal::Open(Path());
  // A query that stops on an error looks at first like one that has run out of rows. Without a
  // check after the last row the caller would get a shortened class and no error.
  EXPECT_EQ(ErrorOf([&] { journal.StudentsOf(classId); }),
            Message("прочитать", Path(), "файл повреждён или не является журналом"));
}

TEST_F(JournalTest, AReadOnlyFileOrFolderIsRefusedAndLeftAsItWas) {
  FillAClass();
  const std::string before = Bytes(Path());
  namespace fs = std::filesystem;
  fs::permissions(folder_.path().toStdString(), fs::perms::owner_all | fs::perms::others_all);
  struct Case {
    const char* name;
    fs::perms file;
    fs::perms folder;
    const char* reason;
  };
  // The read-only folder is refused although the file in it can be written: SQLite keeps its
  // rollback journal beside the file and has to create it there.
  const Case cases[] = {
      {"read-only file", fs::perms::owner_read | fs::perms::others_read, fs::perms::all,
       "файл или его папка доступны только для чтения"},
      {"read-only folder", fs::perms::all,
       fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec,
       "файл или его папка доступны только для чтения"},
      {"no access at all", fs::perms::none, fs::perms::all, "файл или его папка недоступны"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The permissions are set before the switch of user and put back after it ends, hence the
    // inner block.
    fs::permissions(Path().toStdString(), c.file);
    fs::permissions(folder_.path().toStdString(), c.folder);
    {
      testing::UnprivilegedUser nobody;
      // Root is not bound by file permissions, so where the switch has no effect the test could
      // not see a refusal and is skipped.
      if (!nobody.PermissionsApply()) GTEST_SKIP() << testing::kStillRoot;
      EXPECT_EQ(ErrorOf([&] { Journal::Open(Path()); }), OpenFailure(Path(), c.reason));
    }
    // Put back before the comparison, because in the last case the file cannot be read by an
    // ordinary user until then.
    fs::permissions(folder_.path().toStdString(), fs::perms::all);
    fs::permissions(Path().toStdString(), fs::perms::all);
    EXPECT_EQ(Bytes(Path()), before);
  }
}

TEST_F(JournalTest, AFullDiskRefusesTheChangeAndKeepsWhatWasThere) {
  // Room for the journal, its log and the log's index before the disk fills.
  testing::FaultyFolder folder(testing::FileFault::FullDisk, "vertikon.sqlite", "", 512);
  if (!folder.Unavailable().empty()) GTEST_SKIP() << folder.Unavailable();
  const QString path = QString::fromStdString(folder.Target());
  Journal journal = Journal::Open(path);
  // Saved while there is still room; this is the content that has to outlast the failure.
  const std::int64_t classId = journal.SaveClass(QStringLiteral("5А"), {S("Иванов", "Иван")});
  folder.Strike();
  const std::string before = Everything(path);
  // Long names and a full class, so that the change needs new pages and cannot fit into space the
  // file already has.
  const std::vector<Student> many(200, S("Длиннофамильный", "Длинноимённый", "Длинноотчествович"));
  EXPECT_EQ(ErrorOf([&] { journal.SaveClass(QStringLiteral("5Б"), many); }),
            WriteFailure(path, "на диске нет места"));
  // The class row and any students written before the space ran out must be gone again. Comparing
  // everything shows a change undone by half.
  EXPECT_EQ(Everything(path), before);
  // Reading goes on.
  EXPECT_EQ(journal.StudentsOf(classId)[0].student, S("Иванов", "Иван"));
}

TEST_F(JournalTest, WhatIsNoFileAtThePathIsRefused) {
  const QString folderPath = folder_.filePath(QStringLiteral("folder"));
  QDir().mkpath(folderPath);
  EXPECT_EQ(ErrorOf([&] { Journal::Open(folderPath); }), OpenFailure(folderPath, "это папка"));
  const QString fifo = folder_.filePath(QStringLiteral("fifo"));
  // An empty answer means the pipe was made. Where it cannot be made, this one check is left out
  // and the rest of the test goes on.
  if (testing::MakeFifo(fifo.toStdString()).empty()) {
    EXPECT_EQ(ErrorOf([&] { Journal::Open(fifo); }),
              OpenFailure(fifo, "это именованный канал, а не обычный файл"));
  }
  // A folder that is not there yet is made, as on a first start.
  const QString deep = folder_.filePath(QStringLiteral("a/b/vertikon.sqlite"));
  // Neither a nor b exists, so both levels have to be made. The journal is closed again at once,
  // which is enough for the file to be there.
  Journal::Open(deep);
  EXPECT_TRUE(QFileInfo(deep).isFile());
}

// The file dialog of the same process opening and closing the journal, another program
// reading it, then a save and a kill: the save is in the file.
TEST_F(JournalTest, ASavedChangeIsOnTheDiskWhateverElseTheProcessOpens) {
  // A separate process, because it has to be killed without taking the test along.
  QProcess saver;
  // The path of the helper program comes from the build as a string macro. It is given the
  // journal's path as its one argument.
  saver.start(QStringLiteral(JOURNAL_SAVER), {Path()});
  ASSERT_TRUE(saver.waitForStarted());
  QByteArray out;
  // The output may arrive in pieces, so it is gathered until the word is complete. The loop also
  // ends if the program stops by itself, and then the check below fails with what it wrote to its
  // error output.
  while (!out.contains("saved") && saver.state() == QProcess::Running)
    if (saver.waitForReadyRead(20000)) out += saver.readAllStandardOutput();
  ASSERT_TRUE(out.contains("saved")) << saver.readAllStandardError().toStdString();
  // A killed process runs no destructors and closes nothing, so what is found afterwards was in
  // the file system before the kill.
  saver.kill();  // SIGKILL
  // Waits until the process is gone, and its locks on the file with it, before the file is read.
  saver.waitForFinished();
  EXPECT_EQ(RawConnection(Path()).Rows(QStringLiteral("SELECT name FROM classes ORDER BY id")),
            "до\nпосле\n");
}

// Files of another program, or of no version this program knows, refused before a byte of
// them changes.
TEST_F(JournalTest, OtherFilesAndUnknownVersionsAreRefusedAsTheyAre) {
  struct Case {
    const char* name;
    std::vector<const char*> statements;
    const char* reason;
  };
  // Both strings have to outlive the cases, which keep just the pointers from c_str().
  const std::string newer = "PRAGMA user_version = " + std::to_string(kJournalVersion + 1);
  const std::string ours = "PRAGMA application_id = " + std::to_string(kJournalApplicationId);
  // The cases set apart two grounds for refusal: tables or a mark that are not ours, and a version
  // that is not known. A version number alone is not believed: version 2 with a foreign table is
  // refused, and so is version 1 with a results table, which the first schema does not have.
  const Case cases[] = {
      {"a table of another program",
       {"CREATE TABLE notes (x)"},
       "файл не является журналом этой программы"},
      {"tables of our names",
       {"CREATE TABLE classes (x)", "CREATE TABLE works (y)"},
       "файл не является журналом этой программы"},
      {"version 2 with another schema",
       {"CREATE TABLE notes (x)", "PRAGMA user_version = 2"},
       "файл не является журналом этой программы"},
      {"version 1 with the tables of version 2",
       {kFirstSchema[0], kFirstSchema[1], "CREATE TABLE results (x)", "PRAGMA user_version = 1"},
       "файл не является журналом этой программы"},
      {"another program's mark",
       {"PRAGMA application_id = 1234"},
       "файл не является журналом этой программы"},
      {"version -1", {"PRAGMA user_version = -1"}, "неизвестная версия журнала: -1"},
      {"version -1 of ours",
       {ours.c_str(), "PRAGMA user_version = -1"},
       "неизвестная версия журнала: -1"},
      {"version 99", {"PRAGMA user_version = 99"}, "журнал записан более новой версией программы"},
      {"a newer version of ours",
       {ours.c_str(), newer.c_str()},
       "журнал записан более новой версией программы"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Path().toStdString());
    {
      RawConnection raw(Path());
      // The journal turns its files over to the rollback mode. If it did so before finding out
      // whose file this is, the header would change and the comparison of bytes would fail.
      raw.Exec(QStringLiteral("PRAGMA journal_mode = WAL"));
      for (const char* statement : c.statements) raw.Exec(QString::fromUtf8(statement));
    }
    const std::string before = Bytes(Path());
    EXPECT_EQ(ErrorOf([&] { Journal::Open(Path()); }), OpenFailure(Path(), c.reason));
    // Opening for reading only has to give the same reason as opening for writing, so the file is
    // checked alike in both.
    EXPECT_EQ(ErrorOf([&] { Journal::Open(Path(), JournalAccess::ReadOnly); }),
              OpenFailure(Path(), c.reason));
    EXPECT_EQ(Bytes(Path()), before);
  }
}

TEST_F(JournalTest, AJournalOpenedReadOnlyReadsAndRefusesEveryChange) {
  FillAClass();
  const std::string before = Bytes(Path());
  namespace fs = std::filesystem;
  fs::permissions(folder_.path().toStdString(),
                  fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(Path().toStdString(), fs::perms::owner_read | fs::perms::others_read);
  {
    testing::UnprivilegedUser nobody;  // where it applies, the file cannot be written at all
    // There is no skip here as in the test before: the refusals come from the access asked for, so
    // they hold also where the file's permissions bind nobody.
    Journal journal = Journal::Open(Path(), JournalAccess::ReadOnly);
    EXPECT_TRUE(journal.ReadOnly());
    ASSERT_EQ(journal.Classes().size(), 1u);
    const auto students = journal.StudentsOf(classId_);
    ASSERT_EQ(students.size(), 3u);
    EXPECT_EQ(journal.WorkOf(workId_)->work.assignments.size(), 3u);
    const std::string off =
        WriteFailure(Path(), "журнал открыт только для чтения, сохранение отключено");
    // Even a transaction with nothing in it is refused, so a caller learns at its start that
    // nothing can be saved, and not at the first change inside.
    const std::function<void()> changes[] = {
        [&] { journal.SaveClass(QStringLiteral("5Б"), {}); },
        [&] { journal.AddStudent(classId_, S("А", "Б")); },
        [&] { journal.RenameClass(classId_, QStringLiteral("6А")); },
        [&] {
          journal.RecordWork(
              {QStringLiteral("x"), QStringLiteral("x"), QDate(2026, 1, 1), classId_, {}});
        },
        [&] {
          journal.SaveResult(
              1, {1, QStringLiteral("5"), StoredMark::Right, QDateTime::currentDateTimeUtc()});
        },
        [&] { journal.MarkAbsent(1, true); },
        [&] { journal.InOneTransaction([] {}); },
    };
    // One message for all: the refusal comes before the arguments are looked at closely, as with
    // an empty class or a work without cards.
    for (const auto& change : changes) EXPECT_EQ(ErrorOf(change), off);
  }
  fs::permissions(folder_.path().toStdString(), fs::perms::all);
  fs::permissions(Path().toStdString(), fs::perms::all);
  EXPECT_EQ(Bytes(Path()), before);
  // What cannot be read as it is, is refused: no file, or one of an older version.
  const QString missing = folder_.filePath(QStringLiteral("нет.sqlite"));
  // Opening for reading only must not make the file, as opening for writing would; the next check
  // looks for one left behind.
  EXPECT_EQ(ErrorOf([&] { Journal::Open(missing, JournalAccess::ReadOnly); }),
            OpenFailure(missing, "файла нет"));
  EXPECT_FALSE(QFileInfo::exists(missing));
  const QString old = folder_.filePath(QStringLiteral("old.sqlite"));
  {
    RawConnection raw(old);
    // A file of version 1 that opens for writing in the migration test. Bringing it up to date
    // means changing it, which reading only rules out.
    for (const char* statement : kFirstSchema) raw.Exec(QString::fromUtf8(statement));
  }
  EXPECT_EQ(ErrorOf([&] { Journal::Open(old, JournalAccess::ReadOnly); }),
            OpenFailure(old,
                        "журнал записан более старой версией программы, а открыт только для "
                        "чтения: обновить его нельзя"));
}

TEST_F(JournalTest, OneWorkPerClassAndSeriesKeepsTheCardsItGaveAndAddsTheRest) {
  FillAClass();
  Journal journal = Journal::Open(Path());
  const auto students = journal.StudentsOf(classId_);
  // Joined the class after the work was recorded, so this student has no card in it yet.
  const std::int64_t added = journal.AddStudent(classId_, S("Новиков", "Нил"));
  const QString code = QStringLiteral("7-1000-1-20261225");
  EXPECT_EQ(journal.ClassWork(classId_, code), workId_);
  EXPECT_EQ(journal.ClassWork(classId_, QStringLiteral("другая")), std::nullopt);
  // Card 1 again for another student, a card for the new one: only the new one's is taken.
  const std::int64_t again = journal.RecordClassWork(
      {code,
       QStringLiteral("Ещё раз"),
       QDate(2026, 12, 30),
       classId_,
       {{students[1].id, 1}, {students[0].id, 9}, {added, 4}, {students[2].id, 3}}});
  // The id of the existing work comes back: for the same class and series no second work is made.
  EXPECT_EQ(again, workId_);
  // Of the four pairs offered, card 1 for the second student is dropped because the student has
  // card 2 and card 1 is taken. Card 9 for the first is dropped because he has card 1. The third
  // pair adds card 4, and the last is there already.
  const std::vector<Assignment> expected = {
      {students[0].id, 1}, {students[1].id, 2}, {students[2].id, 3}, {added, 4}};
  EXPECT_EQ(journal.WorkOf(workId_)->work.assignments, expected);
  // The title of the first recording stays, and "Ещё раз" is not taken over.
  EXPECT_EQ(journal.WorkOf(workId_)->work.title, QStringLiteral("Контрольная"));
  EXPECT_EQ(journal.Works().size(), 1u);
  // Another class, or another series, is another work.
  const std::int64_t other = journal.SaveClass(QStringLiteral("5Б"), {S("Яковлев", "Яков")});
  // The same series and card 1 again, but for another class, so it becomes a work of its own.
  const std::int64_t otherWork = journal.RecordClassWork({code,
                                                          QStringLiteral("x"),
                                                          QDate(2026, 12, 30),
                                                          other,
                                                          {{journal.StudentsOf(other)[0].id, 1}}});
  EXPECT_NE(otherWork, workId_);
  EXPECT_EQ(journal.ClassWork(other, code), otherWork);

  // Absent on the work: kept apart from the marks, and taken back.
  const std::vector<StoredAssignment> cards = journal.AssignmentsOf(workId_);
  // Two cards are marked and one is taken back, so just the third card is left. It is read through
  // a new journal to show that the mark is in the file.
  journal.MarkAbsent(cards[2].id, true);
  journal.MarkAbsent(cards[0].id, true);
  journal.MarkAbsent(cards[0].id, false);
  EXPECT_EQ(Journal::Open(Path()).AbsentOf(workId_), std::vector<std::int64_t>{cards[2].id});
  EXPECT_TRUE(journal.AbsentOf(otherWork).empty());
  EXPECT_EQ(ErrorOf([&] { journal.MarkAbsent(9999, true); }),
            WriteFailure(Path(), "нет такой карточки в работах журнала"));
}

TEST_F(JournalTest, WorksAreFoundByCardByIdAndAmongTheLatestWhateverFormTheirCodeHas) {
  FillAClass();
  Journal journal = Journal::Open(Path());
  const auto students = journal.StudentsOf(classId_);
  Series series;
  series.kind = 3;
  series.maxNumber = 1000;
  series.first = 5;
  series.seed = 123456789;
  const QString code = QString::fromStdString(EncodeSeries(series));
  // As a teacher might type it: small letters, a hyphen and a blank.
  const QString typed = code.left(4).toLower() + QStringLiteral("-") + code.mid(4, 3) +
                        QStringLiteral(" ") + code.mid(7);
  // The rest of the test rests on this: both spellings have to give one key, or the searches below
  // would be looking for two different series.
  ASSERT_EQ(SeriesKey(typed), code);
  // Recorded under the typed spelling and then, below, under the printed one. Both hand out card
  // 7, to different students, so the result tells which work was found.
  const std::int64_t typedWork = journal.RecordWork({typed,
                                                     QStringLiteral("Набранный код"),
                                                     QDate(2026, 12, 26),
                                                     classId_,
                                                     {{students[2].id, 7}}});
  const std::int64_t printedWork = journal.RecordWork(
      {code, QStringLiteral("Код с листа"), QDate(2026, 12, 27), classId_, {{students[1].id, 7}}});
  std::vector<std::int64_t> holders;
  for (const Holding& holding : journal.WorkHoldings(code, 7)) holders.push_back(holding.workId);
  // The search by the printed code finds both works, the later one first.
  EXPECT_EQ(holders, (std::vector<std::int64_t>{printedWork, typedWork}));
  EXPECT_EQ(journal.WorkHolding(typed, 7)->student, students[1].student);
  // RecordWork, unlike RecordClassWork, makes a second work for the same class and series. The
  // later of the two is the one found, even by the spelling of the earlier.
  EXPECT_EQ(journal.ClassWork(classId_, typed), printedWork);

  const std::vector<StoredWork> all = journal.Works();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(journal.WorkOf(typedWork), all[1]);
  EXPECT_EQ(journal.WorkOf(printedWork + 1), std::nullopt);
  // The latest come first, the reverse of Works. More asked for than there are gives all three,
  // and zero gives none, not all.
  EXPECT_EQ(journal.LatestWorks(2), (std::vector<StoredWork>{all[2], all[1]}));
  EXPECT_EQ(journal.LatestWorks(10), (std::vector<StoredWork>{all[2], all[1], all[0]}));
  EXPECT_TRUE(journal.LatestWorks(0).empty());
}

// Where a card was read from a scan: kept from one opening to the next, replaced by a later
// reading, none for a card never scanned; text that looks like SQL stays text.
TEST_F(JournalTest, ACardsPlaceOnAScanIsKeptWithItsResults) {
  FillAClass();
  Journal journal = Journal::Open(Path());
  const std::vector<StoredAssignment> cards = journal.AssignmentsOf(workId_);
  ASSERT_GE(cards.size(), 2u);
  // The file name holds a quote and a whole SQL statement aimed at the results table, and has to
  // come back unchanged.
  const ScanPlace first{QStringLiteral("/сканы/5А'); DROP TABLE results; --.pdf"), 3,
                        QStringLiteral("2.77 0 0 2.77 120.5 -40.25")};
  journal.SaveScanPlace(cards[0].id, first);
  EXPECT_EQ(Journal::Open(Path()).ScanPlaceOf(cards[0].id), first);
  const ScanPlace again{QStringLiteral("второй.png"), 1, QStringLiteral("0 4.16 -4.16 0 900 10")};
  // Saved for the same card, so the earlier place is replaced and not kept beside it.
  journal.SaveScanPlace(cards[0].id, again);
  EXPECT_EQ(journal.ScanPlaceOf(cards[0].id), again);
  EXPECT_EQ(journal.ScanPlaceOf(cards[1].id), std::nullopt);
  // No assignment has this id. The place is refused with a JournalError and not stored for a card
  // that does not exist.
  EXPECT_THROW(journal.SaveScanPlace(987654, again), JournalError);
}

TEST(JournalPathTest, TheEnvironmentChoosesTheFileElseTheDataFolder) {
  qputenv("VERTIKON_DATA", "/somewhere/else.sqlite");
  EXPECT_EQ(DefaultJournalPath().toStdString(), "/somewhere/else.sqlite");
  // Removed before the second check, which needs the variable absent, and so that it does not
  // reach tests run later in the same process.
  qunsetenv("VERTIKON_DATA");
  EXPECT_EQ(DefaultJournalPath(),
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                QStringLiteral("/vertikon.sqlite"));
}

}  // namespace
}  // namespace vertikon
