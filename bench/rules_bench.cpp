// The rule sets of kinds 4 to 7 alone, cards 1..9999, for every maximum: cards per second,
// random draws per card, and how much slower the slowest kind and maximum is per card than
// the fastest. Rejection loops show up here first.
//
// Last line: slowest_to_fastest=R

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "card_model.h"
#include "random_source.h"
#include "rule_sets.h"

namespace {

using namespace vertikon;

constexpr std::string_view kMaxima[] = {"100", "1000", "10000", "100000", "1000000"};
constexpr std::int32_t kLastCard = 9999;
constexpr int kRepeats = 5;

class CountingRandom final : public RandomSource {
 public:
  void Seed(std::uint64_t seed) override { inner_.Seed(seed); }
  std::int32_t Random(std::int32_t n) override {
    ++draws_;
    return inner_.Random(n);
  }
  std::uint64_t Draws() const { return draws_; }

 private:
  SeededRandom inner_;
  std::uint64_t draws_ = 0;
};

struct Measurement {
  double seconds;  // best of the repeats
  double drawsPerCard;
};

Measurement Measure(int kind, std::string_view maximum) {
  const RuleSet ruleSet = RuleSetFor(kind);
  Measurement best{1e9, 0};
  for (int repeat = 0; repeat < kRepeats; ++repeat) {
    CountingRandom random;
    random.Seed(static_cast<std::uint64_t>(repeat + 1));
    CardModel model(random);
    model.SetMaxNumberText(maximum);
    std::int64_t checksum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::int32_t card = 1; card <= kLastCard; ++card) {
      model.CardNumber = card;
      model.ClearOperands();
      ruleSet(ContextOf(model));
      checksum += model.OperandTable[12].first.thousandths;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (checksum == 42) std::puts("");  // keeps the work observable
    best.seconds = std::min(best.seconds, elapsed.count());
    best.drawsPerCard = static_cast<double>(random.Draws()) / kLastCard;
  }
  return best;
}

}  // namespace

int main() {
  double fastest = 1e9;
  double slowest = 0;
  std::printf("%-5s %-8s %12s %14s\n", "kind", "max", "cards/s", "draws/card");
  for (int kind = kMultiplication; kind <= kAllOperations; ++kind) {
    for (const std::string_view maximum : kMaxima) {
      const Measurement m = Measure(kind, maximum);
      const double perCard = m.seconds / kLastCard;
      fastest = std::min(fastest, perCard);
      slowest = std::max(slowest, perCard);
      std::printf("%-5d %-8.*s %12.0f %14.1f\n", kind, static_cast<int>(maximum.size()),
                  maximum.data(), 1.0 / perCard, m.drawsPerCard);
    }
  }
  std::printf("slowest_to_fastest=%.2f\n", slowest / fastest);
  return 0;
}
