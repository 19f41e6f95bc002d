#pragma once
// The sheets of a class, laid out in points from the cards of a run: a grid of equal
// cells per sheet, each card whole in its cell, then the marking table on sheets of its
// own. Pure geometry over measured widths; sheets_painter draws it on any paged device.

#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "card.h"
#include "card_notation.h"
#include "sheet_options.h"

namespace vertikon {

inline constexpr char kNameLineText[] = "Фамилия, имя ______________  Класс ______";
inline constexpr char kAnswerBlank[] = " = ______";
inline constexpr double kSheetMargin = 28.35;  // 10 mm
inline constexpr double kCellPadding = 7;
inline constexpr double kCornerFontSize = 7;
inline constexpr double kTableFontSize = 10;
inline constexpr double kTableTitleFontSize = 12;
inline constexpr double kSmallestAutoFontSize = 6;

// The width of text in points at a font size of one point, and a line's spacing in
// points per point: fonts scale linearly, so one measurement serves every size.
struct TextMeasure {
  std::function<double(const QString& text, TextStyle style)> unitWidth;
  double unitLineSpacing = 1.15;
  double unitAscent = 0.89;
};

QSizeF PaperSize(const SheetOptions& options);  // in points, turned for landscape

struct Grid {
  int columns = 1;
  int rows = 1;
};
Grid GridOf(const SheetOptions& options);

// The cells of one sheet, left to right and top to bottom.
std::vector<QRectF> CellsOf(const SheetOptions& options);

// One line of a card as drawn: its runs, the font size and where its baseline lies.
struct DrawnRun {
  QString text;
  TextStyle style;
};
struct DrawnLine {
  std::vector<DrawnRun> runs;
  double fontSize = 12;
  QPointF origin;  // the start of the baseline
};

struct CardsSheet {
  std::vector<std::size_t> cards;  // indices into the cards, in cell order
};

struct TableSheet {
  std::size_t firstRow = 0;
  std::size_t rowCount = 0;
};

struct SheetsLayout {
  SheetOptions options;
  double fontSize = 12;        // of the cards
  bool fits = true;            // false: options.fontSize is too large for the cells
  double fittingFontSize = 0;  // the largest choice that fits (what "авто" takes)
  std::vector<QRectF> cells;
  std::vector<QLineF> cutLines;  // between the cells, when the options ask for them
  std::vector<CardsSheet> cardSheets;
  std::vector<TableSheet> tableSheets;
  // The marking table: x of each column's left edge (card column first), its width, and
  // the scale of its 10 pt font if it must shrink to the sheet's width.
  std::vector<double> columnLefts;
  double tableWidth = 0;
  double tableFontSize = kTableFontSize;
  double rowHeight = 0;
  double tableTop = 0;  // of the header row
  int SheetCount() const { return static_cast<int>(cardSheets.size() + tableSheets.size()); }
};

// The card's lines placed in its cell: name line, header, twelve examples, and the corner
// label (the series code and the card number) right-aligned at the bottom.
std::vector<DrawnLine> CardLines(const Card& card, const SheetsLayout& layout, const QRectF& cell,
                                 const QString& seriesCode, const TextMeasure& measure);

// The example line as printed on the sheet: the pane's runs, with the answer blank before
// the closing ";" or "." when asked for.
std::vector<DrawnRun> ExampleRuns(const ExampleLine& line, bool answerBlank);

// The marking table's row of a card: "3.125." and its twelve answers in print order ("" where
// there is none).
std::array<QString, 1 + kSlotCount> TableRow(const Card& card);

// The dashed lines between the cells of a sheet.
std::vector<QLineF> CutLinesOf(const SheetOptions& options);

SheetsLayout LayOutSheets(const std::vector<Card>& cards, const SheetOptions& options,
                          const TextMeasure& measure);

inline constexpr char kTableTitle[] = "Ответы · серия ";
QString TableTitle(const QString& seriesCode);
QString CornerLabel(const QString& seriesCode, std::int32_t card);

}  // namespace vertikon
