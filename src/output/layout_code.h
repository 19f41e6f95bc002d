#pragma once
// The sheets a card was printed on, as its QR code carries them: what it takes to find the
// card's answer blanks on a scan of it, in five digits and capitals. The grid, the paper
// and its turn, the lines the card shows, the cards' font size and their lines' pitch.

#include <optional>
#include <string>
#include <string_view>

#include "sheet_options.h"
#include "sheets_layout.h"

namespace vertikon {

struct PrintedSheets {
  SheetOptions options;  // those a card's place and lines depend on; the rest as by default
  double fontSize = 12;
  double pitch = kTightestPitch;
  friend bool operator==(const PrintedSheets&, const PrintedSheets&) = default;
};

// Of the layout's sheets of cards.
PrintedSheets PrintedSheetsOf(const SheetsLayout& layout);

std::string LayoutCode(const PrintedSheets& sheets);
// None for a code this program does not write.
std::optional<PrintedSheets> ReadLayoutCode(std::string_view code);

// The cell's layout for CardDrawing.
SheetsLayout CardLayoutOf(const PrintedSheets& sheets, const TextMeasure& measure);

}  // namespace vertikon
