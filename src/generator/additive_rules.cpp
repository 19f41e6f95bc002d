// Addition and subtraction cards: kinds 1 and 2 share one operand plan, kind 3 has its own.

#include <algorithm>
#include <array>

#include "rule_sets.h"

namespace vertikon {

namespace {

// D(n): the digit count for a slot, from MaxNumber and r = CardNumber + n. The two smaller
// maxima alternate W - 1, W by parity; the larger ones cycle W - 2, W - 1, W by r mod 3.
std::int32_t DigitRule(const RuleContext& context, int n) {
  static constexpr std::array<int, 2> kByParity = {0, -1};    // r even, r odd
  static constexpr std::array<int, 3> kByMod3 = {0, -2, -1};  // r mod 3 = 0, 1, 2
  const std::int32_t widest = context.MaxDigits() - 1;
  const int r = context.cardNumber + n;
  if (context.MaxDigits() <= 4) return widest + kByParity[static_cast<std::size_t>(r % 2)];
  return widest + kByMod3[static_cast<std::size_t>(r % 3)];
}

std::int32_t WidestDigits(const RuleContext& context) { return context.MaxDigits() - 1; }

// Pattern A: a new magnitude of W digits.
std::int32_t DrawA(const RuleContext& context) {
  for (;;) {
    const std::int32_t x = context.draws.RandomWithDigits(WidestDigits(context));
    if (context.IsNewMagnitude(x)) return x;
  }
}

// Pattern A2: as A, and twice it stays below the maximum.
std::int32_t DrawA2(const RuleContext& context) {
  for (;;) {
    const std::int32_t x = context.draws.RandomWithDigits(WidestDigits(context));
    if (context.IsNewMagnitude(x) && 2 * x < context.MaxNumber()) return x;
  }
}

struct Magnitudes {
  std::int32_t x;  // as drawn
  std::int32_t y;
  std::int32_t Smaller() const { return std::min(x, y); }
  std::int32_t Larger() const { return std::max(x, y); }
};

// Pattern B: x of D(n) digits and its complement to the maximum, both new.
Magnitudes DrawComplement(const RuleContext& context, int n) {
  context.digitCount = DigitRule(context, n);
  for (;;) {
    const std::int32_t x = context.draws.RandomWithDigits(context.digitCount);
    const std::int32_t y = context.MaxNumber() - x;
    if (context.IsNewMagnitude(x) && context.IsNewMagnitude(y)) return {x, y};
  }
}

// Pattern C: x of D(n) digits and y of W digits, distinct, new, summing below the maximum.
Magnitudes DrawPair(const RuleContext& context, int n) {
  context.digitCount = DigitRule(context, n);
  for (;;) {
    const std::int32_t x = context.draws.RandomWithDigits(context.digitCount);
    const std::int32_t y = context.draws.RandomWithDigits(WidestDigits(context));
    if (y != x && context.IsNewMagnitude(x) && context.IsNewMagnitude(y) &&
        x + y < context.MaxNumber())
      return {x, y};
  }
}

struct Signs {
  int first;
  int second;
};

// Slot k of a group of four takes the signs (+,+), (+,-), (-,+), (-,-).
constexpr std::array<Signs, 4> kGroupSigns = {{{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};

struct ZeroCells {
  int firstOperandSlot;   // slot whose first operand becomes 0
  int secondOperandSlot;  // slot whose second operand becomes 0
};

// By CardNumber mod 4.
constexpr std::array<ZeroCells, 4> kZeroPlacement = {{{9, 8}, {5, 12}, {8, 9}, {12, 5}}};

}  // namespace

void FillAdditiveSlots(const RuleContext& context) {
  SlotPairs& table = context.operandTable;
  const bool odd = context.cardNumber % 2 == 1;
  for (int slot = 1; slot <= 4; ++slot) {
    const std::int32_t x = DrawA2(context);
    const Signs signs = kGroupSigns[static_cast<std::size_t>(slot - 1)];
    table[slot] = {signs.first * x, signs.second * x};
  }
  // Slots 5-8 put the smaller magnitude first on odd cards, slots 9-12 on even cards.
  for (int slot = 5; slot <= 12; ++slot) {
    const Magnitudes m = slot <= 8 ? DrawComplement(context, slot) : DrawPair(context, slot);
    const bool smallerFirst = (slot <= 8) == odd;
    const std::int32_t a = smallerFirst ? m.Smaller() : m.Larger();
    const std::int32_t b = smallerFirst ? m.Larger() : m.Smaller();
    const Signs signs = kGroupSigns[static_cast<std::size_t>((slot - 5) % 4)];
    table[slot] = {signs.first * a, signs.second * b};
  }
  const ZeroCells zeros = kZeroPlacement[static_cast<std::size_t>(context.cardNumber % 4)];
  table[zeros.firstOperandSlot].first = 0;
  table[zeros.secondOperandSlot].second = 0;
}

void FillAdditionSubtractionSlots(const RuleContext& context) {
  SlotPairs& table = context.operandTable;
  const bool odd = context.cardNumber % 2 == 1;
  const int mod4 = context.cardNumber % 4;
  const bool lowHalf = mod4 <= 1;  // mod 4 = 0 or 1

  {  // Slot 1: a number and zero.
    const std::int32_t x = DrawA(context);
    static constexpr std::array<OperandPair, 4> kForms = {{{-1, 0}, {0, 1}, {0, -1}, {1, 0}}};
    const OperandPair form = kForms[static_cast<std::size_t>(mod4)];
    table[1] = {form.first * x, form.second * x};
  }
  {  // Slot 2: opposite numbers.
    const std::int32_t x = DrawA(context);
    table[2] = odd ? OperandPair{x, -x} : OperandPair{-x, x};
  }
  {  // Slot 7: subtraction from zero.
    const std::int32_t x = DrawA(context);
    table[7] = odd ? OperandPair{0, -x} : OperandPair{0, x};
  }
  {  // Slot 8: subtraction of zero.
    const std::int32_t x = DrawA(context);
    table[8] = odd ? OperandPair{x, 0} : OperandPair{-x, 0};
  }
  {  // Slot 9: equal numbers.
    const std::int32_t x = DrawA(context);
    table[9] = odd ? OperandPair{-x, -x} : OperandPair{x, x};
  }
  {  // Slot 3: equal numbers added.
    const std::int32_t x = DrawA2(context);
    table[3] = odd ? OperandPair{x, x} : OperandPair{-x, -x};
  }
  {  // Slot 4: a sum of modulus MaxNumber.
    const Magnitudes m = DrawComplement(context, 4);
    table[4] = odd ? OperandPair{-m.x, -m.y} : OperandPair{m.x, m.y};
  }
  {  // Slot 5.
    const Magnitudes m = DrawComplement(context, 5);
    const std::int32_t s = m.Smaller(), l = m.Larger();
    const std::array<OperandPair, 4> forms = {{{l, -s}, {-s, l}, {s, -l}, {-l, s}}};
    table[5] = forms[static_cast<std::size_t>(mod4)];
  }
  {  // Slot 6 is drawn with the digit count of slot 9.
    const Magnitudes m = DrawPair(context, 9);
    const std::int32_t s = m.Smaller(), l = m.Larger();
    const std::array<OperandPair, 4> forms = {{{-l, s}, {s, -l}, {-s, l}, {l, -s}}};
    table[6] = forms[static_cast<std::size_t>(mod4)];
  }
  {  // Slot 10.
    const Magnitudes m = DrawPair(context, 10);
    table[10] =
        lowHalf ? OperandPair{m.Larger(), m.Smaller()} : OperandPair{m.Smaller(), m.Larger()};
  }
  {  // Slot 11: x of D(11) digits, y of W digits, as drawn.
    const Magnitudes m = DrawPair(context, 11);
    table[11] = lowHalf ? OperandPair{-m.x, m.y} : OperandPair{m.x, -m.y};
  }
  {  // Slot 12.
    const Magnitudes m = DrawPair(context, 12);
    table[12] =
        lowHalf ? OperandPair{-m.Larger(), -m.Smaller()} : OperandPair{-m.Smaller(), -m.Larger()};
  }
}

}  // namespace vertikon
