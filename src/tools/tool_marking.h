#pragma once
// vertikon-cards --mark: a class's answers from a file of one line per student, marked
// against the cards their codes name.

#include <cstddef>
#include <ostream>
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

// Marks the file at path ("-": standard input): the CSV of every line goes to csv (standard
// output; a failed write throws FileWriteError) as it is marked, "Строка N: why" for every line
// that was not read to faults. Returns how many lines were not read. Throws AnswersFileError,
// before anything is written, when the file cannot be read, is no text, or holds no line at all.
// Marks by scale (the teacher's: SettingsMarkScale).
std::size_t MarkAnswersFile(const std::string& path, std::ostream& csv, std::ostream& faults,
                            const MarkScale& scale = {});

// The same, each line's items saved in the journal at dataPath for the student of the work
// that holds its card (the latest such work), and the CSV naming the student: every line in
// one transaction, so that a line not read, or a card that no work holds, saves nothing at
// all (faults says why). Returns how many lines were not read or are of no work. Throws
// AnswersFileError as MarkAnswersFile, and JournalError, before anything is written, when
// the journal cannot be opened (a journal that is not there is not made).
std::size_t MarkAnswersIntoJournal(const std::string& path, const std::string& dataPath,
                                   std::ostream& csv, std::ostream& faults, const MarkScale& scale);

// The teacher's scale, as the window keeps it in its settings file (WindowSettingsFilePath).
MarkScale SettingsMarkScale();

}  // namespace vertikon
