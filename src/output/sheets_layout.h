#pragma once
// The sheets of a class, laid out in points from the cards of a run: a grid of equal
// cells per sheet, each card whole in its cell, then the marking table on sheets of its
// own. Pure geometry over measured widths; sheets_painter draws it on any paged device.
//
// A card is made for handwriting: its lines at least 1.5 sizes apart, each answer blank a
// drawn rule long enough for the card's widest answer, the name line apart at its own size,
// and the height left over spread between the lines.

#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "card.h"
#include "card_notation.h"
#include "sheet_options.h"

namespace vertikon {

inline constexpr double kMillimetre = 72 / 25.4;  // in points
inline constexpr double kSheetMargin = 28.35;     // 10 mm
inline constexpr double kCellPadding = 7;
inline constexpr double kTableFontSize = 10;
inline constexpr double kTableCellPadding = 4;
inline constexpr double kTableTitleFontSize = 12;
inline constexpr double kSmallestAutoFontSize = 6;
inline constexpr double kLargestAutoFontSize = 28;
inline constexpr double kLargestAutoFontSizeAlone = 36;  // one card a sheet
inline constexpr double kTightestPitch = 1.5;            // line spacing, in font sizes
inline constexpr double kLoosestPitch = 2.5;
inline constexpr double kShortestAnswerBlank = 25 * kMillimetre;
inline constexpr double kShortestClassRule = 15 * kMillimetre;
inline constexpr double kRoomyNameRule = 60 * kMillimetre;
inline constexpr double kSmallestNameLineSize = 10;
inline constexpr double kSmallestCornerSize = 8;
// The room kept between the QR code's square and any text.
inline constexpr double kQrGap = 1 * kMillimetre;
// The modules of a card's code across, its quiet zone included: its payload is a version-2
// symbol (25 modules) and four light modules lie on each side.
inline constexpr int kQrSideModules = 33;
// A pupil's name too long for the name rule at the name line's size takes a smaller one.
inline constexpr double kSmallestPupilNameSize = 8;

// A card's sheet text: the notation's, with the true minus sign U+2212 for negative
// numbers and subtraction (the panes and the RTF keep the hyphen-minus).
QString SheetText(std::string_view notation);

// The width of text in points at a font size of one point, and a line's spacing in
// points per point: fonts scale linearly, so one measurement serves every size.
struct TextMeasure {
  std::function<double(const QString& text, TextStyle style)> unitWidth;
  double unitLineSpacing = 1.15;
  double unitAscent = 0.89;
};

// What the sheets show: the cards and what their lines name.
struct SheetsDocument {
  std::vector<Card> cards;
  SheetOptions options;
  QString seriesCode;
  QString title;  // "Вертикон: Сложение, числа до 1 000, карточки 1–30"
  std::int32_t maxNumber = 100;
  // The pupils' names, one for each card ("" for a card no pupil has), or none at all: the
  // name lines then stay blank and the marking table has no column «Ученик».
  std::vector<QString> pupilNames;
  // The class the sheets are for, written on every card's «Класс» rule; "" leaves it blank.
  QString className;
  // Follow-up cards: the title line in place of the kind and maximum, a note of the cases
  // under it, and each card's own code in its corner and QR code, one for each card. Empty
  // for the cards of one series.
  QString cardTitle;
  std::vector<QString> cardNotes;
  std::vector<QString> cardCodes;
  bool HasNotes() const { return !cardNotes.empty(); }
  bool HasPupils() const { return !pupilNames.empty(); }
  QString PupilOf(std::size_t card) const {
    return card < pupilNames.size() ? pupilNames[card] : QString();
  }
};

QSizeF PaperSize(const SheetOptions& options);  // in points, turned for landscape

// The QR code's square, its quiet zone included: as large as the cells leave room for, so
// that a copier's blurred 150 dpi scan still reads it (0.5 mm a module and more).
double QrSideOf(const SheetOptions& options);

struct Grid {
  int columns = 1;
  int rows = 1;
};
Grid GridOf(const SheetOptions& options);

// The cells of one sheet, left to right and top to bottom.
std::vector<QRectF> CellsOf(const SheetOptions& options);

// The dashed lines between the cells of a sheet.
std::vector<QLineF> CutLinesOf(const SheetOptions& options);

// One line of a card as drawn: its runs, the font size and where its baseline lies.
struct DrawnRun {
  QString text;
  TextStyle style;
  double x = 0;  // where it starts
};
struct DrawnLine {
  std::vector<DrawnRun> runs;
  double fontSize = 12;
  QPointF origin;  // the start of the baseline
};

// A card in its cell: its text lines, the rules to write on (name, class, date, answers,
// score), the frame of the score box, the series code's label in the corner and, beside it,
// the QR code's square; and where each answer is written.
struct DrawnCard {
  std::vector<DrawnLine> lines;
  std::vector<QLineF> rules;
  QRectF scoreBox;  // empty without one
  QRectF label;     // of the series code and card number
  QRectF corner;    // the QR code's square, quiet zone included; empty without one
  // By print position: from the blank's start to its end (to where it would be without
  // blanks), from the top of the line's letters down to the rule; empty for an example
  // that is not sound.
  std::array<QRectF, kSlotCount> answers;
};

struct CardsSheet {
  std::vector<std::size_t> cards;  // indices into the cards, in cell order
};

struct TableSheet {
  std::size_t firstRow = 0;
  std::size_t rowCount = 0;
};

// One block of the marking table: the card column, the pupil column when the cards have
// pupils, and a run of answer columns.
struct TableBlock {
  int firstPosition = 1;  // of its first answer column
  int positionCount = kSlotCount;
  bool pupilColumn = false;
  std::vector<double> columnLefts;  // of each column and the right edge
};

struct SheetsLayout {
  SheetOptions options;
  double fontSize = 12;        // of the cards
  bool fits = true;            // false: options.fontSize is too large for the cells
  double fittingFontSize = 0;  // the largest size that fits (what "авто" takes)
  double nameLineSize = 12;
  int nameLineRows = 1;  // "Класс" goes below "Фамилия, имя" where one row is too short
  double cornerSize = 8;
  double pitch = 1.5;  // of the card's lines, in font sizes
  std::vector<QRectF> cells;
  std::vector<QLineF> cutLines;  // between the cells, when the options ask for them
  std::vector<CardsSheet> cardSheets;
  std::vector<TableSheet> tableSheets;
  // The marking table, at 10 pt: on turned sheets when it is too wide for the sheets of
  // cards, in two blocks of six answers when it is too wide even then.
  bool tableLandscape = false;
  std::vector<TableBlock> tableBlocks;
  double tableWidth = 0;
  double rowHeight = 0;
  int tableNameLines = 1;  // of the longest name in the «Ученик» column: the rows' height
  double tableTop = 0;     // of the first header row
  double blockGap = 0;     // between one block's last row and the next block's header
  std::size_t tableRowsPerSheet = 0;  // 0 without the table
  int SheetCount() const { return static_cast<int>(cardSheets.size() + tableSheets.size()); }
};

// The card drawn in its cell. A pupil's name, when given, is written on the name rule, at a
// smaller size where it is too long for it (down to kSmallestPupilNameSize, then cut short).
DrawnCard CardDrawing(const Card& card, const SheetsDocument& document, const SheetsLayout& layout,
                      const QRectF& cell, const TextMeasure& measure,
                      const QString& pupilName = {});

// The marking table's row of a card: "3.125." and its twelve answers in print order ("" where
// there is none).
std::array<QString, 1 + kSlotCount> TableRow(const Card& card);
// The header row: "Карточка", "1)" ... "12)".
std::array<QString, 1 + kSlotCount> TableHeader();
inline constexpr char kPupilColumnTitle[] = "Ученик";
// The widest text of the marking table's «Ученик» column: a longer name wraps in its cell,
// so that it never pushes the answer columns off the sheet.
inline constexpr double kPupilColumnLimit = 50 * kMillimetre;
// A name as its «Ученик» cell writes it at kTableFontSize: lines no wider than
// kPupilColumnLimit, broken after blanks and hyphens, and inside a word too long for a line.
std::vector<QString> PupilCellLines(const QString& name, const TextMeasure& measure);
// The top of a block's header row on a sheet of the table.
double TableBlockTop(const SheetsLayout& layout, const TableSheet& sheet, std::size_t block);

SheetsLayout LayOutSheets(const SheetsDocument& document, const TextMeasure& measure);
// The sheets of so many cards at perSheet a sheet, and of their table at rowsPerSheet.
std::vector<CardsSheet> CardSheetsOf(std::size_t cards, std::size_t perSheet);
std::vector<TableSheet> TableSheetsOf(std::size_t cards, std::size_t rowsPerSheet);

// The layout of a printed card's cell, enough for CardDrawing: from the options, the cards'
// font size and their lines' pitch that the sheets were laid out with.
SheetsLayout PrintedCardLayout(const SheetOptions& options, double fontSize, double pitch,
                               const TextMeasure& measure);
// The pitch is kept in thousandths of a font size, so that a card's code can carry it.
inline constexpr double kPitchStep = 0.001;

inline constexpr char kTableTitle[] = "Ответы · серия ";
QString TableTitle(const QString& seriesCode);
QString CornerLabel(const QString& seriesCode, std::int32_t card);
// The code in the card's corner: its own, for a follow-up card, or the series'.
QString CodeOnCard(const SheetsDocument& document, const Card& card);
// "Все действия, числа до 1 000 000".
QString CardTitle(OperationKind kind, std::int32_t maxNumber, NumberType numberType);

}  // namespace vertikon
