#include "sheets_layout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace vertikon {

namespace {

constexpr double kA4Width = 595;  // A4 as the PDF's page box gives it, in whole points
constexpr double kA4Height = 842;
constexpr double kLetterWidth = 612;
constexpr double kLetterHeight = 792;
constexpr double kNameLineMaxFontSize = 12;
constexpr double kNameLineAdvance = 1.5;  // line spacings below the name line
// Measured widths and drawn widths part by rounding only; this keeps a card clear of its
// cell's edges all the same.
constexpr double kWidthSlack = 1.02;
constexpr double kTableCellPadding = 4;
constexpr double kTableRowSpacing = 1.35;
constexpr double kTableTitleAdvance = 1.8;

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Portrait grids; landscape turns them.
Grid PortraitGrid(int cardsPerSheet) {
  switch (cardsPerSheet) {
    case 2:
      return {1, 2};
    case 4:
      return {2, 2};
    case 6:
      return {2, 3};
    case 8:
      return {2, 4};
    default:
      return {1, 1};
  }
}

// The size of each cell of a sheet's grid.
QSizeF CellSize(const SheetOptions& options) {
  const QSizeF paper = PaperSize(options);
  const Grid grid = GridOf(options);
  return {(paper.width() - 2 * kSheetMargin) / grid.columns,
          (paper.height() - 2 * kSheetMargin) / grid.rows};
}

double NameLineSize(double fontSize) { return std::min(fontSize, kNameLineMaxFontSize); }

double LineWidth(const std::vector<DrawnRun>& runs, const TextMeasure& measure) {
  double width = 0;
  for (const DrawnRun& run : runs) width += measure.unitWidth(run.text, run.style);
  return width;
}

std::vector<DrawnRun> RunsOf(const std::vector<TextRun>& textRuns) {
  std::vector<DrawnRun> runs;
  runs.reserve(textRuns.size() + 2);
  for (const TextRun& run : textRuns)
    if (!run.text.empty()) runs.push_back({Utf8(run.text), run.style});
  return runs;
}

std::vector<DrawnRun> HeaderRuns(const Card& card) { return RunsOf(HeaderParagraph(card).runs); }

// The height a card takes at a font size.
double CardHeight(double fontSize, const SheetOptions& options, const TextMeasure& measure) {
  double height = (1 + kSlotCount) * measure.unitLineSpacing * fontSize;
  if (options.nameLine)
    height += kNameLineAdvance * measure.unitLineSpacing * NameLineSize(fontSize);
  return height + measure.unitLineSpacing * kCornerFontSize;
}

// The widest of a card's header and example lines at one point.
double CardUnitWidth(const Card& card, const SheetOptions& options, const TextMeasure& measure) {
  double width = LineWidth(HeaderRuns(card), measure);
  for (const ExampleLine& line : ExampleLines(card))
    width = std::max(width, LineWidth(ExampleRuns(line, options.answerBlanks), measure));
  return width;
}

void LayOutTable(SheetsLayout& layout, const std::vector<Card>& cards, const TextMeasure& measure) {
  const QSizeF paper = PaperSize(layout.options);
  const double innerWidth = paper.width() - 2 * kSheetMargin;
  std::vector<double> widths(1 + kSlotCount, 0);
  widths[0] = measure.unitWidth(QStringLiteral("Карточка"), kBold);
  for (std::size_t p = 1; p <= kSlotCount; ++p)
    widths[p] = measure.unitWidth(QString::number(p) + QLatin1Char(')'), kBold);
  for (const Card& card : cards) {
    const auto row = TableRow(card);
    for (std::size_t column = 0; column < row.size(); ++column)
      widths[column] = std::max(widths[column], measure.unitWidth(row[column], kRegular));
  }
  double total = 0;
  for (double& width : widths) total += width * kTableFontSize * kWidthSlack;
  total += static_cast<double>(widths.size()) * 2 * kTableCellPadding;
  // Only answers of seven digits in every column make the table wider than the sheet;
  // then its font shrinks rather than the table spill over the edge.
  const double scale = total > innerWidth ? innerWidth / total : 1.0;
  layout.tableFontSize = kTableFontSize * scale;
  double x = kSheetMargin;
  layout.columnLefts.clear();
  for (const double width : widths) {
    layout.columnLefts.push_back(x);
    x += (width * kTableFontSize * kWidthSlack + 2 * kTableCellPadding) * scale;
  }
  layout.columnLefts.push_back(x);
  layout.tableWidth = x - kSheetMargin;
  layout.rowHeight = measure.unitLineSpacing * layout.tableFontSize * kTableRowSpacing;
  layout.tableTop =
      kSheetMargin + measure.unitLineSpacing * kTableTitleFontSize * kTableTitleAdvance;
  const double room = paper.height() - kSheetMargin - layout.tableTop - layout.rowHeight;
  const auto rowsPerSheet =
      static_cast<std::size_t>(std::max(1.0, std::floor(room / layout.rowHeight)));
  for (std::size_t first = 0; first < cards.size(); first += rowsPerSheet)
    layout.tableSheets.push_back({first, std::min(rowsPerSheet, cards.size() - first)});
}

}  // namespace

