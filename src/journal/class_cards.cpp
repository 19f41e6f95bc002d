/*
 * Gives the students of a class their card numbers and turns the result into names for the sheets
 * and assignments for the journal. The PlanClassCards overloads bring stored or unstored students
 * to one form and leave the numbering to PlanOf, which also refuses an empty class. For a class
 * read from a file, RecordClassFileWork finds or saves the class, reads the cards it already
 * holds, plans the rest and records the work, in that order, since held cards and assignments are
 * keyed by the stored student ids.
 */
#include "class_cards.h"

#include <QFileInfo>
#include <algorithm>
#include <set>

#include "generation_run.h"

namespace vertikon {

namespace {

// Returns normally when the cards fit, so a caller cannot take the call itself for a refusal.
void RefuseCardsOfNoClass(std::int32_t runFirst, std::size_t studentCount) {
  if (studentCount == 0) throw ClassCardsError("В классе нет ни одного ученика.");
  // Summed in 64 bits, so that a first card near the top of int32 cannot overflow before the
  // comparison. First card 10 and 25 students need card 34.
  const auto lastNeeded =
      static_cast<std::int64_t>(runFirst) + static_cast<std::int64_t>(studentCount) - 1;
  if (lastNeeded > kHighestCardNumber)
    throw ClassCardsError(
        QStringLiteral("Карточек с %1 по %2 не хватит на всех учеников класса (%3): номер "
                       "карточки не больше %2.")
            .arg(runFirst)
            .arg(kHighestCardNumber)
            .arg(studentCount)
            .toStdString());
}

// Works in two passes: held cards are settled first, then the other students take the free numbers
// in list order. With runFirst 1, students 5, 7, 9 and card 2 held by 7, student 5 gets 1, 7 keeps
// 2 and 9 gets 3.
ClassCardsPlan PlanOf(std::int32_t runFirst, std::int32_t runLast, std::vector<StudentCard> cards,
                      const HeldCards& held = {}) {
  std::set<std::int32_t> taken;
  // Every held card is blocked, including one whose holder is not among the students passed in.
  for (const auto& [student, card] : held) taken.insert(card);
  for (StudentCard& student : cards) {
    const auto found = held.find(student.studentId);
    // Id 0 marks a student not stored, who must not match an entry of held.
    student.held = student.studentId != 0 && found != held.end();
    if (student.held) student.card = found->second;
  }
  if (cards.empty()) RefuseCardsOfNoClass(runFirst, 0);
  ClassCardsPlan plan{{}, runFirst, runLast, 0};
  std::int32_t next = runFirst;
  for (StudentCard& student : cards) {
    if (student.held) continue;
    while (taken.contains(next)) ++next;
    // Only where first + students - 1 passes the highest card, which is refused there.
    if (next > kHighestCardNumber) RefuseCardsOfNoClass(runFirst, cards.size());
    student.card = next++;
    // Counts new cards only: a run of 1 to 20 for 25 students without held cards gives 21 to 25,
    // so 5 are missing. A held card past runLast adds nothing.
    plan.missing += student.card > runLast ? 1 : 0;
  }
  plan.cards = std::move(cards);
  return plan;
}

}  // namespace

std::int32_t ClassCardsPlan::Last() const {
  // Starting from runLast keeps the whole run in the result: with cards from 1 and a run up to 20,
  // 18 students still give 20, while 25 give 25.
  std::int32_t last = runLast;
  for (const StudentCard& student : cards)
    if (!student.held) last = std::max(last, student.card);
  return last;
}

ClassCardsPlan PlanClassCards(std::int32_t runFirst, std::int32_t runLast,
                              const std::vector<StoredStudent>& students) {
  std::vector<StudentCard> cards;
  for (const StoredStudent& student : students)
    cards.push_back({student.id, student.student, 0, false});
  return PlanOf(runFirst, runLast, std::move(cards));
}

ClassCardsPlan PlanClassCards(std::int32_t runFirst, std::int32_t runLast,
                              const std::vector<StoredStudent>& students, const HeldCards& held) {
  std::vector<StudentCard> cards;
  for (const StoredStudent& student : students)
    cards.push_back({student.id, student.student, 0, false});
  return PlanOf(runFirst, runLast, std::move(cards), held);
}

HeldCards HeldCardsOf(const Journal& journal, std::int64_t classId, const QString& seriesCode) {
  HeldCards held;
  // A class without a work of the series gives an empty map, and planning then numbers everyone
  // from runFirst.
  if (const std::optional<std::int64_t> work = journal.ClassWork(classId, seriesCode))
    for (const StoredAssignment& assignment : journal.AssignmentsOf(*work))
      held[assignment.studentId] = assignment.card;
  return held;
}

ClassCardsPlan PlanClassCards(std::int32_t runFirst, std::int32_t runLast,
                              const std::vector<Student>& students) {
  std::vector<StudentCard> cards;
  for (const Student& student : students) cards.push_back({0, student, 0, false});
  return PlanOf(runFirst, runLast, std::move(cards));
}

QString MissingCardsMessage(const ClassCardsPlan& plan) {
  if (plan.missing == 0) return {};
  return QStringLiteral("Карточек с %1 по %2 меньше, чем учеников в классе (%3): не хватает %4.")
      .arg(plan.first)
      .arg(plan.runLast)
      .arg(plan.cards.size())
      .arg(plan.missing);
}

QString NameOnCard(const Student& student) {
  // The outer trim removes the joining blank when the surname or the name is empty.
  return (student.surname.trimmed() + QLatin1Char(' ') + student.name.trimmed()).trimmed();
}

std::vector<QString> NamesOfCards(const ClassCardsPlan& plan, std::int32_t from, std::int32_t to) {
  // A range with to below from gives an empty vector, and no card then passes the test below. For
  // cards 11 to 15, card 13 lands at index 2.
  std::vector<QString> names(static_cast<std::size_t>(std::max(0, to - from + 1)));
  for (const StudentCard& student : plan.cards)
    if (student.card >= from && student.card <= to)
      names[static_cast<std::size_t>(student.card - from)] = NameOnCard(student.student);
  return names;
}

std::vector<Assignment> AssignmentsOf(const ClassCardsPlan& plan) {
  std::vector<Assignment> assignments;
  // Held students are included too, so the assignments cover the whole class and not just the
  // newly given cards.
  for (const StudentCard& card : plan.cards) assignments.push_back({card.studentId, card.card});
  return assignments;
}

std::int64_t RecordSheetsWork(Journal& journal, const QString& seriesCode, const QString& title,
                              const QDate& date, std::int64_t classId,
                              const std::vector<Assignment>& assignments) {
  return journal.RecordClassWork({seriesCode, title, date, classId, assignments});
}

QString ClassNameOf(const ClassFile& file) {
  if (!file.list.className.isEmpty()) return file.list.className;
  // Only the last suffix is dropped: "7.A.csv" gives "7.A".
  return QFileInfo(file.path).completeBaseName();
}

ClassFile ReadClassFile(const QString& path) { return {path, ReadClassListFile(path)}; }

std::int32_t LastCardForClass(std::int32_t first, std::optional<std::int32_t> last,
                              std::size_t studentCount) {
  // Only the number of students matters here, so blank ones stand in. Without a given last card
  // the run is taken as the first card alone, and Last() extends it: first 1 and 25 students give
  // 25. A given last of 30 stays 30, and 20 is refused with 5 missing.
  const ClassCardsPlan plan =
      PlanClassCards(first, last.value_or(first), std::vector<Student>(studentCount));
  if (last && plan.missing > 0) throw ClassCardsError(MissingCardsMessage(plan).toStdString());
  return plan.Last();
}

namespace {

// The journal's class of that name whose students are these, in this order.
std::optional<std::int64_t> SameClass(const Journal& journal, const QString& name,
                                      const std::vector<Student>& students) {
  for (const StoredClass& stored : journal.Classes()) {
    // The stored count rules out most mismatches before the students are read.
    if (stored.name != name || stored.studentCount != static_cast<int>(students.size())) continue;
    const std::vector<StoredStudent> others = journal.StudentsOf(stored.id);
    // Compares lengths as well as all three name parts, so a changed patronymic or a different
    // order makes it another class.
    if (std::equal(others.begin(), others.end(), students.begin(), students.end(),
                   [](const StoredStudent& other, const Student& student) {
                     return other.student == student;
                   }))
      return stored.id;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> SameClassOf(const Journal& journal, const ClassFile& file) {
  return SameClass(journal, ClassNameOf(file), file.list.students);
}

std::int64_t RecordClassFileWork(const QString& dataPath, const ClassFile& file,
                                 const QString& seriesCode, const QString& title, const QDate& date,
                                 std::int32_t first) {
  Journal journal = Journal::Open(dataPath);
  return RecordClassFileWork(journal, file, seriesCode, title, date, first);
}

std::int64_t RecordClassFileWork(Journal& journal, const ClassFile& file, const QString& seriesCode,
                                 const QString& title, const QDate& date, std::int32_t first) {
  std::int64_t workId = 0;
  // Lookup, saving and recording share the transaction, so that a failure while planning or
  // recording does not leave a newly saved class without its work.
  journal.InOneTransaction([&] {
    const std::optional<std::int64_t> same = SameClassOf(journal, file);
    const std::int64_t classId =
        same ? *same : journal.SaveClass(ClassNameOf(file), file.list.students);
    // The students are read back from the journal because the file's have no ids. The run's end is
    // given as first, since missing is not used here. Recording the same list and series again
    // keeps the cards already held, even with another first.
    const ClassCardsPlan plan = PlanClassCards(first, first, journal.StudentsOf(classId),
                                               HeldCardsOf(journal, classId, seriesCode));
    workId = RecordSheetsWork(journal, seriesCode, title, date, classId, AssignmentsOf(plan));
  });
  return workId;
}

}  // namespace vertikon
