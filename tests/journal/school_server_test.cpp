// The school's journal on a real PostgreSQL server of the test's own: how its address is
// read, the schema its administrator installs, and the rights the server itself enforces
// on every teacher and head, also against hand-written SQL.

#include "school_server.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "journal.h"
#include "journal/postgres_server.h"
#include "journal_results.h"
#include "marking_session.h"
#include "series_code.h"

namespace vertikon {
namespace {

using testing::PostgresServer;

TEST(ServerAddressTest, NamesAServerOnlyByAUriOrAService) {
  EXPECT_TRUE(IsServerAddress(QStringLiteral("postgresql:///vertikon?host=/run/x")));
  EXPECT_TRUE(IsServerAddress(QStringLiteral("postgres://school.example/vertikon")));
  EXPECT_TRUE(IsServerAddress(QStringLiteral("service=vertikon")));
  EXPECT_FALSE(IsServerAddress(QStringLiteral("/home/teacher/vertikon.sqlite")));
  EXPECT_FALSE(IsServerAddress(QStringLiteral("postgresql.sqlite")));
}

TEST(ServerAddressTest, IsTakenApartByLibpqsRules) {
  const ServerAddress address = ParseServerAddress(
      QStringLiteral("postgresql://teacher:secret@school:6543/vertikon?sslmode=require"));
  EXPECT_EQ(address.host, QStringLiteral("school"));
  EXPECT_EQ(address.port, QStringLiteral("6543"));
  EXPECT_EQ(address.database, QStringLiteral("vertikon"));
  EXPECT_EQ(address.user, QStringLiteral("teacher"));
  EXPECT_EQ(address.password, QStringLiteral("secret"));
  EXPECT_TRUE(address.options.contains(QStringLiteral("sslmode=require")));
  // The password is never part of what is shown.
  EXPECT_FALSE(address.Shown().contains(QStringLiteral("secret")));
  EXPECT_EQ(ParseServerAddress(QStringLiteral("postgresql:///vertikon?host=%2Ftmp%2Fs")).host,
            QStringLiteral("/tmp/s"));
}

TEST(ServerAddressTest, RefusesWhatLibpqCannotRead) {
  try {
    ParseServerAddress(QStringLiteral("postgresql://school/vertikon?nosuchoption=1"));
    FAIL() << "taken";
  } catch (const JournalError& error) {
    EXPECT_TRUE(QString::fromStdString(error.what())
                    .startsWith(QStringLiteral("Адрес журнала школы не читается: ")))
        << error.what();
  }
}

class SchoolJournalTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new PostgresServer;
    if (!server_->Started()) return;
    server_->Psql(QStringLiteral("postgres"), QStringLiteral("postgres"),
                  QStringLiteral("CREATE DATABASE school"));
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (!server_->Started())
      GTEST_SKIP() << "no PostgreSQL server: " << server_->Output().toStdString();
  }

  static QString Admin() {
    return server_->Address(QStringLiteral("school"), QStringLiteral("postgres"));
  }
  static PostgresServer::Result As(const char* role, const char* sql) {
    return server_->Psql(QStringLiteral("school"), QString::fromUtf8(role), QString::fromUtf8(sql));
  }

  static PostgresServer* server_;
};

PostgresServer* SchoolJournalTest::server_ = nullptr;

TEST_F(SchoolJournalTest, InitInstallsTheCurrentSchemaOnceAndRefusesANewerOne) {
  const int current = static_cast<int>(ServerMigrations().size());
  EXPECT_EQ(InitSchoolJournal(Admin()), current);
  EXPECT_EQ(InitSchoolJournal(Admin()), current);  // a second run changes nothing
  EXPECT_EQ(As("postgres", "SELECT version FROM vertikon_journal_version").output,
            std::to_string(current));

  ASSERT_EQ(As("postgres", "UPDATE vertikon_journal_version SET version = 99").exitCode, 0);
  try {
    InitSchoolJournal(Admin());
    ADD_FAILURE() << "a newer journal taken";
  } catch (const JournalError& error) {
    EXPECT_TRUE(QString::fromStdString(error.what())
                    .endsWith(QStringLiteral("журнал записан более новой версией программы")))
        << error.what();
  }
  As("postgres",
     ("UPDATE vertikon_journal_version SET version = " + std::to_string(current)).c_str());
}

