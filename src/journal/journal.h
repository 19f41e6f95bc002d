#pragma once
// The journal: the classes, their students, the works handed out to them (which student had
// which card of which series) and the marks of every item, in one SQLite file through Qt SQL.
//
// Every change is one transaction: it is made whole or not at all, and on the disk once it
// returns. The file keeps a rollback journal and a busy timeout, so two windows (two Journal
// objects, two processes) can work on one file at once; between changes a Journal holds no
// lock on it. Every failure throws JournalError, whose Russian message names the file; the
// file and the Journal object stay as they were before the failed change, so a caller can
// report it and go on, with the journal or without it.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "class_list.h"
#include "operation_kinds.h"
#include "user_error.h"

namespace vertikon {

class JournalError : public UserError {
 public:
  using UserError::UserError;
};

// The schema version of the files this program writes (PRAGMA user_version).
inline constexpr int kJournalVersion = 6;

// The mark of this program's journals (PRAGMA application_id): "VRKN".
inline constexpr qint64 kJournalApplicationId = 0x56524B4E;

// Whether a journal may be changed: a read-only one shows what it holds, and every change
// is refused in words saying that saving is off.
enum class JournalAccess { ReadWrite, ReadOnly };

// How long a change waits for another connection's write to end before it gives up.
inline constexpr std::chrono::milliseconds kJournalBusyTimeout{5000};

// What tells one series from another in the journal: the code of the second form for a code
// this program reads (so every form of one series' code has one key), else the code itself.
QString SeriesKey(const QString& seriesCode);

// $VERTIKON_DATA when set; otherwise vertikon.sqlite in the user's data folder.
QString DefaultJournalPath();

struct StoredClass {
  std::int64_t id = 0;
  QString name;
  int studentCount = 0;
  friend bool operator==(const StoredClass&, const StoredClass&) = default;
};

struct StoredStudent {
  std::int64_t id = 0;
  Student student;
  friend bool operator==(const StoredStudent&, const StoredStudent&) = default;
};

struct Assignment {
  std::int64_t studentId = 0;
  std::int32_t card = 0;
  friend bool operator==(const Assignment&, const Assignment&) = default;
};

struct Work {
  QString seriesCode;
  QString title;
  QDate date;
  std::int64_t classId = 0;
  std::vector<Assignment> assignments;  // in the class's order
  friend bool operator==(const Work&, const Work&) = default;
};

struct StoredWork {
  std::int64_t id = 0;
  Work work;
  friend bool operator==(const StoredWork&, const StoredWork&) = default;
};

// A card of a recorded work and who had it.
struct StoredAssignment {
  std::int64_t id = 0;
  std::int64_t studentId = 0;
  std::int32_t card = 0;
  friend bool operator==(const StoredAssignment&, const StoredAssignment&) = default;
};

// Who had a card of a work, and enough of the work to tell it from another of its series:
// what marking a card needs to know.
struct Holding {
  std::int64_t workId = 0;
  std::int64_t assignmentId = 0;
  std::int64_t studentId = 0;
  Student student;
  QString className;  // also of a class removed since
  QString title;
  QDate date;
  friend bool operator==(const Holding&, const Holding&) = default;
};

enum class StoredMark { Unanswered = 0, Right = 1, Wrong = 2 };

// Whether a schema's results hold items 1..kSlotCount: a migration is never rewritten once
// it has run, so its CHECK keeps the number it was written with, and is held to the slots of
// a card where it is written.
constexpr bool ChecksTheItemsOfACard(std::string_view sql) {
  constexpr std::string_view kCheck = "CHECK (item BETWEEN 1 AND ";
  const std::size_t at = sql.find(kCheck);
  if (at == std::string_view::npos) return false;
  int last = 0;
  for (std::size_t i = at + kCheck.size(); i < sql.size() && sql[i] >= '0' && sql[i] <= '9'; ++i)
    last = last * 10 + (sql[i] - '0');
  return last == kSlotCount;
}

// The mark of one item (1..12) of a card.
struct ItemResult {
  int item = 1;
  QString answer;
  StoredMark mark = StoredMark::Unanswered;
  QDateTime markedAt;  // kept to the millisecond, in UTC
  friend bool operator==(const ItemResult&, const ItemResult&) = default;
};

struct StoredResult {
  std::int64_t assignmentId = 0;
  ItemResult result;
  friend bool operator==(const StoredResult&, const StoredResult&) = default;
};

struct ScanPlace {
  QString file;
  int page = 1;
  QString place;
  friend bool operator==(const ScanPlace&, const ScanPlace&) = default;
};

class Journal {
 public:
  // Opens the file, making it (and its folder) when it is not there, and brings an older
  // schema up to kJournalVersion. Refuses a file it cannot write, a damaged file, a file of a
  // newer or unknown schema and any other program's file, before changing a byte of it.
  static Journal Open(const QString& path,
                      std::chrono::milliseconds busyTimeout = kJournalBusyTimeout);
  // ReadOnly: an existing journal of kJournalVersion, read as it is; every change throws.
  static Journal Open(const QString& path, JournalAccess access,
                      std::chrono::milliseconds busyTimeout = kJournalBusyTimeout);

  // A school's journal on a PostgreSQL server (IsServerAddress; Open takes such an address
  // too). password, when not empty, takes the place of libpq's own (~/.pgpass, the service
  // file); it is kept by nobody. Refuses a server schema of another version than this
  // program's: only the administrator installs or updates it.
  static Journal OpenOnServer(const QString& address, const QString& password = {},
                              JournalAccess access = JournalAccess::ReadWrite);

