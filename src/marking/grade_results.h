#pragma once
// «Результаты параллели»: the special cases of one kind over every class of a grade (6А, 6Б,
// 6 В…), the worst first, each with every class's own figure beside it: what the head of a
// department reads to see which cases a whole grade gets wrong.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "work_results.h"

namespace vertikon {

// The grade of a class: the number its name starts with ("6Б", "6 А" are of grade 6, "16"
// of grade 16); none for a name that starts with no digit.
std::optional<int> GradeOfClass(std::string_view className);

// The cases of one work of a class.
struct ClassCases {
  std::string className;
  std::vector<CaseTally> cases;
};

struct GradeCase {
  CaseTally total;                 // over the whole grade
  std::vector<CaseTally> byClass;  // in the order of GradeResults::classes; of 0: none
};

struct GradeResults {
  std::vector<std::string> classes;  // each once, in the order first given
  std::vector<GradeCase> cases;      // the largest share wrong first, then the most wrong
};

// Several works of one class add up; a case keeps its place among those of equal figures as
// the works listed them first.
GradeResults TallyGrade(std::span<const ClassCases> works);

// The grade's results as lines of fields separated by ';': a header «Особый случай;
// Параллель;6А;6Б…», then a line per case, «9 из 27» in each, «—» for a class without it.
std::vector<std::string> GradeResultLines(const GradeResults& results);

}  // namespace vertikon
