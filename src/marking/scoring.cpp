/*
 * Turns a card's parsed answers into a mark. Mark runs the whole path: MarkItems compares each
 * answer with the example in the same place, and Tally counts the items that earn a point and asks
 * the scale for the mark. Tally can also be entered on its own with items marked elsewhere, so
 * both ways share one counting rule. ScaleProblem checks the thresholds that MarkOf relies on.
 */
#include "scoring.h"

#include <algorithm>

#include "integer_text.h"

namespace vertikon {

// Tests from the best mark down, so the first threshold reached decides: with the default 11, 9
// and 6, a score of 10 fails the first test and gets a 4. This needs thresholds that do not rise
// towards the worse marks.
int MarkScale::MarkOf(int score) const {
  if (score >= lowestForFive) return 5;
  if (score >= lowestForFour) return 4;
  if (score >= lowestForThree) return 3;
  return 2;
}

std::optional<std::string> ScaleProblem(const MarkScale& scale) {
  const std::array<std::pair<int, std::string_view>, 3> thresholds = {{
      {scale.lowestForFive, "«5»"},
      {scale.lowestForFour, "«4»"},
      {scale.lowestForThree, "«3»"},
  }};
  for (const auto& [lowest, mark] : thresholds)
    if (lowest < 0 || lowest > kSlotCount)
      return "Порог оценки " + std::string(mark) + " (" + IntToStr(lowest) + ") вне диапазона 0.." +
             IntToStr(kSlotCount);
  // Compares neighbours, best mark first. Equal thresholds pass: with 9, 9 and 6 a score of 9 gets
  // a 5 and the 4 is never given.
  for (std::size_t i = 0; i + 1 < thresholds.size(); ++i)
    if (thresholds[i].first < thresholds[i + 1].first)
      return "Порог оценки " + std::string(thresholds[i].second) + " ниже порога оценки " +
             std::string(thresholds[i + 1].second);
  return std::nullopt;
}

std::vector<int> MarkedCard::PositionsMarked(ItemMark which) const {
  std::vector<int> positions;
  for (int position = 1; position <= kSlotCount; ++position)
    if (items[static_cast<std::size_t>(position - 1)] == which) positions.push_back(position);
  return positions;
}

std::vector<int> MarkedCard::WrongPositions() const {
  std::vector<int> positions;
  for (int position = 1; position <= kSlotCount; ++position) {
    const ItemMark item = items[static_cast<std::size_t>(position - 1)];
    if (item == ItemMark::Wrong || item == ItemMark::Unreadable) positions.push_back(position);
  }
  return positions;
}

ItemMark MarkItem(const CardExample& example, const ParsedAnswer& answer) {
  // Must come before the answer is looked at: an unsound example has no result to compare with.
  if (!example.sound) return ItemMark::NotOnCard;
  switch (answer.kind) {
    case ParsedAnswer::Kind::NotAnswered:
      return ItemMark::NotAnswered;
    case ParsedAnswer::Kind::Unreadable:
      return ItemMark::Unreadable;
    case ParsedAnswer::Kind::Number:
      break;
  }
  return answer.value == example.result ? ItemMark::Right : ItemMark::Wrong;
}

ItemMarks MarkItems(const Card& card, std::span<const ParsedAnswer, kSlotCount> answers) {
  ItemMarks items{};
  for (std::size_t i = 0; i < items.size(); ++i) items[i] = MarkItem(card.examples[i], answers[i]);
  return items;
}

MarkedCard Tally(const ItemMarks& items, const MarkScale& scale) {
  MarkedCard marked;
  marked.items = items;
  marked.score = static_cast<int>(std::count_if(items.begin(), items.end(), [](ItemMark item) {
    return item == ItemMark::Right || item == ItemMark::NotOnCard;
  }));
  marked.mark = scale.MarkOf(marked.score);
  return marked;
}

MarkedCard Mark(const Card& card, std::span<const ParsedAnswer, kSlotCount> answers,
                const MarkScale& scale) {
  return Tally(MarkItems(card, answers), scale);
}

}  // namespace vertikon
