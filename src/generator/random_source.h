#pragma once
// The one source of random draws of a generation run: Random(n) yields 0..n-1.
// Seeded once per run; injectable so that tests can replay a card draw by draw.

#include <cstdint>
#include <deque>

namespace vertikon {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void Seed(std::uint64_t seed) = 0;
  // Uniform integer in 0..n-1; n must be at least 1.
  virtual std::int32_t Random(std::int32_t n) = 0;
};

// xoshiro256** seeded through splitmix64, with an unbiased bounded draw (Lemire's
// multiply-and-reject), so a seed gives the same cards with every compiler and library.
class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(std::uint64_t seed = 0) { Seed(seed); }
  void Seed(std::uint64_t seed) override;
  std::int32_t Random(std::int32_t n) override;

 private:
  std::uint64_t Next();
  std::uint64_t state_[4] = {};
};

// Replays a script of draws. An entry with a non-zero bound also checks that the
// draw asks for exactly that n, so a test notices when the order of draws drifts.
class ScriptedRandom final : public RandomSource {
 public:
  struct Draw {
    std::int32_t bound;  // 0: any n
    std::int32_t value;
  };

  void Push(std::int32_t bound, std::int32_t value) { script_.push_back({bound, value}); }
  void Seed(std::uint64_t) override {}
  std::int32_t Random(std::int32_t n) override;
  std::size_t Remaining() const { return script_.size(); }

 private:
  std::deque<Draw> script_;
};

}  // namespace vertikon
