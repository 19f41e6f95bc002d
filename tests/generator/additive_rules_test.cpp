/*
 * Checks the two fillers of the twelve-slot operand table from two sides. Scripted draws replay
 * single cards, where both the finished table and the number of draws used must match exactly. A
 * seeded sweep then fills every card from 1 to 9999 at every maximum and hands each table to a
 * checker, which returns the first broken rule or an empty string. The checkers work out digit
 * counts and placements from the card number and the maximum, not from the filler's own state. In
 * every run the maximum and card number are set and the operands cleared before a filler is
 * called.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "card_model.h"
#include "draw_script.h"
#include "integer_text.h"
#include "operand_cells.h"
#include "rule_sets.h"
#include "worked_examples.h"

namespace vertikon {
namespace {

using testing::DrawScript;

TEST(FillAdditiveSlots, ReplaysTheWorkedCard) {
  ScriptedRandom scripted;
  DrawScript script(scripted);
  testing::ScriptAdditionCardOne(script);
  CardModel model(scripted);
  model.SetMaxNumberText("100");
  model.CardNumber = 1;
  model.ClearOperands();
  FillAdditiveSlots(ContextOf(model));
  // A draw left over would mean the filler accepted something earlier than the script expects,
  // even if the table happened to look right.
  EXPECT_EQ(scripted.Remaining(), 0u);
  const OperandPair expected[] = {{12, 12},  {23, -23}, {-34, 34}, {-41, -41}, {0, 73},   {8, -92},
                                  {-44, 56}, {-3, -97}, {62, 15},  {38, -5},   {-71, 19}, {-64, 0}};
  for (int slot = 1; slot <= 12; ++slot)
    EXPECT_EQ(model.OperandTable[slot], expected[slot - 1]) << "slot " << slot;
  // The field still holds the count of the last slot filled: 1 + 12 = 13 is odd, so slot 12 takes
  // one digit less than the two that fit below 100.
  EXPECT_EQ(model.DigitCount, 1);  // D(12) on card 1
}

TEST(FillAdditiveSlots, RejectsMagnitudesAlreadyOnTheCard) {
  ScriptedRandom scripted;
  DrawScript script(scripted);
  // Slot 2 draws 12 again (rejected) and 60 (2x not below 100), then 23.
  script.Digits(12).Digits(12).Digits(61).Digits(23).Digits(34).Digits(41);
  // Slot 5 draws 77 (its complement 23 is taken), then 27.
  script.Digits(77).Digits(27).Digits(8).Digits(56).Digits(3);
  // Slot 9 draws x = y, then x + y = 100, then a fine pair.
  script.Digits(62).Digits(62).Digits(62).Digits(38).Digits(62).Digits(15);
  // Slot 10 takes 38 although slot 9 has just drawn it in the refused pair 62 + 38. A refused draw
  // does not count as being on the card.
  script.Digits(5).Digits(38).Digits(71).Digits(19).Digits(9).Digits(64);
  CardModel model(scripted);
  model.SetMaxNumberText("100");
  model.CardNumber = 1;
  model.ClearOperands();
  FillAdditiveSlots(ContextOf(model));
  // Each refused draw must have been consumed and replaced by the next one, so the script ends
  // exactly here.
  EXPECT_EQ(scripted.Remaining(), 0u);
  EXPECT_EQ(model.OperandTable[2], (OperandPair{23, -23}));
  EXPECT_EQ(model.OperandTable[5], (OperandPair{0, 73}));
  EXPECT_EQ(model.OperandTable[9], (OperandPair{62, 15}));
}

TEST(FillAdditionSubtractionSlots, FillsInItsOwnOrderAndSlotSixTakesTheDigitsOfSlotNine) {
  // Card 1, MaxNumber 1000: W = 3; D(4) = 2 (r = 5), D(5) = 3, D(9) = 3 (r = 10),
  // D(10) = 2, D(11) = 3, D(12) = 2.
  ScriptedRandom scripted;
  DrawScript script(scripted);
  // The script follows the order of filling, not of slots: those with a single magnitude come
  // first, then 3 to 6 and 10 to 12. Swapping two lines would send numbers to the wrong slots.
  script.Digits(111).Digits(222).Digits(333).Digits(444).Digits(555);  // slots 1, 2, 7, 8, 9
  script.Digits(123);                                                  // slot 3
  script.Digits(66);                                                   // slot 4: 66 + 934
  script.Digits(777);                                                  // slot 5: 777 + 223
  // By its own number slot 6 would take two digits (1 + 6 = 7 is odd). With the count of slot 9 (1
  // + 9 = 10 is even) it takes three, so 321 fits only under that rule.
  script.Digits(321).Digits(654);                                      // slot 6
  script.Digits(12).Digits(987);                                       // slot 10
  script.Digits(135).Digits(246);                                      // slot 11
  script.Digits(13).Digits(864);                                       // slot 12
  CardModel model(scripted);
  model.SetMaxNumberText("1000");
  model.CardNumber = 1;
  model.ClearOperands();
  FillAdditionSubtractionSlots(ContextOf(model));
  EXPECT_EQ(scripted.Remaining(), 0u);
  const OperandPair expected[] = {{0, 111},     {222, -222}, {123, 123},  {-66, -934},
                                  {-223, 777},  {321, -654}, {0, -333},   {444, 0},
                                  {-555, -555}, {987, 12},   {-135, 246}, {-864, -13}};
  for (int slot = 1; slot <= 12; ++slot)
    EXPECT_EQ(model.OperandTable[slot], expected[slot - 1]) << "slot " << slot;
}

// --- Sweep over every card, maximum and kind -------------------------------------------

struct Sweep {
  int card;
  std::int32_t max;
  // The digits of the widest numbers in use, one fewer than the maximum has: 3 for 1000.
  int widest;
  testing::WholeTable t;

  bool odd() const { return card % 2 == 1; }
  // D(n) recomputed from the digit table.
  int Digits(int n) const {
    // Up to 1000 the count alternates between W and W - 1. Above that it cycles through three
    // widths: at 10000 on card 1, slot 5 gives r = 6 and 4 digits, slot 6 gives r = 7 and 2, slot
    // 7 gives r = 8 and 3.
    const int r = card + n;
    if (max <= 1000) return r % 2 == 1 ? widest - 1 : widest;
    return widest - 2 + (r % 3 == 1 ? 0 : r % 3 == 2 ? 1 : 2);
  }
};

// Widened to 64 bits, so that neither the negation nor a later sum of two magnitudes can overflow.
std::int64_t Magnitude(std::int32_t v) { return std::llabs(v); }

// The magnitudes of the non-zero cells: each is new when drawn, so only the designed
// pairs repeat.
std::string CheckMagnitudesDistinct(const testing::WholeTable& table,
                                    std::map<int, int> designedPairs) {
  std::map<std::int64_t, int> seen;
  for (const OperandPair& pair : table) {
    if (pair.first != 0) ++seen[Magnitude(pair.first)];
    if (pair.second != 0) ++seen[Magnitude(pair.second)];
  }
  for (const auto& [slot, count] : designedPairs) {
    // Both cells of a designed slot hold the same magnitude, so its first cell is enough to look
    // it up. Once its count is right the entry is erased, and whatever remains must appear exactly
    // once.
    const std::int64_t m = Magnitude(table[slot].first);
    if (seen[m] != count) return "designed pair of slot " + IntToStr(slot) + " repeats wrongly";
    seen.erase(m);
  }
  for (const auto& [m, count] : seen)
    if (count != 1) return "magnitude " + IntToStr(m) + " appears " + IntToStr(count) + " times";
  return "";
}

std::string CheckAdditiveCard(const Sweep& s) {
  const testing::WholeTable& t = s.t;
  // Slots 1-4: x with (+,+) (+,-) (-,+) (-,-), 2x below the maximum, W digits.
  const int signs[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  for (int slot = 1; slot <= 4; ++slot) {
    const std::int32_t x = std::abs(t[slot].first);
    // One x taken from the first cell is compared with both cells, which proves equal magnitudes
    // and the signs together. A zero would pass here but fails the digit test below.
    if (t[slot].first != signs[slot - 1][0] * x || t[slot].second != signs[slot - 1][1] * x)
      return "slot " + IntToStr(slot) + " signs";
    // With a maximum of 100 this leaves 11 to 49 without the multiples of ten.
    if (DigitsOf(x) != s.widest || x % 10 == 0 || 2 * x >= s.max)
      return "slot " + IntToStr(slot) + " magnitude";
  }
  // Zero placement by card mod 4.
  const int zeroFirst[4] = {9, 5, 8, 12}, zeroSecond[4] = {8, 12, 9, 5};
  int zeros = 0;
  for (int slot = 1; slot <= 12; ++slot) zeros += (t[slot].first == 0) + (t[slot].second == 0);
  // The total of two, together with the two expected places, rules out a zero anywhere else. Card
  // 1 has them first in slot 5 and second in slot 12, as in {0, 73} and {-64, 0}.
  if (zeros != 2 || t[zeroFirst[s.card % 4]].first != 0 || t[zeroSecond[s.card % 4]].second != 0)
    return "zero placement";
  for (int slot = 5; slot <= 12; ++slot) {
    const OperandPair p = t[slot];
    // Slots 5 to 8 and 9 to 12 each run through the same four sign patterns as slots 1 to 4.
    const int k = (slot - 5) % 4;
    if ((p.first != 0 && (p.first > 0) != (signs[k][0] > 0)) ||
        (p.second != 0 && (p.second > 0) != (signs[k][1] > 0)))
      return "slot " + IntToStr(slot) + " signs";
    // With one number replaced by zero there is no order, sum or pair of widths left to compare.
    if (p.first == 0 || p.second == 0) continue;
    const std::int64_t a = Magnitude(p.first), b = Magnitude(p.second);
    // Odd cards put the smaller number first in slots 5 to 8 and the larger first in 9 to 12; even
    // cards do the reverse. Card 1 has {8, -92} and {62, 15}. Equal magnitudes could slip through
    // the larger-first side, but the distinctness check at the end catches them.
    const bool smallerFirst = (slot <= 8) == s.odd();
    if ((a < b) != smallerFirst) return "slot " + IntToStr(slot) + " operand order";
    const int d = s.Digits(slot);
    if (slot <= 8) {
      if (a + b != s.max) return "slot " + IntToStr(slot) + " does not reach the maximum";
      // Only one of the two needs the planned width, since its complement follows from the
      // maximum: 8 has one digit, 92 has two.
      if (DigitsOf(a) != d && DigitsOf(b) != d) return "slot " + IntToStr(slot) + " digits";
    } else {
      if (a + b >= s.max) return "slot " + IntToStr(slot) + " sum not below the maximum";
      const bool digitsOk = (DigitsOf(a) == d && DigitsOf(b) == s.widest) ||
                            (DigitsOf(b) == d && DigitsOf(a) == s.widest);
      if (!digitsOk) return "slot " + IntToStr(slot) + " digits";
    }
  }
  // Kind 1: one sum of modulus max, negative on odd cards; kind 2: both +max and -max.
  int sumsAtMax = 0, sumSign = 0;
  // Slots 6 and 7 have opposite signs and never hold a zero, so they give the differences +max and
  // -max. Of slots 5 and 8, the zero spoils one: slot 5 on odd cards, leaving the sum -max in slot
  // 8, and slot 8 on even cards, leaving +max in slot 5.
  bool plusMax = false, minusMax = false;
  for (int slot = 1; slot <= 12; ++slot) {
    const std::int64_t sum = std::int64_t{t[slot].first} + t[slot].second;
    const std::int64_t difference = std::int64_t{t[slot].first} - t[slot].second;
    if (std::llabs(sum) > s.max || std::llabs(difference) > s.max)
      return "result beyond the maximum";
    if (std::llabs(sum) == s.max) {
      ++sumsAtMax;
      sumSign = sum > 0 ? 1 : -1;
    }
    plusMax = plusMax || difference == s.max;
    minusMax = minusMax || difference == -s.max;
  }
  if (sumsAtMax != 1 || sumSign != (s.odd() ? -1 : 1)) return "addition result at the maximum";
  if (!plusMax || !minusMax) return "subtraction results at the maximum";
  return CheckMagnitudesDistinct(t, {{1, 2}, {2, 2}, {3, 2}, {4, 2}});
}

std::string CheckAdditionSubtractionCard(const Sweep& s) {
  const testing::WholeTable& t = s.t;
  const int m4 = s.card % 4;
  const bool low = m4 <= 1;
  auto sum = [&](int slot) { return std::int64_t{t[slot].first} + t[slot].second; };
  auto difference = [&](int slot) { return std::int64_t{t[slot].first} - t[slot].second; };
  for (int slot = 1; slot <= 12; ++slot) {
    // The first six slots are additions and the last six subtractions, so each is judged by its
    // own operation.
    const std::int64_t result = slot <= 6 ? sum(slot) : difference(slot);
    if (std::llabs(result) > s.max) return "slot " + IntToStr(slot) + " beyond the maximum";
  }
  // Zeros only where the plan puts them.
  const bool zeroFirstOn1 = m4 == 1 || m4 == 2;
  if ((t[1].first == 0) != zeroFirstOn1 || (t[1].second == 0) == zeroFirstOn1) return "slot 1 zero";
  // Four cards in a row go through every form of slot 1: card 1 has zero then a positive number,
  // card 2 zero then a negative, card 3 a positive then zero, card 4 a negative then zero.
  if (((zeroFirstOn1 ? t[1].second : t[1].first) > 0) != (m4 == 1 || m4 == 3)) return "slot 1 sign";
  // A pair of zeros would pass this line on even cards; the digit check for slots 1, 2, 7, 8 and 9
  // refuses it.
  if (sum(2) != 0 || (t[2].first > 0) != s.odd()) return "slot 2 opposite numbers";
  if (t[3].first != t[3].second || (t[3].first > 0) != s.odd() ||
      2 * std::llabs(t[3].first) >= s.max)
    return "slot 3 equal numbers";
  if (sum(4) != (s.odd() ? -s.max : s.max)) return "slot 4 does not reach the maximum";
  if (std::llabs(t[5].first) + std::llabs(t[5].second) != s.max) return "slot 5 complement";
  {
    const std::int64_t a = Magnitude(t[5].first), b = Magnitude(t[5].second);
    const bool smallerFirst = m4 == 1 || m4 == 2;
    // Card 1 puts the smaller number first and makes it negative: {-223, 777}.
    if ((a < b) != smallerFirst || (t[5].first > 0) != (m4 == 2 || m4 == 0)) return "slot 5 form";
  }
  {
    const std::int64_t a = Magnitude(t[6].first), b = Magnitude(t[6].second);
    const bool smallerFirst = m4 == 1 || m4 == 2;
    if ((a < b) != smallerFirst || (t[6].first > 0) != (m4 == 1 || m4 == 3)) return "slot 6 form";
    const int d = s.Digits(9);
    if (!((DigitsOf(a) == d && DigitsOf(b) == s.widest) ||
          (DigitsOf(b) == d && DigitsOf(a) == s.widest)))
      return "slot 6 takes the digits of slot 9";
    if (a + b >= s.max) return "slot 6 sum";
  }
  if (t[7].first != 0 || (t[7].second > 0) == s.odd()) return "slot 7 subtraction from zero";
  if (t[8].second != 0 || (t[8].first > 0) != s.odd()) return "slot 8 subtraction of zero";
  if (difference(9) != 0 || (t[9].first > 0) == s.odd()) return "slot 9 equal numbers";
  if ((Magnitude(t[10].first) > Magnitude(t[10].second)) != low || t[10].first < 0 ||
      t[10].second < 0)
    return "slot 10 form";
  if ((t[11].first < 0) != low || (t[11].second > 0) != low) return "slot 11 form";
  // Here the widths are tied to the places, D(11) first and W second, while slot 6 accepts them
  // either way round.
  if (DigitsOf(t[11].first) != s.Digits(11) || DigitsOf(t[11].second) != s.widest)
    return "slot 11 digits";
  if ((Magnitude(t[12].first) > Magnitude(t[12].second)) != low || t[12].first > 0 ||
      t[12].second > 0)
    return "slot 12 form";
  for (int slot : {1, 2, 7, 8, 9}) {
    // These slots hold a single magnitude, either beside a zero or twice, so the non-zero cell
    // speaks for the whole slot.
    const OperandPair p = t[slot];
    if (DigitsOf(p.first == 0 ? p.second : p.first) != s.widest)
      return "slot " + IntToStr(slot) + " digits";
  }
  return CheckMagnitudesDistinct(t, {{2, 2}, {3, 2}, {9, 2}});
}

TEST(AdditiveRulesSweep, EveryCardOfEveryMaximumFollowsItsPlan) {
  for (const std::uint64_t seed : {1u, 2u}) {
    // One generator runs through all maxima, plans and cards of a seed, so a failing card comes
    // back only when the sweep is repeated in the same order.
    SeededRandom random(seed);
    CardModel model(random);
    for (const std::string_view maxText : kMaxNumberTexts) {
      model.SetMaxNumberText(maxText);
      struct Plan {
        const char* name;
        RuleSet ruleSet;
        std::string (*check)(const Sweep&);
      };
      for (const auto& [name, ruleSet, check] :
           {Plan{"kinds 1 and 2", FillAdditiveSlots, CheckAdditiveCard},
            Plan{"kind 3", FillAdditionSubtractionSlots, CheckAdditionSubtractionCard}}) {
        for (int card = 1; card <= 9999; ++card) {
          model.CardNumber = card;
          // Without this a number left from the card before could pass for one the filler placed.
          model.ClearOperands();
          ruleSet(ContextOf(model));
          const std::string problem =
              check(Sweep{card, model.MaxNumber(), model.MaxDigits() - 1, model.OperandTable});
          ASSERT_EQ(problem, "") << name << ", max " << maxText << ", card " << card;
        }
      }
    }
  }
}

// Tests the checkers' own digit formula. Digits reads only the card, the maximum and the width, so
// the table is never filled: r runs from 6 to 13 and its remainders by 3 give the expected widths.
TEST(AdditiveRulesSweep, DigitCountsOfTheWorkedMaximum) {
  // MaxNumber 10000, card 1: slots 5 to 12 take 4, 2, 3, 4, 2, 3, 4, 2 digits.
  SeededRandom random(5);
  CardModel model(random);
  model.SetMaxNumberText("10000");
  const int expected[] = {4, 2, 3, 4, 2, 3, 4, 2};
  for (int slot = 5; slot <= 12; ++slot)
    EXPECT_EQ((Sweep{1, 10000, 4, model.OperandTable}.Digits(slot)), expected[slot - 5]);
}

}  // namespace
}  // namespace vertikon
