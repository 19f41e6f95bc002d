/*
 * Checks that the seeded generator repeats its draws for a seed, stays within 0 to n - 1 and
 * spreads them evenly, and that the scripted one refuses a draw that does not fit its script.
 */
#include "random_source.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace vertikon {
namespace {

TEST(SeededRandomTest, SameSeedSameDraws) {
  SeededRandom a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int n = 1 + i % 37;
    const int va = a.Random(n);
    ASSERT_EQ(va, b.Random(n));
    ASSERT_GE(va, 0);
    ASSERT_LT(va, n);
    // Once a difference is found, the short circuit stops drawing from c; a and b go on in step.
    differs = differs || va != c.Random(n);
  }
  EXPECT_TRUE(differs);
}

TEST(SeededRandomTest, FixedOutputForAFixedSeed) {
  // Pins the generator: a seed must give the same cards on every platform.
  SeededRandom random(42);
  std::vector<int> draws;
  for (int i = 0; i < 8; ++i) draws.push_back(random.Random(1000));
  EXPECT_EQ(draws, (std::vector<int>{83, 378, 680, 924, 991, 769, 719, 850}));
}

TEST(SeededRandomTest, DrawsAreRoughlyUniform) {
  SeededRandom random(1);
  std::array<int, 12> counts{};
  for (int i = 0; i < 120000; ++i) ++counts[static_cast<std::size_t>(random.Random(12))];
  // 120000 draws over 12 values average 10000 each; the margin is 5 percent.
  for (int count : counts) EXPECT_NEAR(count, 10000, 500);
}

TEST(ScriptedRandomTest, ChecksBoundsAndExhaustion) {
  ScriptedRandom random;
  random.Push(9, 3);
  // The script expects the bound 9, so asking with 10 throws, and the entry is used up all the
  // same.
  EXPECT_THROW(random.Random(10), std::logic_error);
  EXPECT_THROW(random.Random(10), std::logic_error);  // exhausted
  // An entry with the bound 0 accepts a draw with another bound, here 6.
  random.Push(0, 5);
  EXPECT_EQ(random.Random(6), 5);
}

}  // namespace
}  // namespace vertikon
