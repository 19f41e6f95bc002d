/*
 * Carries a class between the journal and the rows a teacher edits. Zero as a row's id marks a
 * student not stored yet, and UpdateClass relies on it to tell additions from students to keep.
 * StoreRoster saves a new class directly, and runs UpdateClass for an existing one inside a
 * transaction, so a refused final order also undoes the earlier steps.
 */
#include "class_roster.h"

#include <map>
#include <set>

namespace vertikon {

std::vector<RosterEntry> RosterOf(const std::vector<StoredStudent>& students) {
  std::vector<RosterEntry> rows;
  for (const StoredStudent& student : students) rows.push_back({student.id, student.student});
  return rows;
}

std::vector<RosterEntry> RosterOf(const std::vector<Student>& students) {
  std::vector<RosterEntry> rows;
  for (const Student& student : students) rows.push_back({0, student});
  return rows;
}

namespace {

std::vector<Student> StudentsOfRows(const std::vector<RosterEntry>& rows) {
  std::vector<Student> students;
  for (const RosterEntry& row : rows) students.push_back(row.student);
  return students;
}

void UpdateClass(Journal& journal, std::int64_t classId, const QString& name,
                 const std::vector<RosterEntry>& rows) {
  journal.RenameClass(classId, name);
  std::set<std::int64_t> kept;
  for (const RosterEntry& row : rows)
    if (row.studentId != 0) kept.insert(row.studentId);
  std::map<std::int64_t, Student> stored;
  // Removed first: the class never holds more students than its rows.
  for (const StoredStudent& student : journal.StudentsOf(classId)) {
    if (kept.contains(student.id))
      stored[student.id] = student.student;
    else
      journal.RemoveStudent(student.id);
  }
  // Rows 7, 0, 5 over stored students 5, 6, 7: 6 is already removed, the new one is added and
  // gets, say, 8, and the order becomes 7, 8, 5.
  std::vector<std::int64_t> order;
  for (const RosterEntry& row : rows) {
    if (row.studentId == 0) {
      order.push_back(journal.AddStudent(classId, row.student));
      continue;
    }
    // An id not in this class is not renamed, only passed on to the order check. An id listed
    // twice fails there too.
    const auto found = stored.find(row.studentId);
    if (found != stored.end() && found->second != row.student)
      journal.RenameStudent(row.studentId, row.student);
    order.push_back(row.studentId);
  }
  // A row of a student of another class makes the order differ from the class: refused.
  journal.ReorderStudents(classId, order);
}

}  // namespace

std::int64_t StoreRoster(Journal& journal, std::int64_t classId, const QString& name,
                         const std::vector<RosterEntry>& rows) {
  // Ids in the rows are dropped here: every row becomes a new student.
  if (classId == 0) return journal.SaveClass(name, StudentsOfRows(rows));
  journal.InOneTransaction([&] { UpdateClass(journal, classId, name, rows); });
  return classId;
}

}  // namespace vertikon
