#pragma once
// The series being marked, drawn in the background: a teacher marks many cards of one
// series, and a card far into it (9999 of a division at 10000) takes a replay of every card
// before it, a few hundred milliseconds. Each series is drawn to its last card into the
// program's series library by a worker thread of its own, started as soon as its code is
// known; a card is handed out as soon as the worker has drawn it.

#include <cstddef>
#include <cstdint>
#include <list>
#include <thread>

#include "card.h"
#include "series_code.h"
#include "series_library.h"

namespace vertikon {

class SeriesCards {
 public:
  // How many workers are kept; the one started longest ago is stopped for a new one.
  static constexpr std::size_t kKeptSeries = SeriesLibrary::kKeptSeries;

  explicit SeriesCards(SeriesLibrary& library = SharedSeriesLibrary());
  ~SeriesCards();  // stops the workers still drawing
  SeriesCards(const SeriesCards&) = delete;
  SeriesCards& operator=(const SeriesCards&) = delete;

  SeriesLibrary& Library() const { return library_; }
  // Starts drawing the series unless it is drawn or being drawn.
  void Prepare(const Series& series);
  // The card, waiting for the worker to draw it. Throws SeriesCodeError for a number outside
  // the series, and whatever the replay threw.
  Card CardOf(const Series& series, std::int32_t number) { return library_.CardOf(series, number); }
  // Whether the card is drawn already: CardOf returns at once.
  bool IsReady(const Series& series, std::int32_t number) const {
    return library_.IsDrawn(series, number);
  }

 private:
  struct Worker {
    Series series;
    std::jthread thread;
  };
  SeriesLibrary& library_;
  std::list<Worker> workers_;  // the one started last first
};

}  // namespace vertikon