// What each role may do to another teacher's class and its works and results, by hand.
struct RightsCase {
  const char* name;
  const char* role;
  const char* sql;
  bool allowed;
  const char* output;  // of an allowed query
};

constexpr RightsCase kRights[] = {
    {"the teacher reads their own", "t1", "SELECT name FROM classes", true, "6Б"},
    {"another teacher sees no class", "t2", "SELECT count(*) FROM classes", true, "0"},
    {"another teacher sees no student", "t2", "SELECT count(*) FROM students", true, "0"},
    {"another teacher sees no result", "t2", "SELECT count(*) FROM results", true, "0"},
    {"another teacher changes nothing", "t2", "UPDATE results SET answer = '0'", true, ""},
    {"another teacher cannot overwrite a result", "t2",
     "INSERT INTO results (assignment_id, item, answer, mark, marked_at)"
     " VALUES (1, 1, '0', 2, 'x') ON CONFLICT (assignment_id, item)"
     " DO UPDATE SET answer = excluded.answer",
     false, ""},
    {"another teacher cannot add a student", "t2",
     "INSERT INTO students (class_id, position, surname, name, patronymic)"
     " VALUES (1, 2, 'Чужой', 'Ученик', '')",
     false, ""},
    {"another teacher cannot share the class", "t2",
     "INSERT INTO class_teachers (class_id, teacher) VALUES (1, 't2')", false, ""},
    {"no teacher deletes", "t1", "DELETE FROM results", false, ""},
    {"no teacher forges who made a row", "t1",
     "INSERT INTO classes (name, made_by) VALUES ('7А', 't2')", false, ""},
    {"no teacher rewrites who made a row", "t1", "UPDATE results SET made_by = 't2'", false, ""},
    {"a shared teacher reads the class", "t3", "SELECT count(*) FROM results", true, "1"},
    {"the head reads everything", "head", "SELECT count(*) FROM results", true, "1"},
    {"the head changes nothing", "head", "UPDATE results SET answer = '0'", false, ""},
    {"the head adds nothing", "head", "INSERT INTO classes (name) VALUES ('7А')", false, ""},
};

TEST_F(SchoolJournalTest, RightsAreEnforcedByTheServerAgainstHandWrittenSql) {
  InitSchoolJournal(Admin());
  for (const char* sql : {"CREATE ROLE t1 LOGIN IN ROLE vertikon_teacher",
                          "CREATE ROLE t2 LOGIN IN ROLE vertikon_teacher",
                          "CREATE ROLE t3 LOGIN IN ROLE vertikon_teacher",
                          "CREATE ROLE head LOGIN IN ROLE vertikon_head"})
    ASSERT_EQ(As("postgres", sql).exitCode, 0) << sql;
  // t1's class 6Б with a work and a result; shared with t3, not with t2.
  const PostgresServer::Result made =
      As("t1",
         "INSERT INTO classes (name) VALUES ('6Б');"
         "INSERT INTO students (class_id, position, surname, name, patronymic)"
         " VALUES (1, 1, 'Иванова', 'Анна', '');"
         "INSERT INTO works (series_code, title, date, class_id) VALUES ('S', 't', 'd', 1);"
         "INSERT INTO assignments (work_id, student_id, card) VALUES (1, 1, 8);"
         "INSERT INTO results (assignment_id, item, answer, mark, marked_at)"
         " VALUES (1, 1, '12', 1, 'x');"
         "INSERT INTO class_teachers (class_id, teacher) VALUES (1, 't3')");
  ASSERT_EQ(made.exitCode, 0) << made.output;
  for (const RightsCase& row : kRights) {
    SCOPED_TRACE(row.name);
    const PostgresServer::Result result = As(row.role, row.sql);
    if (row.allowed) {
      EXPECT_EQ(result.exitCode, 0) << result.output;
      EXPECT_EQ(result.output, row.output);
    } else {
      EXPECT_NE(result.exitCode, 0) << result.output;
    }
    // Whatever was tried, t1's result is as it was.
    EXPECT_EQ(As("postgres", "SELECT answer || made_by FROM results WHERE item = 1").output,
              "12t1");
  }
}

