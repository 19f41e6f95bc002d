/*
 * Keeps the chosen maximum and turns one filled slot at a time into an evaluated example. A
 * maximum that does not convert is only marked when it is set, and the error comes when its value
 * is asked for. Evaluation reads the operands from OperandTable, so the slots must be filled
 * first. The digit routines work on magnitudes and ignore the sign.
 */
#include "card_model.h"

#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "integer_text.h"

namespace vertikon {

namespace {

// Indexed by the value of Operation, so the order must follow that enum.
constexpr std::array<std::string_view, 4> kSigns = {kPlusSign, kMinusSign, kTimesSign, kDivideSign};

}  // namespace

std::string MaxNumberList(std::string_view lastSeparator) {
  std::string list;
  for (const std::string_view maximum : kMaxNumberTexts) {
    if (!list.empty()) list += maximum == kMaxNumberTexts.back() ? lastSeparator : ", ";
    list += maximum;
  }
  return list;
}

void MaxNumberChoice::SetText(std::string_view text) {
  text_ = text;
  try {
    value_ = StrToInt(text);
    valid_ = true;
  } catch (const ConversionError&) {
    // value_ keeps its former number here; valid_ is what stops Value() from returning it.
    valid_ = false;
  }
}

void MaxNumberChoice::RefuseText() const { throw ConversionError(text_); }

void CardModel::ClearOperands() { OperandTable.Clear(); }

void RefuseDigitText(std::int64_t digits) { throw ConversionError(IntToStr(digits)); }

// The smallest number of n digits, 10^(n-1): n = 3 gives 100, and n = 10 gives 1000000000, which
// still fits int32.
std::int32_t CardModel::PowerOfTen(std::int32_t n) {
  if (n < 1) throw ConversionError("");
  if (n > 10) throw ConversionError("1" + std::string(static_cast<std::size_t>(n - 1), '0'));
  std::int64_t value = 1;
  for (int i = 1; i < n; ++i) value *= 10;
  if (value > std::numeric_limits<std::int32_t>::max()) throw ConversionError(IntToStr(value));
  return static_cast<std::int32_t>(value);
}

void CardModel::EvaluateExample(OperationKind kind, int slot) {
  CurrentExample.FirstOperand = {};
  CurrentExample.SecondOperand = {};
  CurrentExample.Result = {};
  CurrentExample.Exact = true;
  const KindFacts* facts = FactsOf(kind);
  // An unknown kind leaves zero operands and Exact true, while OperatorSign keeps its previous
  // text.
  if (facts == nullptr) return;
  const Operation operation = facts->OperationOf(slot);
  CurrentExample.OperatorSign = kSigns[static_cast<std::size_t>(operation)];
  const SlotOperands& cells = OperandTable[slot];
  CurrentExample.FirstOperand = cells.first;
  CurrentExample.SecondOperand = cells.second;
  const Outcome outcome = Apply(operation, cells.first, cells.second, Places());
  CurrentExample.Result = outcome.value;
  CurrentExample.Exact = outcome.exact;
}

int DigitsOf(std::int64_t v) {
  // Negating as unsigned also covers the smallest int64, whose magnitude has no signed
  // counterpart.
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

}  // namespace vertikon
