/*
 * Gathers a card's heading, examples and answers from the notation functions into one
 * self-contained value.
 */
#include "printed_card.h"

#include "card_notation.h"

namespace vertikon {

PrintedCard PrintedCardOf(const Card& card) {
  PrintedCard printed;
  printed.kind = card.kind;
  printed.number = card.number;
  printed.header = HeaderParagraph(card);
  const std::array<ExampleLine, kSlotCount> lines = ExampleLines(card);
  // Position i is kept as ExampleLines gives it, so examples stay in print order.
  for (std::size_t i = 0; i < lines.size(); ++i) printed.examples[i] = ExampleParagraph(lines[i]);
  printed.answerHeader = AnswerHeader(card);
  printed.answerLine = AnswerLine(card);
  return printed;
}

}  // namespace vertikon
