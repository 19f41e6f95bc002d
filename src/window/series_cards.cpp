#include "series_cards.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "generation_run.h"
#include "integer_text.h"

namespace vertikon {

namespace {

// Thrown from the worker's card callback to end a replay nobody waits for any more.
struct ReplayStopped {};

}  // namespace

class SeriesCards::Replay {
 public:
  explicit Replay(const Series& series) : series_(series), code_(EncodeSeries(series)) {
    cards_.reserve(Index(kHighestCardNumber) + 1);
    worker_ = std::thread([this] { Run(); });
  }
  ~Replay() {
    stop_ = true;
    worker_.join();
  }
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;

  const std::string& Code() const { return code_; }

  bool IsReady(std::int32_t number) {
    std::lock_guard lock(mutex_);
    return done_ || Drawn() > Index(number);
  }

  Card CardOf(std::int32_t number) {
    if (number < series_.first || number > kHighestCardNumber)
      throw SeriesCodeError("Карточки " + IntToStr(number) + " нет в серии " + code_);
    std::unique_lock lock(mutex_);
    wanted_ = std::max(wanted_, Index(number) + 1);
    drawn_.wait(lock, [&] { return done_ || Drawn() > Index(number); });
    if (error_) std::rethrow_exception(error_);
    return cards_[Index(number)];
  }

 private:
  std::size_t Index(std::int32_t number) const {
    return static_cast<std::size_t>(number - series_.first);
  }
  std::size_t Drawn() const { return cards_.size(); }

  void Run() {
    try {
      ReplayEachCard(series_, kHighestCardNumber, [this](const Card& card) {
        if (stop_) throw ReplayStopped{};
        std::lock_guard lock(mutex_);
        cards_.push_back(card);
        // Woken only once the card waited for is there, not at each of 9999 cards.
        if (cards_.size() == wanted_) drawn_.notify_all();
      });
    } catch (const ReplayStopped&) {
    } catch (...) {
      std::lock_guard lock(mutex_);
      error_ = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    done_ = true;
    drawn_.notify_all();
  }

  const Series series_;
  const std::string code_;
  std::mutex mutex_;
  std::condition_variable drawn_;
  std::vector<Card> cards_;  // from the series' first card on
  std::size_t wanted_ = 0;   // how many cards a caller waits for
  bool done_ = false;
  std::exception_ptr error_;
  std::atomic<bool> stop_ = false;
  std::thread worker_;  // last: started once everything it uses is there
};

SeriesCards::SeriesCards() = default;
SeriesCards::~SeriesCards() = default;

std::shared_ptr<SeriesCards::Replay> SeriesCards::ReplayOf(const Series& series) {
  const std::string code = EncodeSeries(series);
  for (auto it = replays_.begin(); it != replays_.end(); ++it)
    if ((*it)->Code() == code) {
      replays_.splice(replays_.begin(), replays_, it);
      return replays_.front();
    }
  replays_.push_front(std::make_shared<Replay>(series));
  if (replays_.size() > kKeptSeries) replays_.pop_back();
  return replays_.front();
}

void SeriesCards::Prepare(const Series& series) { ReplayOf(series); }

Card SeriesCards::CardOf(const Series& series, std::int32_t number) {
  return ReplayOf(series)->CardOf(number);
}

bool SeriesCards::IsReady(const Series& series, std::int32_t number) {
  return ReplayOf(series)->IsReady(number);
}

}  // namespace vertikon