QSizeF PaperSize(const SheetOptions& options) {
  const QSizeF portrait = options.paper == Paper::Letter ? QSizeF(kLetterWidth, kLetterHeight)
                                                         : QSizeF(kA4Width, kA4Height);
  return options.landscape ? portrait.transposed() : portrait;
}

Grid GridOf(const SheetOptions& options) {
  const Grid portrait = PortraitGrid(options.cardsPerSheet);
  return options.landscape ? Grid{portrait.rows, portrait.columns} : portrait;
}

std::vector<QRectF> CellsOf(const SheetOptions& options) {
  const Grid grid = GridOf(options);
  const QSizeF cell = CellSize(options);
  std::vector<QRectF> cells;
  for (int row = 0; row < grid.rows; ++row)
    for (int column = 0; column < grid.columns; ++column)
      cells.emplace_back(kSheetMargin + column * cell.width(), kSheetMargin + row * cell.height(),
                         cell.width(), cell.height());
  return cells;
}

std::vector<DrawnRun> ExampleRuns(const ExampleLine& line, bool answerBlank) {
  std::vector<DrawnRun> runs = RunsOf(line.runs);
  if (line.closing.empty()) return runs;
  // The blank is written regular whatever the example's last run is.
  QString closing = Utf8(line.closing);
  if (answerBlank) closing.prepend(QString::fromUtf8(kAnswerBlank));
  runs.push_back({closing, kRegular});
  return runs;
}

std::array<QString, 1 + kSlotCount> TableRow(const Card& card) {
  std::array<QString, 1 + kSlotCount> row;
  row[0] = Utf8(AnswerHeader(card));
  for (int position = 1; position <= kSlotCount; ++position)
    row[static_cast<std::size_t>(position)] = Utf8(AnswerText(card.At(position)));
  return row;
}

std::vector<QLineF> CutLinesOf(const SheetOptions& options) {
  const QSizeF paper = PaperSize(options);
  const Grid grid = GridOf(options);
  const QSizeF cell = CellSize(options);
  std::vector<QLineF> lines;
  for (int column = 1; column < grid.columns; ++column) {
    const double x = kSheetMargin + column * cell.width();
    lines.emplace_back(x, kSheetMargin, x, paper.height() - kSheetMargin);
  }
  for (int row = 1; row < grid.rows; ++row) {
    const double y = kSheetMargin + row * cell.height();
    lines.emplace_back(kSheetMargin, y, paper.width() - kSheetMargin, y);
  }
  return lines;
}

QString TableTitle(const QString& seriesCode) {
  return QString::fromUtf8(kTableTitle) + seriesCode;
}

QString CornerLabel(const QString& seriesCode, std::int32_t card) {
  return seriesCode + QStringLiteral(" · ") + QString::number(card);
}

