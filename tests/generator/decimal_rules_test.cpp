// The decimal cards over their whole space: every kind, every maximum, every card number and
// two seeds. Every slot is checked for its type, the limits, the rotations of signs, order,
// lengths and places, and the card for magnitudes that repeat; every answer is recomputed by
// the test's own exact arithmetic. The rejection loops are measured over the same space.

#include "decimal_rules.h"
#include "kind_space.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "decimal_sweep.h"
#include "random_source.h"

namespace vertikon {
namespace {

// The length of the text gives the digit count, the value gives the limit M.
struct Maximum {
  const char* text;
  std::int64_t value;
};
constexpr Maximum kMaxima[] = {
    {"100", 100}, {"1000", 1000}, {"10000", 10000}, {"100000", 100000}, {"1000000", 1000000}};
constexpr std::uint64_t kSeeds[] = {7, 20261223};
constexpr int kLastCard = 9999;
// The signs turn with t % 4 and some places with t / 3 % 3, which has the period 9. The least
// common multiple of 4 and 9 is 36, and the shorter rotations divide it.
constexpr int kResidues = 36;  // every rotation repeats after 36 turns

int SignOf(Decimal x) { return x.thousandths > 0 ? 1 : x.thousandths < 0 ? -1 : 0; }
bool IsDecimal(Decimal x) { return Places(x) >= 1; }
// Zero is excluded, since it has types of its own.
bool BelowOne(Decimal x) { return x.thousandths != 0 && Abs(x) < Decimal::Whole(1); }
// 10 is refused although 20 and 30 pass; powers of ten are the factors of P1 and Q1.
bool IsSmallFactor(Decimal x) {
  return IsWhole(x) && Abs(x) >= Decimal::Whole(2) && Abs(x) <= Decimal::Whole(99) &&
         Abs(x) != Decimal::Whole(10);
}
Decimal TenthPower(int k) { return Decimal{TenTo(3 - k)}; }

// The division drops the unused places first: 2,75 is 2750 thousandths with two places, 2750 / 10
// = 275, and the last digit is 5.
std::int64_t LastDigit(Decimal x) { return Abs(x).thousandths / TenTo(3 - Places(x)) % 10; }

// Length and places as a free operand has them; a whole free operand never ends in 0.
bool HasShape(Decimal x, int length, int places) {
  if (Length(x) != length || Places(x) != places) return false;
  // The last written digit of a number with places is non-zero already, so only whole numbers need
  // the test: 350 fails, 357 passes. A remainder keeps the sign, so negative numbers work as well.
  return places > 0 || x.thousandths / 1000 % 10 != 0;
}

// The rotations of slot s on card c, restated.
struct Turn {
  // c is the card, s the slot, t their sum, and w the digit count of the maximum less one, so M =
  // 10^w. byParity is set for maxima up to 1000.
  int c, s, t, w;
  bool byParity;
  int D(int n) const {
    const int r = c + n;
    // Two lengths take turns here: 1 and 2 for M = 100. The three-way turn below would give w - 2
    // = 0 digits for that maximum.
    if (byParity) return r % 2 == 1 ? w - 1 : w;
    // For M = 10000, w is 4 and the lengths run 4, 2, 3 as r goes up by one.
    return r % 3 == 0 ? w : r % 3 == 1 ? w - 2 : w - 1;
  }
  int D1() const { return D(s); }
  // One turn ahead of D1 in the same rotation, so the two lengths of a slot differ. P1 and P2 are
  // related in the same way.
  int D2() const { return D(s + 1); }
  int P1() const { return 1 + t % 3; }
  int P2() const { return 1 + (t + 1) % 3; }
  // Sign1 changes every two turns and Sign2 every turn, so four turns in a row give (+, +), (+,
  // -), (-, +) and (-, -).
  int Sign1() const { return t % 4 <= 1 ? 1 : -1; }
  int Sign2() const { return t % 2 == 0 ? 1 : -1; }
  int Opposite1() const { return t % 2 == 0 ? 1 : -1; }
  bool SpecialSecond() const { return t % 2 == 1; }
  int Parity() const { return t % 2 == 0 ? 1 : -1; }
  // The places of two factors whose places add up to 3.
  int PlacesA() const { return 1 + t % 2; }
  // The product of two such factors has at most three places, which is as fine as a Decimal can
  // hold.
  int PlacesB() const { return 3 - PlacesA(); }
};

struct Example {
  Turn turn;
  Decimal max;
  // For a subtraction b is stored negated, so the additive checks see a sum in both cases.
  Decimal a, b, r;  // the pair of the type, and its exact result
  // Tells whether the operand takes part in the search for repeated magnitudes. A check clears it
  // for constants and for an operand that copies the other's modulus.
  bool countA = true, countB = true;
  std::string problem;

