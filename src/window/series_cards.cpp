#include "series_cards.h"

#include "generation_run.h"

namespace vertikon {

SeriesCards::SeriesCards(SeriesLibrary& library) : library_(library) {}

// Each worker is asked to stop and joined.
SeriesCards::~SeriesCards() = default;

void SeriesCards::Prepare(const Series& series) {
  for (auto it = workers_.begin(); it != workers_.end(); ++it)
    if (it->series == series) {
      workers_.splice(workers_.begin(), workers_, it);
      return;
    }
  if (library_.IsDrawn(series, kHighestCardNumber)) return;
  workers_.push_front({series, std::jthread([this, series](std::stop_token stop) {
                         try {
                           library_.DrawUpTo(series, kHighestCardNumber, stop);
                         } catch (...) {
                           // A series that cannot be drawn is refused to whoever asks
                           // for its cards, by a drawing of their own.
                         }
                       })});
  if (workers_.size() > kKeptSeries) workers_.pop_back();
}

}  // namespace vertikon
