#pragma once
// A run's card in the panes' text and styles, for the sheets: made from the Card by its
// notation, so that nothing reads pane text back.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "card.h"
#include "memory_pane.h"
#include "rich_text.h"

namespace vertikon {

struct PrintedCard {
  int kind = 0;
  std::int32_t number = 0;
  Paragraph header;                            // "Вариант 3.125.", bold italic
  std::array<Paragraph, kSlotCount> examples;  // in print order, runs as in the pane
  std::string answerHeader;                    // "3.125."
  std::string answerLine;                      // "1)\u00A012; 2)\u00A00; ...", as in the pane
  friend bool operator==(const PrintedCard&, const PrintedCard&) = default;
};

// The card as the cards pane shows it, with its answer line.
PrintedCard PrintedCardOf(const Card& card);

// A pane that keeps nothing: for runs whose cards are wanted only as PrintedCards.
class DiscardingPane final : public RichTextPane {
 public:
  void Clear() override {}
  void SetAlignment(Alignment) override {}
  void SetCaretStyle(TextStyle) override {}
  void AppendLine(std::string_view) override {}
  void InsertAtCaret(std::string_view) override {}
  void Enable() override {}
};

}  // namespace vertikon
