// The library of drawn series: the replay's own cards, each series drawn once as far as it
// is asked for, a caller waiting for a drawing under way in another thread instead of
// drawing again, a stopped drawing keeping its cards, and the series beyond the kept ones
// let go.

#include "series_library.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <utility>

#include "generation_run.h"

namespace vertikon {
namespace {

const Series kDecimals{
    kAllOperations, 1000, 5, 8, kDecimalDrawsVersion, NumberType::DecimalFractions};
const Series kDivisions{kDivision, 10000, 40, 8, kDrawsVersion, NumberType::Integers};

// ReplayEachCard, each drawing's last card written down.
struct CountedDrawings {
  SeriesDrawing Drawing() {
    return [this](const Series& series, std::int32_t to,
                  const std::function<void(const Card&)>& onCard) {
      drawings.push_back(to);
      ReplayEachCard(series, to, onCard);
    };
  }
  std::vector<std::int32_t> drawings;
};

TEST(SeriesLibrary, KeepsWhatItDrewAndDrawsAgainOnlyForAHigherCard) {
  CountedDrawings counted;
  SeriesLibrary library(counted.Drawing());
  for (const std::int32_t card : {9, 5, 9, 12, 6})
    EXPECT_EQ(library.CardOf(kDecimals, card), ReplayCards(kDecimals, card, card)[0]) << card;
  EXPECT_EQ(library.Cards(kDecimals, 6, 8), ReplayCards(kDecimals, 6, 8));
  EXPECT_TRUE(library.IsDrawn(kDecimals, 12));
  EXPECT_FALSE(library.IsDrawn(kDecimals, 13));
  EXPECT_EQ(counted.drawings, (std::vector<std::int32_t>{9, 12}));
}

TEST(SeriesLibrary, ACardOutsideTheSeriesAndAWrongRangeAreRefusedInTheReplaysWords) {
  SeriesLibrary library;
  const std::string code = EncodeSeries(kDivisions);
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { library.CardOf(kDivisions, 39); }, "Карточки 39 нет в серии " + code},
      {[&] { library.CardOf(kDivisions, 10000); }, "Карточки 10000 нет в серии " + code},
      {[&] { library.Cards(kDivisions, 39, 41); }, "Карточка 39 раньше первой карточки серии (40)"},
      {[&] { library.Cards(kDivisions, 41, 40); }, "Конечный номер 40 меньше начального 41"},
  };
  for (const auto& [ask, message] : cases) {
    try {
      ask();
      ADD_FAILURE() << message;
    } catch (const SeriesCodeError& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
  for (const auto& [from, to] : {std::pair{39, 41}, std::pair{41, 40}})
    EXPECT_THROW(ReplayCards(kDivisions, from, to), SeriesCodeError) << "the replay's own words";
}

// A worker draws the series; the cards asked for meanwhile are waited for, not drawn again.
TEST(SeriesLibrary, ACardBeingDrawnInAnotherThreadIsWaitedFor) {
  CountedDrawings counted;
  std::promise<void> begun;
  std::promise<void> asked;
  std::shared_future<void> askedOnce = asked.get_future().share();
  SeriesLibrary library(
      [&](const Series& series, std::int32_t to, const std::function<void(const Card&)>& onCard) {
        counted.Drawing()(series, to, [&](const Card& card) {
          // The worker holds on after its first card until the caller has asked.
          if (card.number == series.first) {
            begun.set_value();
            askedOnce.wait();
          }
          onCard(card);
        });
      });
  std::jthread worker([&] { library.DrawUpTo(kDivisions, 900); });
  begun.get_future().wait();
  std::future<Card> card =
      std::async(std::launch::async, [&] { return library.CardOf(kDivisions, 700); });
  // The caller is waiting (or has not got the lock yet); either way it draws nothing.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  asked.set_value();
  EXPECT_EQ(card.get(), ReplayCards(kDivisions, 700, 700)[0]);
  worker.join();
  EXPECT_EQ(counted.drawings, std::vector<std::int32_t>{900});
}

TEST(SeriesLibrary, AStoppedDrawingKeepsItsCardsAndLetGoSeriesAreDrawnAnew) {
  CountedDrawings counted;
  SeriesLibrary library(counted.Drawing());
  std::stop_source stop;
  const Series big{kDivision, 1000000, 1, 3, kDrawsVersion, NumberType::Integers};
  // Stopped once its 30th card is drawn: the 30 stay.
  SeriesLibrary stopping(
      [&](const Series& series, std::int32_t to, const std::function<void(const Card&)>& onCard) {
        ReplayEachCard(series, to, [&](const Card& card) {
          onCard(card);
          if (card.number == 30) stop.request_stop();
        });
      });
  stopping.DrawUpTo(big, kHighestCardNumber, stop.get_token());
  EXPECT_TRUE(stopping.IsDrawn(big, 30));
  EXPECT_FALSE(stopping.IsDrawn(big, 32));

  for (std::uint64_t seed = 1; seed <= SeriesLibrary::kKeptSeries + 1; ++seed)
    library.CardOf({kDivision, 1000000, 1, seed, kDrawsVersion, NumberType::Integers}, 2);
  const Series first{kDivision, 1000000, 1, 1, kDrawsVersion, NumberType::Integers};
  EXPECT_FALSE(library.IsDrawn(first, 2)) << "the series used longest ago is let go";
  EXPECT_EQ(library.CardOf(first, 2), ReplayCards(first, 2, 2)[0]);
  EXPECT_EQ(counted.drawings.size(), SeriesLibrary::kKeptSeries + 2);
}

}  // namespace
}  // namespace vertikon
