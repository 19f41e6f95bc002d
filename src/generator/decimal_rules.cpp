#include "decimal_rules.h"

#include <algorithm>

#include "card_model.h"

namespace vertikon {

namespace {

enum class Family : std::uint8_t { Additive, Multiplication, Division };

struct PlannedType {
  Family family;
  int type;  // 1..12 of its family
};

using Plan = std::array<PlannedType, kSlotCount>;

constexpr PlannedType S(int type) { return {Family::Additive, type}; }
constexpr PlannedType P(int type) { return {Family::Multiplication, type}; }
constexpr PlannedType Q(int type) { return {Family::Division, type}; }

constexpr Plan kAdditivePlan = {S(1), S(2), S(3), S(4),  S(5),  S(6),
                                S(7), S(8), S(9), S(10), S(11), S(12)};
constexpr Plan kAdditionSubtractionPlan = {S(1), S(3), S(4), S(6), S(8),  S(10),
                                           S(2), S(5), S(7), S(9), S(11), S(12)};
constexpr Plan kMultiplicationPlan = {P(1), P(2), P(3), P(4),  P(5),  P(6),
                                      P(7), P(8), P(9), P(10), P(11), P(12)};
constexpr Plan kDivisionPlan = {Q(1), Q(2), Q(3), Q(4),  Q(5),  Q(6),
                                Q(7), Q(8), Q(9), Q(10), Q(11), Q(12)};
constexpr Plan kMultiplicationDivisionPlan = {P(1), P(2), P(5), P(6), P(9), P(12),
                                              Q(1), Q(2), Q(5), Q(7), Q(9), Q(11)};
constexpr Plan kAllOperationsPlan = {S(3), S(6), S(10), S(4), S(8), S(12),
                                     P(2), P(6), P(12), Q(2), Q(7), Q(11)};

std::optional<DecimalCandidate> DrawType(PlannedType planned, DecimalCard& card, int slot) {
  switch (planned.family) {
    case Family::Additive:
      return DrawAdditiveType(planned.type, card, slot);
    case Family::Multiplication:
      return DrawMultiplicationType(planned.type, card, slot);
    case Family::Division:
      return DrawDivisionType(planned.type, card, slot);
  }
  return std::nullopt;
}

// The example's result, or nothing when it is no exact decimal of at most three places.
std::optional<Decimal> ResultOf(Family family, const DecimalCandidate& c) {
  switch (family) {
    case Family::Additive:
      return c.a + c.b;
    case Family::Multiplication:
      return Product(c.a, c.b);
    case Family::Division:
      return Quotient(c.a, c.b);
  }
  return std::nullopt;
}

bool WithinLimits(Family family, const DecimalCandidate& c, Decimal max) {
  if (Abs(c.a) > max || Abs(c.b) > max) return false;
  const std::optional<Decimal> result = ResultOf(family, c);
  return result && Abs(*result) <= max;
}

bool BringsNewMagnitudes(const DecimalCard& card, const DecimalCandidate& c) {
  const bool aCounts = c.aRole == Role::Counted;
  const bool bCounts = c.bRole == Role::Counted;
  if (aCounts && !card.IsNewMagnitude(c.a)) return false;
  if (bCounts && !card.IsNewMagnitude(c.b)) return false;
  return !(aCounts && bCounts && Abs(c.a) == Abs(c.b));
}

// Far beyond what any slot needs on any card the tests sweep (a few tries on average): a
// card whose earlier slots took every magnitude a slot can reach repeats one rather than hang.
constexpr std::int64_t kTriesBeforeMagnitudesMayRepeat = 100000;

DecimalCandidate DrawSlot(PlannedType planned, DecimalCard& card, int slot) {
  for (std::int64_t tries = 1;; ++tries) {
    card.CountTry(slot);
    const std::optional<DecimalCandidate> c = DrawType(planned, card, slot);
    if (!c || !WithinLimits(planned.family, *c, card.Max())) continue;
    if (!BringsNewMagnitudes(card, *c) && tries < kTriesBeforeMagnitudesMayRepeat) continue;
    if (c->aRole == Role::Counted) card.RecordMagnitude(c->a);
    if (c->bRole == Role::Counted) card.RecordMagnitude(c->b);
    return *c;
  }
}

void FillPlan(int kind, const Plan& plan, DecimalCard& card, DecimalOperands& table) {
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const DecimalCandidate c = DrawSlot(plan[static_cast<std::size_t>(slot - 1)], card, slot);
    const bool printedAsSubtraction = OperationOf(kind, slot) == Operation::Subtract;
    table[static_cast<std::size_t>(slot - 1)] = {
        c.a.thousandths, printedAsSubtraction ? -c.b.thousandths : c.b.thousandths};
  }
}

}  // namespace

