#pragma once
// The decimal cards: every kind has a fixed plan of 12 example types, and the card number
// rotates signs, lengths, places and operand order. A slot is drawn whole and drawn again
// from the start until it meets its type and brings no magnitude the card already holds.
//
//   decimal                  the value type, its written form and exact arithmetic
//   decimal_rules            this header: the card's context, the rotations, the plans
//   decimal_additive         the addition types, also printed as subtractions
//   decimal_multiplication   the multiplication types
//   decimal_division         the division types
//   (operation_kinds)        each kind's plan: the type of every slot

#include <array>
#include <cstdint>
#include <optional>

#include "decimal.h"
#include "operand_table.h"
#include "operation_kinds.h"
#include "random_source.h"
#include "rotations.h"

namespace vertikon {

// Tries of each slot's draw, slot s at index s - 1, summed over the cards drawn with it.
using SlotTries = std::array<std::int64_t, 12>;

// The length and places of a free operand.
struct Shape {
  int length;
  int places;
};

// What one card's draws need: the draws, the maximum, the card number and the magnitudes
// the card holds so far.
class DecimalCard {
 public:
  // maxDigits: the number of characters of the max-number text.
  DecimalCard(RandomSource& random, std::int64_t maxNumber, std::int32_t maxDigits,
              std::int32_t cardNumber, SlotTries* tries = nullptr);

  DecimalDraws& Draws() { return draws_; }
  Decimal Max() const { return Decimal::Whole(maxNumber_); }
  std::int64_t MaxNumber() const { return maxNumber_; }
  int Widest() const { return widest_; }  // W: the digits of the widest whole operand
  int CardNumber() const { return cardNumber_; }

  // t = card number + slot, the turn every rotation of a slot is read from.
  int Turn(int slot) const { return cardNumber_ + slot; }
  // The whole numbers' digit rule D(n) of the maximum, on the turn CardNumber + n.
  int DigitRule(int n) const { return vertikon::DigitRule(widest_ + 1, cardNumber_ + n); }
  // P: (+,+), (+,-), (-,+), (-,-) by t mod 4.
  Signs FreeSigns(int slot) const;
  // (+,-), (-,+) by t mod 2.
  Signs OppositeSigns(int slot) const;
  // In a type of either order the special operand stands second on an odd turn.
  bool SpecialSecond(int slot) const { return Turn(slot) % 2 == 1; }
  Shape FirstFree(int slot) const;
  Shape SecondFree(int slot) const;

  bool IsNewMagnitude(Decimal x) const;
  void RecordMagnitude(Decimal x);
  void CountTry(int slot);

 private:
  DecimalDraws draws_;
  std::int64_t maxNumber_;
  int widest_;
  int cardNumber_;
  std::array<std::int64_t, 24> magnitudes_{};
  int magnitudeCount_ = 0;
  SlotTries* tries_;
};

// How an operand of a drawn pair takes part in the card's magnitudes: a type's fixed
// constants (0, 1, 10^k, 10^-k) take no part, and b = ±a counts once.
enum class Role : std::uint8_t { Counted, Constant, Tied };

// The pair (a, b) of a type, before a subtraction slot prints it as (a, -b).
struct DecimalCandidate {
  Decimal a;
  Decimal b;
  Role aRole = Role::Counted;
  Role bRole = Role::Counted;
};

// x with the given sign (+1 or -1) in place of its own.
inline Decimal WithSign(int sign, Decimal x) { return sign < 0 ? -x : x; }
// The pair of a type of either order: the special operand second on an odd turn, first on an
// even one, each position with its sign.
DecimalCandidate InEitherOrder(const DecimalCard& card, int slot, Decimal special, Role specialRole,
                               Decimal other, Signs signs);

// One try of type 1..12 of a family for a slot: nothing when the try is rejected.
std::optional<DecimalCandidate> DrawAdditiveType(int type, DecimalCard& card, int slot);
std::optional<DecimalCandidate> DrawMultiplicationType(int type, DecimalCard& card, int slot);
std::optional<DecimalCandidate> DrawDivisionType(int type, DecimalCard& card, int slot);

// A decimal card of the kind: all 12 slots, in ascending slot order, each drawn by the type
// its plan gives it.
void FillDecimalSlots(const KindFacts& kind, DecimalCard& card, SlotPairs& table);

}  // namespace vertikon
