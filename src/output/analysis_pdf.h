#pragma once
// «Разбор»: a page for the teacher of a work's worst special cases, each with one example of
// it from the class's cards worked out: the case's name and count, the example, its answer.

#include <span>
#include <string>
#include <vector>

#include "card.h"
#include "work_results.h"

namespace vertikon {

inline constexpr std::size_t kWorkedCases = 6;

struct WorkedCase {
  CaseTally tally;
  std::string example;  // "(−48) : (−1)"
  std::string answer;   // "48"
  friend bool operator==(const WorkedCase&, const WorkedCase&) = default;
};

// The cases some student did not get right, worst first, at most kWorkedCases, each with the
// first sound example of it on the cards; a case no card shows is left out.
std::vector<WorkedCase> WorstCases(const WorkResults& results, std::span<const Card> cards);

// The bytes of the PDF (A4, portrait): «Разбор: <title>» and the cases.
std::string AnalysisPdf(const std::string& title, const std::vector<WorkedCase>& cases);

}  // namespace vertikon
