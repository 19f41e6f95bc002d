#pragma once
// Follow-up cards («Работа над ошибками»): for a student's card of a work, a card of the same
// kind, maximum and number type made of the special cases the student got wrong.
//
// The wanted cases fill the card first, each in turn, so that each has at least two
// examples while there are six or fewer of them; «и повторение» keeps kReviewPlaces places
// (fewer where the wanted cases need them for their two examples) for other cases of the
// plan. Every example is drawn by the kind's own rules: derived cards, each a seeded run of
// the student's card number (so that the slots that turn with the card number show the
// same case), are drawn from seeds mixed from the series, the card, the cases and the
// option, and the card takes from them the examples of the slots it wants, in order,
// passing over any that repeats the student's own example or one already on the card.
//
// A follow-up card has its own code (a code of another kind, series_code.h) that holds the
// series and card it follows, the cases and the option: the card is drawn again from it
// card for card.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "card.h"
#include "series_code.h"

namespace vertikon {

// The slots of a plan as bits: slot s at bit s - 1.
using SlotMask = std::uint16_t;
inline constexpr SlotMask kEverySlot = (1U << kSlotCount) - 1;
constexpr SlotMask SlotBit(int slot) { return static_cast<SlotMask>(1U << (slot - 1)); }

inline constexpr int kReviewPlaces = 4;
inline constexpr int kLeastExamplesOfACase = 2;
// The version of the composition that a follow-up code names; a program that composes the
// cards otherwise bumps it and refuses the old codes.
inline constexpr int kFollowUpVersion = 1;

struct FollowUp {
  Series series;            // of the work it follows
  std::int32_t card = 1;    // the student's card in it
  SlotMask wrongSlots = 0;  // the slots of the cases the student got wrong
  bool review = false;      // «и повторение»
  friend bool operator==(const FollowUp&, const FollowUp&) = default;
};

// A follow-up that cannot be made or a code that cannot be read; the message is Russian.
class FollowUpError : public SeriesCodeError {
 public:
  using SeriesCodeError::SeriesCodeError;
};

// The slots of the card's examples at the positions (1..12).
SlotMask SlotsAtPositions(const Card& card, std::span<const int> positions);
// The slots in the mask, smallest first.
std::vector<int> SlotsOf(SlotMask mask);

// The slot each position of the follow-up card wants, in print order; 0 for a place kept
// for another case of the plan.
std::array<int, kSlotCount> ComposedSlots(SlotMask wrongSlots, bool review);

// The follow-up card of the student's card `original` (the series' card followUp.card).
// Throws FollowUpError for no wrong slot, a card outside the series, a version of the
// draws other than this program's.
Card FollowUpCard(const FollowUp& followUp, const Card& original);
// The same, the student's card drawn again from the series.
Card FollowUpCard(const FollowUp& followUp);

// The code of a follow-up card. Throws FollowUpError (or SeriesCodeError) for fields out of
// range.
std::string EncodeFollowUp(const FollowUp& followUp);
// Blanks, hyphens and small letters as for a series code. Throws FollowUpError (or the
// SeriesCodeError of its checks) for a code that cannot be read, of another version of the
// composition or of the draws.
FollowUp DecodeFollowUp(std::string_view code);

// «деление на −1; деление нуля»: the cases of the card's examples of the wanted slots by
// name (SpecialCaseName), in slot order, each once.
std::string FollowUpCasesNote(const Card& card, SlotMask wrongSlots);
// «Работа над ошибками: деление, числа до 100», the title line of a follow-up card.
std::string FollowUpTitle(OperationKind kind, std::int32_t maxNumber, NumberType numberType,
                          std::string_view groupSeparator = " ");

}  // namespace vertikon
