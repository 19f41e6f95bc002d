#pragma once
// vertikon-cards --mark: a class's answers from a file of one line per student, marked
// against the cards their codes name.

#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <string>

namespace vertikon {

// A file of answers that cannot be read; the message names it and says why in Russian.
class AnswersFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Far more than a school's answers: 9999 lines of long answers take under 2 MiB.
inline constexpr std::size_t kAnswersFileLimit = 16U << 20U;

// Marks the file at path ("-": standard input): the CSV of every line goes to csv (standard
// output; a failed write throws FileWriteError) as it is marked, "Строка N: why" for every line
// that was not read to faults. Returns how many lines were not read. Throws AnswersFileError,
// before anything is written, when the file cannot be read, is no text, or holds no line at all.
std::size_t MarkAnswersFile(const std::string& path, std::ostream& csv, std::ostream& faults);

}  // namespace vertikon
