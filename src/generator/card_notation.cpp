/*
 * Turns a card's values into styled text, either as data (example lines, paragraphs, an answer
 * line) or as calls on two panes. Both ways take their example lines from one layout object, so
 * the signs and parentheses of a card agree wherever it is rendered. That object carries counters
 * and a style from line to line, so a card needs a fresh one and its positions must be asked for
 * in order, 1 to 12. For the panes, the headers go first, because they set the caret style that
 * the first example line continues.
 */
#include "card_notation.h"

#include <string_view>

#include "card_model.h"
#include "integer_text.h"

namespace vertikon {

namespace {

// Keeps an answer on the same text line as its position mark.
constexpr std::string_view kNoBreakSpace = "\u00A0";
// Indexed by the value of Operation, as is the sign table of the card model.
constexpr std::array<std::string_view, 4> kOperatorTexts = {kPlusSign, kMinusSign, kTimesSign,
                                                            kDivideSign};

struct Wrapping {
  std::string_view prefix;
  std::string_view suffix;
};

// A positive first operand cycles bare, "+N", "(+N)" as (counter + card) mod 3 runs 1, 2, 0.
constexpr std::array<Wrapping, 3> kPositiveFirst = {{{"(+", ")"}, {"", ""}, {"+", ""}}};
// Negative first operands and positive second operands alternate by (counter + card) parity:
// index 0 even, 1 odd.
constexpr std::array<Wrapping, 2> kNegativeFirst = {{{"(", ")"}, {"", ""}}};
constexpr std::array<Wrapping, 2> kPositiveSecond = {{{"(+", ")"}, {"", ""}}};
// A negative second operand is wrapped every time, so its minus never follows the operator sign
// directly, as in "5 - (-3)".
constexpr Wrapping kNegativeSecond = {"(", ")"};
constexpr Wrapping kBare = {"", ""};

int SignOf(Decimal value) { return (value.thousandths > 0) - (value.thousandths < 0); }

void AppendWrapped(std::string& out, Wrapping wrapping, Decimal value) {
  out.append(wrapping.prefix);
  AppendDecimal(out, value);
  out.append(wrapping.suffix);
}

bool IsStrong(Operation operation) {
  return operation == Operation::Multiply || operation == Operation::Divide;
}

void AppendPositionMark(std::string& out, int position) {
  AppendInt(out, position);
  out += ')';
}

constexpr std::string_view kCardWord = "Вариант ";

// "3.125.": the kind and the card's number, as both headers end.
std::string CardKey(OperationKind kind, std::int32_t number) {
  std::string key;
  AppendInt(key, kind);
  key += '.';
  AppendInt(key, number);
  key += '.';
  return key;
}

// Lays out one card's example lines; the three counters restart per card. The first piece
// of a line takes the style in force, which is the header's until a sound line has been
// written, as in the pane.
class NotationOfCard {
 public:
  explicit NotationOfCard(const Card& card) : card_(card) {}

  // Each call for a sound example moves the counters on, so asking twice for one position, or out
  // of order, can give different parentheses.
  ExampleLine Line(int position) {
    const CardExample& example = card_.At(position);
    ExampleLine line;
    line.sound = example.sound;
    std::string text;
    AppendPositionMark(text, position);
    // An unsound example returns before the counters and the style change. The forms of the later
    // lines are then the same as if it were absent, and the header's style lasts until the first
    // sound line.
    if (!example.sound) {
      text += " ОШИБКА в примере (тип ";
      AppendInt(text, example.slot);
      text += "): ";
      AppendDecimal(text, example.first);
      text += OperatorText(example.operation);
      AppendDecimal(text, example.second);
      line.runs.push_back({std::move(text), styleInForce_});
      return line;
    }
    text += ' ';
    AppendWrapped(text, FirstOperandForm(SignOf(example.first)), example.first);
    line.runs.push_back({std::move(text), styleInForce_});
    line.runs.push_back({std::string(OperatorText(example.operation)),
                         IsStrong(example.operation) ? kBold : kRegular});
    std::string second;
    AppendWrapped(second, SecondOperandForm(SignOf(example.second)), example.second);
    line.runs.push_back({std::move(second), kRegular});
    // The closing mark stays outside the runs, so that a renderer can place it itself; the last
    // position ends the card with a full stop.
    line.closing.push_back(position == kSlotCount ? '.' : ';');
    styleInForce_ = kRegular;
    return line;
  }

 private:
  Wrapping FirstOperandForm(int sign) {
    const int card = card_.number;
    // The counter is raised before use, so it starts at 1. On card 125 the first positive operand
    // gives 126 mod 3 = 0, "(+N)", the second 127 mod 3 = 1, bare, and the third 128 mod 3 = 2,
    // "+N".
    if (sign > 0) return kPositiveFirst[static_cast<std::size_t>((++positiveFirst_ + card) % 3)];
    if (sign < 0) return kNegativeFirst[static_cast<std::size_t>((++negativeFirst_ + card) % 2)];
    return kBare;
  }

  Wrapping SecondOperandForm(int sign) {
    const int card = card_.number;
    if (sign > 0) return kPositiveSecond[static_cast<std::size_t>((++positiveSecond_ + card) % 2)];
    // Negative and zero operands leave the counter alone; only positive ones take part in the
    // alternation.
    if (sign < 0) return kNegativeSecond;
    return kBare;
  }

