#include "card_model.h"

#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "integer_text.h"

namespace vertikon {

namespace {

constexpr std::array<std::string_view, 4> kSigns = {kPlusSign, kMinusSign, kTimesSign, kDivideSign};

std::int32_t Apply(Operation operation, std::int32_t a, std::int32_t b) {
  switch (operation) {
    case Operation::Add:
      return a + b;
    case Operation::Subtract:
      return a - b;
    case Operation::Multiply:
      return a * b;
    case Operation::Divide:
      if (b == 0) throw UserError("В примере деление на ноль.");
      return a / b;
  }
  return 0;
}

std::optional<Decimal> Apply(Operation operation, Decimal a, Decimal b) {
  switch (operation) {
    case Operation::Add:
      return a + b;
    case Operation::Subtract:
      return a - b;
    case Operation::Multiply:
      return Product(a, b);
    case Operation::Divide:
      return Quotient(a, b);
  }
  return std::nullopt;
}

}  // namespace

void MaxNumberChoice::SetText(std::string_view text) {
  text_ = text;
  try {
    value_ = StrToInt(text);
    valid_ = true;
  } catch (const ConversionError&) {
    valid_ = false;
  }
}

std::int32_t MaxNumberChoice::Value() const {
  if (!valid_) throw ConversionError(text_);
  return value_;
}

void CardModel::ClearOperands() {
  OperandTable.Clear();
  for (auto& cells : FractionOperandTable) cells = {0, 0};
}

std::int32_t SlotPairs::CountAbsMatches(std::int32_t v) const {
  const std::int64_t magnitude = std::llabs(v);
  std::int32_t count = 0;
  for (const OperandPair& pair : slots_) {
    count += std::llabs(pair.first) == magnitude;
    count += std::llabs(pair.second) == magnitude;
  }
  return count;
}

std::int32_t DigitTextValue(std::int64_t digits) {
  if (digits > std::numeric_limits<std::int32_t>::max()) throw ConversionError(IntToStr(digits));
  return static_cast<std::int32_t>(digits);
}

std::int32_t CardModel::PowerOfTen(std::int32_t n) {
  if (n < 1) throw ConversionError("");
  if (n > 10) throw ConversionError("1" + std::string(static_cast<std::size_t>(n - 1), '0'));
  std::int64_t value = 1;
  for (int i = 1; i < n; ++i) value *= 10;
  if (value > std::numeric_limits<std::int32_t>::max()) throw ConversionError(IntToStr(value));
  return static_cast<std::int32_t>(value);
}

void CardModel::EvaluateExample(OperationKind kind, int slot) {
  CurrentExample.FirstOperand = 0;
  CurrentExample.SecondOperand = 0;
  CurrentExample.Result = 0;
  CurrentExample.FirstFraction = {};
  CurrentExample.SecondFraction = {};
  CurrentExample.FractionResult = Decimal{};
  const KindFacts* facts = FactsOf(kind);
  if (facts == nullptr) return;
  const Operation operation = facts->OperationOf(slot);
  CurrentExample.OperatorSign = kSigns[static_cast<std::size_t>(operation)];
  if (!Integers()) {
    const auto& cells = FractionOperandTable[static_cast<std::size_t>(slot - 1)];
    CurrentExample.FirstFraction = {cells[0]};
    CurrentExample.SecondFraction = {cells[1]};
    CurrentExample.FractionResult =
        Apply(operation, CurrentExample.FirstFraction, CurrentExample.SecondFraction);
    return;
  }
  const OperandPair& pair = OperandTable[slot];
  CurrentExample.FirstOperand = pair.first;
  CurrentExample.SecondOperand = pair.second;
  CurrentExample.Result = Apply(operation, pair.first, pair.second);
}

int DigitsOf(std::int64_t v) {
  std::uint64_t magnitude =
      v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  int digits = 1;
  while (magnitude >= 10) {
    magnitude /= 10;
    ++digits;
  }
  return digits;
}

bool ContainsZero(std::int64_t v) {
  std::uint64_t magnitude =
      v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  if (magnitude == 0) return true;
  for (; magnitude != 0; magnitude /= 10)
    if (magnitude % 10 == 0) return true;
  return false;
}

bool ContainsDoubleZero(std::int64_t v) {
  std::uint64_t magnitude =
      v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  // Two adjacent zero digits need at least three digits (a leading digit is never 0).
  for (; magnitude >= 100; magnitude /= 10)
    if (magnitude % 100 == 0) return true;
  return false;
}

}  // namespace vertikon
