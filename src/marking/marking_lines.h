#pragma once
// A class's answers from a file, one line per student, marked: what `vertikon-cards --mark`
// reads and writes.
//
// A line holds the card (the QR payload or a series code with its card number in one field,
// or the series code and the card number in two) and then the 12 answers in print order.
// The file is read as delimited_text.h reads text files (UTF-8 or Windows-1251; LF, CRLF or
// CR): fields are separated by ';' or, on a line without one, by ','; a field may be quoted
// as spreadsheets write it ("2,25" on a line separated by commas). Missing answers at the
// end of a line are not answered. Empty lines are skipped, and so is a first line whose
// first field holds no digit (a header). A line that cannot be read is a fault with its
// number; every other line is still marked.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "card.h"
#include "card_reference.h"
#include "delimited_text.h"
#include "scoring.h"

namespace vertikon {

struct MarkingLine {
  int lineNumber = 0;  // 1-based, as an editor counts lines
  CardReference reference;
  std::array<std::string, kSlotCount> answerTexts;  // as written, for the reasons
  Answers answers;
};

struct LineFault {
  int lineNumber = 0;
  std::string message;  // Russian
  friend bool operator==(const LineFault&, const LineFault&) = default;
};

struct MarkingInput {
  std::vector<MarkingLine> lines;
  std::vector<LineFault> faults;
};

// Every line of a file's bytes at once.
MarkingInput ReadMarkingLines(std::string_view bytes);

enum class ReadLine { Card, Fault, End };
// Skipped: only the card of a line is read (a line of too many answers then names its card).
enum class Answering { Read, Skipped };

// The lines of a file's bytes one at a time, so that a long file takes no memory per line.
class MarkingLineReader {
 public:
  explicit MarkingLineReader(std::string_view bytes);
  // The next line that names a card or is a fault, into line or fault; End after the last.
  ReadLine Next(MarkingLine& line, LineFault& fault, Answering answering = Answering::Read);

 private:
  DecodedText decoded_;
  DelimitedText lines_;
  DelimitedLine fields_;
};

// Cards from..to of a series, as they were printed.
using CardReplay =
    std::function<std::vector<Card>(const Series& series, std::int32_t from, std::int32_t to)>;

struct MarkedLine {
  int lineNumber = 0;
  bool read = true;  // false: the line's fault is in remark, and nothing else is set
  std::string seriesCode;
  std::int32_t card = 0;
  MarkedCard result;
  std::array<std::string, kSlotCount> answerTexts;  // as written
  // The unreadable answers with their reasons, or the fault of a line that was not read.
  std::string remark;
};

// Every line in the order of the file, faults included, handed to onLine as soon as it is
// marked: the memory is that of the bytes and of the series' cards, not of the lines. Each
// series is replayed once, up to the highest card of it that the file names.
void MarkEachLine(std::string_view bytes, const MarkScale& scale, const CardReplay& replay,
                  const std::function<void(const MarkedLine&)>& onLine);
// The same, all lines at once.
std::vector<MarkedLine> MarkLines(std::string_view bytes, const MarkScale& scale,
                                  const CardReplay& replay = ReplayCards);

// The marked lines as CSV for spreadsheets: a Russian header, ';' between fields, CRLF line
// ends, no byte order mark (the caller adds one for a file). Control characters of what
// was read are shown escaped (text_encoding.h).
std::string MarkedLinesCsv(std::span<const MarkedLine> lines);
extern const std::string_view kMarkedLinesCsvHeader;
std::string MarkedLineCsv(const MarkedLine& line);
// The same with a column «Ученик» after the card's, for lines whose cards name a student.
extern const std::string_view kNamedLinesCsvHeader;
std::string NamedLineCsv(const MarkedLine& line, std::string_view student);
// A field of a ';'-separated CSV, quoted when it holds the separator, a quote or a line
// end, as spreadsheets expect.
std::string CsvField(std::string_view value);

// One line per line that was not read, "Строка 5: <why>\n", for standard error; "" when every
// line was read.
std::string FaultReport(std::span<const MarkedLine> lines);
// The line's own "Строка 5: <why>\n"; "" for a line that was read.
std::string FaultLine(const MarkedLine& line);

}  // namespace vertikon
