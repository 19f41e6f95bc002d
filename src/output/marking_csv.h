#pragma once
// The results of a work as CSV for spreadsheets and the electronic class register: UTF-8
// with a byte order mark (so that spreadsheet programs read the Russian text as UTF-8), ';'
// between fields, CRLF line ends, Russian headers. One table in a file, as a register's
// import wants it: the students (name, card, the 12 items as ✓ / ✗ / —, score, mark) in
// one file, the special cases with how many students got each wrong, worst first, in
// another.

#include <string>

#include "document_format.h"
#include "work_results.h"

namespace vertikon {

// The file type the save dialog offers: «Таблица CSV (*.csv)».
extern const FileType kMarkingCsvFileType;

// A header line, then a line per student in the class's order.
std::string MarkingCsv(const WorkResults& results);
// A header line, then a line per special case, worst first.
std::string MarkingCasesCsv(const WorkResults& results);

}  // namespace vertikon
