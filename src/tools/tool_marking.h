#pragma once
// vertikon-cards --mark: a class's answers from a file of one line per student, marked
// against the cards their codes name.

#include <cstddef>
#include <stdexcept>
#include <string>

#include "scoring.h"

namespace vertikon {

// A file of answers that cannot be read; the message names it and says why in Russian.
class AnswersFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Far more than a school's answers: 9999 lines of long answers take under 2 MiB.
inline constexpr std::size_t kAnswersFileLimit = 16U << 20U;

struct ToolMarking {
  std::string csv;     // every line marked, for standard output
  std::string faults;  // "Строка N: why" for every line that was not read; "" when none
};

// Marks the file at path ("-": standard input) by the scale, or throws AnswersFileError.
// With a journal (dataPath), each line's items are saved for the student of the work that
// holds its card (the latest such work), every line in one transaction: when a line was
// not read, or its card is in no work, nothing is saved and faults says why. The CSV then
// names each line's student.
ToolMarking MarkAnswersFile(const std::string& path, const MarkScale& scale = {},
                            const std::string& dataPath = {});

// The teacher's scale, as the window keeps it in its settings file (WindowSettingsFilePath).
MarkScale SettingsMarkScale();

}  // namespace vertikon
