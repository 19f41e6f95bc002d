#pragma once
// vertikon-cards --follow-up WORK --data JOURNAL: the follow-up cards («Работа над ошибками»)
// of a work of the journal, one for each student with an item not right, recorded in the
// journal once they are out; and --series with a follow-up card's code: that card again.
// Without Qt in the header, as the tool's main file uses a name Qt takes for a keyword.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "follow_up.h"

namespace vertikon {

struct FollowUpWork;

struct ToolFollowUp {
  Series series;  // of the work followed
  std::vector<Card> cards;
  std::vector<std::string> codes;            // each card's own
  std::vector<std::string> notes;            // each card's cases
  std::vector<std::string> names;            // the students', UTF-8; none for a card of a code
  std::string title;                         // the cards' title line
  std::shared_ptr<const FollowUpWork> work;  // what the journal records; none for a code
};

// Throws std::runtime_error (the journal's or the work's message) when the work cannot be
// followed up or no student of it has an item not right.
ToolFollowUp ReadToolFollowUp(const std::string& dataPath, std::int64_t workId, bool review);
// The card of a follow-up code.
ToolFollowUp ToolFollowUpOf(const FollowUp& followUp);

// Records the follow-up work in the journal at dataPath; nothing for a card of a code.
void RecordToolFollowUp(const std::string& dataPath, const ToolFollowUp& followUp);

}  // namespace vertikon
