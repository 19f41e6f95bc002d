/*
 * Writes a work's results as two separate semicolon-delimited tables, one of students and one of
 * special cases. Each public function starts its text with the byte order mark and lets a helper
 * append the header and the rows. Student and case names go through CsvField.
 */
#include "marking_csv.h"

#include "integer_text.h"
#include "marking_lines.h"
#include "text_encoding.h"

namespace vertikon {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

void AppendStudents(std::string& csv, const WorkResults& results) {
  csv += "Ученик;Карточка";
  // One column per item, so each student's items must number kSlotCount for the row to line up
  // with the header.
  for (int item = 1; item <= kSlotCount; ++item) csv += ';' + IntToStr(item);
  csv += ";Верно;Оценка";
  csv += kLineEnd;
  for (const StudentResult& student : results.students) {
    csv += CsvField(student.student) + ';' + IntToStr(student.cardNumber);
    for (const auto& item : student.items) csv += ';' + ItemSymbol(item);
    // An unmarked student gets an empty score field, not a zero, and the separator is still
    // written so that the mark stays in its column.
    csv += ';' + (student.marked ? IntToStr(student.score) : std::string());
    csv += ';' + MarkCell(student);
    csv += kLineEnd;
  }
}

void AppendCases(std::string& csv, const WorkResults& results) {
  csv += "Особый случай;Не решили;Из";
  csv += kLineEnd;
  for (const CaseTally& tally : results.cases) {
    csv += CsvField(tally.name) + ';' + IntToStr(tally.wrong) + ';' + IntToStr(tally.of);
    csv += kLineEnd;
  }
}

}  // namespace

const FileType kMarkingCsvFileType = {"Таблица CSV", "csv"};

std::string MarkingCsv(const WorkResults& results) {
  std::string csv(kUtf8ByteOrderMark);
  AppendStudents(csv, results);
  return csv;
}

std::string MarkingCasesCsv(const WorkResults& results) {
  std::string csv(kUtf8ByteOrderMark);
  AppendCases(csv, results);
  return csv;
}

}  // namespace vertikon