std::vector<DrawnLine> CardLines(const Card& card, const SheetsLayout& layout, const QRectF& cell,
                                 const QString& seriesCode, const TextMeasure& measure) {
  const QRectF inner = cell.adjusted(kCellPadding, kCellPadding, -kCellPadding, -kCellPadding);
  const double size = layout.fontSize;
  std::vector<DrawnLine> lines;
  lines.reserve(2 + kSlotCount + 1);
  double top = inner.top();
  if (layout.options.nameLine) {
    const double nameSize = NameLineSize(size);
    lines.push_back({{{QString::fromUtf8(kNameLineText), kRegular}},
                     nameSize,
                     {inner.left(), top + measure.unitAscent * nameSize}});
    top += kNameLineAdvance * measure.unitLineSpacing * nameSize;
  }
  const double spacing = measure.unitLineSpacing * size;
  lines.push_back({HeaderRuns(card), size, {inner.left(), top + measure.unitAscent * size}});
  top += spacing;
  for (const ExampleLine& example : ExampleLines(card)) {
    lines.push_back({ExampleRuns(example, layout.options.answerBlanks),
                     size,
                     {inner.left(), top + measure.unitAscent * size}});
    top += spacing;
  }
  const QString label = CornerLabel(seriesCode, card.number);
  const double labelWidth = measure.unitWidth(label, kRegular) * kCornerFontSize * kWidthSlack;
  const double labelTop = inner.bottom() - measure.unitLineSpacing * kCornerFontSize;
  lines.push_back({{{label, kRegular}},
                   kCornerFontSize,
                   {inner.right() - labelWidth, labelTop + measure.unitAscent * kCornerFontSize}});
  return lines;
}

SheetsLayout LayOutSheets(const std::vector<Card>& cards, const SheetOptions& options,
                          const TextMeasure& measure) {
  SheetsLayout layout;
  layout.options = options;
  layout.cells = CellsOf(options);
  if (options.cutLines) layout.cutLines = CutLinesOf(options);
  const QRectF inner =
      layout.cells.front().adjusted(kCellPadding, kCellPadding, -kCellPadding, -kCellPadding);

  double unitWidth = 0;
  for (const Card& card : cards)
    unitWidth = std::max(unitWidth, CardUnitWidth(card, options, measure));
  const double nameUnitWidth =
      options.nameLine ? measure.unitWidth(QString::fromUtf8(kNameLineText), kRegular) : 0;
  const auto fitsAt = [&](double size) {
    return unitWidth * size * kWidthSlack <= inner.width() &&
           nameUnitWidth * NameLineSize(size) * kWidthSlack <= inner.width() &&
           CardHeight(size, options, measure) <= inner.height();
  };
  layout.fittingFontSize = kSmallestAutoFontSize;
  bool found = false;
  for (auto size = kFontSizeChoices.rbegin(); size != kFontSizeChoices.rend() && !found; ++size)
    if (fitsAt(*size)) {
      layout.fittingFontSize = *size;
      found = true;
    }
  // Below the smallest choice, in half points: eight cards on a turned sheet.
  for (double size = kFontSizeChoices.front() - 0.5; !found && size >= kSmallestAutoFontSize;
       size -= 0.5)
    if (fitsAt(size)) {
      layout.fittingFontSize = size;
      found = true;
    }
  layout.fontSize = options.fontSize > 0 ? options.fontSize : layout.fittingFontSize;
  layout.fits = fitsAt(layout.fontSize);

  const auto perSheet = static_cast<std::size_t>(layout.cells.size());
  for (std::size_t first = 0; first < cards.size(); first += perSheet) {
    CardsSheet sheet;
    for (std::size_t i = first; i < std::min(cards.size(), first + perSheet); ++i)
      sheet.cards.push_back(i);
    layout.cardSheets.push_back(std::move(sheet));
  }
  if (options.markingTable && !cards.empty()) LayOutTable(layout, cards, measure);
  return layout;
}

}  // namespace vertikon
