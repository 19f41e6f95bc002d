#pragma once
// Draws that several rule sets make the same way. The multiplication plan's factor draws
// serve the mixed and all-operations plans, the division plan's exact divisions serve the
// mixed plan, and the special slots (a number times 0, divided by ±1, by itself) appear in
// more than one plan. A draw returns magnitudes in the order drawn; the rule set exchanges
// them and applies its own signs.

#include <array>
#include <cstddef>
#include <cstdint>

#include "rotations.h"
#include "rule_sets.h"

namespace vertikon {

// A plan value that varies with the card: entry CardNumber mod period.
struct CardCycle {
  std::int32_t period = 1;
  std::array<std::int32_t, 6> byRemainder{};
  constexpr std::int32_t For(std::int32_t card) const {
    return byRemainder[static_cast<std::size_t>(card % period)];
  }
};

constexpr CardCycle Always(std::int32_t value) { return {1, {value}}; }
constexpr CardCycle OddEven(std::int32_t odd, std::int32_t even) { return {2, {even, odd}}; }
constexpr CardCycle ByMod3(std::int32_t one, std::int32_t two, std::int32_t zero) {
  return {3, {zero, one, two}};
}
constexpr CardCycle ByMod4(std::int32_t one, std::int32_t two, std::int32_t three,
                           std::int32_t zero) {
  return {4, {zero, one, two, three}};
}
// low for CardNumber mod 6 of 0, 1, 2; high for 3, 4, 5.
constexpr CardCycle ByMod6Halves(std::int32_t low, std::int32_t high) {
  return {6, {low, low, low, high, high, high}};
}

// One row per text of the max-number list (MaxDigits 3..7, MaxNumber 100 .. 1000000).
using MaxDigitsTable = std::array<CardCycle, kMaxNumberTexts.size()>;

// The row of MaxDigits. The max-number list offers nothing but 3..7 digits; an unchosen
// list (empty text) fails here with the conversion error its first draw would raise.
std::size_t MaxDigitsRow(const RuleContext& context);
// The entry of the table for MaxDigits and CardNumber + shift.
std::int32_t Lookup(const MaxDigitsTable& table, const RuleContext& context,
                    std::int32_t shift = 0);

// The patterns of the division and mixed plans: 0 (+,+), 1 (-,-), 2 (-,+), 3 (+,-).
inline constexpr std::array<Signs, 4> kSignPatterns = {kPlusPlus, kMinusMinus, kMinusPlus,
                                                       kPlusMinus};
// Pattern (CardNumber mod 4 + shift) mod 4.
Signs RotatedPattern(std::int32_t card, std::int32_t shift);

OperandPair Signed(Signs signs, OperandPair magnitudes);

// Random(2); on 1 the two magnitudes exchange places.
OperandPair InRandomOrder(const RuleContext& context, OperandPair magnitudes);

// A pair written in terms of a number N: each cell is timesN * N + plus.
struct CellForm {
  std::int32_t timesN;
  std::int32_t plus;
};
inline constexpr CellForm kN{1, 0};
inline constexpr CellForm kMinusN{-1, 0};
inline constexpr CellForm kZero{0, 0};
inline constexpr CellForm kOne{0, 1};
inline constexpr CellForm kMinusOne{0, -1};

struct PairForm {
  CellForm first;
  CellForm second;
  constexpr OperandPair With(std::int32_t n) const {
    return {first.timesN * n + first.plus, second.timesN * n + second.plus};
  }
};
// Forms by CardNumber mod 4.
using Mod4Forms = std::array<PairForm, 4>;
constexpr const PairForm& FormFor(const Mod4Forms& forms, std::int32_t card) {
  return forms[static_cast<std::size_t>(card % 4)];
}

// Slot 1 of the multiplication and mixed plans: an upper-half number times 0.
OperandPair NumberTimesZero(const RuleContext& context);
// Slot 2 of the division plan, slot 8 of the mixed plan: an upper-half number divided by
// 1 on odd cards and by -1 on even cards.
OperandPair NumberDividedByOne(const RuleContext& context);
// Slot 3 of the division plan, slot 9 of the mixed plan: an upper-half number divided by
// itself or its opposite.
OperandPair EqualModuliDivision(const RuleContext& context);

// Whether a * b stays within MaxNumber, computed without overflow.
bool WithinMaximum(const RuleContext& context, std::int64_t a, std::int64_t b);

// D of the second factor. Two-digit factor: slot 7 of the multiplication plan, slot 4 of
// the mixed plan, slot 9 and the first sum table of all operations. Zero-free factor:
// slots 8 and 9 of the multiplication plan, slot 5 of the mixed plan.
inline constexpr MaxDigitsTable kTwoDigitFactorDigits = {Always(1), Always(2), Always(3),
                                                         OddEven(3, 4), OddEven(4, 5)};
inline constexpr MaxDigitsTable kZeroFreeFactorDigits = {Always(1), Always(2), Always(2), Always(3),
                                                         OddEven(3, 4)};
// Slot 3 of the mixed plan, slot 8 of all operations.
inline constexpr MaxDigitsTable kSmallFactorDigits = {Always(2), OddEven(2, 3), OddEven(3, 4),
                                                      ByMod3(3, 4, 5), ByMod3(4, 5, 6)};

// k uniform 2..9, drawn once; w of the given digits redrawn until k * w <= MaxNumber.
// Magnitudes (k, w).
OperandPair OneDigitFactorDraw(const RuleContext& context, std::int32_t digits);
// a of two digits and w of the given digits, both redrawn until a * w <= MaxNumber and
// w >= minimumW. Magnitudes (a, w).
OperandPair TwoDigitTimesDraw(const RuleContext& context, std::int32_t digits,
                              std::int32_t minimumW);

// The named factor draws; each stores its digit count in DigitCount where it has one.
OperandPair SmallFactorDraw(const RuleContext& context);
OperandPair TwoDigitFactorDraw(const RuleContext& context);
// For MaxDigits 5 and more: a three-digit and a w-digit factor, both without a zero.
OperandPair ZeroFreeFactorDraw(const RuleContext& context);
// a of MaxDigits div 2 digits and w such that the product has at least MaxDigits - 1.
OperandPair HalfLengthFactorDraw(const RuleContext& context);

// Divisors 2..9 and divisors of two digits.
std::int32_t OneDigitDivisor(const RuleContext& context);
std::int32_t TwoDigitDivisor(const RuleContext& context);

// An exact division built backwards; both parts positive while drawn.
struct Division {
  std::int32_t divisor;
  std::int32_t quotient;
  std::int32_t Dividend() const { return divisor * quotient; }
  // (sign.first * dividend, sign.second * divisor)
  OperandPair Signed(Signs signs) const;
};

// The dividend limit (q <= MaxNumber div d) and the length rule (d * q has exactly
// MaxDigits - 1 digits) as one range of dividends, worked out once for the tries of a draw.
class DividendRange {
 public:
  explicit DividendRange(const RuleContext& context);
  bool Holds(const Division& division) const {
    const std::int64_t dividend = std::int64_t{division.divisor} * division.quotient;
    return dividend >= lowest_ && dividend <= highest_;
  }