// The journal itself on the server, as a teacher's program uses it.
class SchoolJournalUseTest : public SchoolJournalTest {
 protected:
  void SetUp() override {
    SchoolJournalTest::SetUp();
    if (IsSkipped()) return;
    InitSchoolJournal(Admin());
    for (const char* sql : {"CREATE ROLE anna LOGIN IN ROLE vertikon_teacher",
                            "CREATE ROLE boris LOGIN IN ROLE vertikon_teacher",
                            "CREATE ROLE head LOGIN IN ROLE vertikon_head"})
      As("postgres", sql);
  }
  static Journal AsTeacher(const char* role) {
    return Journal::Open(server_->Address(QStringLiteral("school"), QString::fromUtf8(role)));
  }
  // Anna's class of two with a work of series "S" on cards 7 and 8; its assignments.
  static std::vector<StoredAssignment> AnnasWork(Journal& anna) {
    const std::int64_t classId = anna.SaveClass(
        QStringLiteral("6Б"), {{QStringLiteral("Иванова"), QStringLiteral("Анна"), {}},
                               {QStringLiteral("Петров"), QStringLiteral("Пётр"), {}}});
    const std::vector<StoredStudent> students = anna.StudentsOf(classId);
    const std::int64_t workId = anna.RecordWork({QStringLiteral("S"),
                                                 QStringLiteral("деление"),
                                                 QDate(2026, 12, 26),
                                                 classId,
                                                 {{students[0].id, 7}, {students[1].id, 8}}});
    return anna.AssignmentsOf(workId);
  }
  static ItemResult Item(int item, const QString& answer) {
    return {item, answer, StoredMark::Right,
            QDateTime::fromMSecsSinceEpoch(1'798'000'000'000 + item, Qt::UTC)};
  }
};

TEST_F(SchoolJournalUseTest, KeepsATeachersWorkAndShowsItToNoOtherTeacher) {
  Journal anna = AsTeacher("anna");
  const std::vector<StoredAssignment> cards = AnnasWork(anna);
  ASSERT_EQ(cards.size(), 2u);
  anna.SaveResults(cards[0].id, {Item(1, QStringLiteral("12")), Item(2, QStringLiteral("-3"))});
  EXPECT_EQ(anna.ResultsOf(anna.WorkHolding(QStringLiteral("S"), 7)->workId).size(), 2u);
  EXPECT_FALSE(anna.Path().contains(QStringLiteral("anna@"))) << anna.Path().toStdString();

  Journal boris = AsTeacher("boris");
  EXPECT_TRUE(boris.Classes().empty());
  EXPECT_TRUE(boris.WorkHoldings(QStringLiteral("S"), 7).empty());
  try {
    boris.SaveResults(cards[0].id, {Item(1, QStringLiteral("0"))});
    ADD_FAILURE() << "another teacher's result changed";
  } catch (const JournalError& error) {
    EXPECT_TRUE(QString::fromStdString(error.what())
                    .endsWith(QStringLiteral("нет прав на это в журнале школы")))
        << error.what();
  }
  Journal head = AsTeacher("head");
  EXPECT_EQ(head.Classes().size(), 1u);
  EXPECT_THROW(head.SaveClass(QStringLiteral("7А"), {}), JournalError);
  EXPECT_EQ(anna.ResultsOf(anna.WorkHolding(QStringLiteral("S"), 7)->workId)[0].result.answer,
            QStringLiteral("12"));
}

