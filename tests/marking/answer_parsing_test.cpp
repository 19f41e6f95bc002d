/*
 * Checks ParseAnswer, which turns a student's typed text into a number in thousandths, a refusal
 * with its Russian reason, or an unanswered result. Two tables pin the accepted and the refused
 * forms, one row per rule of the notation. A last sweep prints values with ValueText and parses
 * them again, so printer and parser are held to the same notation.
 */
#include "answer_parsing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card_notation.h"

namespace vertikon {
namespace {

// The expected value is the number times 1000, kept as an integer so that no rounding enters the
// comparison: "-2,25" is -2250.
struct Accepted {
  const char* name;
  std::string text;
  std::int64_t thousandths;
};

TEST(ParseAnswer, EveryAcceptedForm) {
  // Two limits show in pairs with the refusal table. Digits past the third place must be zeros:
  // "2,2500" is 2250, while "2,2501" is refused. The whole part may have fifteen digits, leading
  // zeros not counted, so nineteen typed digits pass when four are zeros in front.
  const std::vector<Accepted> cases = {
      {"comma", "-2,25", -2250},
      {"minus sign", "\u22122,25", -2250},
      {"point", "-2.25", -2250},
      {"trailing zero", "2,250", 2250},
      {"zeros beyond thousandths", "2,2500", 2250},
      {"plus", "+7", 7000},
      {"brackets", "(-7)", -7000},
      {"brackets and plus", "(+7)", 7000},
      {"brackets without sign", "(7)", 7000},
      {"blanks inside brackets", "( -7 )", -7000},
      {"blank after the sign", "- 7", -7000},
      {"spaces between groups", "1 000 000", 1000000000},
      {"no-break spaces", "1\u00A0000\u00A0000", 1000000000},
      {"narrow no-break spaces", "-1\u202F000,5", -1000500},
      {"surrounding blanks", " \t12 \u00A0", 12000},
      {"line end of a paste", "12\r\n", 12000},
      {"zero", "0", 0},
      {"negative zero", "-0", 0},
      {"zero with places", "0,000", 0},
      {"leading zeros", "007", 7000},
      {"a thousandth", "-0,001", -1},
      {"fifteen digits", "999999999999999,999", 999999999999999999},
      {"leading zeros do not count", "0000999999999999999", 999999999999999000},
  };
  for (const Accepted& c : cases) {
    // Without the row's name a failure would show two results but not which input gave them.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseAnswer(c.text), ParsedAnswer::Number({c.thousandths}));
  }
}

TEST(ParseAnswer, NothingButBlanksIsNotAnswered) {
  // The expected result is a default ParsedAnswer, so an empty field is told apart from "0", which
  // is the number 0.
  for (const std::string text : {"", " ", "\t \u00A0", "\r\n"})
    EXPECT_EQ(ParseAnswer(text), ParsedAnswer{}) << text;
}

// The reason goes into the expected result word for word, so rewording a message in the parser
// means changing its row here.
struct Refused {
  const char* name;
  std::string text;
  std::string reason;
};

TEST(ParseAnswer, GarbageIsRefusedWithItsReason) {
  // Some texts break several rules, and the row fixes which reason wins. "2,,5 кг" has two commas,
  // yet the letter is reported; "(" has no digits, yet the missing bracket is. The UTF-8 rows
  // cover a lead byte followed by "(", a minus sign U+2212 cut after two of its three bytes, "5"
  // coded in two bytes, and the surrogate U+D800.
  const std::vector<Refused> cases = {
      {"latin letter", "12a", "Буква «a» в числе"},
      {"russian letter", "две", "Буква «д» в числе"},
      {"exponent", "1e3", "Буква «e» в числе"},
      {"letter beyond a structural fault", "2,,5 кг", "Буква «к» в числе"},
      {"other character", "1/2", "Знак «/» не бывает в числе"},
      {"equals", "=5", "Знак «=» не бывает в числе"},
      {"two commas", "2,2,5", "Две запятые в числе"},
      {"two points", "2.2.5", "Две точки в числе"},
      {"comma and point", "1.000,5", "В числе и запятая, и точка"},
      {"four places", "2,2501", "Больше трёх знаков после запятой"},
      {"four places after a point", "0.0001", "Больше трёх знаков после точки"},
      {"overflow", "1000000000000000", "Слишком большое число"},
      {"overflow of int64", "99999999999999999999999", "Слишком большое число"},
      {"lone minus", "-", "Знак без числа"},
      {"lone minus sign", "\u2212", "Знак без числа"},
      {"lone plus in brackets", "(+)", "Знак без числа"},
      {"empty brackets", "()", "Нет цифр"},
      {"two signs", "--7", "Два знака перед числом"},
      {"plus minus", "+-7", "Два знака перед числом"},
      {"sign after digits", "7-", "Знак «-» не на месте"},
      {"an expression", "7-3", "Знак «-» не на месте"},
      {"sign before brackets", "-(7)", "Скобка не на месте"},
      {"no closing bracket", "(-7", "Нет закрывающей скобки"},
      {"lone opening bracket", "(", "Нет закрывающей скобки"},
      {"no opening bracket", "-7)", "Нет открывающей скобки"},
      {"nested brackets", "((7))", "Знак «(» не на месте"},
      {"comma alone", ",", "Нет цифр после запятой"},
      {"nothing after the comma", "5,", "Нет цифр после запятой"},
      {"nothing before the comma", ",5", "Нет цифр перед запятой"},
      {"space in the fraction", "0,123 4", "Пробел не между разрядами"},
      {"group of two", "10 00", "Пробел не между разрядами"},
      {"first group of four", "1000 000", "Пробел не между разрядами"},
      {"two spaces", "1  000", "Пробел не между разрядами"},
      {"two numbers", "12 5", "Пробел не между разрядами"},
      {"space before the comma", "1 000 ,5", "Пробел не между разрядами"},
      {"malformed utf-8", "\xC3\x28", "Знаки не в кодировке UTF-8"},
      {"truncated utf-8", "5\xE2\x88", "Знаки не в кодировке UTF-8"},
      {"overlong utf-8", "\xC0\xB5", "Знаки не в кодировке UTF-8"},
      {"surrogate in utf-8", "\xED\xA0\x80", "Знаки не в кодировке UTF-8"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseAnswer(c.text), ParsedAnswer::Unreadable(c.reason));
  }
}

// Every value a card can print reads back as itself, in each of the forms a student may
// write it.
TEST(ParseAnswer, EveryPrintedValueReadsBack) {
  // The long step of 999983 ends in 3, so the decimal places change from value to value:
  // -1000000000, -999000017, -998000034. It lands on -17000, from where steps of 1 cover each
  // thousandth up to 20000.
  for (std::int64_t thousandths = -1000000000; thousandths <= 1000000000;
       thousandths += thousandths > -20000 && thousandths < 20000 ? 1 : 999983) {
    const Decimal value{thousandths};
    const std::string printed = ValueText(value);
    // ASSERT stops at the first mismatch; one broken rule could otherwise report thousands of
    // values.
    ASSERT_EQ(ParseAnswer(printed), ParsedAnswer::Number(value)) << printed;
    std::string withPoint = printed;
    // Replacing single bytes is harmless to multi-byte signs and spaces, because a comma's byte
    // cannot occur inside a longer UTF-8 character. "-2,25" becomes "(-2.25)" in the check below.
    for (char& c : withPoint)
      if (c == ',') c = '.';
    ASSERT_EQ(ParseAnswer("(" + withPoint + ")"), ParsedAnswer::Number(value)) << printed;
  }
}

}  // namespace
}  // namespace vertikon
