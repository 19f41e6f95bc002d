#pragma once
// A run's card as data: what the sheets lay out, so that they never re-read pane text.
// The run hands each finished card to whoever asks (RunHooks::onCardPrinted); the
// recorder below is how it captures the card while it writes the cards pane.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "card_model.h"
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

// Writes through to another pane and keeps what one card wrote, styles included.
class CardRecorder final : public RichTextPane {
 public:
  explicit CardRecorder(RichTextPane& target) : target_(target) {}
  void Clear() override;
  void SetAlignment(Alignment alignment) override { target_.SetAlignment(alignment); }
  void SetCaretStyle(TextStyle style) override;
  void AppendLine(std::string_view text) override;
  void InsertAtCaret(std::string_view text) override;
  void Enable() override { target_.Enable(); }

  // The card written since the last call; starts the next one.
  PrintedCard TakeCard(int kind, std::int32_t number, std::string answerHeader,
                       std::string answerLine);

 private:
  RichTextPane& target_;
  MemoryPane card_;
};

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