// A follow-up work on the server: linked to the work it follows, its cards found by their
// codes by the teacher who made it and by no other.
TEST_F(SchoolJournalUseTest, AFollowUpWorkIsLinkedAndItsCardsFoundByTheirCodes) {
  Journal anna = AsTeacher("anna");
  const std::vector<StoredAssignment> cards = AnnasWork(anna);
  const std::int64_t classId = anna.Classes().at(0).id;
  const std::int64_t followed = anna.WorkHolding(QStringLiteral("S"), 7)->workId;
  const std::int64_t followUp = anna.RecordFollowUpWork(followed,
                                                        {QString(),
                                                         QStringLiteral("Работа над ошибками"),
                                                         QDate(2027, 1, 9),
                                                         classId,
                                                         {{cards[1].studentId, 8}}},
                                                        {QStringLiteral("F8")});
  EXPECT_EQ(anna.FollowedWork(followUp), followed);
  EXPECT_EQ(anna.FollowUpCodesOf(followUp), std::vector<QString>{QStringLiteral("F8")});
  const std::vector<Holding> holdings = anna.FollowUpHoldings(QStringLiteral("F8"));
  ASSERT_EQ(holdings.size(), 1u);
  EXPECT_EQ(holdings[0].workId, followUp);
  EXPECT_EQ(holdings[0].studentId, cards[1].studentId);
  EXPECT_TRUE(AsTeacher("boris").FollowUpHoldings(QStringLiteral("F8")).empty());
}

TEST_F(SchoolJournalUseTest, TwoTeachersMarkingOneWorkAtOnceLoseNoItem) {
  Journal anna = AsTeacher("anna");
  const std::vector<StoredAssignment> cards = AnnasWork(anna);
  ASSERT_EQ(
      As("anna", "INSERT INTO class_teachers (class_id, teacher) VALUES (1, 'boris')").exitCode, 0);
  constexpr int kRounds = 30;
  std::atomic<int> failures{0};
  auto mark = [&](const char* role, int firstItem) {
    try {
      Journal journal = AsTeacher(role);
      for (int round = 0; round < kRounds; ++round)
        for (int item = firstItem; item <= 12; item += 2)
          journal.SaveResults(cards[0].id,
                              {Item(item, QStringLiteral("%1").arg(round)),
                               Item(1 + (item % 12), QStringLiteral("%1").arg(round))});
    } catch (const JournalError& error) {
      ADD_FAILURE() << role << ": " << error.what();
      ++failures;
    }
  };
  std::thread first(mark, "anna", 1);
  std::thread second(mark, "boris", 2);
  first.join();
  second.join();
  EXPECT_EQ(failures, 0);
  const std::vector<StoredResult> results =
      anna.ResultsOf(anna.WorkHolding(QStringLiteral("S"), 7)->workId);
  ASSERT_EQ(results.size(), 12u);
  for (const StoredResult& result : results)
    EXPECT_EQ(result.result.answer, QStringLiteral("%1").arg(kRounds - 1)) << result.result.item;
}

