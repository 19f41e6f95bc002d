/*
 * Adds up the special cases of several works into one table for a grade, with a total and a figure
 * per class for each case, and prints it as lines separated by ';'. TallyGrade fixes the list of
 * classes before it counts anything; the position of a class in that list is its column in
 * byClass, and GradeResultLines relies on the same order to keep the header above its figures.
 */
#include "grade_results.h"

#include <algorithm>
#include <map>

#include "integer_text.h"

namespace vertikon {

std::optional<int> GradeOfClass(std::string_view className) {
  const std::size_t start = className.find_first_not_of(" \t");
  if (start == std::string_view::npos) return std::nullopt;
  int grade = 0;
  std::size_t at = start;
  for (; at < className.size() && className[at] >= '0' && className[at] <= '9'; ++at) {
    // Tested before the multiplication, so grade never exceeds 1000 * 10 + 9 and a long run of
    // digits cannot overflow.
    if (grade > 1000) return std::nullopt;  // no school has such a grade
    grade = grade * 10 + (className[at] - '0');
  }
  if (at == start) return std::nullopt;
  return grade;
}

namespace {

// a is worse than b: a larger share wrong, then more wrong. Shares compared exactly.
bool Worse(const CaseTally& a, const CaseTally& b) {
  // Cross-multiplying avoids rounding: 9 of 27 against 4 of 10 compares 90 with 108, so the second
  // is worse. The products are long long because two ints may overflow an int.
  const long long left = static_cast<long long>(a.wrong) * b.of;
  const long long right = static_cast<long long>(b.wrong) * a.of;
  if (left != right) return left > right;
  return a.wrong > b.wrong;
}

std::size_t IndexOf(std::vector<std::string>& names, const std::string& name) {
  const auto found = std::find(names.begin(), names.end(), name);
  if (found != names.end()) return static_cast<std::size_t>(found - names.begin());
  names.push_back(name);
  return names.size() - 1;
}

}  // namespace

GradeResults TallyGrade(std::span<const ClassCases> works) {
  GradeResults results;
  // All classes are collected before any case is added, since byClass is sized from this list
  // once; a class found later would have a column past its end.
  for (const ClassCases& work : works) IndexOf(results.classes, work.className);
  std::map<std::string, std::size_t> caseIndex;
  for (const ClassCases& work : works) {
    const std::size_t column = IndexOf(results.classes, work.className);
    for (const CaseTally& tally : work.cases) {
      // The size before the push is the index the new case will get. These indices hold only until
      // the sort below.
      auto [found, added] = caseIndex.try_emplace(tally.name, results.cases.size());
      if (added)
        results.cases.push_back(
            {{tally.name, 0, 0}, std::vector<CaseTally>(results.classes.size())});
      GradeCase& grade = results.cases[found->second];
      grade.total.wrong += tally.wrong;
      grade.total.of += tally.of;
      CaseTally& ofClass = grade.byClass[column];
      ofClass.name = work.className;
      ofClass.wrong += tally.wrong;
      ofClass.of += tally.of;
    }
  }
  std::stable_sort(results.cases.begin(), results.cases.end(),
                   [](const GradeCase& a, const GradeCase& b) { return Worse(a.total, b.total); });
  return results;
}

namespace {

std::string Figure(const CaseTally& tally) {
  // A class whose works lack the case keeps the zero tally it was created with and shows a dash.
  if (tally.of == 0) return "—";
  return IntToStr(tally.wrong) + " из " + IntToStr(tally.of);
}

}  // namespace

std::vector<std::string> GradeResultLines(const GradeResults& results) {
  std::string header = "Особый случай;Параллель";
  for (const std::string& name : results.classes) header += ";" + name;
  std::vector<std::string> lines{header};
  for (const GradeCase& grade : results.cases) {
    std::string line = grade.total.name + ";" + Figure(grade.total);
    for (const CaseTally& ofClass : grade.byClass) line += ";" + Figure(ofClass);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace vertikon
