// The cards of a class over a table of runs and classes, the names the sheets print, the
// class edited in place, and the works recorded on real SQLite files.

#include "class_cards.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "class_roster.h"
#include "series_code.h"
#include "written_file.h"

namespace vertikon {
namespace {

Student S(const char* surname, const char* name, const char* patronymic = "") {
  return {QString::fromUtf8(surname), QString::fromUtf8(name), QString::fromUtf8(patronymic)};
}

// Numbers the students from 1 so that each one is distinct and a shifted assignment shows up. A
// size of 0 gives an empty class.
std::vector<Student> Class(int size) {
  std::vector<Student> students;
  for (int i = 1; i <= size; ++i)
    students.push_back({QStringLiteral("Ученик%1").arg(i), QStringLiteral("Имя%1").arg(i), {}});
  return students;
}

// Returns the message of the expected error type. An exception of another type is not caught here
// and fails the test, and a step that throws nothing yields a text that matches no expected
// message.
template <class Error>
std::string ErrorOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const Error& error) {
    return error.what();
  }
  return "<no error>";
}

struct PlanCase {
  std::int32_t runFirst;
  std::int32_t runLast;
  int students;
  std::int32_t last;  // the sheets' last card
  // How many cards the run is short of; the plan then runs on past runLast by this many.
  int missing;
  // Empty when the run has a card for every student.
  const char* message;
};

