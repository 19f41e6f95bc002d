/*
 * Builds a class's results from its cards and the marks saved for them. TallyWork makes one
 * StudentResult per card, in the order given, and lets each marked card add to counts kept by
 * special case name; the counts are then sorted worst first. The functions after it turn results
 * into the short texts that are shown. A card whose drawing is unavailable still gets its score
 * and mark but adds to no case.
 */
#include "work_results.h"

#include <algorithm>
#include <map>
#include <utility>

#include "integer_text.h"
#include "slot_names.h"

namespace vertikon {

namespace {

bool CountedRight(ItemMark mark) { return mark == ItemMark::Right || mark == ItemMark::NotOnCard; }

// The two early returns leave the items empty and the score and mark at 0, for an absent student
// and for a card with nothing saved.
StudentResult ResultOf(const WorkCard& card, const MarkScale& scale) {
  StudentResult result{card.student, card.cardNumber, false, card.absent, {}, 0, 0};
  if (card.absent) return result;
  result.items = card.saved;
  // Asks whether anything was saved, not what: a single saved Wrong makes the card marked.
  result.marked =
      std::any_of(card.saved.begin(), card.saved.end(), [](const auto& item) { return item; });
  if (!result.marked) return result;
  ItemMarks items{};
  for (std::size_t i = 0; i < items.size(); ++i) {
    // From here on a gap counts as not answered, in the items shown as well as in the score, so
    // the two agree.
    items[i] = card.saved[i].value_or(ItemMark::NotAnswered);
    result.items[i] = items[i];
  }
  const MarkedCard tally = Tally(items, scale);
  result.score = tally.score;
  result.mark = tally.mark;
  return result;
}

// Each student once per case, wrong if any item of that case is not right.
struct CaseCount {
  int firstSlot = 0;  // orders the cases of equal counts as the plan orders its slots
  int wrong = 0;
  int of = 0;
};

// Works in two passes, because one card may hold several items of the same case. The first gathers
// one verdict per case name, the second adds it to the class's counts. A student with one right
// and one wrong item of a case adds 1 to both of and wrong, not 2 to of.
void CountCases(const WorkCard& card, const StudentResult& result,
                std::map<std::string, CaseCount>& counts) {
  std::map<std::string, bool> wrongByCase;
  for (int position = 1; position <= kSlotCount; ++position) {
    const CardExample& example = card.card->At(position);
    std::string name(SpecialCaseName(*card.card, example));
    const ItemMark mark =
        result.items[static_cast<std::size_t>(position - 1)].value_or(ItemMark::NotAnswered);
    // A case met before keeps its counts; only its firstSlot may drop, so that it ends as the
    // lowest slot over all cards.
    auto [entry, added] = counts.try_emplace(name, CaseCount{example.slot, 0, 0});
    if (!added) entry->second.firstSlot = std::min(entry->second.firstSlot, example.slot);
    // Once true it stays true, whatever later items of the case are.
    wrongByCase[name] = wrongByCase[name] || !CountedRight(mark);
  }
  for (const auto& [name, wrong] : wrongByCase) {
    CaseCount& count = counts[name];
    ++count.of;
    if (wrong) ++count.wrong;
  }
}

// By the share of those who had the case and did not get it right ("2 из 3" before "2 из 5"),
// then by how many, then as the plan orders its slots.
bool WorseFirst(const CaseCount& a, const CaseCount& b) {
  // Cross-multiplied, so the shares compare exactly without division: 2 of 3 against 2 of 5 is 2 *
  // 5 = 10 against 2 * 3 = 6, and the first is worse. The products are widened to long long before
  // multiplying.
  const long long shareA = static_cast<long long>(a.wrong) * b.of;
  const long long shareB = static_cast<long long>(b.wrong) * a.of;
  if (shareA != shareB) return shareA > shareB;
  if (a.wrong != b.wrong) return a.wrong > b.wrong;
  return a.firstSlot < b.firstSlot;
}

}  // namespace

WorkResults TallyWork(std::string title, std::span<const WorkCard> cards, const MarkScale& scale) {
  WorkResults results{std::move(title), {}, {}};
  std::map<std::string, CaseCount> counts;
  for (const WorkCard& card : cards) {
    StudentResult result = ResultOf(card, scale);
    // Has to come before the result is moved into the list below.
    if (result.marked && card.card != nullptr) CountCases(card, result, counts);
    results.students.push_back(std::move(result));
  }
  // A map cannot be ordered by its values, so the entries are copied out. They come in name order,
  // which the stable sort keeps for cases that compare equal.
  std::vector<std::pair<std::string, CaseCount>> sorted(counts.begin(), counts.end());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return WorseFirst(a.second, b.second); });
  for (const auto& [name, count] : sorted) results.cases.push_back({name, count.wrong, count.of});
  return results;
}

std::string MarkCell(const StudentResult& student) {
  if (student.absent) return kAbsentText;
  return student.marked ? IntToStr(student.mark) : std::string();
}

std::string ItemSymbol(const std::optional<ItemMark>& item) {
  if (!item) return {};
  switch (*item) {
    case ItemMark::Right:
    case ItemMark::NotOnCard:
      return "✓";
    case ItemMark::Wrong:
    case ItemMark::Unreadable:
      return "✗";
    case ItemMark::NotAnswered:
      return "—";
  }
  return {};
}

std::string CaseLine(const CaseTally& tally) {
  return tally.name + ": " + IntToStr(tally.wrong) + " из " + IntToStr(tally.of);
}

std::vector<std::string> ComparedCaseLines(std::span<const CaseTally> followed,
                                           std::span<const CaseTally> followUp) {
  std::vector<std::string> lines;
  // Driven by the follow-up's cases, so a case that only the earlier work had gets no line.
  for (const CaseTally& after : followUp) {
    const auto before = std::find_if(followed.begin(), followed.end(), [&](const CaseTally& each) {
      return each.name == after.name;
    });
    lines.push_back(before == followed.end() ? CaseLine(after)
                                             : CaseLine(*before) + " → " + IntToStr(after.wrong) +
                                                   " из " + IntToStr(after.of));
  }
  return lines;
}

}  // namespace vertikon
