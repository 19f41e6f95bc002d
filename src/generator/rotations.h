#pragma once
// What the rule sets of both number types turn with the card number: the signs of an
// example's two operands and the digit rule D(n) of its whole operands.

#include <array>
#include <cstdint>

namespace vertikon {

// Signs of (first, second) operand, +1 or -1.
struct Signs {
  std::int32_t first;
  std::int32_t second;
  friend bool operator==(const Signs&, const Signs&) = default;
};

inline constexpr Signs kPlusPlus{1, 1};
inline constexpr Signs kPlusMinus{1, -1};
inline constexpr Signs kMinusPlus{-1, 1};
inline constexpr Signs kMinusMinus{-1, -1};

// Each combination once, in the order of the addition and multiplication plans.
inline constexpr std::array<Signs, 4> kSignCombinations = {kPlusPlus, kPlusMinus, kMinusPlus,
                                                           kMinusMinus};

// D(n): the digits of a whole operand on the turn t = card number + n, for a maximum of
// maxDigits characters and W = maxDigits - 1 the digits of the widest operand. The two
// smaller maxima (three and four characters) alternate W, W - 1 by the parity of t; the
// larger ones cycle W, W - 2, W - 1 by t mod 3.
constexpr std::int32_t DigitRule(std::int32_t maxDigits, std::int32_t turn) {
  constexpr std::array<std::int32_t, 2> kByParity = {0, -1};    // even, odd
  constexpr std::array<std::int32_t, 3> kByMod3 = {0, -2, -1};  // mod 3 = 0, 1, 2
  const std::int32_t widest = maxDigits - 1;
  if (maxDigits <= 4) return widest + kByParity[static_cast<std::size_t>(turn % 2)];
  return widest + kByMod3[static_cast<std::size_t>(turn % 3)];
}

}  // namespace vertikon
