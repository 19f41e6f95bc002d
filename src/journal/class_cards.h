#pragma once
// The cards of a class: the run's cards go to the students in the list's order from the
// run's first card, student i having card first + i. A run of fewer cards than students is
// continued past its last card in the same series (ReplayCards draws the series card for
// card, so the added cards are the ones a longer run would have printed). Once the sheets
// are saved or printed, the journal records the work: who had which card.

#include <QDate>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "class_list.h"
#include "journal.h"
#include "user_error.h"

namespace vertikon {

// Cards that cannot go to a class; the message is Russian.
class ClassCardsError : public UserError {
 public:
  using UserError::UserError;
};

struct StudentCard {
  std::int64_t studentId = 0;  // the journal's; 0 for a class not stored
  Student student;
  std::int32_t card = 0;
  bool held = false;  // the student's card in the class's work of the series already
  friend bool operator==(const StudentCard&, const StudentCard&) = default;
};

// The cards that the class's work of a series gives its students: student id → card.
using HeldCards = std::map<std::int64_t, std::int32_t>;

struct ClassCardsPlan {
  std::vector<StudentCard> cards;  // in the class's order, card first + i
  std::int32_t first = 1;          // the run's first card
  std::int32_t runLast = 1;        // the run's last card
  // How many cards the class needs past runLast; 0 when the run has enough.
  int missing = 0;
  // The last card given to a student here (held cards aside), or runLast when the run has
  // more cards than that.
  std::int32_t Last() const;
  // What the sheets hold: first..Last(), the run's cards and those added for the class.
  std::int32_t CardCount() const { return Last() - first + 1; }
  friend bool operator==(const ClassCardsPlan&, const ClassCardsPlan&) = default;
};

// Throws ClassCardsError when the class is empty or its cards would pass
// kHighestCardNumber.
ClassCardsPlan PlanClassCards(std::int32_t runFirst, std::int32_t runLast,
                              const std::vector<StoredStudent>& students);
// The students who hold a card of the series in the class's work keep it; the others get
// the cards from runFirst on that nobody holds, in the class's order.
ClassCardsPlan PlanClassCards(std::int32_t runFirst, std::int32_t runLast,
                              const std::vector<StoredStudent>& students, const HeldCards& held);
// What the class's work of the series (Journal::ClassWork) gives; none without such a work.
HeldCards HeldCardsOf(const Journal& journal, std::int64_t classId, const QString& seriesCode);
// A class not stored (a file's): no student ids.
ClassCardsPlan PlanClassCards(std::int32_t runFirst, std::int32_t runLast,
                              const std::vector<Student>& students);

// «Карточек с 1 по 20 меньше, чем учеников в классе (25): не хватает 5.»; empty when
// nothing is missing.
QString MissingCardsMessage(const ClassCardsPlan& plan);

// Surname and name, as the name line and the «Ученик» column of the sheets show them.
QString NameOnCard(const Student& student);
// The names for the cards from..to, one for each card; empty for a card no student has.
std::vector<QString> NamesOfCards(const ClassCardsPlan& plan, std::int32_t from, std::int32_t to);

// Who has which card, as the journal records it.
std::vector<Assignment> AssignmentsOf(const ClassCardsPlan& plan);

// Records the sheets handed out to the class, into its work of the series when it has one
// (Journal::RecordClassWork); the work's id. Throws JournalError.
std::int64_t RecordSheetsWork(Journal& journal, const QString& seriesCode, const QString& title,
                              const QDate& date, std::int64_t classId,
                              const std::vector<Assignment>& assignments);

// A class read from a file for sheets made without the window.
struct ClassFile {
  QString path;
  ClassList list;
};
// The class's name: its Класс column or else the file's name without its suffix.
QString ClassNameOf(const ClassFile& file);
// Reads the file (ReadClassListFile). Throws ClassListError naming it.
ClassFile ReadClassFile(const QString& path);

// The last card for a class from first on: last when given and enough, else the class's
// last card. Throws ClassCardsError when the given last leaves students without a card.
std::int32_t LastCardForClass(std::int32_t first, std::optional<std::int32_t> last,
                              std::size_t studentCount);

// Records the class of a file and the work of its sheets (cards first, first + 1, ... in
// the list's order) into the journal at dataPath, in one transaction; the work's id. A class
// of the journal with the same name and the same students in the same order is taken
// instead of a new one, so that the works of one list share their students. Throws
// JournalError.
std::int64_t RecordClassFileWork(const QString& dataPath, const ClassFile& file,
                                 const QString& seriesCode, const QString& title, const QDate& date,
                                 std::int32_t first);
// The same into a journal open already.
std::int64_t RecordClassFileWork(Journal& journal, const ClassFile& file, const QString& seriesCode,
                                 const QString& title, const QDate& date, std::int32_t first);
// The journal's class that RecordClassFileWork takes for the file's; none when it would make
// a new one.
std::optional<std::int64_t> SameClassOf(const Journal& journal, const ClassFile& file);

}  // namespace vertikon