// The plan ends at the run's last card or the last student's card, whichever is higher. For cards
// 41 to 50 and 12 students that is 41 + 12 - 1 = 52, so 2 are missing; for 1 to 30 and 25 students
// it stays 30.
TEST(ClassCardsTest, EachStudentHasTheCardOfTheirPlaceFromTheRunsFirstCard) {
  const PlanCase cases[] = {
      {1, 30, 25, 30, 0, ""},  // more cards than students: the last five have no name
      {1, 25, 25, 25, 0, ""},  // as many
      {1, 20, 25, 25, 5, "Карточек с 1 по 20 меньше, чем учеников в классе (25): не хватает 5."},
      {41, 50, 12, 52, 2, "Карточек с 41 по 50 меньше, чем учеников в классе (12): не хватает 2."},
      {17, 17, 1, 17, 0, ""},         // one card, one student
      {9990, 9999, 10, 9999, 0, ""},  // up to the highest card number
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.runFirst << ".." << c.runLast << " for " << c.students);
    const ClassCardsPlan plan = PlanClassCards(c.runFirst, c.runLast, Class(c.students));
    // Spare cards get no entry here, so the size is the number of students and not CardCount. The
    // assertion also guards the indexing below.
    ASSERT_EQ(plan.cards.size(), static_cast<std::size_t>(c.students));
    for (int i = 0; i < c.students; ++i) {
      EXPECT_EQ(plan.cards[static_cast<std::size_t>(i)].card, c.runFirst + i);
      EXPECT_EQ(plan.cards[static_cast<std::size_t>(i)].student,
                Class(c.students)[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(plan.Last(), c.last);
    EXPECT_EQ(plan.CardCount(), c.last - c.runFirst + 1);
    EXPECT_EQ(plan.missing, c.missing);
    EXPECT_EQ(MissingCardsMessage(plan).toStdString(), c.message);
  }
}

TEST(ClassCardsTest, AClassWithoutStudentsOrPastTheHighestCardHasNoCards) {
  // An empty class is refused outright and not planned as a run of spare cards.
  EXPECT_EQ(ErrorOf<ClassCardsError>([] { PlanClassCards(1, 10, Class(0)); }),
            "В классе нет ни одного ученика.");
  // Eleven students from card 9990 would need card 10000, one past the limit; the ten students in
  // the table above end exactly at 9999.
  EXPECT_EQ(ErrorOf<ClassCardsError>([] { PlanClassCards(9990, 9999, Class(11)); }),
            "Карточек с 9990 по 9999 не хватит на всех учеников класса (11): номер карточки не "
            "больше 9999.");
}

// Eight students starting at card 5 need cards 5 to 12, while the run covers only 5 to 9.
// Replaying the longer range must give the same first five cards, or sheets of the original run
// would no longer match the extended one.
TEST(ClassCardsTest, TheAddedCardsContinueTheSeriesCardForCard) {
  const Series series{3, 1000, 5, 424242, kDrawsVersion, NumberType::Integers};
  const ClassCardsPlan plan = PlanClassCards(5, 9, Class(8));
  const std::vector<Card> run = ReplayCards(series, 5, 9);
  const std::vector<Card> extended = ReplayCards(series, plan.first, plan.Last());
  // Checked first because the comparison below reads as many cards from extended as the run holds.
  ASSERT_EQ(extended.size(), 8u);
  EXPECT_TRUE(std::equal(run.begin(), run.end(), extended.begin()));
  EXPECT_EQ(extended.back().number, 12);
}

TEST(ClassCardsTest, TheNameLineHasTheSurnameAndNameOfTheCardsStudent) {
  const ClassCardsPlan plan = PlanClassCards(
      3, 6,
      std::vector<Student>{S("Иванов", "Иван", "Иванович"), S(" Ёлкина ", ""), S("", "Пётр")});
  // The range asked for may reach outside the plan. Students hold cards 3 to 5, so card 2 before
  // the plan, spare card 6 and card 7 beyond it get empty names, and the result still has one
  // entry for each card. The patronymic is left out, outer spaces are trimmed, and a missing part
  // leaves no stray space.
  EXPECT_EQ(NamesOfCards(plan, 2, 7), (std::vector<QString>{
                                          {},
                                          QStringLiteral("Иванов Иван"),
                                          QStringLiteral("Ёлкина"),
                                          QStringLiteral("Пётр"),
                                          {},
                                          {},
                                      }));
  EXPECT_EQ(NamesOfCards(plan, 4, 4), std::vector<QString>{QStringLiteral("Ёлкина")});
}

// Without a given last card the class decides: 10 + 25 - 1 = 34. A given last card is kept if it
// is at least that, so 40 stays 40, and 33 is refused as one short instead of being raised.
TEST(ClassCardsTest, TheToolsLastCardIsTheClasssOrAGivenLastThatIsEnough) {
  EXPECT_EQ(LastCardForClass(10, std::nullopt, 25), 34);
  EXPECT_EQ(LastCardForClass(10, 34, 25), 34);
  EXPECT_EQ(LastCardForClass(10, 40, 25), 40);
  EXPECT_EQ(ErrorOf<ClassCardsError>([] { LastCardForClass(10, 33, 25); }),
            "Карточек с 10 по 33 меньше, чем учеников в классе (25): не хватает 1.");
  // With no last card given, the message names the first card as both ends of the run.
  EXPECT_EQ(ErrorOf<ClassCardsError>([] { LastCardForClass(9999, std::nullopt, 2); }),
            "Карточек с 9999 по 9999 не хватит на всех учеников класса (2): номер карточки не "
            "больше 9999.");
}

// Each test gets its own temporary folder, so no journal file or class carries over from one test
// to the next. The folder is deleted together with the fixture.
class ClassJournalTest : public ::testing::Test {
 protected:
  QString Path() const { return folder_.filePath(QStringLiteral("vertikon.sqlite")); }
  QString WriteFile(const char* name, const QByteArray& bytes) const {
    return testing::WriteFileIn(folder_, name, bytes);
  }
  QTemporaryDir folder_;
};

const QString kCode = QStringLiteral("3Q-1000-5-ABCD");

// Two students have the same name on purpose: they must keep separate ids and separate cards, 41
// and 43. The run of two cards is extended to 44 for the four students.
TEST_F(ClassJournalTest, TheRecordedWorkHasEachStudentsCard) {
  Journal journal = Journal::Open(Path());
  const std::int64_t classId = journal.SaveClass(
      QStringLiteral("6Б"),
      {S("Иванов", "Иван"), S("Петрова", "Алёна"), S("Иванов", "Иван"), S("Ёлкин", "Пётр")});
  const std::vector<StoredStudent> students = journal.StudentsOf(classId);
  const ClassCardsPlan plan = PlanClassCards(41, 42, students);
  const std::int64_t workId = RecordSheetsWork(journal, kCode, QStringLiteral("Листы"),
                                               QDate(2026, 12, 26), classId, AssignmentsOf(plan));

  // Reads through a second journal opened on the same path, which shows that the work has reached
  // the file and is not merely held by the first object.
  const std::vector<StoredWork> works = Journal::Open(Path()).Works();
  ASSERT_EQ(works.size(), 1u);
  EXPECT_EQ(works[0].id, workId);
  EXPECT_EQ(works[0].work, (Work{kCode,
                                 QStringLiteral("Листы"),
                                 QDate(2026, 12, 26),
                                 classId,
                                 {{students[0].id, 41},
                                  {students[1].id, 42},
                                  {students[2].id, 43},
                                  {students[3].id, 44}}}));
  // The reverse lookup: from a series code and a card number to the student who holds it.
  for (std::int32_t card = 41; card <= 44; ++card) {
    const std::optional<Holding> holding = journal.WorkHolding(kCode, card);
    ASSERT_TRUE(holding);
    EXPECT_EQ(holding->studentId, students[static_cast<std::size_t>(card - 41)].id);
  }
  // Card 45 follows the last one handed out, so nobody holds it.
  EXPECT_FALSE(journal.WorkHolding(kCode, 45));
}

TEST_F(ClassJournalTest, AClassFileIsRecordedOnceWithEveryWorkOfIt) {
  // Windows-1251, no Класс column: the class takes the file's name.
  const QString path =
      WriteFile("7В.csv", QByteArray("\xC8\xE2\xE0\xED\xEE\xE2;\xC8\xE2\xE0\xED\n"
                                     "\xCF\xE5\xF2\xF0\xEE\xE2\xE0;\xC0\xED\xFF\n"));
  const ClassFile file = ReadClassFile(path);
  EXPECT_EQ(ClassNameOf(file), QStringLiteral("7В"));
  // Takes the journal's path and not an open journal, and returns the work's id. The last argument
  // is the first student's card, so the two students get 7 and 8.
  const std::int64_t first =
      RecordClassFileWork(Path(), file, kCode, QStringLiteral("Листы"), QDate(2026, 12, 1), 7);
  // The same series again is the same work: its students keep their cards.
  const std::int64_t again =
      RecordClassFileWork(Path(), file, kCode, QStringLiteral("Листы"), QDate(2026, 12, 8), 1);
  // The second call asked for cards from 1 and a later date, yet it returns the existing work. The
  // assignments checked below are still 7 and 8.
  EXPECT_EQ(again, first);
  // Another series makes a new work, but the unchanged list is matched to the class already
  // stored.
  const std::int64_t second = RecordClassFileWork(Path(), file, QStringLiteral("7-1000-9-1"),
                                                  QStringLiteral("Листы"), QDate(2026, 12, 8), 1);
  // Another list of that name is another class.
  ClassFile changed = file;
  // One more student makes the list differ, so the name alone must not match it to the stored
  // class.
  changed.list.students.push_back(S("Ёлкин", "Пётр"));
  RecordClassFileWork(Path(), changed, kCode, QStringLiteral("Листы"), QDate(2026, 12, 9), 1);

  Journal journal = Journal::Open(Path());
  const std::vector<StoredClass> classes = journal.Classes();
  // Four recordings leave two classes, one for each distinct list.
  ASSERT_EQ(classes.size(), 2u);
  EXPECT_EQ(classes[0].name, QStringLiteral("7В"));
  EXPECT_EQ(classes[1].studentCount, 3);
  const std::vector<StoredStudent> students = journal.StudentsOf(classes[0].id);
  ASSERT_EQ(students.size(), 2u);
  EXPECT_EQ(students[1].student, S("Петрова", "Аня"));
  const std::vector<StoredWork> works = journal.Works();
  // Three works, not four, because the repeated recording added none.
  ASSERT_EQ(works.size(), 3u);
  EXPECT_EQ(works[0].id, first);
  EXPECT_EQ(works[1].id, second);
  EXPECT_EQ(works[0].work.assignments,
            (std::vector<Assignment>{{students[0].id, 7}, {students[1].id, 8}}));
  EXPECT_EQ(works[1].work.assignments,
            (std::vector<Assignment>{{students[0].id, 1}, {students[1].id, 2}}));
  EXPECT_EQ(works[1].work.date, QDate(2026, 12, 8));
}

TEST_F(ClassJournalTest, AClassFileWhoseWorkIsRefusedLeavesNoClassBehind) {
  const ClassFile file{QStringLiteral("5А.txt"), ParseClassListText(QStringLiteral("Иванов Иван\n"
                                                                                   "Петров Пётр"))};
  // Two students from card 9999 would need card 10000, so the work is refused. The class must not
  // be stored without it, which the empty list below confirms.
  EXPECT_EQ(ErrorOf<ClassCardsError>([&] {
              RecordClassFileWork(Path(), file, kCode, QStringLiteral("Листы"), QDate(2026, 1, 9),
                                  9999);
            }),
            "Карточек с 9999 по 9999 не хватит на всех учеников класса (2): номер карточки не "
            "больше 9999.");
  EXPECT_TRUE(Journal::Open(Path()).Classes().empty());

  const QString folder = folder_.filePath(QStringLiteral("folder"));
  // The folder has to exist, since the expected message depends on the path being a folder.
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_EQ(ErrorOf<JournalError>([&] {
              RecordClassFileWork(folder, file, kCode, QStringLiteral("Листы"), QDate(2026, 1, 9),
                                  1);
            }),
            "Не удалось открыть журнал \"" + folder.toStdString() + "\": это папка");
}

TEST_F(ClassJournalTest, AnEditedClassKeepsItsStudentsAndTheirWorks) {
  Journal journal = Journal::Open(Path());
  // Class id 0 asks StoreRoster for a new class; the later call with classId edits that class in
  // place.
  const std::int64_t classId =
      StoreRoster(journal, 0, QStringLiteral("5А"),
                  RosterOf({S("Иванов", "Иван"), S("Петрова", "Алёна"), S("Ёлкин", "Пётр")}));
  // Taken before the edit, because the rows below refer to students by these ids.
  const std::vector<StoredStudent> before = journal.StudentsOf(classId);
  RecordSheetsWork(journal, kCode, QStringLiteral("Листы"), QDate(2026, 12, 1), classId,
                   AssignmentsOf(PlanClassCards(1, 3, before)));

  // Ёлкин first, Петрова renamed, Иванов gone, Сидоров new.
  const std::vector<RosterEntry> rows{{before[2].id, S("Ёлкин", "Пётр")},
                                      {before[1].id, S("Петрова", "Алёна", "Ивановна")},
                                      {0, S("Сидоров", "Олег")}};
  // The rows are the whole new class in its new order. A row with a known id keeps that student
  // and updates the name, id 0 adds a student, and a student with no row leaves the class.
  EXPECT_EQ(StoreRoster(journal, classId, QStringLiteral("6А"), rows), classId);

  EXPECT_EQ(journal.Classes(), (std::vector<StoredClass>{{classId, QStringLiteral("6А"), 3}}));
  const std::vector<StoredStudent> after = journal.StudentsOf(classId);
  ASSERT_EQ(after.size(), 3u);
  // Same id and same name: moving to the front must not recreate the student.
  EXPECT_EQ(after[0], before[2]);
  EXPECT_EQ(after[1], (StoredStudent{before[1].id, S("Петрова", "Алёна", "Ивановна")}));
  EXPECT_EQ(after[2].student, S("Сидоров", "Олег"));
  // The work still names Иванов on card 1.
  EXPECT_EQ(journal.WorkHolding(kCode, 1)->student, S("Иванов", "Иван"));
  // The renamed student still holds card 2, since the work refers to the id and not to the name.
  EXPECT_EQ(journal.WorkHolding(kCode, 2)->studentId, before[1].id);
}

// An edit is all or nothing. The rows would rename one student, add another and drop a third
// before the foreign id is found, and none of that may remain.
TEST_F(ClassJournalTest, AnEditRefusedHalfwayChangesNothing) {
  Journal journal = Journal::Open(Path());
  const std::int64_t classA =
      journal.SaveClass(QStringLiteral("5А"), {S("Иванов", "Иван"), S("Петрова", "Алёна")});
  const std::int64_t classB = journal.SaveClass(QStringLiteral("5Б"), {S("Ёлкин", "Пётр")});
  // Both classes are captured, because the foreign row could damage either one.
  const std::vector<StoredStudent> a = journal.StudentsOf(classA);
  const std::vector<StoredStudent> b = journal.StudentsOf(classB);

  // A row of another class's student: found out after the renames, removals and additions.
  const std::vector<RosterEntry> rows{
      {a[0].id, S("Иванов", "Илья")}, {0, S("Сидоров", "Олег")}, {b[0].id, S("Ёлкин", "Пётр")}};
  EXPECT_EQ(
      ErrorOf<JournalError>([&] { StoreRoster(journal, classA, QStringLiteral("6А"), rows); }),
      "Не удалось записать в журнал \"" + Path().toStdString() +
          "\": новый порядок не совпадает с учениками класса");
  // The class name and the student counts are part of the edit too, so they must be back at their
  // old values.
  EXPECT_EQ(journal.Classes(), (std::vector<StoredClass>{{classA, QStringLiteral("5А"), 2},
                                                         {classB, QStringLiteral("5Б"), 1}}));
  EXPECT_EQ(journal.StudentsOf(classA), a);
  EXPECT_EQ(journal.StudentsOf(classB), b);
  // And the journal goes on.
  EXPECT_EQ(StoreRoster(journal, classA, QStringLiteral("6А"), {{a[1].id, a[1].student}}), classA);
  // The edit after the refusal took effect on the same journal object: only the student named in
  // its single row is left.
  EXPECT_EQ(journal.StudentsOf(classA), (std::vector<StoredStudent>{a[1]}));
}

}  // namespace
}  // namespace vertikon