// A class shared with a second teacher: they see it and its works and mark them; only the
// teacher who made it shares it, and only with a teacher. The grade's results count the
// classes each one sees: a head all of them.
TEST_F(SchoolJournalUseTest, ASharedClassIsMarkedByBothTeachersAndTheGradeCountsWhatEachSees) {
  As("postgres", "CREATE ROLE vera LOGIN IN ROLE vertikon_teacher");
  Journal anna = AsTeacher("anna");
  Journal boris = AsTeacher("boris");
  const Series division{kDivision, 1000, 1, 7, kDrawsVersion, NumberType::Integers};
  const Series addition{kAddition, 1000, 1, 7, kDrawsVersion, NumberType::Integers};
  // One class of one student with a work of the series on card `card`, every item marked
  // `mark`; the work's assignment.
  auto classWithWork = [](Journal& journal, const char* name, const Series& series,
                          std::int32_t card, StoredMark mark) {
    const std::int64_t classId = journal.SaveClass(
        QString::fromUtf8(name), {{QStringLiteral("Ученик"), QString::fromUtf8(name), {}}});
    const std::int64_t workId =
        journal.RecordWork({QString::fromStdString(EncodeSeries(series)),
                            QStringLiteral("работа"),
                            QDate(2026, 12, 26),
                            classId,
                            {{journal.StudentsOf(classId).at(0).id, card}}});
    std::vector<ItemResult> items;
    for (int item = 1; item <= kSlotCount; ++item)
      items.push_back({item, {}, mark, QDateTime::fromMSecsSinceEpoch(1'798'000'000'000, Qt::UTC)});
    const std::int64_t assignment = journal.AssignmentsOf(workId).at(0).id;
    journal.SaveResults(assignment, items);
    return std::pair{classId, assignment};
  };
  const auto [annas, annasCard] = classWithWork(anna, "6Б", division, 1, StoredMark::Wrong);
  classWithWork(boris, "6 А", division, 2, StoredMark::Right);
  classWithWork(boris, "16", division, 3, StoredMark::Wrong);  // of grade 16, not 6
  classWithWork(boris, "6В", addition, 4, StoredMark::Wrong);  // another kind

  EXPECT_THROW(boris.StudentsOf(annas).at(0), std::out_of_range);
  anna.ShareClass(annas, QStringLiteral("boris"));
  anna.ShareClass(annas, QStringLiteral("boris"));  // twice is once
  anna.ShareClass(annas, QStringLiteral("anna"));   // her own class already
  EXPECT_EQ(anna.SharedWith(annas), std::vector<QString>{QStringLiteral("boris")});
  // Boris marks Anna's card now, and she reads what he saved.
  boris.SaveResult(annasCard, {5, QStringLiteral("7"), StoredMark::Right,
                               QDateTime::fromMSecsSinceEpoch(1'798'000'000'500, Qt::UTC)});
  const std::int64_t annasWork =
      anna.WorkHolding(QString::fromStdString(EncodeSeries(division)), 1)->workId;
  EXPECT_EQ(anna.ResultsOf(annasWork).at(4).result.answer, QStringLiteral("7"));

  struct Refusal {
    const char* name;
    Journal* journal;
    const char* teacher;
    const char* reason;
  };
  const Refusal refusals[] = {
      {"one it was shared with shares it no further", &boris, "vera",
       "нет прав на это в журнале школы"},
      {"no login of the school", &anna, "nobody", "nobody не учитель этой школы"},
      {"a head is no teacher", &anna, "head", "head не учитель этой школы"},
  };
  for (const Refusal& row : refusals) {
    SCOPED_TRACE(row.name);
    try {
      row.journal->ShareClass(annas, QString::fromUtf8(row.teacher));
      ADD_FAILURE() << "shared";
    } catch (const JournalError& error) {
      EXPECT_TRUE(QString::fromStdString(error.what()).endsWith(QString::fromUtf8(row.reason)))
          << error.what();
    }
  }
  EXPECT_EQ(anna.SharedWith(annas), std::vector<QString>{QStringLiteral("boris")});
  EXPECT_TRUE(AsTeacher("vera").Classes().empty());

  // Anna's card wrong (but item 5, which Boris marked right), Boris's right; a case is
  // counted once a card, and the signs of a card make some of its cases its own.
  struct Seen {
    const char* name;
    const char* role;
    std::vector<std::string> classes;
  };
  const Seen seen[] = {
      {"the teacher of 6Б alone", "anna", {"6Б"}},
      {"the teacher it was shared with", "boris", {"6Б", "6 А"}},
      {"the head", "head", {"6Б", "6 А"}},
  };
  for (const Seen& row : seen) {
    SCOPED_TRACE(row.name);
    const GradeResults results = GradeResultsOf(AsTeacher(row.role), kDivision, 6, ReplayedCards());
    EXPECT_EQ(results.classes, row.classes);
    ASSERT_FALSE(results.cases.empty());
    for (const GradeCase& grade : results.cases) {
      SCOPED_TRACE(grade.total.name);
      ASSERT_EQ(grade.byClass.size(), row.classes.size());
      int of = 0;
      for (const CaseTally& ofClass : grade.byClass) {
        EXPECT_LE(ofClass.of, 1);
        of += ofClass.of;
      }
      EXPECT_EQ(grade.total.of, of);
      EXPECT_EQ(grade.total.wrong, grade.byClass[0].wrong);  // none wrong in 6 А
    }
    EXPECT_EQ(results.cases.front().total.wrong, 1);
    EXPECT_EQ(results.cases.back().total.wrong, 0);  // item 5's case, right on both cards
  }
}

