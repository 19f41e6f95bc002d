// One card of every decimal kind replayed draw by draw: card 1 with the maximum 1000, so
// W = 3, D(n) is 3 for an odd n and 2 for an even n, and the turn of slot s is 1 + s.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "decimal_rules.h"
#include "operand_cells.h"
#include "random_source.h"

namespace vertikon {
namespace {

// Scripts the draws of the decimal cards in their own terms, each checked against its bound.
class DecimalScript {
 public:
  explicit DecimalScript(ScriptedRandom& random) : random_(random) {}

  // A number of its own digit count: first digit 1..9, inner digits 0..9, last digit 1..9.
  DecimalScript& Digits(std::int64_t value) {
    const std::string text = std::to_string(value);
    random_.Push(9, text.front() - '1');
    for (std::size_t i = 1; i + 1 < text.size(); ++i) random_.Push(10, text[i] - '0');
    if (text.size() > 1) random_.Push(9, text.back() - '1');
    return *this;
  }
  // The draws of a number whose last digit is given, not drawn.
  DecimalScript& DigitsBeforeLast(std::int64_t value) {
    const std::string text = std::to_string(value);
    random_.Push(9, text.front() - '1');
    for (std::size_t i = 1; i + 1 < text.size(); ++i) random_.Push(10, text[i] - '0');
    return *this;
  }
  DecimalScript& Raw(std::int32_t bound, std::int32_t value) {
    random_.Push(bound, value);
    return *this;
  }

