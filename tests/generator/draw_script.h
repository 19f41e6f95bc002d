#pragma once
// Scripts the draws of a card in the terms the plans use: a number of n digits, a uniform
// value, an upper-half value, a print order. Each entry checks the bound it is drawn with.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "random_source.h"

namespace vertikon::testing {

class DrawScript {
 public:
  explicit DrawScript(ScriptedRandom& random) : random_(random) {}

  // The draws of RandomWithDigits that yield value (its digit count is that of value).
  DrawScript& Digits(std::int32_t value) {
    const std::string text = std::to_string(value);
    random_.Push(9, text[0] - '1');
    for (std::size_t i = 1; i < text.size(); ++i) random_.Push(10, text[i] - '0');
    return *this;
  }
  // lo + Random(hi - lo + 1) == value
  DrawScript& Uniform(std::int32_t lo, std::int32_t hi, std::int32_t value) {
    random_.Push(hi - lo + 1, value - lo);
    return *this;
  }
  // RandomUpperHalf == value for the given maximum
  DrawScript& UpperHalf(std::int32_t maxNumber, std::int32_t value) {
    const std::int32_t half = maxNumber / 2;
    random_.Push(half + 1, value - half);
    return *this;
  }
  DrawScript& Raw(std::int32_t bound, std::int32_t value) {
    random_.Push(bound, value);
    return *this;
  }
  // ShuffleExampleOrder yielding exactly this order, without rejected draws.
  DrawScript& Order(std::initializer_list<int> slots) {
    for (const int slot : slots) random_.Push(12, slot - 1);
    return *this;
  }

 private:
  ScriptedRandom& random_;
};

}  // namespace vertikon::testing
