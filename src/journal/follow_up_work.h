#pragma once
// The follow-up work («Работа над ошибками») of a class work in the journal: for each student
// whose card was marked with an item wrong or unanswered, the follow-up card of the cases of
// those items. Recorded as a work of the same class that names the work it follows, each
// card with its own code.

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "follow_up.h"
#include "journal.h"
#include "user_error.h"

namespace vertikon {

// A work that cannot be followed up; the message is Russian.
class FollowUpWorkError : public UserError {
 public:
  using UserError::UserError;
};

struct FollowUpStudentCard {
  std::int64_t studentId = 0;
  Student student;
  FollowUp followUp;
  Card card;         // the follow-up card
  std::string code;  // its own, EncodeFollowUp's
};

struct FollowUpWork {
  std::int64_t follows = 0;
  std::int64_t classId = 0;
  Series series;      // of the work it follows
  std::string title;  // «Работа над ошибками: деление, числа до 100»
  std::vector<FollowUpStudentCard> cards;  // in the order of the work's cards
};

// The slots of the items of a card not right: saved wrong or unanswered, or not saved on a
// card with some item saved; none for a card with nothing saved (not marked).
SlotMask WrongSlotsOf(const Card& card, const std::vector<ItemResult>& saved);

// The follow-up of the work: a card for every student of it with a wrong slot who was not
// absent, and of the students in `only` alone when it is given. Throws FollowUpWorkError for a work
// that is not in the journal, is itself a follow-up, or has a code this program cannot draw;
// JournalError.
FollowUpWork PlanFollowUpWork(const Journal& journal, std::int64_t workId, bool review,
                              const std::optional<std::set<std::int64_t>>& only = std::nullopt);

// Records it, linked to the work it follows; its id. Throws JournalError.
std::int64_t RecordFollowUp(Journal& journal, const FollowUpWork& work, const QDate& date);

}  // namespace vertikon
