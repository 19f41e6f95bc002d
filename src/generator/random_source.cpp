/*
 * Holds the out-of-line parts of the random sources: spreading a seed over the generator's state,
 * refusing bounds below 1, and replaying scripted draws with checks.
 */
#include "random_source.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace vertikon {

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

void RequirePositiveBound(std::int32_t n) {
  if (n < 1) throw std::invalid_argument("Random(n) needs n >= 1, got " + std::to_string(n));
}

}  // namespace

void SeededRandom::Seed(std::uint64_t seed) {
  // SplitMix64 advances seed through its reference, so the four words differ. Even seed 0
  // therefore avoids the all-zero state, which xoshiro could never leave.
  for (auto& word : state_) word = SplitMix64(seed);
}

void SeededRandom::RefuseBound(std::int32_t n) {
  RequirePositiveBound(n);
  std::abort();  // RequirePositiveBound has thrown for every n below 1
}

std::int32_t ScriptedRandom::Random(std::int32_t n) {
  RequirePositiveBound(n);
  if (script_.empty())
    throw std::logic_error("scripted draws exhausted at Random(" + std::to_string(n) + ")");
  const Draw draw = script_.front();
  // Removed before the checks below, so a draw that throws is still used up.
  script_.pop_front();
  if (draw.bound != 0 && draw.bound != n)
    throw std::logic_error("scripted draw expected Random(" + std::to_string(draw.bound) +
                           "), got Random(" + std::to_string(n) + ")");
  // For n = 6 the values 0..5 pass.
  if (draw.value < 0 || draw.value >= n)
    throw std::logic_error("scripted value " + std::to_string(draw.value) + " outside Random(" +
                           std::to_string(n) + ")");
  return draw.value;
}

}  // namespace vertikon
