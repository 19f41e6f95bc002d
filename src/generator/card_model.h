#pragma once
// The generator: pure C++, no Qt, no files.
//
//   random_source   Random(n), seeded once per run (scripted in tests)
//   integer_text    StrToInt / IntToStr with the run-time library's conversion error
//   operand_table   the operands of a card's 12 slots, Decimals for both number types
//   card_model      this header: the state one card is built and printed in, and the
//                   number routines that the run and every rule set share
//   operation_kinds the table of the kinds: name, slot operations, rule set, file letters
//   rule_sets       the contract of a rule set; one .cpp per rule set
//   shared_draws    draws that several rule sets use
//   rich_text       the pane and progress interfaces the run writes through
//   memory_pane     the in-memory pane of the headless tool and the tests
//   generation_run  one press of Generate, cards and answers into two panes

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "decimal.h"
#include "integer_text.h"
#include "operand_table.h"
#include "operation_kinds.h"
#include "random_source.h"

namespace vertikon {

// The texts of the max-number list, smallest first: the one list of the maxima.
inline constexpr std::array<std::string_view, 5> kMaxNumberTexts = {"100", "1000", "10000",
                                                                    "100000", "1000000"};
// The same maxima as numbers.
inline constexpr std::array<std::int32_t, kMaxNumberTexts.size()> kMaxNumbers = [] {
  std::array<std::int32_t, kMaxNumberTexts.size()> numbers{};
  for (std::size_t i = 0; i < numbers.size(); ++i)
    for (const char digit : kMaxNumberTexts[i]) numbers[i] = numbers[i] * 10 + (digit - '0');
  return numbers;
}();

// "100, 1000, 10000, 100000, 1000000": the max-number list in a message, the last one after
// lastSeparator.
std::string MaxNumberList(std::string_view lastSeparator = ", ");

// Operator signs, UTF-8; the multiplication sign is U+00B7.
inline constexpr std::string_view kPlusSign = " + ";
inline constexpr std::string_view kMinusSign = " - ";
inline constexpr std::string_view kTimesSign = " \u00B7 ";
inline constexpr std::string_view kDivideSign = " : ";

// Positions are numbered 1..12; entry p is the slot printed at position p.
class SlotOrder {
 public:
  std::uint8_t& operator[](int position) { return order_[static_cast<std::size_t>(position - 1)]; }
  std::uint8_t operator[](int position) const {
    return order_[static_cast<std::size_t>(position - 1)];
  }

 private:
  std::array<std::uint8_t, kSlotCount> order_{};
};

struct Example {
  Decimal FirstOperand;
  Decimal SecondOperand;
  // The result to the card's places, cut toward zero where the exact value has more (the
  // remainder of a division of integers is dropped); Exact says whether it is the exact
  // value, which a divisor of 0 never has.
  Decimal Result;
  bool Exact = true;
  std::string_view OperatorSign;  // empty until the first evaluation
};

// The text of the max-number list as the run started, and its value. An empty text (no
// item chosen) fails on use with the conversion error, as its first use always has.
class MaxNumberChoice {
 public:
  void SetText(std::string_view text);
  const std::string& Text() const { return text_; }
  std::int32_t Value() const {  // throws ConversionError for a text that is no number
    if (!valid_) RefuseText();
    return value_;
  }
  std::int32_t Digits() const { return static_cast<std::int32_t>(text_.size()); }

 private:
  [[noreturn]] void RefuseText() const;

