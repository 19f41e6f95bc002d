// The series' cards drawn once in a worker: the same cards as the replay, handed out as
// soon as they are drawn, refused outside the series, and a worker still drawing stopped
// when its series is let go.

#include "series_cards.h"

#include <gtest/gtest.h>

namespace vertikon {
namespace {

TEST(SeriesCardsTest, TheCardsAreTheReplaysOwn) {
  const Series series{kDivision, 10000, 40, 8, kDrawsVersion, NumberType::Integers};
  const Series decimals{
      kAllOperations, 1000, 1, 8, kDecimalDrawsVersion, NumberType::DecimalFractions};
  SeriesCards cards;
  cards.Prepare(series);
  for (const std::int32_t number : {40, 41, 777, 9999})
    EXPECT_EQ(cards.CardOf(series, number), ReplayCards(series, number, number)[0]) << number;
  EXPECT_TRUE(cards.IsReady(series, 9999));
  EXPECT_EQ(cards.CardOf(decimals, 3), ReplayCards(decimals, 3, 3)[0]);
}

TEST(SeriesCardsTest, ANumberOutsideTheSeriesIsRefused) {
  const Series series{kAddition, 100, 40, 8, kDrawsVersion, NumberType::Integers};
  SeriesCards cards;
  for (const std::int32_t number : {39, 10000}) {
    try {
      cards.CardOf(series, number);
      ADD_FAILURE() << number;
    } catch (const SeriesCodeError& error) {
      EXPECT_EQ(std::string(error.what()),
                "Карточки " + std::to_string(number) + " нет в серии " + EncodeSeries(series));
    }
  }
}

// More series than are kept, each let go while its worker draws: every worker is stopped
// and joined, and the series asked for again is drawn anew.
TEST(SeriesCardsTest, SeriesBeyondTheKeptOnesAreLetGo) {
  SeriesCards cards;
  for (std::uint64_t seed = 1; seed <= SeriesCards::kKeptSeries + 3; ++seed)
    cards.Prepare({kDivision, 1000000, 1, seed, kDrawsVersion, NumberType::Integers});
  const Series first{kDivision, 1000000, 1, 1, kDrawsVersion, NumberType::Integers};
  EXPECT_EQ(cards.CardOf(first, 2), ReplayCards(first, 2, 2)[0]);
}

}  // namespace
}  // namespace vertikon