 private:
  ScriptedRandom& random_;
};

using Pairs = testing::ThousandthsTable;

void ScriptAdditiveCard(DecimalScript& s) {
  s.Digits(123).Digits(45);           // S1: -0,123 and 4,5
  s.Digits(67).Digits(891);           // S2: whole 67 second, -8,91 first
  s.Digits(125).Raw(2, 1);            // S3: 1,25 and 1 + 0,75
  s.Digits(37);                       // S4: 0,037
  s.Digits(246);                      // S5: -24,6 after the 0
  s.Digits(58).Raw(99, 4).Raw(2, 0);  // S6: -0,58 and 0,58 + 0,005
  s.Digits(456).Raw(1, 0);            // S7: 456 -> 406 -> 0,406
  s.Digits(72);                       //     and 7,2
  s.Digits(13).Digits(321);           // S8: -1,3 and 1,3 + 3,21
  s.Digits(234).Digits(56);           // S9: -2,34 and -0,056
  s.Digits(19);                       // S10: -0,019 and -(1000 - 0,019)
  s.Digits(7).Digits(34);             // S11: 0,7 and 0,34
  s.Digits(89);                       // S12: 0,89 twice
}

struct WorkedCard {
  const char* name;
  int kind;
  void (*script)(DecimalScript&);
  Pairs expected;
};

const WorkedCard kCards[] = {
    {"Addition",
     1,
     ScriptAdditiveCard,
     {{{-123, 4500},
       {-8910, -67000},
       {1250, 1750},
       {37, -37},
       {0, -24600},
       {-580, 585},
       {406, 7200},
       {-1300, 4510},
       {-2340, -56},
       {-19, -999981},
       {700, 340},
       {890, 890}}}},
    {"Subtraction",
     2,
     ScriptAdditiveCard,
     {{{-123, -4500},
       {-8910, 67000},
       {1250, -1750},
       {37, 37},
       {0, 24600},
       {-580, -585},
       {406, -7200},
       {-1300, -4510},
       {-2340, 56},
       {-19, 999981},
       {700, -340},
       {890, -890}}}},
    {"AdditionSubtraction",
     3,
     [](DecimalScript& s) {
       s.Digits(123).Digits(45);           // S1
       s.Digits(25).Raw(100, 13);          // S3: -2,5 and -13,5
       s.Digits(314);                      // S4: 3,14
       s.Digits(27).Raw(99, 9).Raw(2, 1);  // S6: -0,027 and 0,027 - 0,01
       s.Digits(111).Digits(22);           // S8: 11,1 and -(11,1 + 0,22)
       s.Digits(99);                       // S10: -0,99 and -999,01
       s.Digits(512).Digits(33);           // S2: 512 first, 3,3
       s.Digits(44);                       // S5: 4,4 before the 0
       s.Digits(789).Raw(1, 0);            // S7: 709 -> -7,09
       s.Digits(61);                       //     and 0,061
       s.Digits(48).Digits(159);           // S9: -0,048 and -15,9
       s.Digits(8).Digits(16);             // S11: 0,8 and 0,16
       s.Digits(29);                       // S12: 0,29 twice
     },
     {{{-123, 4500},
       {-2500, -13500},
       {3140, -3140},
       {-27, 17},
       {11100, -11320},
       {-990, -999010},
       {512000, -3300},
       {4400, 0},
       {-7090, -61},
       {-48, 15900},
       {800, -160},
       {290, -290}}}},
    {"Multiplication",
     4,
     [](DecimalScript& s) {
       s.Digits(375);                                           // P1: 1000 · -0,375
       s.Digits(42);                                            // P2: -4,2 · 0,1
       s.Digits(163);                                           // P3: 1 · 1,63
       s.Digits(81);                                            // P4: 0,081 · 0
       s.Digits(3).Digits(21);                                  // P5: -0,3 · 0,21
       s.Raw(8, 1).Raw(267, 5);                                 // P6: u = 3, v = 7
       s.Digits(592).Raw(97, 10);                               // P7: 13 · 0,592
       s.Digits(417).Digits(253);                               // P8: 4,17 · -25,3
       s.Digits(638).Raw(1, 0).Raw(8, 3);                       // P9: -6,08 · 5
       s.Digits(24);                                            // P10: -2,4 squared
       s.Digits(146).Digits(37);                                // P11: -14,6 · -0,37
       s.DigitsBeforeLast(35).Raw(4, 2).DigitsBeforeLast(176);  // P12: 0,35 · -17,6
     },
     {{{1000000, -375},
       {-4200, 100},
       {1000, 1630},
       {81, 0},
       {-300, 210},
       {-18750, -1120},
       {13000, 592},
       {4170, -25300},
       {-6080, 5000},
       {-2400, -2400},
       {-14600, -370},
       {350, -17600}}}},
    {"Division",
     5,
     [](DecimalScript& s) {
       s.Digits(247);                        // Q1: -247 : 1000
       s.Digits(53);                         // Q2: -0,53 : 0,1
       s.Digits(718);                        // Q3: 7,18 : 1
       s.Digits(64);                         // Q4: 0,064 : -0,064
       s.Digits(382);                        // Q5: 0 : 38,2
       s.Digits(15).Raw(97, 1);              // Q6: quotient 0,15, divisor 3
       s.Digits(125).Raw(98, 5);             // Q7: divisor 0,125, quotient 7
       s.Digits(25).Raw(250, 39);            // Q8: 40 : -0,25
       s.Digits(4).Raw(97, 20);              // Q9: quotient -0,04, divisor 23
       s.Digits(915).Raw(1, 0).Digits(128);  // Q10: quotient 9,05, divisor 12,8
       s.Raw(3, 1).Raw(9, 2).Raw(333, 11);   // Q11: e = 5, k = 3, n = 12
       s.Digits(36).Raw(8, 5);               // Q12: divisor -0,36, quotient 7
     },
     {{{-247000, 1000000},
       {-530, 100},
       {7180, 1000},
       {64, -64},
       {0, 38200},
       {-450, -3000},
       {875, 125},
       {40000, -250},
       {-920, 23000},
       {-115840, -12800},
       {36000, 15000},
       {-2520, -360}}}},
    {"MultiplicationDivision",
     6,
     [](DecimalScript& s) {
       s.Digits(375);                                           // P1
       s.Digits(42);                                            // P2
       s.Digits(6).Digits(12);                                  // P5: 0,6 · 0,12
       s.Raw(40, 0).Raw(800, 10);                               // P6: u = 1, v = 13
       s.Digits(456).Raw(1, 0).Raw(8, 0);                       // P9: -40,6 · 2
       s.DigitsBeforeLast(75).Raw(4, 0).DigitsBeforeLast(312);  // P12: -0,75 · -31,2
       s.Digits(591);                                           // Q1: 591 : 1000
       s.Digits(77);                                            // Q2: 7,7 : 0,1
       s.Digits(333);                                           // Q5: 0 : 3,33
       s.Digits(16).Raw(98, 0);                                 // Q7: -0,032 : -0,016
       s.Digits(9).Raw(97, 1);                                  // Q9: 0,27 : 3
       s.Raw(5, 2).Raw(9, 0).Raw(1000, 6);                      // Q11: e = 25, k = 1, n = 7
     },
     {{{1000000, -375},
       {-4200, 100},
       {600, 120},
       {10400, -1250},
       {-40600, 2000},
       {-750, -31200},
       {591000, 1000000},
       {7700, 100},
       {0, 3330},
       {-32, -16},
       {270, 3000},
       {7000, -25000}}}},
    {"AllOperations",
     7,
     [](DecimalScript& s) {
       s.Digits(125).Raw(1, 0);             // S3: -0,125 and 1,125
       s.Digits(35).Raw(99, 49).Raw(2, 0);  // S6: -3,5 and 3,55
       s.Digits(729);                       // S10: 7,29 and 992,71
       s.Digits(63);                        // S4: (0,063, -0,063), printed 0,063 - 0,063
       s.Digits(222).Digits(18);            // S8: 22,2 and -22,38
       s.Digits(94);                        // S12: -0,94 twice
       s.Digits(482);                       // P2: 0,001 · 482
       s.Raw(40, 2).Raw(160, 3);            // P6: u = 5, v = 4
       s.Raw(4, 3).DigitsBeforeLast(248).DigitsBeforeLast(15);  // P12: -24,8 · 0,15
       s.Digits(47);                                            // Q2: -0,047 : 0,001
       s.Digits(135).Raw(73, 1);                                // Q7: 40,5 : 13,5
       s.Raw(5, 0).Raw(9, 4).Raw(200, 10);                      // Q11: e = 4, k = 5, n = 11
     },
     {{{-125, 1125},
       {-3500, 3550},
       {7290, 992710},
       {63, 63},
       {22200, 22380},
       {-940, 940},
       {1, 482000},
       {3200, -6250},
       {-24800, 150},
       {-47, 1},
       {40500, 13500},
       {55000, -20000}}}},
};

class DecimalWorkedCard : public ::testing::TestWithParam<WorkedCard> {};

TEST_P(DecimalWorkedCard, ReplaysItsDrawsIntoTheExpectedOperands) {
  const WorkedCard& worked = GetParam();
  ScriptedRandom random;
  DecimalScript script(random);
  worked.script(script);
  DecimalCard card(random, 1000, 4, 1);
  SlotPairs table;
  FillDecimalSlots(*FactsOf(worked.kind), card, table);
  EXPECT_EQ(testing::ThousandthsOf(table), worked.expected);
  EXPECT_EQ(random.Remaining(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cards, DecimalWorkedCard, ::testing::ValuesIn(kCards),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace vertikon
