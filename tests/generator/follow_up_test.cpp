// Follow-up cards: composed of the cases a student got wrong, every example a real draw of
// its slot that is no copy of the student's own, drawn again from the card's own code.

#include "follow_up.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "card_notation.h"
#include "kind_space.h"
#include "slot_names.h"

namespace vertikon {
namespace {

// Lists the slots of a mask for failure messages; bit 0 is slot 1, so 0x005 reads "1 3 ".
std::string MaskText(SlotMask mask) {
  std::string text;
  for (const int slot : SlotsOf(mask)) text += std::to_string(slot) + " ";
  return text;
}

// Single cases, pairs, a few scattered sets, and all twelve.
std::vector<SlotMask> SampleMasks() {
  std::vector<SlotMask> masks;
  for (int slot = 1; slot <= kSlotCount; ++slot) masks.push_back(SlotBit(slot));
  // As slots these are 1 2, 7 8, 1 12, 1 5 9, 1 3 4 6, the odd slots, 5 to 11, a set of eight, and
  // all twelve. With the single cases that makes 21 masks.
  for (const int mask : {0x003, 0x0C0, 0x801, 0x111, 0x02D, 0x555, 0x7F0, 0xABE, 0x0FFF})
    masks.push_back(static_cast<SlotMask>(mask));
  return masks;
}

class FollowUpSweep : public ::testing::TestWithParam<testing::KindAndNumberType> {};

// Composes follow-ups for cards 3 to 6 at two maxima, with each sample mask, with and without
// review, and compares them place by place with the card the student had. The four cards cover
// each remainder of CardNumber mod 4, on which rules such as the division signs depend.
TEST_P(FollowUpSweep, EveryExampleIsANewDrawOfAWrongCaseAndTheCardReplaysFromItsCode) {
  const auto [kind, numberType] = GetParam();
  for (const std::int32_t maximum : {100, 1000000}) {
    const Series series{kind,
                        maximum,
                        3,
                        20261226 + static_cast<std::uint64_t>(kind),
                        DrawsVersionOf(numberType),
                        numberType};
    for (const Card& original : ReplayCards(series, 3, 6))
      for (const SlotMask mask : SampleMasks())
        for (const bool review : {false, true}) {
          const FollowUp followUp{series, original.number, mask, review};
          const Card card = FollowUpCard(followUp, original);
          const std::string where = "max " + std::to_string(maximum) + ", card " +
                                    std::to_string(original.number) + ", slots " + MaskText(mask) +
                                    (review ? "with review" : "");
          ASSERT_EQ(card.kind, kind);
          ASSERT_EQ(card.number, original.number);
          ASSERT_EQ(card.numberType, numberType);
          // ComposedSlots gives the slot for each place, with 0 for a place left to review. For
          // slot 5 with review, indexes 0 to 7 hold 5 and indexes 8 to 11 hold 0.
          const std::array<int, kSlotCount> wanted = ComposedSlots(mask, review);
          std::set<int> reviewed;
          for (std::size_t place = 0; place < kSlotCount; ++place) {
            const CardExample& example = card.examples[place];
            // Finds the student's example of the same slot. It is searched by slot, because the
            // place on the card says nothing about the slot, and the search relies on the original
            // holding each slot.
            const CardExample& own = original.examples[static_cast<std::size_t>(
                std::find_if(original.examples.begin(), original.examples.end(),
                             [&](const CardExample& e) { return e.slot == example.slot; }) -
                original.examples.begin())];
            if (wanted[place] != 0) {
              ASSERT_EQ(example.slot, wanted[place]) << where << ", place " << place;
            } else {
              // A review place is free in its slot, but the slot must be one the student did not
              // get wrong, and no slot may come twice among the review places.
              ASSERT_EQ(mask & SlotBit(example.slot), 0) << where << ", place " << place;
              ASSERT_TRUE(reviewed.insert(example.slot).second) << where;
            }
            // The slot's rules: its operation, an example a card may show and, for a wanted
            // slot, the very case the student's own example of it shows.
            ASSERT_EQ(example.operation, OperationOf(kind, example.slot)) << where;
            ASSERT_TRUE(example.sound) << where << ", place " << place;
            if (wanted[place] != 0) {
              ASSERT_EQ(SpecialCaseName(card, example), SpecialCaseName(original, own))
                  << where << ", place " << place;
            }
            // Both operands must match in the same order to count as a copy, so swapped operands
            // pass as a new example.
            ASSERT_FALSE(example.first == own.first && example.second == own.second)
                << where << ", place " << place << ": the student's own example";
          }
          ASSERT_EQ(DecodeFollowUp(EncodeFollowUp(followUp)), followUp) << where;
          // Here the card is drawn from the decoded code alone, without the original being passed
          // in, and must equal the one composed from it. This is tried for card 6 and the slots 1,
          // 3, 4 and 6.
          if (original.number == 6 && mask == 0x02D) {
            ASSERT_EQ(FollowUpCard(DecodeFollowUp(EncodeFollowUp(followUp))), card) << where;
          }
        }
  }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, FollowUpSweep, testing::EveryKindAndNumberType(),
                         testing::KindAndNumberTypeName);

// The examples of a card repeat one another only where its slot has fewer examples than the
// card wants: at least as many different ones as 16 cards of other seeds show.
TEST(FollowUpCard, RepeatsAnExampleOnlyWhereTheSlotHasTooFew) {
  for (OperationKind kind = 1; kind <= kKindCount; ++kind)
    for (const NumberType numberType : {NumberType::Integers, NumberType::DecimalFractions})
      for (const std::int32_t maximum : {100, 10000}) {
        const Series series{kind, maximum, 1, 99, DrawsVersionOf(numberType), numberType};
        for (const Card& original : ReplayCards(series, 1, 4))
          for (int slot = 1; slot <= kSlotCount; ++slot) {
            // One wrong slot without review takes all twelve places, which asks the most of its
            // supply of different examples.
            const Card card =
                FollowUpCard({series, original.number, SlotBit(slot), false}, original);
            // Two examples are the same when both operand texts agree in order; the space keeps 1
            // and 23 apart from 12 and 3.
            const auto key = [](const CardExample& e) {
              return ValueText(e.first) + " " + ValueText(e.second);
            };
            const CardExample& own =
                *std::find_if(original.examples.begin(), original.examples.end(),
                              [&](const CardExample& e) { return e.slot == slot; });
            std::set<std::string> onCard, elsewhere;
            for (const CardExample& example : card.examples) onCard.insert(key(example));
            // Samples how many different examples the slot can show. The card number is kept,
            // since the case of a slot can depend on it, as the quotient length in division does.
            // The student's own example and other special cases are left out, because the
            // follow-up may not show them.
            for (std::uint64_t seed = 1; seed <= 16; ++seed) {
              Series other = series;
              other.first = original.number;
              other.seed = seed;
              const Card drawn = ReplayCards(other, original.number, original.number).at(0);
              for (const CardExample& example : drawn.examples)
                if (example.slot == slot && key(example) != key(own) &&
                    SpecialCaseName(drawn, example) == SpecialCaseName(original, own))
                  elsewhere.insert(key(example));
            }
            // With 3 different examples found elsewhere the card must show at least 3; with 15
            // found, all 12 places must differ.
            EXPECT_GE(onCard.size(), std::min<std::size_t>(kSlotCount, elsewhere.size()))
                << "kind " << kind << ", max " << maximum << ", card " << original.number
                << ", slot " << slot;
          }
      }
}

TEST(FollowUpComposition, FillsTheCardWithTheWrongCasesInTurn) {
  struct Case {
    const char* name;
    SlotMask mask;
    bool review;
    std::array<int, kSlotCount> slots;
  };
  // Without review the cases go round until twelve places are full, so of seven cases the first
  // five get a second turn. With review, one or four cases take eight places and leave four. Five
  // cases take ten places and six take all twelve, since each keeps two.
  const Case cases[] = {
      {"one case fills the card", SlotBit(5), false, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
      {"one case and review", SlotBit(5), true, {5, 5, 5, 5, 5, 5, 5, 5, 0, 0, 0, 0}},
      {"two cases alternate", 0x005, false, {1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3}},
      {"four cases and review", 0x00F, true, {1, 2, 3, 4, 1, 2, 3, 4, 0, 0, 0, 0}},
      {"five cases keep two each", 0x01F, true, {1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 0, 0}},
      {"six cases leave no review", 0x03F, true, {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6}},
      {"seven cases: each once, then again", 0x07F, false, {1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5}},
      {"every case", kEverySlot, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"no case", 0, true, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ComposedSlots(c.mask, c.review), c.slots) << c.name;
}

TEST(FollowUpCard, RefusesWhatItCannotCompose) {
  // Just four fields are given, so the draws version and the number type take their defaults; the
  // last row below sets version 0 itself.
  const Series series{kDivision, 100, 5, 1};
  const struct {
    const char* name;
    FollowUp followUp;
    std::string message;
  } cases[] = {
      {"nothing wrong",
       {series, 7, 0, false},
       "Для работы над ошибками нужен хотя бы один неверный тип примеров"},
      {"a card before the series",
       {series, 4, 1, false},
       "Карточка 4 не из серии с первой карточкой 5"},
      {"other draws",
       {{kDivision, 100, 5, 1, 0}, 7, 1, false},
       "Серия составлена для версии 0 розыгрыша карточек, а эта программа разыгрывает их по "
       "версии 1"},
  };
  for (const auto& c : cases) {
    try {
      // Getting past this call means that a card was composed, which is the failure; ADD_FAILURE
      // lets the other rows still run.
      FollowUpCard(c.followUp);
      ADD_FAILURE() << c.name;
    } catch (const FollowUpError& error) {
      EXPECT_EQ(error.what(), c.message) << c.name;
    }
  }
}

TEST(FollowUpCode, EveryFieldComesBackFromTheCode) {
  std::vector<FollowUp> sample;
  // The values reach the ends of the fields: seeds 0 and all 64 bits set, card numbers 1 and 9999.
  // The mask is spread by arithmetic: kind 1 with first card 1 gives 1428, which is slots 3, 5, 8,
  // 9 and 11. Review is set for even kinds.
  for (const NumberType numberType : {NumberType::Integers, NumberType::DecimalFractions})
    for (int kind = 1; kind <= kKindCount; ++kind)
      for (const std::uint64_t seed : {std::uint64_t{0}, std::uint64_t{404243120337},
                                       (std::uint64_t{1} << 40) - 1, ~std::uint64_t{0}})
        for (const auto& [first, card] :
             {std::pair{1, 1}, std::pair{17, 40}, std::pair{9999, 9999}})
          sample.push_back({{kind, kMaxNumbers[static_cast<std::size_t>(kind) % 5], first, seed,
                             DrawsVersionOf(numberType), numberType},
                            card,
                            static_cast<SlotMask>((kind * 1427 + first) & kEverySlot),
                            kind % 2 == 0});
  for (const FollowUp& followUp : sample) {
    const std::string code = EncodeFollowUp(followUp);
    EXPECT_EQ(DecodeFollowUp(code), followUp) << code;
    EXPECT_TRUE(IsOtherKindCode(code)) << code;
  }
  // A clock seed of 40 bits makes a code of 22 characters.
  EXPECT_EQ(EncodeFollowUp({{1, 100, 1, (std::uint64_t{1} << 40) - 1}, 1, 1, false}).size(), 22u);
}

TEST(FollowUpCode, EveryChangeSwapInsertionAndDeletionOfOneCharacterIsRefused) {
  constexpr std::string_view kAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
  for (const NumberType numberType : {NumberType::Integers, NumberType::DecimalFractions}) {
    const FollowUp followUp{
        {kAllOperations, 1000, 12, 404243120337, DrawsVersionOf(numberType), numberType},
        31,
        0x8A1,
        true};
    const std::string code = EncodeFollowUp(followUp);
    // Reading without an exception fails the test, and an exception of another type is not caught
    // here, so it fails the test too.
    const auto expectRefused = [&](const std::string& typo) {
      try {
        DecodeFollowUp(typo);
        ADD_FAILURE() << typo << " read";
      } catch (const SeriesCodeError&) {
      }
    };
    for (std::size_t at = 0; at < code.size(); ++at) {
      for (const char other : kAlphabet) {
        if (other == code[at]) continue;
        std::string typo = code;
        typo[at] = other;
        expectRefused(typo);
      }
      // Swapping two equal characters gives the code itself, which reads, so such pairs are
      // skipped. The modulo maps the last position to 0, and at + 1 < code.size() then drops that
      // pair.
      if (code[at] != code[(at + 1) % code.size()] && at + 1 < code.size()) {
        std::string swapped = code;
        std::swap(swapped[at], swapped[at + 1]);
        expectRefused(swapped);
      }
      expectRefused(code.substr(0, at) + code.substr(at + 1));
      for (const char added : kAlphabet)
        expectRefused(code.substr(0, at) + added + code.substr(at));
    }
  }
}

// Each kind of code is refused by the reader of the other by name, and a follow-up of other
// versions is refused as a card this program would draw otherwise.
TEST(FollowUpCode, RefusesCodesOfOtherKindsAndVersionsClearly) {
  const FollowUp followUp{{kDivision, 100, 1, 42}, 3, 0x003, false};
  const std::string code = EncodeFollowUp(followUp);
  const std::string series = EncodeSeries(followUp.series);
  // Returns the refusal text, or "read" for an accepted code, so that acceptance shows up as a
  // mismatch with the expected message.
  const auto refusal = [](auto read, const std::string& text) {
    try {
      read(text);
    } catch (const SeriesCodeError& error) {
      return std::string(error.what());
    }
    return std::string("read");
  };
  const auto decodeSeries = [](const std::string& text) { DecodeSeries(text); };
  const auto decodeFollowUp = [](const std::string& text) { DecodeFollowUp(text); };
  EXPECT_EQ(
      refusal(decodeSeries, code),
      "Код серии \"" + code + "\" не принят: это код карточки работы над ошибками, а не серии.");
  EXPECT_EQ(refusal(decodeFollowUp, series),
            "Код карточки \"" + series + "\" не принят: это код серии.");
  OtherKindCode later{NumberType::Integers, {}};
  // The payload is changed and then encoded anew, so the result is a well-formed code and the
  // refusal must come from its version, not from the check against typing errors.
  later.payload = DecodeOtherKindCode(code, "Код", 1, 99).payload;
  later.payload[0] += 4;  // the next version of the composition
  const std::string laterCode = EncodeOtherKindCode(later);
  EXPECT_EQ(refusal(decodeFollowUp, laterCode),
            "Код карточки \"" + laterCode +
                "\" не принят: он составлен для версии 2 работы над ошибками, а эта программа "
                "составляет её по версии 1 и дала бы другую карточку.");
}

TEST(FollowUpNote, NamesTheWrongCasesOnceInSlotOrder) {
  const Series series{kDivision, 100, 1, 42};
  const Card original = ReplayCards(series, 1, 1).at(0);
  const Card card =
      FollowUpCard({series, 1, static_cast<SlotMask>(SlotBit(1) | SlotBit(4)), true}, original);
  const std::string note = FollowUpCasesNote(card, SlotBit(1) | SlotBit(4));
  // The two wrong slots take turns, so places 1 and 2 show slots 1 and 4. Each case is repeated on
  // the card but named once in the note, and the review places add nothing to it.
  EXPECT_EQ(note, std::string(SpecialCaseName(card, card.At(1))) + "; " +
                      std::string(SpecialCaseName(card, card.At(2))));
  EXPECT_EQ(FollowUpTitle(kDivision, 1000000, NumberType::Integers),
            "Работа над ошибками: деление, числа до 1 000 000");
  EXPECT_EQ(FollowUpTitle(kAddition, 100, NumberType::DecimalFractions),
            "Работа над ошибками: сложение, десятичные дроби до 100");
}

// A follow-up code on paper is a promise, as a series code is: the same card every time.
TEST(FollowUpCard, APrintedCodeDrawsTheSameCard) {
  const FollowUp followUp{{kDivision, 100, 1, 404243120337}, 17, 0x00A, true};
  const std::string code = EncodeFollowUp(followUp);
  // This literal and the answers below must not be adjusted to follow the code. A change to the
  // draws, the composition or the encoding would turn a printed code into another card; it needs a
  // new version, with which old codes are refused.
  EXPECT_EQ(code, "G7J22222622PDSHEB28K9E");
  EXPECT_EQ(AnswerLine(FollowUpCard(DecodeFollowUp(code))),
            "1)\u00A077; 2)\u00A08; 3)\u00A053; 4)\u00A04; 5)\u00A0100; 6)\u00A04; 7)\u00A073; "
            "8)\u00A07; 9)\u00A03; 10)\u00A0-2; 11)\u00A0-20; 12)\u00A0-1.");
}

}  // namespace
}  // namespace vertikon
