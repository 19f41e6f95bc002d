// A grade's special cases over its classes: which names are of the grade, how the works of
// its classes add up, and the order, worst share first, then the most wrong.

#include "grade_results.h"

#include <gtest/gtest.h>

namespace vertikon {
namespace {

struct GradeCase {
  const char* name;
  const char* className;
  std::optional<int> grade;
};

constexpr GradeCase kGrades[] = {
    {"a letter after the number", "6Б", 6},
    {"a blank before the letter", "6 А", 6},
    {"two digits are one number", "16", 16},
    {"two-digit grade with a letter", "11А", 11},
    {"leading blanks", "  7в", 7},
    {"no number first", "Б6", std::nullopt},
    {"nothing", "", std::nullopt},
    {"blanks only", "   ", std::nullopt},
    {"a number far too long", "99999999999999999999", std::nullopt},
};

TEST(GradeResultsTest, AClassIsOfTheGradeItsNameStartsWith) {
  for (const GradeCase& row : kGrades) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(GradeOfClass(row.className), row.grade);
  }
}

TEST(GradeResultsTest, AddsTheClassesWorksUpAndPutsTheWorstShareFirst) {
  const std::vector<ClassCases> works = {
      {"6А", {{"деление на −1", 3, 10}, {"деление нуля", 1, 10}}},
      {"6Б", {{"деление нуля", 4, 5}, {"деление на себя", 2, 4}}},
      // a second work of 6А adds to its first
      {"6А", {{"деление на −1", 1, 10}, {"деление на себя", 0, 10}}},
      // a case of one class only: the same share as another, fewer wrong
      {"6В", {{"деление с остатком", 1, 4}}},
  };
  const GradeResults results = TallyGrade(works);
  EXPECT_EQ(results.classes, (std::vector<std::string>{"6А", "6Б", "6В"}));
  // shares: нуля 5/15, на −1 4/20, на себя 2/14, с остатком 1/4
  std::vector<std::string> order;
  for (const auto& grade : results.cases) order.push_back(grade.total.name);
  EXPECT_EQ(order, (std::vector<std::string>{"деление нуля", "деление с остатком", "деление на −1",
                                             "деление на себя"}));
  const auto& zero = results.cases[0];
  EXPECT_EQ(zero.total, (CaseTally{"деление нуля", 5, 15}));
  ASSERT_EQ(zero.byClass.size(), 3u);
  EXPECT_EQ(zero.byClass[0], (CaseTally{"6А", 1, 10}));
  EXPECT_EQ(zero.byClass[1], (CaseTally{"6Б", 4, 5}));
  EXPECT_EQ(zero.byClass[2].of, 0);  // 6В had no such case
  EXPECT_EQ(results.cases[2].byClass[0], (CaseTally{"6А", 4, 20}));

  EXPECT_EQ(GradeResultLines(results),
            (std::vector<std::string>{
                "Особый случай;Параллель;6А;6Б;6В", "деление нуля;5 из 15;1 из 10;4 из 5;—",
                "деление с остатком;1 из 4;—;—;1 из 4", "деление на −1;4 из 20;4 из 20;—;—",
                "деление на себя;2 из 14;0 из 10;2 из 4;—"}));
}

TEST(GradeResultsTest, EqualSharesGoMostWrongFirstThenAsTheWorksListedThem) {
  const std::vector<ClassCases> works = {
      {"5А", {{"первый", 1, 2}, {"второй", 2, 4}, {"третий", 1, 2}}},
  };
  const GradeResults results = TallyGrade(works);
  std::vector<std::string> order;
  for (const auto& grade : results.cases) order.push_back(grade.total.name);
  EXPECT_EQ(order, (std::vector<std::string>{"второй", "первый", "третий"}));
  EXPECT_TRUE(TallyGrade({}).cases.empty());
}

}  // namespace
}  // namespace vertikon