// The server stopped in the middle of marking: what the session called saved is in the
// journal, the next save says in Russian that the server is away and is not called saved,
// and once the server is back the same journal connects again and saves it.
TEST_F(SchoolJournalUseTest, TheServerStoppedInTheMiddleOfMarkingLosesNothingCalledSaved) {
  Journal anna = AsTeacher("anna");
  const Series series{kDivision, 1000, 1, 11, kDrawsVersion, NumberType::Integers};
  const std::int64_t classId = anna.SaveClass(
      QStringLiteral("6Б"), {{QStringLiteral("Иванова"), QStringLiteral("Анна"), {}}});
  anna.RecordWork({QString::fromStdString(EncodeSeries(series)),
                   QStringLiteral("деление"),
                   QDate(2026, 12, 26),
                   classId,
                   {{anna.StudentsOf(classId).at(0).id, 1}}});
  auto saved = [] {
    return As("postgres",
              "SELECT string_agg(item || '=' || answer, ',' ORDER BY item) FROM results")
        .output;
  };
  MarkingSession session(&anna, SharedSeriesLibrary());
  session.Open(ParseCardReference(QrPayload(series, 1)));
  ASSERT_TRUE(session.Marking().has_value());
  session.SetAnswer(0, QStringLiteral("1"));
  session.SetAnswer(1, QStringLiteral("2"));
  ASSERT_TRUE(session.Save()) << session.JournalProblem().toStdString();
  const std::optional<QDateTime> savedAt = session.SavedAt();

  ASSERT_TRUE(server_->Stop());
  session.SetAnswer(2, QStringLiteral("3"));
  EXPECT_FALSE(session.Save());
  EXPECT_TRUE(
      session.JournalProblem().contains(QStringLiteral("нет связи с сервером журнала школы")))
      << session.JournalProblem().toStdString();
  EXPECT_EQ(session.SavedAt(), savedAt) << "called saved without a commit";
  EXPECT_TRUE(anna.ServerAway());
  EXPECT_THROW(anna.Classes(), JournalError);  // and reads say so too

  ASSERT_TRUE(server_->Start());
  EXPECT_EQ(saved(), "1=1,2=2");
  EXPECT_TRUE(session.Save()) << session.JournalProblem().toStdString();
  EXPECT_FALSE(anna.ServerAway());
  EXPECT_EQ(saved(), "1=1,2=2,3=3");
}

TEST(SchoolJournalFileTest, AJournalFileSharesNoClass) {
  QTemporaryDir folder;
  Journal journal = Journal::Open(folder.filePath(QStringLiteral("journal.sqlite")));
  const std::int64_t classId = journal.SaveClass(QStringLiteral("6Б"), {});
  try {
    journal.ShareClass(classId, QStringLiteral("boris"));
    ADD_FAILURE() << "shared";
  } catch (const JournalError& error) {
    EXPECT_TRUE(
        QString::fromStdString(error.what())
            .endsWith(QStringLiteral("делиться классом можно только в журнале школы на сервере")))
        << error.what();
  }
  EXPECT_TRUE(journal.SharedWith(classId).empty());
}

TEST_F(SchoolJournalUseTest, ASchemaOfAnotherVersionIsLeftToTheAdministrator) {
  ASSERT_EQ(As("postgres", "UPDATE vertikon_journal_version SET version = version - 1").exitCode,
            0);
  try {
    AsTeacher("anna");
    ADD_FAILURE() << "an older schema opened";
  } catch (const JournalError& error) {
    EXPECT_TRUE(
        QString::fromStdString(error.what()).contains(QStringLiteral("--init-school-journal")))
        << error.what();
  }
  As("postgres", "UPDATE vertikon_journal_version SET version = version + 1");
}

}  // namespace
}  // namespace vertikon
