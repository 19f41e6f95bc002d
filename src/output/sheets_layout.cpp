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

double NameLineSize(double fontSize) { return std::min(fontSize, kNameLineMaxFontSize); }

double LineWidth(const std::vector<DrawnRun>& runs, const TextMeasure& measure) {
  double width = 0;
  for (const DrawnRun& run : runs) width += measure.unitWidth(run.text, run.style);
  return width;
}

std::vector<DrawnRun> RunsOf(const Paragraph& paragraph) {
  std::vector<DrawnRun> runs;
  runs.reserve(paragraph.runs.size());
  for (const TextRun& run : paragraph.runs) runs.push_back({Utf8(run.text), run.style});
  return runs;
}

// The height a card takes at a font size.
double CardHeight(double fontSize, const SheetOptions& options, const TextMeasure& measure) {
  double height = (1 + kSlotCount) * measure.unitLineSpacing * fontSize;
  if (options.nameLine)
    height += kNameLineAdvance * measure.unitLineSpacing * NameLineSize(fontSize);
  return height + measure.unitLineSpacing * kCornerFontSize;
}

// The widest of a card's header and example lines at one point.
double CardUnitWidth(const PrintedCard& card, const SheetOptions& options,
                     const TextMeasure& measure) {
  double width = LineWidth(RunsOf(card.header), measure);
  for (const Paragraph& example : card.examples)
    width = std::max(width, LineWidth(ExampleRuns(example, options.answerBlanks), measure));
  return width;
}

void LayOutTable(SheetsLayout& layout, const std::vector<PrintedCard>& cards,
                 const TextMeasure& measure) {
  const QSizeF paper = PaperSize(layout.options);
  const double innerWidth = paper.width() - 2 * kSheetMargin;
  std::vector<double> widths(1 + kSlotCount, 0);
  widths[0] = measure.unitWidth(QStringLiteral("Карточка"), kBold);
  for (std::size_t p = 1; p <= kSlotCount; ++p)
    widths[p] = measure.unitWidth(QString::number(p) + QLatin1Char(')'), kBold);
  for (const PrintedCard& card : cards) {
    widths[0] = std::max(widths[0], measure.unitWidth(Utf8(card.answerHeader), kRegular));
    const auto answers = AnswersOf(card);
    for (std::size_t p = 0; p < kSlotCount; ++p)
      widths[p + 1] = std::max(widths[p + 1], measure.unitWidth(answers[p], kRegular));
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
  const QSizeF paper = PaperSize(options);
  const Grid grid = GridOf(options);
  const double width = (paper.width() - 2 * kSheetMargin) / grid.columns;
  const double height = (paper.height() - 2 * kSheetMargin) / grid.rows;
  std::vector<QRectF> cells;
  for (int row = 0; row < grid.rows; ++row)
    for (int column = 0; column < grid.columns; ++column)
      cells.emplace_back(kSheetMargin + column * width, kSheetMargin + row * height, width, height);
  return cells;
}

std::vector<DrawnRun> ExampleRuns(const Paragraph& example, bool answerBlank) {
  std::vector<DrawnRun> runs = RunsOf(example);
  if (!answerBlank || runs.empty() || runs.back().text.isEmpty()) return runs;
  QString& last = runs.back().text;
  const QChar end = last.back();
  if (end != QLatin1Char(';') && end != QLatin1Char('.')) return runs;
  last.chop(1);
  // The blank is written regular whatever the example's last run is.
  if (runs.back().style == kRegular) {
    last += QString::fromUtf8(kAnswerBlank) + end;
  } else {
    runs.push_back({QString::fromUtf8(kAnswerBlank) + end, kRegular});
  }
  return runs;
}

std::array<QString, kSlotCount> AnswersOf(const PrintedCard& card) {
  std::array<QString, kSlotCount> answers;
  const QString line = Utf8(card.answerLine);
  const QString mark = QStringLiteral(")\u00A0");
  qsizetype at = 0;
  while ((at = line.indexOf(mark, at)) >= 0) {
    qsizetype numberStart = at;
    while (numberStart > 0 && line[numberStart - 1].isDigit()) --numberStart;
    const int position = line.mid(numberStart, at - numberStart).toInt();
    const qsizetype valueStart = at + mark.size();
    qsizetype valueEnd = line.indexOf(QLatin1Char(';'), valueStart);
    if (valueEnd < 0) valueEnd = line.size();
    QString value = line.mid(valueStart, valueEnd - valueStart);
    if (valueEnd == line.size() && value.endsWith(QLatin1Char('.'))) value.chop(1);
    if (position >= 1 && position <= kSlotCount)
      answers[static_cast<std::size_t>(position - 1)] = value;
    at = valueStart;
  }
  return answers;
}

QString TableTitle(const QString& seriesCode) {
  return QString::fromUtf8(kTableTitle) + seriesCode;
}

QString CornerLabel(const QString& seriesCode, std::int32_t card) {
  return seriesCode + QStringLiteral(" · ") + QString::number(card);
}

std::vector<DrawnLine> CardLines(const PrintedCard& card, const SheetsLayout& layout,
                                 const QRectF& cell, const QString& seriesCode,
                                 const TextMeasure& measure) {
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
  lines.push_back({RunsOf(card.header), size, {inner.left(), top + measure.unitAscent * size}});
  top += spacing;
  for (const Paragraph& example : card.examples) {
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

SheetsLayout LayOutSheets(const std::vector<PrintedCard>& cards, const SheetOptions& options,
                          const TextMeasure& measure) {
  SheetsLayout layout;
  layout.options = options;
  layout.cells = CellsOf(options);
  const QRectF inner =
      layout.cells.front().adjusted(kCellPadding, kCellPadding, -kCellPadding, -kCellPadding);

  double unitWidth = 0;
  for (const PrintedCard& card : cards)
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