 private:
  std::int64_t lowest_;
  std::int64_t highest_;
};

// Each try draws the divisor, then a quotient of quotientDigits digits; repeats until
// accepted(division) holds and the dividend fits.
template <typename DrawDivisor, typename Accepted>
Division ExactDivisionDraw(const RuleContext& context, DrawDivisor drawDivisor,
                           std::int32_t quotientDigits, Accepted accepted) {
  const DividendRange fits(context);
  for (;;) {
    const std::int32_t divisor = drawDivisor();
    const Division division{divisor, context.draws.RandomWithDigits(quotientDigits)};
    if (accepted(division) && fits.Holds(division)) return division;
  }
}

// Digits of the quotient of the division draws below; the two-digit divisor's are also
// those of slot 6 of the division plan. For MaxNumber 100 the "three-digit" divisor is 2..9.
inline constexpr MaxDigitsTable kSmallDivisorQuotientDigits = {
    OddEven(1, 2), Always(3), OddEven(3, 4), OddEven(4, 5), OddEven(5, 6)};
inline constexpr MaxDigitsTable kTwoDigitDivisorQuotientDigits = {
    Always(1), OddEven(2, 1), OddEven(3, 2), OddEven(4, 3), OddEven(5, 4)};
inline constexpr MaxDigitsTable kThreeDigitDivisorQuotientDigits = {
    OddEven(2, 1), Always(1), OddEven(2, 1), OddEven(3, 2), OddEven(4, 3)};

// Slot 10 of the mixed plan, slot 11 of all operations: a divisor 2..9.
Division SmallDivisorDraw(const RuleContext& context);
// Slot 11 of the mixed plan, slot 12 of all operations: a two-digit divisor.
Division TwoDigitDivisorDraw(const RuleContext& context);
// Slot 12 of the mixed plan; for MaxDigits 4 and more also slot 8 of the division plan.
Division ThreeDigitDivisorDraw(const RuleContext& context);

// Slots 1 to 6 of all operations: A of MaxDigits - 1 digits and B of the table's digits,
// redrawn until A + B <= MaxNumber and B >= 4. Magnitudes (A, B).
OperandPair SumPairDraw(const RuleContext& context, const MaxDigitsTable& digits);

}  // namespace vertikon
