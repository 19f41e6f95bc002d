// Marking a class file of 9999 lines, one per card 1..9999 of one series, for every kind and
// both number types at the maximum 1000000 and at 10000 (where a division card takes the
// most tries): seconds of MarkLines (best of the repeats), of it the replay of the series,
// and the replay of card 9999 alone (what a code typed in the marking window costs).
//
// Last line: worst_mark_seconds=S worst_card9999_seconds=C

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "bench_timing.h"
#include "class_file.h"
#include "marking_lines.h"
#include "series_code.h"

namespace {

using namespace vertikon;

constexpr std::int32_t kLastCard = 9999;
constexpr int kRepeats = 3;

template <typename Run>
double BestSeconds(Run run) {
  double best = 1e300;
  for (int repeat = 0; repeat < kRepeats; ++repeat) {
    const auto start = bench::Clock::now();
    run();
    best = std::min(best, bench::Milliseconds(bench::Clock::now() - start) / 1000);
  }
  return best;
}

}  // namespace

int main() {
  double worstMark = 0;
  double worstCard = 0;
  std::printf("%-8s %-5s %8s %10s %10s %12s\n", "max", "kind", "type", "mark_s", "replay_s",
              "card9999_s");
  for (const std::int32_t maximum : {10000, 1000000})
    for (int kind = 1; kind <= kKindCount; ++kind)
      for (const NumberType type : {NumberType::Integers, NumberType::DecimalFractions}) {
        const Series series{kind, maximum, 1, 2024, DrawsVersionOf(type), type};
        const std::string file = bench::ClassFile(series, kLastCard);
        std::size_t marked = 0;
        const double mark = BestSeconds([&] { marked = MarkLines(file, MarkScale{}).size(); });
        if (marked != static_cast<std::size_t>(kLastCard)) std::puts("lines lost");
        const double replay = BestSeconds([&] { ReplayCards(series, 1, kLastCard); });
        const double card = BestSeconds([&] { ReplayCards(series, kLastCard, kLastCard); });
        std::printf("%-8d %-5d %8s %10.3f %10.3f %12.3f\n", maximum, kind,
                    type == NumberType::Integers ? "int" : "dec", mark, replay, card);
        worstMark = std::max(worstMark, mark);
        worstCard = std::max(worstCard, card);
      }
  std::printf("worst_mark_seconds=%.3f worst_card9999_seconds=%.3f\n", worstMark, worstCard);
}
