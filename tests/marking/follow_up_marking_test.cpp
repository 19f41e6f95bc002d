// Follow-up cards marked as any card: named by their own code and the student's card
// number, their own answers right, the items not right named by their special cases.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card_notation.h"
#include "card_reference.h"
#include "follow_up.h"
#include "kind_space.h"
#include "marking_lines.h"
#include "slot_names.h"

namespace vertikon {
namespace {

// The separator comes before the first answer too, so the result can be put straight after a code
// or a card number. The quotes keep an answer with a decimal comma in one field.
std::string AnswersOf(const Card& card, char separator) {
  std::string line;
  for (int position = 1; position <= kSlotCount; ++position) {
    line += separator;
    line += '"' + AnswerText(card.At(position)) + '"';
  }
  return line;
}

class FollowUpMarking : public ::testing::TestWithParam<testing::KindAndNumberType> {};

TEST_P(FollowUpMarking, ItsOwnAnswersMarkTwelveOfTwelveByItsQrCodeAndByItsTypedCode) {
  const auto [kind, numberType] = GetParam();
  const Series series{kind, 1000, 4, 99, DrawsVersionOf(numberType), numberType};
  std::string text;
  std::vector<Card> cards;
  // The masks have one bit, two bits, six bits and kEverySlot. Each is taken with review off and
  // on, which gives eight cards.
  for (const SlotMask mask : {SlotMask{0x001}, SlotMask{0x840}, SlotMask{0x3F0}, kEverySlot})
    for (const bool review : {false, true}) {
      // The remainder varies the card but keeps it in 4..10, not below the series' first card, 4:
      // 0x001 gives card 5, 0x840 (2112) gives 9 and 0x3F0 (1008) gives 4.
      const FollowUp followUp{series, 4 + mask % 7, mask, review};
      cards.push_back(FollowUpCard(followUp));
      text += QrPayload(followUp) + AnswersOf(cards.back(), ';') + "\n";
      text += EncodeFollowUp(followUp) + ";" + std::to_string(followUp.card) +
              AnswersOf(cards.back(), ';') + "\n";
    }
  const std::vector<MarkedLine> lines = MarkLines(text, MarkScale{});
  ASSERT_EQ(lines.size(), 2 * cards.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(lines[i].read) << lines[i].remark;
    EXPECT_EQ(lines[i].result.score, kSlotCount) << "line " << i + 1;
    EXPECT_EQ(lines[i].card, cards[i / 2].number);
    EXPECT_EQ(lines[i].remark, "");
  }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, FollowUpMarking, testing::EveryKindAndNumberType(),
                         testing::KindAndNumberTypeName);

TEST(FollowUpMarking, NamesTheItemsNotRightByTheirCases) {
  const FollowUp followUp{{kDivision, 100, 1, 42}, 3, 0x003, true};
  const Card card = FollowUpCard(followUp);
  std::string line = QrPayload(followUp);
  // Item 2 gets a wrong number and item 9 an empty field, so both ways of not being right meet on
  // one card and leave 10 of 12.
  for (int position = 1; position <= kSlotCount; ++position)
    line += ";" + (position == 2   ? std::string("12345")
                   : position == 9 ? std::string()
                                   : AnswerText(card.At(position)));
  const std::vector<MarkedLine> lines = MarkLines(line + "\n", MarkScale{});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].result.score, 10);
  // Wrong and unanswered items share one list in order of position.
  EXPECT_EQ(lines[0].remark, "не решены: 2) " + std::string(SpecialCaseName(card, card.At(2))) +
                                 "; 9) " + std::string(SpecialCaseName(card, card.At(9))));
}

TEST(FollowUpReference, IsReadFromEveryFormOfACardReference) {
  // The seed is above 2^32, so a code that kept only 32 bits of it would fail the comparisons
  // below.
  const FollowUp followUp{{kMultiplication, 10000, 2, 404243120337}, 17, 0x0A0, false};
  const std::string code = EncodeFollowUp(followUp);
  struct Case {
    const char* name;
    std::string text;
  };
  std::string small = code;
  // std::tolower is undefined for a negative char, hence the cast to unsigned char first.
  for (char& c : small) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const Case cases[] = {
      {"the QR payload", QrPayload(followUp)},
      {"the QR payload with the sheets' layout", QrPayload(followUp, "EY0XA")},
      {"typed with a blank", code + " 17"},
      {"typed with a colon", code + ":17"},
      {"in small letters with blanks around", "  " + small + " 17 "},
  };
  for (const Case& c : cases) {
    const CardReference reference = ParseCardReference(c.text);
    ASSERT_TRUE(reference.followUp) << c.name;
    EXPECT_EQ(*reference.followUp, followUp) << c.name;
    EXPECT_EQ(reference.series, followUp.series) << c.name;
    // The code given back is the follow-up's own, not that of its series, and has its encoded form
    // even when typed in small letters.
    EXPECT_EQ(reference.seriesCode, code) << c.name;
    EXPECT_EQ(reference.card, 17) << c.name;
  }
  EXPECT_FALSE(ParseCardReference(EncodeSeries(followUp.series) + " 17").followUp);
  try {
    // The code already fixes card 17, so another number after it is a contradiction and must be
    // refused, not ignored.
    ParseCardReference(code + " 18");
    ADD_FAILURE() << "another card read";
  } catch (const CardReferenceError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Карточка работы над ошибками с кодом " + code + " — карточка 17, а не 18");
  }
}

}  // namespace
}  // namespace vertikon
