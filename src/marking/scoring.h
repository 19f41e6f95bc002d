#pragma once
// A card's items marked against the answers, the score and the mark.
//
// Items are in print order: item p is the card's example at position p (Card::At(p)), whose
// slot names the special case it tests.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "answer_parsing.h"
#include "card.h"

namespace vertikon {

enum class ItemMark {
  Right,
  Wrong,
  NotAnswered,
  Unreadable,  // answered with something that is no number: never right
  // The card printed an error line in place of the example (a generator fault), so there
  // was nothing to answer: counted right whatever was written.
  NotOnCard,
};

using ItemMarks = std::array<ItemMark, kSlotCount>;
using Answers = std::array<ParsedAnswer, kSlotCount>;

// The lowest score that gets each mark; a score below lowestForThree gets a 2.
struct MarkScale {
  int lowestForFive = 11;
  int lowestForFour = 9;
  int lowestForThree = 6;

  int MarkOf(int score) const;
  friend bool operator==(const MarkScale&, const MarkScale&) = default;
};

// Why a scale cannot be used, in Russian; nothing when it can: each threshold 0..12, and
// none above the one of the next better mark.
std::optional<std::string> ScaleProblem(const MarkScale& scale);

struct MarkedCard {
  ItemMarks items{};
  int score = 0;  // items counted right, 0..12
  int mark = 2;

  // Positions (1..12) whose items have the given mark, in order.
  std::vector<int> PositionsMarked(ItemMark which) const;
  // Positions not counted right though answered: wrong or unreadable.
  std::vector<int> WrongPositions() const;
};

ItemMark MarkItem(const CardExample& example, const ParsedAnswer& answer);
ItemMarks MarkItems(const Card& card, std::span<const ParsedAnswer, kSlotCount> answers);
// Items marked otherwise (by hand, the wrong ones only) counted and marked.
MarkedCard Tally(const ItemMarks& items, const MarkScale& scale = {});
MarkedCard Mark(const Card& card, std::span<const ParsedAnswer, kSlotCount> answers,
                const MarkScale& scale = {});

}  // namespace vertikon