DecimalCard::DecimalCard(RandomSource& random, std::int64_t maxNumber, std::int32_t maxDigits,
                         std::int32_t cardNumber, SlotTries* tries)
    : draws_(random),
      maxNumber_(maxNumber),
      widest_(maxDigits - 1),
      byParity_(maxDigits <= 4),
      cardNumber_(cardNumber),
      tries_(tries) {}

int DecimalCard::DigitRule(int n) const {
  static constexpr std::array<int, 2> kByParity = {0, -1};    // even, odd
  static constexpr std::array<int, 3> kByMod3 = {0, -2, -1};  // mod 3 = 0, 1, 2
  const int t = cardNumber_ + n;
  if (byParity_) return widest_ + kByParity[static_cast<std::size_t>(t % 2)];
  return widest_ + kByMod3[static_cast<std::size_t>(t % 3)];
}

Signs DecimalCard::FreeSigns(int slot) const {
  static constexpr std::array<Signs, 4> kSigns = {{{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};
  return kSigns[static_cast<std::size_t>(Turn(slot) % 4)];
}

Signs DecimalCard::OppositeSigns(int slot) const {
  return Turn(slot) % 2 == 0 ? Signs{1, -1} : Signs{-1, 1};
}

Shape DecimalCard::FirstFree(int slot) const { return {DigitRule(slot), 1 + Turn(slot) % 3}; }

Shape DecimalCard::SecondFree(int slot) const {
  return {DigitRule(slot + 1), 1 + (Turn(slot) + 1) % 3};
}

bool DecimalCard::IsNewMagnitude(Decimal x) const {
  const std::int64_t m = Abs(x).thousandths;
  const auto end = magnitudes_.begin() + magnitudeCount_;
  return std::find(magnitudes_.begin(), end, m) == end;
}

void DecimalCard::RecordMagnitude(Decimal x) {
  magnitudes_[static_cast<std::size_t>(magnitudeCount_++)] = Abs(x).thousandths;
}

void DecimalCard::CountTry(int slot) {
  if (tries_) ++(*tries_)[static_cast<std::size_t>(slot - 1)];
}

DecimalCandidate InEitherOrder(const DecimalCard& card, int slot, Decimal special, Role specialRole,
                               Decimal other, Signs signs) {
  if (card.SpecialSecond(slot))
    return {WithSign(signs.first, other), WithSign(signs.second, special), Role::Counted,
            specialRole};
  return {WithSign(signs.first, special), WithSign(signs.second, other), specialRole,
          Role::Counted};
}

void FillDecimalAdditionSlots(DecimalCard& card, DecimalOperands& table) {
  FillPlan(kAddition, kAdditivePlan, card, table);
}
void FillDecimalSubtractionSlots(DecimalCard& card, DecimalOperands& table) {
  FillPlan(kSubtraction, kAdditivePlan, card, table);
}
void FillDecimalAdditionSubtractionSlots(DecimalCard& card, DecimalOperands& table) {
  FillPlan(kAdditionSubtraction, kAdditionSubtractionPlan, card, table);
}
void FillDecimalMultiplicationSlots(DecimalCard& card, DecimalOperands& table) {
  FillPlan(kMultiplication, kMultiplicationPlan, card, table);
}
void FillDecimalDivisionSlots(DecimalCard& card, DecimalOperands& table) {
  FillPlan(kDivision, kDivisionPlan, card, table);
}
void FillDecimalMultiplicationDivisionSlots(DecimalCard& card, DecimalOperands& table) {
  FillPlan(kMultiplicationDivision, kMultiplicationDivisionPlan, card, table);
}
void FillDecimalAllOperationsSlots(DecimalCard& card, DecimalOperands& table) {
  FillPlan(kAllOperations, kAllOperationsPlan, card, table);
}

DecimalRuleSet DecimalRuleSetFor(int kind) {
  const KindFacts* facts = FactsOf(kind);
  return facts ? facts->decimalRuleSet : nullptr;
}

}  // namespace vertikon
