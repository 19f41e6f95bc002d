#pragma once
// Timing of the benchmarks that write documents: the fastest of some rounds.

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

namespace vertikon::bench {

using Clock = std::chrono::steady_clock;

inline double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// The fastest of the rounds, in milliseconds, and the size of the document.
template <class Write>
std::pair<double, std::size_t> TimeWrite(const Write& write, int rounds) {
  double best = 1e300;
  std::size_t size = 0;
  for (int round = 0; round < rounds; ++round) {
    const auto start = Clock::now();
    const std::string document = write();
    best = std::min(best, Milliseconds(Clock::now() - start));
    size = document.size();
  }
  return {best, size};
}

}  // namespace vertikon::bench
