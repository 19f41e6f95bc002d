#pragma once
// The results of a work as CSV for spreadsheets and the electronic class register: UTF-8
// with a byte order mark (so that spreadsheet programs read the Russian text as UTF-8), ';'
// between fields, CRLF line ends, Russian headers. First the table of students (name, card,
// the 12 items as ✓ / ✗ / —, score, mark), then after an empty line the special cases
// with how many students got each wrong, worst first.

#include <string>

#include "document_format.h"
#include "work_results.h"

namespace vertikon {

// The file type the save dialog offers: «Таблица CSV (*.csv)».
extern const DocumentFormat kMarkingCsvFormat;

std::string MarkingCsv(const WorkResults& results);

}  // namespace vertikon