  void Require(bool ok, const char* what) {
    // Only the first failure is kept; later ones are often its consequences.
    if (!ok && problem.empty()) problem = what;
  }
  bool Signs(int first, int second) const { return SignOf(a) == first && SignOf(b) == second; }
  bool FreeSigns() const { return Signs(turn.Sign1(), turn.Sign2()); }
  bool OppositeSigns() const { return Signs(turn.Opposite1(), -turn.Opposite1()); }
  // The special operand of a type of either order and the other one.
  Decimal Special() const { return turn.SpecialSecond() ? b : a; }
  Decimal Other() const { return turn.SpecialSecond() ? a : b; }
  // The conditional yields the flag itself, not a copy, so the assignment reaches the member of
  // the special operand.
  void SpecialIsConstant() { (turn.SpecialSecond() ? countB : countA) = false; }
};

using Check = void (*)(Example&);

// --- addition types, on (a, b) with r = a + b ---
const Check kAdditiveChecks[12] = {
    [](Example& e) {  // S1 different places
      e.Require(e.FreeSigns(), "signs");
      e.Require(HasShape(e.a, e.turn.D1(), e.turn.P1()), "first free operand");
      e.Require(HasShape(e.b, e.turn.D2(), e.turn.P2()), "second free operand");
      e.Require(Places(e.a) != Places(e.b) && IsDecimal(e.a) && IsDecimal(e.b), "places");
    },
    [](Example& e) {  // S2 whole and decimal
      e.Require(e.FreeSigns(), "signs");
      // The whole number stands first on even turns and second on odd ones; its length follows D1
      // on either side.
      e.Require(HasShape(e.Special(), e.turn.D1(), 0), "whole operand");
      e.Require(HasShape(e.Other(), e.turn.D2(), e.turn.P2()), "decimal operand");
    },
    [](Example& e) {  // S3 whole sum
      e.Require(e.FreeSigns(), "signs");
      e.Require(HasShape(e.a, e.turn.D1(), e.turn.P1()), "first free operand");
      // b completes a to a whole number, as 1,25 does for 2,75, so its length and places are not
      // prescribed. A sum of 0 is refused because that is S4.
      e.Require(IsDecimal(e.b), "b decimal");
      e.Require(IsWhole(e.r) && e.r.thousandths != 0, "whole sum");
    },
    [](Example& e) {  // S4 opposite numbers
      e.Require(SignOf(e.a) == e.turn.Sign1(), "sign");
      e.Require(HasShape(e.a, e.turn.D1(), e.turn.P1()), "free operand");
      e.Require(e.b == -e.a, "b = -a");
      // b has the modulus of a by design; left counted, the pair would be reported as a repeat.
      e.countB = false;
    },
    [](Example& e) {  // S5 zero
      e.Require(e.Special().thousandths == 0, "zero");
      e.Require(SignOf(e.Other()) == e.turn.Sign1(), "sign");
      e.Require(HasShape(e.Other(), e.turn.D1(), e.turn.P1()), "free operand");
      e.SpecialIsConstant();
    },
    [](Example& e) {  // S6 nearly zero
      e.Require(e.OppositeSigns(), "opposite signs");
      e.Require(HasShape(e.a, e.turn.D1(), e.turn.P1()), "free operand");
      e.Require(IsDecimal(e.b), "b decimal");
      // Decimal{100} is 100 thousandths, so the sum must lie strictly between -0,1 and 0,1 without
      // being 0.
      e.Require(e.r.thousandths != 0 && Abs(e.r) < Decimal{100}, "nearly zero");
    },
    [](Example& e) {  // S7 inner zero
      e.Require(e.FreeSigns(), "signs");
      // An inner zero needs a digit on both sides, so a length of 1 or 2 is raised to 3, as in
      // 20,5 or 2,05.
      e.Require(HasInnerZero(e.a) && Length(e.a) == std::max(e.turn.D1(), 3) &&
                    Places(e.a) == e.turn.P1(),
                "inner zero");
      e.Require(HasShape(e.b, e.turn.D2(), e.turn.P2()), "second free operand");
    },
    [](Example& e) {  // S8 sign change
      e.Require(e.OppositeSigns(), "opposite signs");
      e.Require(HasShape(e.a, e.turn.D1(), e.turn.P1()), "free operand");
      // With opposite signs the larger modulus decides the sign of the sum: 3,2 + (-5,7) = -2,5.
      e.Require(IsDecimal(e.b) && Abs(e.b) > Abs(e.a), "b decimal and larger");
      e.Require(SignOf(e.r) == SignOf(e.b), "sign of the sum");
    },
    [](Example& e) {  // S9 both negative
      e.Require(e.Signs(-1, -1), "both negative");
      e.Require(HasShape(-e.a, e.turn.D1(), e.turn.P1()), "first free operand");
      e.Require(HasShape(-e.b, e.turn.D2(), e.turn.P2()), "second free operand");
    },
    [](Example& e) {  // S10 plus or minus M
      e.Require(e.Signs(e.turn.Parity(), e.turn.Parity()), "signs");
      e.Require(HasShape(e.a, e.turn.D1(), e.turn.P1()), "free operand");
      e.Require(IsDecimal(e.b), "b decimal");
      // The sum reaches the limit exactly: for M = 1000 and a = 2,75, b has to be 997,25.
      e.Require(e.r == (e.turn.Parity() > 0 ? e.max : -e.max), "sum of modulus M");
    },
    [](Example& e) {  // S11 both below one
      e.Require(e.FreeSigns(), "signs");
      // A number below one has no more significant digits than places, so the length is cut to the
      // places. Length 1 with three places gives numbers like 0,007.
      e.Require(HasShape(e.a, std::min(e.turn.D1(), e.turn.P1()), e.turn.P1()), "first");
      e.Require(HasShape(e.b, std::min(e.turn.D2(), e.turn.P2()), e.turn.P2()), "second");
      e.Require(BelowOne(e.a) && BelowOne(e.b), "below one");
    },
    [](Example& e) {  // S12 equal numbers
      e.Require(SignOf(e.a) == e.turn.Sign1(), "sign");
      e.Require(HasShape(e.a, e.turn.D1(), e.turn.P1()), "free operand");
      e.Require(e.b == e.a, "b = a");
      e.countB = false;
    },
};

// Two decimal factors with places adding up to 3 and lengths within 10^W of product.
bool HasProductShape(const Example& e, Decimal a, Decimal b) {
  const int la = e.turn.D1();
  // The product has at most la + lb digits, three of them after the comma, so la + lb <= w + 3
  // keeps it below 10^w. For w = 5, la = 4 and D2 = 5, lb is cut to 4.
  const int lb = std::min(e.turn.D2(), e.turn.w + 3 - la);
  return HasShape(a, la, e.turn.PlacesA()) && HasShape(b, lb, e.turn.PlacesB());
}

// --- multiplication types, r = a · b ---
const Check kMultiplicationChecks[12] = {
    [](Example& e) {  // P1 by 10, 100, 1000
      // For M = 100, w is 2 and k stays within 1..2, because the factor 1000 would itself exceed
      // the maximum.
      const int k = 1 + e.turn.t % std::min(3, e.turn.w);
      e.Require(e.Special() == Decimal::Whole(TenTo(k)), "power of ten");
      e.Require(SignOf(e.Other()) == e.turn.Sign1(), "sign");
      // The places run from k to 3. With at least k places among at most w digits, moving the
      // comma k places keeps the product below M: 1,25 · 100 = 125 needs three digits and fits M =
      // 1000.
      e.Require(HasShape(e.Other(), e.turn.D1(), k + (e.turn.t / 3) % (4 - k)), "other");
      e.SpecialIsConstant();
    },
    [](Example& e) {  // P2 by 0,1, 0,01, 0,001
      const int k = 1 + e.turn.t % 3;
      e.Require(e.Special() == TenthPower(k), "power of a tenth");
      e.Require(SignOf(e.Other()) == e.turn.Sign1(), "sign");
      // Here the places run from 0 to 3 - k, since the factor adds k more: 1,5 · 0,01 = 0,015 just
      // fits.
      e.Require(HasShape(e.Other(), e.turn.D1(), (e.turn.t / 3) % (4 - k)), "other");
      e.SpecialIsConstant();
    },
    [](Example& e) {  // P3 by 1 or -1
      // The sign and the position both depend on t % 2, so the factor 1 stands first and the
      // factor -1 second.
      e.Require(e.Special() == Decimal::Whole(e.turn.Parity()), "one");
      e.Require(SignOf(e.Other()) == e.turn.Sign1(), "sign");
      e.Require(HasShape(e.Other(), e.turn.D1(), e.turn.P1()), "other");
      e.SpecialIsConstant();
    },
    [](Example& e) {  // P4 by 0
      e.Require(e.Special().thousandths == 0, "zero");
      e.Require(SignOf(e.Other()) == e.turn.Sign1(), "sign");
      e.Require(HasShape(e.Other(), e.turn.D1(), e.turn.P1()), "other");
      e.SpecialIsConstant();
    },
    [](Example& e) {  // P5 small product
      e.Require(e.FreeSigns(), "signs");
      e.Require(HasShape(e.a, std::min(e.turn.D1(), e.turn.PlacesA()), e.turn.PlacesA()) &&
                    HasShape(e.b, std::min(e.turn.D2(), e.turn.PlacesB()), e.turn.PlacesB()),
                "shapes");
      e.Require(BelowOne(e.a) && BelowOne(e.b), "below one");
      // Both factors below one are not enough: 0,3 · 0,29 = 0,087 passes, while 0,5 · 0,25 = 0,125
      // is too large.
      e.Require(e.r.thousandths != 0 && Abs(e.r) < Decimal{100}, "small product");
    },
    [](Example& e) {  // P6 whole product
      e.Require(e.FreeSigns(), "signs");
      const bool fivesFirst = (e.turn.t / 3) % 2 == 0;
      // These are the places of the two factors, one or two each, in four pairs over four turns;
      // the order changes every three turns. At t = 3 both have two places, as in 0,16 · 6,25 = 1.
      const int fives = 1 + e.turn.t % 2, twos = 1 + (e.turn.t / 2) % 2;
      e.Require(
          Places(e.a) == (fivesFirst ? fives : twos) && Places(e.b) == (fivesFirst ? twos : fives),
          "places");
      e.Require(IsWhole(e.r) && e.r.thousandths != 0, "whole product");
    },
    [](Example& e) {  // P7 decimal by whole
      e.Require(e.FreeSigns(), "signs");
      e.Require(IsSmallFactor(e.Special()), "whole factor");
      e.Require(HasShape(Abs(e.Other()), e.turn.D1(), e.turn.P1()), "decimal");
    },
    [](Example& e) {  // P8 decimal by decimal
      e.Require(e.FreeSigns(), "signs");
      e.Require(IsDecimal(e.a) && IsDecimal(e.b), "decimal");
      e.Require(Abs(e.a) > Decimal::Whole(1) && Abs(e.b) > Decimal::Whole(1), "above one");
      // Each factor gets at least one digit before the comma, and both together at most w, which
      // keeps the product below 10^w. For w = 2 both get one. Since w is at least 2, the lower
      // bounds of clamp stay within the upper ones.
      const int wholeA = std::clamp(e.turn.D1() - e.turn.PlacesA(), 1, e.turn.w - 1);
      const int wholeB = std::clamp(e.turn.D2() - e.turn.PlacesB(), 1, e.turn.w - wholeA);
      e.Require(HasShape(Abs(e.a), wholeA + e.turn.PlacesA(), e.turn.PlacesA()) &&
                    HasShape(Abs(e.b), wholeB + e.turn.PlacesB(), e.turn.PlacesB()),
                "shapes");
    },
    [](Example& e) {  // P9 inner zero
      e.Require(e.FreeSigns(), "signs");
      const Decimal x = Abs(e.Special());
      // The factor with the zero has at least three digits, for instance 3,05, and meets a
      // one-digit factor on the other side.
      e.Require(
          HasInnerZero(x) && Length(x) == std::max(e.turn.D1(), 3) && Places(x) == e.turn.P1(),
          "inner zero");
      e.Require(IsWhole(e.Other()) && Abs(e.Other()) >= Decimal::Whole(2) &&
                    Abs(e.Other()) <= Decimal::Whole(9),
                "digit factor");
    },
    [](Example& e) {  // P10 square
      e.Require(e.Signs(e.turn.Parity(), e.turn.Parity()), "signs");
      e.Require(e.a == e.b, "a = b");
      // One place is the limit because squaring doubles it, and two would give four. The length
      // keeps the square below M: for w = 4 it is at most 3, and 99,9 squared is 9980,01.
      e.Require(HasShape(Abs(e.a), std::min(e.turn.D1(), 1 + e.turn.w / 2), 1), "shape");
      e.countB = false;
    },
    [](Example& e) {  // P11 both negative
      e.Require(e.Signs(-1, -1), "both negative");
      e.Require(HasProductShape(e, -e.a, -e.b), "shapes");
    },
    [](Example& e) {  // P12 vanishing zero
      e.Require(e.FreeSigns(), "signs");
      const bool fiveFirst = (e.turn.t / 3) % 2 == 0;
      int la = e.turn.D1(), lb = std::min(e.turn.D2(), e.turn.w + 3 - la);
      // Both factors need two digits or more. The one ending in 5 is raised first and the other
      // fitted to what is left of w + 3, so the order of the two statements matters.
      if (fiveFirst) la = std::max(la, 2), lb = std::clamp(lb, 2, e.turn.w + 3 - la);
      if (!fiveFirst) lb = std::max(lb, 2), la = std::clamp(la, 2, e.turn.w + 3 - lb);
      e.Require(
          HasShape(Abs(e.a), la, e.turn.PlacesA()) && HasShape(Abs(e.b), lb, e.turn.PlacesB()),
          "shapes");
      e.Require(LastDigit(fiveFirst ? e.a : e.b) == 5, "factor ending in 5");
      // The last digits multiply to a zero that drops out: 2,5 · 1,24 = 3,1 has one place instead
      // of three. A whole product is refused here, as that is P6.
      e.Require(IsDecimal(e.r) && Places(e.r) < Places(e.a) + Places(e.b), "vanishing zero");
    },
};

// --- division types, r = a : b ---
const Check kDivisionChecks[12] = {
    [](Example& e) {  // Q1 by 10, 100, 1000
      const int k = 1 + e.turn.t % std::min(3, e.turn.w);
      e.Require(e.b == Decimal::Whole(TenTo(k)), "power of ten");
      e.Require(SignOf(e.a) == e.turn.Sign1(), "sign");
      // The quotient gains k places, so the dividend may have at most 3 - k: 12,5 : 100 = 0,125.
      e.Require(HasShape(Abs(e.a), e.turn.D1(), (e.turn.t / 3) % (4 - k)), "dividend");
      e.countB = false;
    },
    [](Example& e) {  // Q2 by 0,1, 0,01, 0,001
      const int k = 1 + e.turn.t % 3;
      e.Require(e.b == TenthPower(k), "power of a tenth");
      e.Require(SignOf(e.a) == e.turn.Sign1(), "sign");
      // Dividing by 0,01 multiplies by 100. At least k places in the dividend leave room for that,
      // so the quotient stays below M.
      e.Require(HasShape(Abs(e.a), e.turn.D1(), k + (e.turn.t / 3) % (4 - k)), "dividend");
      e.countB = false;
    },
    [](Example& e) {  // Q3 by 1 or -1
      // The special number of a division is tied to its side, so these checks name b directly and
      // do not use Special().
      e.Require(e.b == Decimal::Whole(e.turn.Parity()), "one");
      e.Require(SignOf(e.a) == e.turn.Sign1(), "sign");
      e.Require(HasShape(Abs(e.a), e.turn.D1(), e.turn.P1()), "dividend");
      e.countB = false;
    },
    [](Example& e) {  // Q4 equal moduli
      e.Require(e.FreeSigns(), "signs");
      e.Require(Abs(e.a) == Abs(e.b) && HasShape(Abs(e.a), e.turn.D1(), e.turn.P1()), "moduli");
      e.Require(Abs(e.r) == Decimal::Whole(1), "quotient");
      e.countB = false;
    },
    [](Example& e) {  // Q5 zero dividend
      e.Require(e.a.thousandths == 0, "zero");
      // The zero dividend has no sign, so the divisor takes the second sign of the rotation.
      e.Require(SignOf(e.b) == e.turn.Sign2(), "sign");
      e.Require(HasShape(Abs(e.b), e.turn.D1(), e.turn.P1()), "divisor");
      e.countA = false;
    },
    [](Example& e) {  // Q6 decimal by whole
      e.Require(e.FreeSigns(), "signs");
      // The quotient has the free shape and the dividend is its product with the divisor. It must
      // still be decimal: 2,35 · 4 = 9,4 passes, 2,5 · 4 = 10 does not.
      e.Require(IsDecimal(e.a) && IsSmallFactor(e.b), "operands");
      e.Require(HasShape(Abs(e.r), e.turn.D1(), e.turn.P1()), "quotient");
    },
    [](Example& e) {  // Q7 whole quotient
      e.Require(e.FreeSigns(), "signs");
      e.Require(IsDecimal(e.a) && HasShape(Abs(e.b), e.turn.D1(), e.turn.P1()), "operands");
      // A quotient of modulus 1 would be the equal moduli of Q4.
      e.Require(IsWhole(e.r) && Abs(e.r) >= Decimal::Whole(2), "whole quotient");
    },
    [](Example& e) {  // Q8 whole by decimal
      e.Require(e.FreeSigns(), "signs");
      const int places = 1 + e.turn.t % 2;
      e.Require(IsWhole(e.a) && e.a.thousandths != 0, "whole dividend");
      // As many digits as places puts the divisor between 0 and 1, so the quotient exceeds the
      // dividend: 3 : 0,4 = 7,5.
      e.Require(HasShape(Abs(e.b), places, places), "divisor");
      e.Require(Abs(e.r) > Abs(e.a), "quotient above the dividend");
    },
    [](Example& e) {  // Q9 small quotient
      e.Require(e.FreeSigns(), "signs");
      e.Require(IsSmallFactor(e.b), "whole divisor");
      const int places = 2 + e.turn.t % 2;
      // One significant digit fewer than places leaves a zero right after the comma: 0,07 for two
      // places, 0,045 for three.
      e.Require(HasShape(Abs(e.r), std::min(e.turn.D1(), places - 1), places), "quotient");
      e.Require(e.r.thousandths != 0 && Abs(e.r) < Decimal{100}, "small quotient");
    },
    [](Example& e) {  // Q10 inner zero in the quotient
      e.Require(e.FreeSigns(), "signs");
      const int length = std::max(e.turn.D1(), 3);
      e.Require(IsDecimal(e.r) && HasInnerZero(e.r) && Length(e.r) == length &&
                    Places(e.r) == e.turn.PlacesA(),
                "quotient");
      // The dividend is quotient times divisor, so the two lengths share the w + 3 digits and
      // their places add up to 3.
      e.Require(HasShape(Abs(e.b), std::min(e.turn.D2(), e.turn.w + 3 - length), e.turn.PlacesB()),
                "divisor");
    },
    [](Example& e) {  // Q11 whole by whole
      e.Require(e.FreeSigns(), "signs");
      e.Require(IsWhole(e.a) && IsWhole(e.b), "whole operands");
      // The quotient must come out with exactly this many places: 3 : 8 = 0,375 suits a turn with
      // t % 3 = 2.
      e.Require(Places(e.r) == 1 + e.turn.t % 3, "decimal quotient");
    },
    [](Example& e) {  // Q12 both negative
      e.Require(e.Signs(-1, -1), "both negative");
      e.Require(IsDecimal(e.a) && HasShape(-e.b, e.turn.D1(), e.turn.P1()), "operands");
      // The divisor has P1 places already, so the quotient may add at most 3 - P1 before the
      // dividend needs a fourth. With P1 = 3 the quotient is a whole digit.
      const int places = (e.turn.t / 3) % (4 - e.turn.P1());
      e.Require(HasShape(e.r, places + 1, places) && e.r != Decimal::Whole(1), "quotient");
    },
};

Check CheckOf(const std::string& type) {
  // The number after the letter counts from 1: "P10" gives index 9 of the multiplication checks.
  const auto index = static_cast<std::size_t>(std::stoi(type.substr(1)) - 1);
  if (type[0] == 'S') return kAdditiveChecks[index];
  if (type[0] == 'P') return kMultiplicationChecks[index];
  return kDivisionChecks[index];
}

bool Subtracts(int kind, int slot) {
  // Kind 3 subtracts in its second half and kind 7 in slots 4 to 6.
  return kind == 2 || (kind == 3 && slot >= 7) || (kind == 7 && slot >= 4 && slot <= 6);
}

// The first problem of a card, or "".
std::string CheckCard(int kind, const Maximum& max, int card, const SlotPairs& table) {
  // Collects moduli over the whole card, so a repeat is found between distant slots too.
  std::vector<std::int64_t> magnitudes;
  for (int slot = 1; slot <= 12; ++slot) {
    const std::string type = testing::kDecimalPlans[kind - 1][slot - 1];
    const SlotOperands& cells = table[slot];
    // For card 5, slot 3 and M = 10000 the turn is {5, 3, 8, 4, false}.
    Example e{{card, slot, card + slot, static_cast<int>(std::string(max.text).size()) - 1,
               max.value <= 1000},
              Decimal::Whole(max.value),
              cells.first,
              Subtracts(kind, slot) ? -cells.second : cells.second,
              {},
              true,
              true,
              {}};
    const std::optional<Decimal> r = testing::ExactResult(type[0], e.a, e.b);
    const std::string where = "slot " + std::to_string(slot) + " (" + type + "): ";
    // Returns before r is read, since an empty optional has no value to check.
    if (!r) return where + "no exact result of at most three places";
    e.r = *r;
    // The generator's own arithmetic is compared with the test's, so an error they do not share
    // cannot hide in the answers.
    if (type[0] == 'P' && Product(e.a, e.b) != r) return where + "product differs";
    if (type[0] == 'Q' && Quotient(e.a, e.b) != r) return where + "quotient differs";
    // M itself is allowed; S10 depends on that.
    if (Abs(e.a) > e.max || Abs(e.b) > e.max || Abs(e.r) > e.max) return where + "beyond M";
    CheckOf(type)(e);
    if (!e.problem.empty()) return where + e.problem;
    if (e.countA && e.countB && Abs(e.a) == Abs(e.b)) return where + "operands repeat";
    for (const auto& [counts, x] : {std::pair{e.countA, e.a}, std::pair{e.countB, e.b}}) {
      if (!counts) continue;
      // The sign is ignored: 2,5 in one slot and -2,5 in another count as a repeat.
      if (std::count(magnitudes.begin(), magnitudes.end(), Abs(x).thousandths) != 0)
        return where + "magnitude " + DecimalText(x) + " repeats";
      magnitudes.push_back(Abs(x).thousandths);
    }
  }
  return "";
}

class DecimalCardSpace : public ::testing::TestWithParam<int> {};

TEST_P(DecimalCardSpace, EverySlotHoldsItsTypeAndTheLimits) {
  const int kind = GetParam();
  const KindFacts& facts = *FactsOf(kind);
  for (const Maximum& max : kMaxima) {
    for (const std::uint64_t seed : kSeeds) {
      // The source is seeded once for all cards of this maximum, so a failing card can be
      // reproduced only by filling the cards before it as well.
      SeededRandom random(seed);
      for (int card = 1; card <= kLastCard; ++card) {
        DecimalCard context(random, max.value,
                            static_cast<std::int32_t>(std::string(max.text).size()), card);
        SlotPairs table;
        FillDecimalSlots(facts, context, table);
        const std::string problem = CheckCard(kind, max, card, table);
        // Stops this kind at its first bad card, as thousands of later ones might fail for the
        // same reason.
        ASSERT_EQ(problem, "") << "max " << max.text << ", seed " << seed << ", card " << card;
      }
    }
  }
}

// Every slot's loop accepts at least one try in a hundred on average, for every maximum and
// every residue of the card number.
TEST_P(DecimalCardSpace, EveryDrawAcceptsOneTryInAHundred) {
  const int kind = GetParam();
  const KindFacts& facts = *FactsOf(kind);
  for (const Maximum& max : kMaxima) {
    // Tries are summed per residue, because an average over the whole space could hide one
    // rotation in which a slot rarely succeeds.
    std::array<SlotTries, kResidues> tries{};
    std::array<std::int64_t, kResidues> cards{};
    for (const std::uint64_t seed : kSeeds) {
      SeededRandom random(seed);
      for (int card = 1; card <= kLastCard; ++card) {
        // With two seeds each residue gets 554 or 556 cards, enough for a steady average.
        const auto residue = static_cast<std::size_t>(card % kResidues);
        DecimalCard context(random, max.value,
                            static_cast<std::int32_t>(std::string(max.text).size()), card,
                            &tries[residue]);
        SlotPairs table;
        FillDecimalSlots(facts, context, table);
        ++cards[residue];
      }
    }
    for (std::size_t residue = 0; residue < tries.size(); ++residue)
      for (std::size_t slot = 0; slot < 12; ++slot)
        EXPECT_LE(tries[residue][slot], 100 * cards[residue])
            << "max " << max.text << ", residue " << residue << ", slot " << slot + 1 << ": "
            << static_cast<double>(tries[residue][slot]) / static_cast<double>(cards[residue])
            << " tries a card";
  }
}

// A source stuck at 0 draws the same magnitudes again and again: the card still ends, with a
// repeated magnitude once a slot has tried long enough, and within the limits.
class StuckRandom final : public RandomSource {
 public:
  void Seed(std::uint64_t) override {}
  // 0 is a legal draw under every positive bound, so the fill meets valid but unchanging values.
  std::int32_t Random(std::int32_t) override { return 0; }
};

TEST(DecimalCardDraws, ASlotThatFindsNoNewMagnitudeRepeatsOneRatherThanHang) {
  for (int kind = 1; kind <= kKindCount; ++kind) {
    StuckRandom random;
    SlotTries tries{};
    DecimalCard card(random, 1000, 4, 1, &tries);
    SlotPairs table;
    FillDecimalSlots(*FactsOf(kind), card, table);
    // The busiest slot must stop at exactly this count: fewer tries would mean that no slot
    // reached its limit, more that the limit did not hold.
    EXPECT_EQ(*std::max_element(tries.begin(), tries.end()), 100000) << "kind " << kind;
    for (int slot = 1; slot <= 12; ++slot) {
      const Decimal a = table[slot].first;
      const Decimal b = Subtracts(kind, slot) ? -table[slot].second : table[slot].second;
      const std::optional<Decimal> r =
          testing::ExactResult(testing::kDecimalPlans[kind - 1][slot - 1][0], a, b);
      // An assertion, because the next line reads the value. Shapes are not checked here, only
      // that the result is exact and within the limit.
      ASSERT_TRUE(r) << "kind " << kind << ", slot " << slot;
      EXPECT_LE(Abs(*r), Decimal::Whole(1000)) << "kind " << kind << ", slot " << slot;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, DecimalCardSpace, testing::EveryKind(),
                         [](const auto& testInfo) {
                           // Names the runs Kind1, Kind2 and so on, so a failure shows its kind
                           // directly instead of an index.
                           return "Kind" + std::to_string(testInfo.param);
                         });

}  // namespace
}  // namespace vertikon
