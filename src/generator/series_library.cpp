#include "series_library.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include "generation_run.h"
#include "integer_text.h"

namespace vertikon {

namespace {

// Thrown from a drawing's card callback to end a drawing nobody waits for any more.
struct DrawingStopped {};

}  // namespace

struct SeriesLibrary::Shelf {
  explicit Shelf(const Series& kept) : series(kept) {}

  // The number of the last card on the shelf; series.first - 1 while there is none.
  std::int32_t LastDrawn() const {
    return series.first + static_cast<std::int32_t>(cards.size()) - 1;
  }
  const Card& At(std::int32_t number) const {
    return cards[static_cast<std::size_t>(number - series.first)];
  }

  const Series series;
  std::vector<Card> cards;           // from the series' first card on
  int drawings = 0;                  // under way, in any thread
  std::int32_t reaching = 0;         // the last card those drawings will reach
  std::int32_t awaited = 0;          // the lowest card a caller waits for; 0 for none
  std::atomic<bool> dropped{false};  // let go by the library: its drawings stop
};

SeriesLibrary::SeriesLibrary(SeriesDrawing draw, std::size_t kept)
    : draw_(std::move(draw)), kept_(std::max<std::size_t>(kept, 1)) {}

SeriesLibrary::~SeriesLibrary() = default;

std::shared_ptr<SeriesLibrary::Shelf> SeriesLibrary::ShelfOf(const Series& series) {
  for (auto it = shelves_.begin(); it != shelves_.end(); ++it)
    if ((*it)->series == series) {
      shelves_.splice(shelves_.begin(), shelves_, it);
      return shelves_.front();
    }
  shelves_.push_front(std::make_shared<Shelf>(series));
  if (shelves_.size() > kept_) {
    shelves_.back()->dropped = true;
    shelves_.pop_back();
  }
  return shelves_.front();
}

// Called and left with the lock held. Returns with the cards up to `to` on the shelf, or
// short of them when stopped or when the shelf was let go meanwhile.
void SeriesLibrary::Draw(const std::shared_ptr<Shelf>& shelf, std::int32_t to, std::stop_token stop,
                         std::unique_lock<std::mutex>& lock) {
  for (;;) {
    if (shelf->LastDrawn() >= to || stop.stop_requested() || shelf->dropped) return;
    if (shelf->drawings == 0 || shelf->reaching < to) break;
    shelf->awaited = shelf->awaited == 0 ? to : std::min(shelf->awaited, to);
    drawn_.wait(lock, stop, [&] {
      return shelf->LastDrawn() >= to || shelf->drawings == 0 || shelf->awaited == 0;
    });
  }
  ++shelf->drawings;
  shelf->reaching = std::max(shelf->reaching, to);
  // Kept in place as it grows: the cards are copied once, under the lock.
  shelf->cards.reserve(static_cast<std::size_t>(to - shelf->series.first + 1));
  lock.unlock();
  std::exception_ptr error;
  try {
    draw_(shelf->series, to, [&](const Card& card) {
      if (stop.stop_requested() || shelf->dropped) throw DrawingStopped{};
      std::lock_guard guard(mutex_);
      // Another drawing of the series is ahead of this one: its cards are the same.
      if (card.number != shelf->LastDrawn() + 1) return;
      shelf->cards.push_back(card);
      // Woken once the card waited for is there, not at each of 9999 cards.
      if (shelf->awaited != 0 && card.number >= shelf->awaited) {
        shelf->awaited = 0;
        drawn_.notify_all();
      }
    });
  } catch (const DrawingStopped&) {
  } catch (...) {
    error = std::current_exception();
  }
  lock.lock();
  if (--shelf->drawings == 0) shelf->reaching = shelf->LastDrawn();
  drawn_.notify_all();
  if (error) std::rethrow_exception(error);
}

void SeriesLibrary::DrawUpTo(const Series& series, std::int32_t to, std::stop_token stop) {
  std::unique_lock lock(mutex_);
  Draw(ShelfOf(series), to, stop, lock);
}

Card SeriesLibrary::CardOf(const Series& series, std::int32_t number) {
  if (number < series.first || number > kHighestCardNumber)
    throw SeriesCodeError("Карточки " + IntToStr(number) + " нет в серии " + EncodeSeries(series));
  return Cards(series, number, number).front();
}

std::vector<Card> SeriesLibrary::Cards(const Series& series, std::int32_t from, std::int32_t to) {
  if (from < series.first)
    throw SeriesCodeError("Карточка " + IntToStr(from) + " раньше первой карточки серии (" +
                          IntToStr(series.first) + ")");
  if (to < from)
    throw SeriesCodeError("Конечный номер " + IntToStr(to) + " меньше начального " +
                          IntToStr(from));
  std::unique_lock lock(mutex_);
  for (;;) {
    // A shelf let go while it was drawn for this caller is taken up again.
    const std::shared_ptr<Shelf> shelf = ShelfOf(series);
    Draw(shelf, to, {}, lock);
    if (shelf->LastDrawn() >= to)
      return {shelf->cards.begin() + (from - series.first),
              shelf->cards.begin() + (to - series.first + 1)};
  }
}

bool SeriesLibrary::IsDrawn(const Series& series, std::int32_t number) const {
  std::lock_guard lock(mutex_);
  return std::any_of(shelves_.begin(), shelves_.end(), [&](const std::shared_ptr<Shelf>& shelf) {
    return shelf->series == series && shelf->LastDrawn() >= number;
  });
}

SeriesLibrary& SharedSeriesLibrary() {
  static SeriesLibrary library;
  return library;
}

}  // namespace vertikon
