#pragma once
// The class of vertikon-cards --class: a card for every student of a list file, from the
// first card on, with the student's name on it; --data records the work in a journal.
// Without Qt in the header, as the tool's main file uses a name Qt takes for a keyword.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tool_options.h"

namespace vertikon {

struct ClassFile;

struct ToolClass {
  std::shared_ptr<const ClassFile> file;
  std::vector<std::string> names;  // UTF-8, surname and name, in the list's order
  // «Кодировка файла: …; первые имена: …», for standard error before the sheets are made.
  std::string encodingNote;
};

// Reads the list. Throws std::runtime_error naming the file when it cannot be read.
ToolClass ReadToolClass(const std::string& path);

// The last card of the sheets for the class: --last when given and enough, else one card
// for each student from first on. Throws UsageError with the missing cards' message.
std::int32_t LastCardOfToolClass(const ToolOptions& options, std::int32_t first,
                                 const ToolClass& toolClass);

// Records the class and its work (the students' cards from first on) in the journal at
// dataPath. Throws std::runtime_error naming the file.
void RecordToolClassWork(const std::string& dataPath, const ToolClass& toolClass,
                         const std::string& seriesCode, const std::string& title,
                         std::int32_t first);

}  // namespace vertikon
