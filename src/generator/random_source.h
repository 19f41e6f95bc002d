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
  // Inline: through a SeededRandom& (the class is final) the call is not virtual.
  std::int32_t Random(std::int32_t n) override {
    if (n < 1) RefuseBound(n);
    const auto bound = static_cast<std::uint32_t>(n);
    std::uint64_t product = (Next() >> 32) * bound;
    if (static_cast<std::uint32_t>(product) < bound) {
      const std::uint32_t threshold = (0U - bound) % bound;
      while (static_cast<std::uint32_t>(product) < threshold) product = (Next() >> 32) * bound;
    }
    return static_cast<std::int32_t>(product >> 32);
  }

 private:
  static std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t Next() {
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
  }
  [[noreturn]] static void RefuseBound(std::int32_t n);

  std::uint64_t state_[4] = {};
};

// Random(n) of a run's source, without the virtual call for the usual seeded source: through
// a SeededRandom& (the class is final) the call is direct and inlined. Every draw of a run
// goes through one of these, so the source is asked the same questions in the same order.
class DirectRandom {
 public:
  explicit DirectRandom(RandomSource& source)
      : source_(&source), seeded_(dynamic_cast<SeededRandom*>(&source)) {}
  std::int32_t Random(std::int32_t n) { return seeded_ ? seeded_->Random(n) : source_->Random(n); }
  RandomSource& Source() const { return *source_; }
  // The source as the seeded one, or nullptr: for loops of many draws that call it directly.
  SeededRandom* Seeded() const { return seeded_; }

 private:
  RandomSource* source_;
  SeededRandom* seeded_;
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
