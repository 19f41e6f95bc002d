#pragma once
// The class of vertikon-cards --class: a card for every student of a list file, from the
// first card on, with the student's name on it; --data records the work in a journal.
// Without Qt in the header, as the tool's main file uses a name Qt takes for a keyword.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../files/atomic_file.h"
#include "tool_options.h"

namespace vertikon {

struct ClassFile;
struct ToolJournal;

struct ToolClass {
  std::shared_ptr<const ClassFile> file;  // none for --data alone
  std::vector<std::string> names;         // UTF-8, surname and name, in the list's order
  // The journal of --data, open from before the run until the work is recorded.
  std::shared_ptr<ToolJournal> journal;
  // «Кодировка файла: …; первые имена: …», for standard error before the sheets are made.
  std::string encodingNote;
};

// Reads the list. Throws std::runtime_error naming the file when it cannot be read.
ToolClass ReadToolClass(const std::string& path);

// Opens the journal of --data before anything is drawn or written, so that a journal that
// cannot take the work refuses the run while no file has changed. Throws std::runtime_error
// naming the journal.
void OpenToolJournal(ToolClass& toolClass, const std::string& dataPath);

// The last card of the sheets for the class: --last when given and enough, else one card
// for each student from first on. The students who hold a card of the series (--series) in
// the class's work of the journal keep it and need no other. Throws UsageError with the
// missing cards' message.
std::int32_t LastCardOfToolClass(const ToolOptions& options, std::int32_t first,
                                 const ToolClass& toolClass);

// The names on the cards from..to of the series (UTF-8, "" for a card of nobody): a card
// held in the journal's work of the class, or of any class without a list, keeps its
// student; the list's students without one take the cards from first on in its order.
std::vector<std::string> NamesOfToolCards(const ToolClass& toolClass, const std::string& seriesCode,
                                          std::int32_t first, std::int32_t from, std::int32_t to);

// The class's name for the «Класс» rule of its cards: the list's (its Класс column or the
// file's name), or else the class of the journal's work holding the card; "" for none.
std::string ToolClassName(const ToolClass& toolClass, const std::string& seriesCode,
                          std::int32_t card);

// Writes the files; with a list and a journal, the class and its work (the students' cards
// from first on) are recorded as the files' last step, so that either both are there or
// neither. Throws std::runtime_error naming the file.
// writeStreams (the run's standard output) runs before any file replaces its own.
void WriteToolFiles(const std::vector<FileBytes>& files, const std::function<void()>& writeStreams,
                    const ToolClass* toolClass, const std::string& seriesCode,
                    const std::string& title, std::int32_t first);

// --init-school-journal: the school's journal on its server installed or brought up to
// date; says so on the standard error. Its exit code.
int InitSchoolJournal(const std::string& address);

// --grade-results: the grade's special cases of the kind in the journal, as lines on the
// standard output; what was counted on the standard error. Its exit code.
int PrintGradeResults(int kind, int grade, const std::string& dataPath);

}  // namespace vertikon
