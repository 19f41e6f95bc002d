/*
 * Reads a file of answers line by line, marks each card against its replayed tasks and writes the
 * outcome as CSV rows or a report of faults. MarkingLineReader turns a line into a card with its
 * answers or into a fault, and a fault does not stop the reading. MarkEachLine goes through the
 * bytes twice: first for the highest card of each series, so that the series can be drawn once,
 * then to mark and hand over the lines in file order. The CSV functions work from the resulting
 * MarkedLine alone.
 */
#include "marking_lines.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "integer_text.h"
#include "series_library.h"
#include "slot_names.h"
#include "text_encoding.h"

namespace vertikon {

namespace {

// Answers are separated by ';', or on a line without one by ','.
constexpr std::string_view kSeparators = ";,";

bool IsEmptyField(std::string_view field) {
  return field.find_first_not_of(" \t") == std::string_view::npos;
}
std::string_view Trimmed(std::string_view field) {
  const std::size_t begin = field.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  return field.substr(begin, field.find_last_not_of(" \t") - begin + 1);
}
bool HasDigit(std::string_view field) {
  return field.find_first_of("0123456789") != std::string_view::npos;
}

// CardReferenceError derives from SeriesCodeError, so this one catch takes both refusals. The
// reason is written only on failure.
std::optional<CardReference> TryReference(std::string_view text, std::string& why) {
  try {
    return ParseCardReference(text);
  } catch (const SeriesCodeError& error) {
    why = error.what();
    return std::nullopt;
  }
}

// The line's card and where its answers begin, or the reason it names no card.
std::optional<std::size_t> ReadReference(const std::vector<std::string>& fields,
                                         CardReference& reference, std::string& why) {
  // "KAJ22ZJ 17" in one field leaves the answers to start at field 1; "KAJ22ZJ;17" fails here and
  // is tried below as a pair, with answers from field 2.
  if (auto alone = TryReference(fields[0], why)) {
    reference = std::move(*alone);
    return 1;
  }
  // A first field with a blank or ':' inside names a card of its own, wrongly.
  const std::string_view first = Trimmed(fields[0]);
  if (first.find_first_of(" \t:") != std::string_view::npos) return std::nullopt;
  if (fields.size() < 2 || IsEmptyField(fields[1])) return std::nullopt;
  // The pair's refusal is kept apart so that the first field's own refusal stays in why unless the
  // second field looks like a card number.
  std::string pairWhy;
  if (auto pair = TryReference(fields[0] + " " + fields[1], pairWhy)) {
    reference = std::move(*pair);
    return 2;
  }
  // A second field of digits is the card number: the pair's refusal says more.
  if (fields[1].find_first_not_of(" 0123456789") == std::string::npos) why = pairWhy;
  return std::nullopt;
}

std::string ReadAnswers(const std::vector<std::string>& fields, std::optional<char> separator,
                        std::size_t first, MarkingLine& line) {
  std::size_t count = fields.size() - first;
  while (count > kSlotCount && IsEmptyField(fields[first + count - 1])) --count;
  // Blank fields past the last slot have been dropped by now, so only real surplus answers are
  // refused. On a comma line an unquoted 2,5 counts as two answers, hence the hint about quotes
  // for that separator alone.
  if (count > kSlotCount)
    return "Ответов в строке: " + IntToStr(static_cast<std::int64_t>(count)) +
           ", а на карточке их " + IntToStr(kSlotCount) +
           (separator == ',' ? " (в строке через запятую дроби с запятой берите в кавычки: \"2,5\")"
                             : "");
  // Slots beyond count keep the NotAnswered they were created with, so a short line is accepted.
  for (std::size_t i = 0; i < count; ++i) {
    line.answerTexts[i] = fields[first + i];
    line.answers[i] = ParseAnswer(fields[first + i]);
  }
  return {};
}

// An unreadable answer does not make the line a fault: the card is still marked, and this remark
// quotes the text and its slot, counted from 1.
std::string UnreadableAnswers(const MarkingLine& line) {
  std::string remark;
  for (std::size_t i = 0; i < line.answers.size(); ++i) {
    if (line.answers[i].kind != ParsedAnswer::Kind::Unreadable) continue;
    if (!remark.empty()) remark += "; ";
    remark += "ответ " + IntToStr(static_cast<std::int64_t>(i + 1)) + " «" + line.answerTexts[i] +
              "»: " + line.answers[i].reason;
  }
  return remark;
}

std::string PositionList(const std::vector<int>& positions) {
  std::string text;
  for (const int position : positions) {
    if (!text.empty()) text += ", ";
    AppendInt(text, position);
  }
  return text;
}

// A follow-up card's items not right, each named by its special case: "не решены: 3)
// деление на −1; 7) деление нуля".
void AppendCasesNotRight(std::string& remark, const Card& card, const MarkedCard& marked) {
  std::string cases;
  for (int position = 1; position <= kSlotCount; ++position) {
    const ItemMark mark = marked.items[static_cast<std::size_t>(position - 1)];
    // Everything else is listed, so an item left without an answer is named along with the wrong
    // ones.
    if (mark == ItemMark::Right || mark == ItemMark::NotOnCard) continue;
    if (!cases.empty()) cases += "; ";
    AppendInt(cases, position);
    cases += ") ";
    cases += SpecialCaseName(card, card.At(position));
  }
  if (cases.empty()) return;
  if (!remark.empty()) remark += "; ";
  remark += "не решены: " + cases;
}

}  // namespace

std::string CsvField(std::string_view value) {
  if (value.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(value);
  std::string quoted = "\"";
  for (const char c : value) {
    // Quotes inside are doubled: a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

MarkingInput ReadMarkingLines(std::string_view bytes) {
  MarkingInput input;
  MarkingLineReader reader(bytes);
  MarkingLine line;
  LineFault fault;
  for (ReadLine read; (read = reader.Next(line, fault)) != ReadLine::End;) {
    if (read == ReadLine::Card) input.lines.push_back(line);
    if (read == ReadLine::Fault) input.faults.push_back(fault);
  }
  return input;
}

MarkingLineReader::MarkingLineReader(std::string_view bytes)
    : decoded_(DecodeTextFile(bytes)), lines_(decoded_.text, kSeparators) {}

ReadLine MarkingLineReader::Next(MarkingLine& line, LineFault& fault, Answering answering) {
  while (lines_.Next(fields_)) {
    const std::vector<std::string>& fields = fields_.fields;
    if (std::all_of(fields.begin(), fields.end(), IsEmptyField)) continue;
    const int number = fields_.number;
    fault.lineNumber = number;
    if (fields_.unclosedQuote) {
      fault.message = "Кавычка не закрыта";
      return ReadLine::Fault;
    }
    // Callers reuse one MarkingLine for the whole file; without the reset a short line would
    // inherit answers from the line before.
    line = MarkingLine{};
    line.lineNumber = number;
    std::string why;
    const std::optional<std::size_t> answersFrom = ReadReference(fields, line.reference, why);
    if (!answersFrom) {
      // Only a first line whose first field has no digit passes as a header. Anywhere else such a
      // line is reported as a fault.
      if (number == 1 && !HasDigit(fields[0])) continue;  // a header
      fault.message = std::move(why);
      return ReadLine::Fault;
    }
    // The answers are not looked at in this mode, so a line with too many of them is a Card here
    // and a Fault in a full reading. In MarkEachLine that costs at most some cards drawn without
    // need.
    if (answering == Answering::Skipped) return ReadLine::Card;
    if (std::string wrong = ReadAnswers(fields, fields_.separator, *answersFrom, line);
        !wrong.empty()) {
      fault.message = std::move(wrong);
      return ReadLine::Fault;
    }
    return ReadLine::Card;
  }
  return ReadLine::End;
}

void MarkEachLine(std::string_view bytes, const MarkScale& scale, const CardReplay& replay,
                  const std::function<void(const MarkedLine&)>& onLine) {
  MarkingLine line;
  LineFault fault;
  // Each series up to its highest card first, so that none is replayed twice.
  std::map<std::string, CardReference> highest;
  {
    MarkingLineReader reader(bytes);
    for (ReadLine read; (read = reader.Next(line, fault, Answering::Skipped)) != ReadLine::End;) {
      if (read != ReadLine::Card) continue;
      // The key is the series itself and not the printed code: a follow-up card has a code of its
      // own but needs the student's card from the series it follows, so both share one entry.
      // Lines for cards 5, 30 and 12 of a series leave 30.
      auto [at, added] = highest.try_emplace(EncodeSeries(line.reference.series), line.reference);
      if (!added && at->second.card < line.reference.card) at->second = line.reference;
    }
  }
  // Every series of the file kept: its lines may name them in any order.
  SeriesLibrary cards(
      [&replay](const Series& series, std::int32_t to,
                const std::function<void(const Card&)>& onCard) {
        for (const Card& card : replay(series, series.first, to)) onCard(card);
      },
      std::max<std::size_t>(highest.size(), 1));
  // Drawing to the highest card now means that the second pass can ask for lower cards in whatever
  // order the lines name them.
  for (const auto& [code, reference] : highest) cards.DrawUpTo(reference.series, reference.card);
  // A follow-up card is composed once, from the student's card it follows.
  std::map<std::string, Card> followUps;
  const auto cardOf = [&](const CardReference& reference) {
    if (!reference.followUp) return cards.CardOf(reference.series, reference.card);
    // Several lines may carry the same follow-up code, and seriesCode is spelled alike for all of
    // them, so it serves as the key.
    if (const auto found = followUps.find(reference.seriesCode); found != followUps.end())
      return found->second;
    const Card followUp =
        FollowUpCard(*reference.followUp, cards.CardOf(reference.series, reference.card));
    return followUps.emplace(reference.seriesCode, followUp).first->second;
  };
  MarkingLineReader reader(bytes);
  MarkedLine result;
  for (ReadLine read; (read = reader.Next(line, fault)) != ReadLine::End;) {
    result = MarkedLine{};
    if (read == ReadLine::Card) {
      result.lineNumber = line.lineNumber;
      result.seriesCode = line.reference.seriesCode;
      result.card = line.reference.card;
      const Card card = cardOf(line.reference);
      result.result = Mark(card, line.answers, scale);
      result.answerTexts = line.answerTexts;
      result.remark = UnreadableAnswers(line);
      if (line.reference.followUp) AppendCasesNotRight(result.remark, card, result.result);
    } else {
      result.lineNumber = fault.lineNumber;
      result.read = false;
      // The message may be moved out because Next assigns a new one before each Fault it returns.
      result.remark = std::move(fault.message);
    }
    // Called once for each card or fault, while blank lines and the header give no call. The
    // result is overwritten on the next round, so a receiver has to copy what it keeps, as
    // MarkLines does.
    onLine(result);
  }
}

std::vector<MarkedLine> MarkLines(std::string_view bytes, const MarkScale& scale,
                                  const CardReplay& replay) {
  std::vector<MarkedLine> marked;
  MarkEachLine(bytes, scale, replay, [&marked](const MarkedLine& line) { marked.push_back(line); });
  return marked;
}

const std::string_view kMarkedLinesCsvHeader =
    "Строка;Код серии;Карточка;Верно (из 12);Оценка;Неверно;Без ответа;Замечание\r\n";

const std::string_view kNamedLinesCsvHeader =
    "Строка;Код серии;Карточка;Ученик;Верно (из 12);Оценка;Неверно;Без ответа;Замечание\r\n";

namespace {

// student: none for the CSV without the column «Ученик».
std::string LineCsv(const MarkedLine& line, const std::optional<std::string_view>& student) {
  std::string csv;
  AppendInt(csv, line.lineNumber);
  csv += ';';
  if (line.read) {
    csv += CsvField(line.seriesCode) + ';';
    AppendInt(csv, line.card);
    csv += ';';
    if (student) csv += CsvField(*student) + ';';
    AppendInt(csv, line.result.score);
    csv += ';';
    AppendInt(csv, line.result.mark);
    csv += ';' + CsvField(PositionList(line.result.WrongPositions())) + ';' +
           CsvField(PositionList(line.result.PositionsMarked(ItemMark::NotAnswered))) + ';';
  } else {
    // A fault fills only the first and last columns. With the student there are nine columns and
    // eight separators, one already written and seven here; without the student one fewer. A new
    // column has to change both strings and both headers.
    csv += student ? ";;;;;;;" : ";;;;;;";
  }
  csv += CsvField(PrintableText(line.remark)) + "\r\n";
  return csv;
}

}  // namespace

std::string MarkedLineCsv(const MarkedLine& line) { return LineCsv(line, std::nullopt); }

std::string NamedLineCsv(const MarkedLine& line, std::string_view student) {
  return LineCsv(line, student);
}

std::string MarkedLinesCsv(std::span<const MarkedLine> lines) {
  std::string csv(kMarkedLinesCsvHeader);
  for (const MarkedLine& line : lines) csv += MarkedLineCsv(line);
  return csv;
}

std::string FaultLine(const MarkedLine& line) {
  // A line that was read gives an empty string, so FaultReport can join the results without a test
  // of its own.
  if (line.read) return {};
  std::string report = "Строка ";
  AppendInt(report, line.lineNumber);
  return report + ": " + PrintableText(line.remark) + "\n";
}

std::string FaultReport(std::span<const MarkedLine> lines) {
  std::string report;
  for (const MarkedLine& line : lines) report += FaultLine(line);
  return report;
}

}  // namespace vertikon