  std::string text_;
  std::int32_t value_ = 0;
  bool valid_ = false;
};

// Throws the conversion error of a digit text beyond int32.
[[noreturn]] void RefuseDigitText(std::int64_t digits);
// The value of a digit text of RandomWithDigits; throws ConversionError beyond int32.
inline std::int32_t DigitTextValue(std::int64_t digits) {
  if (digits > std::numeric_limits<std::int32_t>::max()) RefuseDigitText(digits);
  return static_cast<std::int32_t>(digits);
}

// Inlined always (a compiler without the hint ignores it): in a loop of tries on a copied
// source the state of the source then stays in registers from one draw to the next.
template <typename Source>
[[gnu::always_inline]] inline std::int32_t RandomWithDigits(Source& source, std::int32_t n) {
  // An n below 1 means an empty digit text, which fails to convert like any other.
  if (n < 1) throw ConversionError("");
  for (;;) {
    std::int32_t digit = 1 + source.Random(9);
    std::int64_t value = digit;
    for (int i = 2; i <= n; ++i) {
      digit = source.Random(10);
      value = value * 10 + digit;
    }
    if (digit != 0) return DigitTextValue(value);
  }
}

template <typename Source>
void ShuffleSlots(Source& source, SlotOrder& order) {
  // Rejection sampling: draw 1..12 until the value is not yet in the order.
  std::uint16_t used = 0;
  for (int i = 1; i <= kSlotCount; ++i) {
    int v = 0;
    do {
      v = source.Random(kSlotCount) + 1;
    } while (used & (1U << v));
    used = static_cast<std::uint16_t>(used | (1U << v));
    order[i] = static_cast<std::uint8_t>(v);
  }
}

// The random draws of the integer rule sets and of the card order, all from Random(n) of
// the run's source; a draw of many numbers (a digit text, an order) calls the seeded source
// directly throughout.
class Draws {
 public:
  explicit Draws(RandomSource& source) : random_(source) {}
  void Seed(std::uint64_t seed) { random_.Source().Seed(seed); }
  std::int32_t Random(std::int32_t n) { return random_.Random(n); }
  // Exactly n digits, never ending in 0; a whole number is drawn again until it does not.
  std::int32_t RandomWithDigits(std::int32_t n) {
    if (SeededRandom* seeded = random_.Seeded()) return vertikon::RandomWithDigits(*seeded, n);
    return vertikon::RandomWithDigits(random_.Source(), n);
  }
  // A random permutation of 1..12 (ShuffleExampleOrder).
  void Shuffle(SlotOrder& order) {
    if (SeededRandom* seeded = random_.Seeded()) return ShuffleSlots(*seeded, order);
    ShuffleSlots(random_.Source(), order);
  }
  // The source itself, for the decimal rule sets, which draw through it directly.
  RandomSource& Underlying() { return random_.Source(); }
  // draw(source) on the run's source as its own type, for a loop of many tries: the seeded
  // source's state is copied in and out, so that the loop keeps it at hand throughout. The
  // draws are those the source itself would make.
  template <typename Draw>
  auto WithSource(Draw draw) {
    SeededRandom* seeded = random_.Seeded();
    if (seeded == nullptr) return draw(random_.Source());
    struct WriteBack {
      SeededRandom& source;
      SeededRandom local;
      ~WriteBack() { source = local; }
    } state{*seeded, *seeded};
    return draw(state.local);
  }

  // lo + Random(hi - lo + 1): uniform over lo..hi.
  std::int32_t Uniform(std::int32_t lo, std::int32_t hi) { return lo + Random(hi - lo + 1); }
  // maxNumber div 2 + Random(maxNumber div 2 + 1): from half the maximum to the maximum.
  std::int32_t UpperHalf(std::int32_t maxNumber) {
    const std::int32_t half = maxNumber / 2;
    return half + Random(half + 1);
  }

 private:
  DirectRandom random_;
};

// The generator's state for the whole program: reused card after card and run after
// run; DigitCount and the operator sign carry over. The max-number text is the one of
// the max-number list at the start of the run; an empty text fails on first use.
class CardModel {
 public:
  explicit CardModel(RandomSource& random) : draws_(random) {}

  void SetRandomSource(RandomSource& random) { draws_ = Draws(random); }
  void Seed(std::uint64_t seed) { draws_.Seed(seed); }
  void SetMaxNumberText(std::string_view text) { maxNumber_.SetText(text); }
  void SetNumberType(NumberType type) { numberType_ = type; }

  Draws& RandomDraws() { return draws_; }
  const MaxNumberChoice& MaxNumberChosen() const { return maxNumber_; }
  const std::string& MaxNumberText() const { return maxNumber_.Text(); }
  std::int32_t MaxNumber() const { return maxNumber_.Value(); }
  std::int32_t MaxDigits() const { return maxNumber_.Digits(); }
  bool Integers() const { return numberType_ == NumberType::Integers; }
  // The places a value of the card may have (PlacesOf its number type).
  int Places() const { return PlacesOf(numberType_); }

  std::int32_t Random(std::int32_t n) { return draws_.Random(n); }

  void ShuffleExampleOrder() { draws_.Shuffle(ExampleOrder); }
  void ClearOperands();
  std::int32_t CountAbsMatches(std::int32_t v) const {
    return OperandTable.CountAbsMatches(Decimal::Whole(v));
  }
  std::int32_t RandomWithDigits(std::int32_t n) { return draws_.RandomWithDigits(n); }
  static std::int32_t PowerOfTen(std::int32_t n);
  std::int32_t RandomUpperHalf() { return draws_.UpperHalf(MaxNumber()); }
  void EvaluateExample(OperationKind kind, int slot);

  SlotPairs OperandTable;
  SlotOrder ExampleOrder;
  Example CurrentExample;
  std::int32_t CardNumber = 0;
  std::int32_t DigitCount = 0;

 private:
  Draws draws_;
  MaxNumberChoice maxNumber_;
  NumberType numberType_ = NumberType::Integers;
};

// Number of decimal digits of |v| (1 for 0).
int DigitsOf(std::int64_t v);
// Whether the decimal notation of v holds the digit 0 / two adjacent zeros.
bool ContainsZero(std::int64_t v);
inline bool ContainsDoubleZero(std::int64_t v) {
  std::uint64_t magnitude =
      v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  // Two adjacent zero digits need at least three digits (a leading digit is never 0).
  for (; magnitude >= 100; magnitude /= 10)
    if (magnitude % 100 == 0) return true;
  return false;
}

}  // namespace vertikon
