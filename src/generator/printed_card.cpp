#include "printed_card.h"

#include <utility>

namespace vertikon {

void CardRecorder::Clear() {
  target_.Clear();
  card_.Clear();
}

void CardRecorder::SetCaretStyle(TextStyle style) {
  target_.SetCaretStyle(style);
  card_.SetCaretStyle(style);
}

void CardRecorder::AppendLine(std::string_view text) {
  target_.AppendLine(text);
  card_.AppendLine(text);
}

void CardRecorder::InsertAtCaret(std::string_view text) {
  target_.InsertAtCaret(text);
  card_.InsertAtCaret(text);
}

PrintedCard CardRecorder::TakeCard(int kind, std::int32_t number, std::string answerHeader,
                                   std::string answerLine) {
  PrintedCard card;
  card.kind = kind;
  card.number = number;
  card.answerHeader = std::move(answerHeader);
  card.answerLine = std::move(answerLine);
  std::vector<Paragraph> paragraphs = card_.Paragraphs();
  if (!paragraphs.empty()) card.header = std::move(paragraphs.front());
  for (std::size_t i = 0; i < card.examples.size() && i + 1 < paragraphs.size(); ++i)
    card.examples[i] = std::move(paragraphs[i + 1]);
  // The style in force carries over to the next card, as in the pane.
  const TextStyle style = card_.CaretStyle();
  card_.Clear();
  card_.SetCaretStyle(style);
  return card;
}

}  // namespace vertikon
