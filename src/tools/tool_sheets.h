#pragma once
// The sheets PDF of vertikon-cards. Built with Qt Gui where the window is built; the
// builds without it (sanitizers, fuzzing) refuse --sheets instead.

#include <cstdint>
#include <string>
#include <vector>

#include "../marking/sheet_options.h"
#include "card.h"

namespace vertikon {

struct ToolSheets {
  std::vector<Card> cards;
  SheetOptions options;
  std::string seriesCode;
  int kind = 1;
  std::int32_t maxNumber = 100;
  NumberType numberType = NumberType::Integers;
  std::vector<std::string> pupilNames;  // UTF-8, one for each card, or none
  std::string className;                // on the cards' «Класс» rule; "" for none
  // Follow-up cards: the PDF's title and the cards' title line, each card's note of its
  // cases and own code; empty for the cards of a series.
  std::string title;
  std::string cardTitle;
  std::vector<std::string> cardNotes;
  std::vector<std::string> cardCodes;
};

// "Вертикон: Сложение, числа до 100, карточки 1–30", the PDF's title.
std::string ToolSheetsTitle(const ToolSheets& sheets);

// The PDF's bytes, drawn on the offscreen platform: no display is needed. Throws
// UsageError when the cards do not fit at the chosen font size; a text small for
// handwriting is said on standard error.
std::string ToolSheetsPdf(const ToolSheets& sheets);

// The Gui application that the PDF and the scans need, on the offscreen platform.
void EnsureToolGuiApplication();

// Refuses (UsageError), before the run, sheet options under which no card can fit.
void CheckSheetsFit(const SheetOptions& options);

}  // namespace vertikon
