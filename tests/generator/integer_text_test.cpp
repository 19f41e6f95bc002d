/*
 * Pins down which texts StrToInt turns into a 32-bit integer and what message the others are
 * refused with, plus one conversion back by IntToStr.
 */
#include "integer_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vertikon {
namespace {

TEST(IntegerText, ConvertsWholeNumbersAndRefusesTheRest) {
  EXPECT_EQ(StrToInt("1000"), 1000);
  EXPECT_EQ(StrToInt("-44"), -44);
  EXPECT_EQ(StrToInt("+7"), 7);
  EXPECT_EQ(StrToInt("2147483647"), 2147483647);
  // 2147483648 exceeds int, so the lowest value is written as a subtraction.
  EXPECT_EQ(StrToInt("-2147483648"), -2147483647 - 1);
  for (const char* text : {"", "-", "+", "1.5", " 1", "1 ", "2147483648", "12a", "--1"}) {
    try {
      StrToInt(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const ConversionError& error) {
      EXPECT_EQ(error.what(), "'" + std::string(text) + "' is not a valid integer value");
    }
  }
  EXPECT_EQ(IntToStr(-44), "-44");
}

}  // namespace
}  // namespace vertikon
