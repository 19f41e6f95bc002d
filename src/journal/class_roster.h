#pragma once
// A class as a teacher edits it: its rows in order, each a student of the journal (kept, so
// that the works already recorded still name them) or a new one.

#include <QString>
#include <cstdint>
#include <vector>

#include "class_list.h"
#include "journal.h"

namespace vertikon {

struct RosterEntry {
  std::int64_t studentId = 0;  // the journal's; 0 for a student not stored yet
  Student student;
  friend bool operator==(const RosterEntry&, const RosterEntry&) = default;
};

std::vector<RosterEntry> RosterOf(const std::vector<StoredStudent>& students);
std::vector<RosterEntry> RosterOf(const std::vector<Student>& students);

// Stores the class as the rows have it, in one transaction; its id. A new class when classId
// is 0; otherwise that class takes the name, and its students are renamed, added, removed
// and put in the rows' order. Throws JournalError, and then nothing has changed.
std::int64_t StoreRoster(Journal& journal, std::int64_t classId, const QString& name,
                         const std::vector<RosterEntry>& rows);

}  // namespace vertikon
