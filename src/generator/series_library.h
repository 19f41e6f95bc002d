#pragma once
// The cards of series drawn again, kept for whoever asks for them next: a card far into a
// series (9999 of a division at 10000) takes a replay of every card before it, a few
// hundred milliseconds, and the sheets, the marking of a class and its results ask for the
// cards of one series again and again.
//
// A series is drawn from its first card on, and each card is on the shelf as soon as it is
// drawn. A caller asking for a card that a drawing under way will reach waits for it rather
// than draw the series a second time; a higher card draws the series again up to it. Safe
// for many threads: a worker may draw a series in the background (DrawUpTo with a stop
// token) while another thread takes its cards. A bounded number of series is kept; the one
// used longest ago is let go for a new one, and a drawing of it still under way stops.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <stop_token>
#include <vector>

#include "card.h"
#include "series_code.h"

namespace vertikon {

// Draws the series' cards from its first up to `to`, handing each over as it is drawn;
// onCard may throw to end the drawing. ReplayEachCard; tests count the drawings.
using SeriesDrawing = std::function<void(const Series& series, std::int32_t to,
                                         const std::function<void(const Card&)>& onCard)>;

class SeriesLibrary {
 public:
  static constexpr std::size_t kKeptSeries = 8;

  // kept: how many series are kept at most (a file marked at once keeps all of its own).
  explicit SeriesLibrary(SeriesDrawing draw = ReplayEachCard, std::size_t kept = kKeptSeries);
  ~SeriesLibrary();
  SeriesLibrary(const SeriesLibrary&) = delete;
  SeriesLibrary& operator=(const SeriesLibrary&) = delete;

  // Makes sure the cards up to `to` are on the shelf: at once when they are, waiting for a
  // drawing under way that reaches them, or drawing in the calling thread. A stop request
  // ends the drawing early, its cards kept. Throws what the drawing threw.
  void DrawUpTo(const Series& series, std::int32_t to, std::stop_token stop = {});
  // Throws SeriesCodeError for a number outside the series.
  Card CardOf(const Series& series, std::int32_t number);
  // Cards from..to; a range before the series' first card or the wrong way round is
  // refused as ReplayCards refuses it.
  std::vector<Card> Cards(const Series& series, std::int32_t from, std::int32_t to);
  // Whether the card is on the shelf: CardOf returns at once.
  bool IsDrawn(const Series& series, std::int32_t number) const;

 private:
  struct Shelf;
  std::shared_ptr<Shelf> ShelfOf(const Series& series);
  void Draw(const std::shared_ptr<Shelf>& shelf, std::int32_t to, std::stop_token stop,
            std::unique_lock<std::mutex>& lock);

  SeriesDrawing draw_;
  const std::size_t kept_;
  mutable std::mutex mutex_;
  std::condition_variable_any drawn_;
  std::list<std::shared_ptr<Shelf>> shelves_;  // the one used last first
};

// The program's one library: the sheets, the marking window and its results share it.
SeriesLibrary& SharedSeriesLibrary();

}  // namespace vertikon
