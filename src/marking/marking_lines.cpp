#include "marking_lines.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "integer_text.h"

namespace vertikon {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Fields {
  char separator = ';';
  std::vector<std::string> values;
  std::string fault;  // empty when the line split
};

char SeparatorOf(std::string_view line) {
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == ';' && !quoted) return ';';
  }
  return ',';
}

// Fields as spreadsheets quote them: "..." with "" for a quote inside.
Fields SplitFields(std::string_view line) {
  const char separator = SeparatorOf(line);
  Fields fields;
  fields.separator = separator;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c != '"') {
        field.push_back(c);
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        field.push_back('"');
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == separator) {
      fields.values.push_back(std::move(field));
      field.clear();
    } else {
      field.push_back(c);
    }
  }
  if (quoted) fields.fault = "Кавычка не закрыта";
  fields.values.push_back(std::move(field));
  return fields;
}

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
  if (auto alone = TryReference(fields[0], why)) {
    reference = std::move(*alone);
    return 1;
  }
  // A first field with a blank or ':' inside names a card of its own, wrongly.
  const std::string_view first = Trimmed(fields[0]);
  if (first.find_first_of(" \t:") != std::string_view::npos) return std::nullopt;
  if (fields.size() < 2 || IsEmptyField(fields[1])) return std::nullopt;
  std::string pairWhy;
  if (auto pair = TryReference(fields[0] + " " + fields[1], pairWhy)) {
    reference = std::move(*pair);
    return 2;
  }
  // A second field of digits is the card number: the pair's refusal says more.
  if (fields[1].find_first_not_of(" 0123456789") == std::string::npos) why = pairWhy;
  return std::nullopt;
}

std::string ReadAnswers(const Fields& split, std::size_t first, MarkingLine& line) {
  const std::vector<std::string>& fields = split.values;
  std::size_t count = fields.size() - first;
  while (count > kSlotCount && IsEmptyField(fields[first + count - 1])) --count;
  if (count > kSlotCount)
    return "Ответов в строке: " + IntToStr(static_cast<std::int64_t>(count)) +
           ", а на карточке их " + IntToStr(kSlotCount) +
           (split.separator == ','
                ? " (в строке через запятую дроби с запятой берите в кавычки: \"2,5\")"
                : "");
  for (std::size_t i = 0; i < count; ++i) {
    line.answerTexts[i] = fields[first + i];
    line.answers[i] = ParseAnswer(fields[first + i]);
  }
  return {};
}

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

}  // namespace

std::string CsvField(std::string_view value) {
  if (value.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(value);
  std::string quoted = "\"";
  for (const char c : value) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

const std::vector<Card>& CardBook::CardsUpTo(const Series& series, std::int32_t last) {
  std::vector<Card>& cards = cards_[EncodeSeries(series)];
  if (series.first + static_cast<std::int32_t>(cards.size()) <= last)
    cards = replay_(series, series.first, last);
  return cards;
}

void CardBook::Prepare(const Series& series, std::int32_t last) { CardsUpTo(series, last); }

const Card& CardBook::CardOf(const CardReference& reference) {
  return CardsUpTo(reference.series, reference.card)
      .at(static_cast<std::size_t>(reference.card - reference.series.first));
}

MarkingInput ReadMarkingLines(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  MarkingInput input;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    const Fields fields = SplitFields(raw);
    if (std::all_of(fields.values.begin(), fields.values.end(), IsEmptyField)) continue;
    if (!fields.fault.empty()) {
      input.faults.push_back({lineNumber, fields.fault});
      continue;
    }
    MarkingLine line;
    line.lineNumber = lineNumber;
    std::string why;
    const std::optional<std::size_t> answersFrom =
        ReadReference(fields.values, line.reference, why);
    if (!answersFrom) {
      if (lineNumber != 1 || HasDigit(fields.values[0])) input.faults.push_back({lineNumber, why});
      continue;
    }
    if (std::string fault = ReadAnswers(fields, *answersFrom, line); !fault.empty()) {
      input.faults.push_back({lineNumber, std::move(fault)});
      continue;
    }
    input.lines.push_back(std::move(line));
  }
  return input;
}

std::vector<MarkedLine> MarkLines(std::string_view text, const MarkScale& scale,
                                  const CardReplay& replay) {
  const MarkingInput input = ReadMarkingLines(text);
  CardBook cards(replay);
  // Each series up to its highest card first, so that none is replayed twice.
  std::map<std::string, CardReference> highest;
  for (const MarkingLine& line : input.lines) {
    auto [at, added] = highest.try_emplace(line.reference.seriesCode, line.reference);
    if (!added && at->second.card < line.reference.card) at->second = line.reference;
  }
  for (const auto& [code, reference] : highest) cards.Prepare(reference.series, reference.card);
  std::vector<MarkedLine> marked;
  marked.reserve(input.lines.size() + input.faults.size());
  for (const MarkingLine& line : input.lines) {
    MarkedLine result;
    result.lineNumber = line.lineNumber;
    result.seriesCode = line.reference.seriesCode;
    result.card = line.reference.card;
    result.result = Mark(cards.CardOf(line.reference), line.answers, scale);
    result.answerTexts = line.answerTexts;
    result.remark = UnreadableAnswers(line);
    marked.push_back(std::move(result));
  }
  for (const LineFault& fault : input.faults) {
    MarkedLine result;
    result.lineNumber = fault.lineNumber;
    result.read = false;
    result.remark = fault.message;
    marked.push_back(std::move(result));
  }
  std::stable_sort(marked.begin(), marked.end(), [](const MarkedLine& a, const MarkedLine& b) {
    return a.lineNumber < b.lineNumber;
  });
  return marked;
}

std::string MarkedLinesCsv(std::span<const MarkedLine> lines,
                           std::span<const std::string> students) {
  const bool named = !students.empty();
  std::string csv = named ? "Строка;Код серии;Карточка;Ученик;Верно (из 12);Оценка;Неверно;Без "
                            "ответа;Замечание\r\n"
                          : "Строка;Код серии;Карточка;Верно (из 12);Оценка;Неверно;Без "
                            "ответа;Замечание\r\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const MarkedLine& line = lines[i];
    AppendInt(csv, line.lineNumber);
    csv += ';';
    if (line.read) {
      csv += line.seriesCode + ';';
      AppendInt(csv, line.card);
      csv += ';';
      if (named) csv += CsvField(students[i]) + ';';
      AppendInt(csv, line.result.score);
      csv += ';';
      AppendInt(csv, line.result.mark);
      csv += ';' + CsvField(PositionList(line.result.WrongPositions())) + ';' +
             CsvField(PositionList(line.result.PositionsMarked(ItemMark::NotAnswered))) + ';';
    } else {
      csv += named ? ";;;;;;;" : ";;;;;;";
    }
    csv += CsvField(line.remark) + "\r\n";
  }
  return csv;
}

std::string FaultReport(std::span<const MarkedLine> lines) {
  std::string report;
  for (const MarkedLine& line : lines) {
    if (line.read) continue;
    report += "Строка ";
    AppendInt(report, line.lineNumber);
    report += ": " + line.remark + "\n";
  }
  return report;
}

}  // namespace vertikon