  const Card& card_;
  std::int32_t positiveFirst_ = 0;
  std::int32_t negativeFirst_ = 0;
  std::int32_t positiveSecond_ = 0;
  TextStyle styleInForce_ = kBoldItalic;
};

// The pane calls of one line: the first piece in the style in force, the sign in its own
// style, the rest regular, so that the caret style carries on as it always has.
void WriteLine(const ExampleLine& line, RichTextPane& cards, std::string& buffer) {
  if (!line.sound) {
    // An error line goes out whole and leaves the caret style as it was, which matches the style
    // the layout object keeps in force.
    cards.AppendLine(line.runs.front().text);
    return;
  }
  cards.InsertAtCaret(line.runs[0].text);
  cards.SetCaretStyle(line.runs[1].style);
  cards.InsertAtCaret(line.runs[1].text);
  cards.SetCaretStyle(kRegular);
  buffer.assign(line.runs[2].text);
  buffer += line.closing;
  buffer += "\r\n";
  cards.InsertAtCaret(buffer);
}

}  // namespace

std::string ValueText(Decimal value) { return DecimalText(value); }

std::string_view OperatorText(Operation operation) {
  return kOperatorTexts[static_cast<std::size_t>(operation)];
}

std::string GroupedNumber(std::int32_t number, std::string_view separator) {
  const std::string digits = IntToStr(number);
  const std::size_t sign = number < 0 ? 1U : 0U;
  std::string grouped = digits.substr(0, sign);
  for (std::size_t i = sign; i < digits.size(); ++i) {
    // A separator goes in where the digits still to come are a multiple of three: 1000000 is split
    // before its second and fifth digits. The test against sign keeps one from standing before the
    // first digit, as 100 or -100 would otherwise get.
    if (i > sign && (digits.size() - i) % 3 == 0) grouped += separator;
    grouped += digits[i];
  }
  return grouped;
}

std::string KindAndMaximum(OperationKind kind, std::int32_t maxNumber, NumberType numberType,
                           std::string_view groupSeparator) {
  const KindFacts* facts = FactsOf(kind);
  // A kind missing from the table is shown by its number instead of a name.
  std::string text = facts ? std::string(facts->name) : IntToStr(kind);
  text += numberType == NumberType::DecimalFractions ? ", десятичные дроби до " : ", числа до ";
  text += GroupedNumber(maxNumber, groupSeparator);
  return text;
}

std::string CardHeader(const Card& card) {
  return std::string(kCardWord) + CardKey(card.kind, card.number);
}

std::string AnswerHeader(const Card& card) { return CardKey(card.kind, card.number); }

std::string AnswerText(const CardExample& example) {
  return example.sound ? DecimalText(example.result) : std::string();
}

std::string AnswerLine(const Card& card) {
  std::string line;
  for (int position = 1; position <= kSlotCount; ++position) {
    const CardExample& example = card.At(position);
    // A skipped example leaves a gap in the numbering, so the other answers keep the positions of
    // their examples.
    if (!example.sound) continue;
    AppendPositionMark(line, position);
    line += kNoBreakSpace;
    AppendDecimal(line, example.result);
    line += position == kSlotCount ? "." : "; ";
  }
  return line;
}

std::array<ExampleLine, kSlotCount> ExampleLines(const Card& card) {
  std::array<ExampleLine, kSlotCount> lines;
  // A new object for each call restarts the counters, so the same card gives the same lines again.
  NotationOfCard notation(card);
  for (int position = 1; position <= kSlotCount; ++position)
    lines[static_cast<std::size_t>(position - 1)] = notation.Line(position);
  return lines;
}

Paragraph HeaderParagraph(const Card& card) { return {{{CardHeader(card), kBoldItalic}}}; }

Paragraph ExampleParagraph(const ExampleLine& line) {
  Paragraph paragraph;
  for (const TextRun& run : line.runs) {
    // Neighbouring runs of one style become one. A sum after the first sound line is regular
    // throughout and ends as a single run, while a product keeps three because its sign is bold.
    if (!paragraph.runs.empty() && paragraph.runs.back().style == run.style)
      paragraph.runs.back().text += run.text;
    else if (!run.text.empty())
      paragraph.runs.push_back(run);
  }
  // back() needs a run to exist; a line from the layout object has one, as its first run holds at
  // least the position mark.
  if (!line.closing.empty()) paragraph.runs.back().text += line.closing;
  return paragraph;
}

void WriteCardHeaders(OperationKind kind, std::int32_t number, RichTextPane& cards,
                      RichTextPane& answers) {
  const std::string key = CardKey(kind, number);
  cards.SetCaretStyle(kBoldItalic);
  answers.SetCaretStyle(kBoldItalic);
  cards.AppendLine(std::string(kCardWord) + key);
  answers.AppendLine(key);
}

// Expects WriteCardHeaders to have run for the same card, since the first line is written without
// setting a style. The callback may be empty; otherwise it runs after every position, unsound ones
// included, and before the answers are written.
void WriteCardExamples(const Card& card, RichTextPane& cards, RichTextPane& answers,
                       const std::function<void(int position)>& afterExample) {
  NotationOfCard notation(card);
  std::string buffer;
  for (int position = 1; position <= kSlotCount; ++position) {
    WriteLine(notation.Line(position), cards, buffer);
    if (afterExample) afterExample(position);
  }
  answers.AppendLine(AnswerLine(card));
  cards.AppendLine("");
  answers.AppendLine("");
}

void WriteCard(const Card& card, RichTextPane& cards, RichTextPane& answers,
               const std::function<void(int position)>& afterExample) {
  WriteCardHeaders(card.kind, card.number, cards, answers);
  WriteCardExamples(card, cards, answers, afterExample);
}

}  // namespace vertikon
