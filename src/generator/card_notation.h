#pragma once
// How a card is written: the one place that turns a Card into the panes' text and styles.
// The header, each example with its operands' signs and brackets (three counters that
// restart per card and rotate with the card number), the bold multiplication and division
// signs, the answer line. The panes are written through WriteCard; every other output
// takes the same pieces from here and never reads card text back.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "card.h"
#include "memory_pane.h"
#include "rich_text.h"

namespace vertikon {

// A value as every card writes it: "12", "-3,25", "0".
std::string ValueText(Decimal value);
// The operator as printed between the operands: " + ", " - ", " · ", " : ".
std::string_view OperatorText(Operation operation);

// "1 000 000": the digits in groups of three, set apart as a Russian text writes them.
std::string GroupedNumber(std::int32_t number, std::string_view separator = " ");
// The kind and the numbers of a series in words: "Все действия, числа до 1 000 000",
// "Деление, десятичные дроби до 1 000".
std::string KindAndMaximum(OperationKind kind, std::int32_t maxNumber, NumberType numberType,
                           std::string_view groupSeparator = " ");

std::string CardHeader(const Card& card);    // "Вариант 3.125."
std::string AnswerHeader(const Card& card);  // "3.125."
// The answer of one example, "" for one that is not sound.
std::string AnswerText(const CardExample& example);
// "1)\u00A012; 2)\u00A0-5; ... 12)\u00A00."
std::string AnswerLine(const Card& card);

// One example line as the cards pane shows it: "1) (+5)", " · " (bold), "(-3)", each in
// the style the pane gives it, then the closing ";" or "." (the last position). An
// example that is not sound is a single run, "p) ОШИБКА в примере (тип s): a op b", with
// no closing.
struct ExampleLine {
  std::vector<TextRun> runs;
  std::string closing;
  bool sound = true;
};
std::array<ExampleLine, kSlotCount> ExampleLines(const Card& card);

// The header as a paragraph (bold italic), and an example line with its closing.
Paragraph HeaderParagraph(const Card& card);
Paragraph ExampleParagraph(const ExampleLine& line);

// Writes a card into the two panes as a run does: header, twelve example lines, the answer
// header and line, an empty line after each. afterExample(p) is called once example p is
// in the cards pane.
void WriteCard(const Card& card, RichTextPane& cards, RichTextPane& answers,
               const std::function<void(int position)>& afterExample = {});
// The same in two steps, for a run that writes the headers before it fills the card: what a
// failing rule set leaves in the panes is the header of the card it failed on.
void WriteCardHeaders(OperationKind kind, std::int32_t number, RichTextPane& cards,
                      RichTextPane& answers);
void WriteCardExamples(const Card& card, RichTextPane& cards, RichTextPane& answers,
                       const std::function<void(int position)>& afterExample = {});

}  // namespace vertikon