  Journal(Journal&&) noexcept;
  Journal& operator=(Journal&&) noexcept;
  ~Journal();

  const QString& Path() const;
  bool ReadOnly() const;
  // A school's journal whose server could not be reached at the last try (stopped, or the
  // network down); whatever read or change comes next connects again first.
  bool ServerAway() const;

  // The changes that changes makes through this journal, in one transaction: when it throws,
  // none of them is kept. changes lets every JournalError through.
  void InOneTransaction(const std::function<void()>& changes);

  // Classes in the order they were made; the removed ones are not among them.
  std::vector<StoredClass> Classes() const;
  // A new class with its students in the list's order; its id. At most kMaxStudents.
  std::int64_t SaveClass(const QString& name, const std::vector<Student>& students);
  void RenameClass(std::int64_t classId, const QString& name);
  // The class leaves the list of classes; its works and their students stay in the journal.
  void RemoveClass(std::int64_t classId);
  // A school's journal only: the class shared with another teacher of the school, by their
  // login; they see and change it and its works as the teacher who made it does. Only the
  // teacher who made the class shares it; sharing it again changes nothing.
  void ShareClass(std::int64_t classId, const QString& teacherLogin);
  // The logins of the teachers the class is shared with, in alphabetical order; none on a
  // journal file.
  std::vector<QString> SharedWith(std::int64_t classId) const;

  // The class's students in their order.
  std::vector<StoredStudent> StudentsOf(std::int64_t classId) const;
  // At the end of the class; its id.
  std::int64_t AddStudent(std::int64_t classId, const Student& student);
  void RenameStudent(std::int64_t studentId, const Student& student);
  // The student leaves the class; the works they had still name them.
  void RemoveStudent(std::int64_t studentId);
  // order: every student of the class (StudentsOf's ids), each once, in the new order.
  void ReorderStudents(std::int64_t classId, const std::vector<std::int64_t>& order);

  // Its id. Each card and each student at most once in a work, the students of its class.
  std::int64_t RecordWork(const Work& work);
  // The work of the class and series (the latest, should there be several); none when the
  // class has none of that series.
  std::optional<std::int64_t> ClassWork(std::int64_t classId, const QString& seriesCode) const;
  // One work per class and series: when the class has a work of the series (ClassWork), the
  // cards and students it lacks are added to it, and the cards it has keep their students;
  // otherwise a new work. Its id.
  std::int64_t RecordClassWork(const Work& work);
  // In the order they were recorded.
  std::vector<StoredWork> Works() const;
  // One work with its cards; none when there is no such work.
  std::optional<StoredWork> WorkOf(std::int64_t workId) const;
  // The count latest works with their cards, the latest first.
  std::vector<StoredWork> LatestWorks(std::size_t count) const;
  // The work's cards in the class's order, each with the id its results are saved by.
  std::vector<StoredAssignment> AssignmentsOf(std::int64_t workId) const;
  // Who had the card in each work of that series (whichever form of its code the work was
  // recorded with), the latest work first: one series can be handed out to several classes.
  std::vector<Holding> WorkHoldings(const QString& seriesCode, std::int32_t card) const;
  // The first of WorkHoldings; none when no work has the card.
  std::optional<Holding> WorkHolding(const QString& seriesCode, std::int32_t card) const;

  // Saves the items' results of one card, replacing what was saved for those items.
  void SaveResults(std::int64_t assignmentId, const std::vector<ItemResult>& results);
  void SaveResult(std::int64_t assignmentId, const ItemResult& result) {
    SaveResults(assignmentId, {result});
  }
  // Every saved item of the work's cards, by card (assignment) and item.
  std::vector<StoredResult> ResultsOf(std::int64_t workId) const;
  // Every saved item of one card, by item: what marking the card needs, without the rest of
  // its work (on a school's server each row read is a check of the teacher's rights).
  std::vector<StoredResult> ResultsOfCard(std::int64_t assignmentId) const;

  // A student who missed the work: their card is no mark of theirs.
  void MarkAbsent(std::int64_t assignmentId, bool absent);
  // The cards (assignment ids) of the work whose students were absent, in the class's order.
  std::vector<std::int64_t> AbsentOf(std::int64_t workId) const;
  // A follow-up work: the cards, of the students of the work it follows, made of the cases
  // each got wrong; codes[i] is the code of the card of work.assignments[i]. Its series code
  // is empty, as no series names its cards. Its id.
  std::int64_t RecordFollowUpWork(std::int64_t follows, const Work& work,
                                  const std::vector<QString>& codes);
  // The work that a follow-up work follows; none for a work that follows none.
  std::optional<std::int64_t> FollowedWork(std::int64_t workId) const;
  // The codes of a follow-up work's cards in the order of AssignmentsOf; none for another work.
  std::vector<QString> FollowUpCodesOf(std::int64_t workId) const;
  // Who had the follow-up card of that code, the latest work first.
  std::vector<Holding> FollowUpHoldings(const QString& code) const;

  // Where a card's results were read from a scan, so that its answers can be shown again:
  // the file and page (from 1) and the card's place on the page's image, "m11 m12 m21 m22
  // dx dy" of the map from its cell to the image, then the layout code its payload carried,
  // if any (PlaceText). The image itself stays where it was.
  void SaveScanPlace(std::int64_t assignmentId, const ScanPlace& place);
  std::optional<ScanPlace> ScanPlaceOf(std::int64_t assignmentId) const;

 private:
  class Connection;
  explicit Journal(std::unique_ptr<Connection> connection);
  std::unique_ptr<Connection> connection_;
};

}  // namespace vertikon
