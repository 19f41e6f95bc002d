#pragma once
// The results of a class work: every student's items, score and mark, and the special
// cases the class got wrong, worst first. What the results table shows, the CSV and the PDF
// render; built from the students' cards and the marks saved for their items.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "card.h"
#include "scoring.h"

namespace vertikon {

// One student's card in the work, with what was saved for its items (none: not marked).
struct WorkCard {
  std::string student;  // UTF-8, as the class list names them
  std::int32_t cardNumber = 0;
  const Card* card = nullptr;  // nullptr when the card cannot be drawn again
  std::array<std::optional<ItemMark>, kSlotCount> saved{};
  bool absent = false;  // the student missed the work: whatever was saved is no mark of theirs
};

struct StudentResult {
  std::string student;
  std::int32_t cardNumber = 0;
  bool marked = false;  // some item was saved; score and mark are meaningful only then
  bool absent = false;  // never marked, and counted in no special case
  // In print order; none only on a card not marked.
  std::array<std::optional<ItemMark>, kSlotCount> items{};
  int score = 0;
  int mark = 0;
};

// One special case over the students whose cards were marked: how many did not get it
// right (a wrong or an unanswered item) of how many had it.
struct CaseTally {
  std::string name;
  int wrong = 0;
  int of = 0;
  friend bool operator==(const CaseTally&, const CaseTally&) = default;
};

struct WorkResults {
  std::string title;
  std::vector<StudentResult> students;  // in the class's order
  std::vector<CaseTally> cases;         // worst first: by share, then by count, then by slot
};

// An item with nothing saved counts as not answered once the card has any item saved.
WorkResults TallyWork(std::string title, std::span<const WorkCard> cards, const MarkScale& scale);

// What an absent student's row says where a mark would be.
inline constexpr char kAbsentText[] = "отсутствовал";

// The mark column of a student's row: the mark, kAbsentText, or "" for a card not marked.
std::string MarkCell(const StudentResult& student);

// "✓" (also for an item not on the card, counted right), "✗", "—" for one not answered and
// "" for one not marked.
std::string ItemSymbol(const std::optional<ItemMark>& item);

// "деление на −1: 9 из 27".
std::string CaseLine(const CaseTally& tally);

// The cases of a follow-up work beside those of the work it follows, in the follow-up's
// order: "деление на −1: 9 из 27 → 2 из 9"; a case the work followed had not, as CaseLine.
std::vector<std::string> ComparedCaseLines(std::span<const CaseTally> followed,
                                           std::span<const CaseTally> followUp);

}  // namespace vertikon
