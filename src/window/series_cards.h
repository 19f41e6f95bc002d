#pragma once
// The cards of the series being marked, drawn again once per series and kept: a teacher
// marks many cards of one series, and a card far into a series (9999 of a division at
// 10000) takes a replay of every card before it, a few hundred milliseconds. Each series
// is replayed to its last card in a worker thread of its own, started as soon as its code
// is known; a card is handed out as soon as the worker has drawn it.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "card.h"
#include "series_code.h"

namespace vertikon {

class SeriesCards {
 public:
  // How many series are kept; the one used longest ago is dropped for a new one.
  static constexpr std::size_t kKeptSeries = 8;

  SeriesCards();
  ~SeriesCards();  // stops the workers still drawing
  SeriesCards(const SeriesCards&) = delete;
  SeriesCards& operator=(const SeriesCards&) = delete;

  // Starts drawing the series unless it is drawn or being drawn.
  void Prepare(const Series& series);
  // The card, waiting for the worker to draw it. Throws SeriesCodeError for a number outside
  // the series, and whatever the replay threw.
  Card CardOf(const Series& series, std::int32_t number);
  // Whether the card is drawn already: CardOf returns at once.
  bool IsReady(const Series& series, std::int32_t number);

 private:
  class Replay;
  std::shared_ptr<Replay> ReplayOf(const Series& series);
  std::list<std::shared_ptr<Replay>> replays_;  // the one used last first
};

}  // namespace vertikon
