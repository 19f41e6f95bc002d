#include "sheets_layout.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "integer_text.h"
#include "operation_kinds.h"

namespace vertikon {

namespace {

constexpr double kA4Width = 595;  // A4 as the PDF's page box gives it, in whole points
constexpr double kA4Height = 842;
constexpr double kLetterWidth = 612;
constexpr double kLetterHeight = 792;
// Measured widths and drawn widths part by rounding only; this keeps a card clear of its
// cell's edges all the same.
constexpr double kWidthSlack = 1.02;
constexpr double kAutoStep = 0.5;
constexpr double kTableRowSpacing = 1.35;
constexpr double kTableTitleAdvance = 1.8;
constexpr double kShortestNameRule = 25 * kMillimetre;  // where the cells are too small for more
constexpr int kMostCardsForRoomyNames = 4;
constexpr double kClassRuleTwoRows = 40 * kMillimetre;
constexpr double kDateRule = 30 * kMillimetre;
constexpr double kScoreRule = 12 * kMillimetre;
constexpr double kRuleDrop = 0.15;         // below the baseline, in font sizes
constexpr double kScoreBoxPadding = 0.15;  // around the score's text, in font sizes

constexpr char kNameLabel[] = "Фамилия, имя";
constexpr char kClassLabel[] = "Класс";
constexpr char kDateLabel[] = "Дата";
constexpr char kAnswerEquals[] = " = ";
constexpr char kScoreRight[] = "Верно:";
constexpr char kScoreOf[] = "из 12";
constexpr char kScoreMark[] = "Оценка:";
constexpr char16_t kTrueMinus = u'\u2212';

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

QRectF InnerOf(const QRectF& cell) {
  return cell.adjusted(kCellPadding, kCellPadding, -kCellPadding, -kCellPadding);
}

double NameLineSizeAt(double size) { return std::max(kSmallestNameLineSize, size); }
double CornerSizeAt(double size) { return std::max(kSmallestCornerSize, size / 2); }

std::vector<DrawnRun> RunsOf(const std::vector<TextRun>& textRuns) {
  std::vector<DrawnRun> runs;
  runs.reserve(textRuns.size() + 2);
  for (const TextRun& run : textRuns)
    if (!run.text.empty()) runs.push_back({SheetText(run.text), run.style});
  return runs;
}

// Widths at one point, slack included.
class UnitWidths {
 public:
  explicit UnitWidths(const TextMeasure& measure)
      : measure_(measure), space_(Of(" ")), digit_(Of("0")) {}
  double Of(const QString& text, TextStyle style = kRegular) const {
    return measure_.unitWidth(text, style) * kWidthSlack;
  }
  double Of(const char* text, TextStyle style = kRegular) const {
    return Of(QString::fromUtf8(text), style);
  }
  double Of(const std::vector<DrawnRun>& runs) const {
    double width = 0;
    for (const DrawnRun& run : runs) width += Of(run.text, run.style);
    return width;
  }
  double Space() const { return space_; }
  double Digits(int count) const { return count * digit_; }

 private:
  const TextMeasure& measure_;
  double space_;
  double digit_;
};

// A card's text as the sheet writes it, made once per card from its notation.
struct CardText {
  std::vector<DrawnRun> header;
  std::array<std::vector<DrawnRun>, kSlotCount> examples;
  std::array<QString, kSlotCount> closings;
  std::array<QString, kSlotCount> answers;
  std::array<bool, kSlotCount> sound{};
};

CardText CardTextOf(const Card& card) {
  CardText text;
  text.header = RunsOf(HeaderParagraph(card).runs);
  const auto lines = ExampleLines(card);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text.examples[i] = RunsOf(lines[i].runs);
    text.closings[i] = SheetText(lines[i].closing);
    text.answers[i] = SheetText(AnswerText(card.examples[i]));
    text.sound[i] = lines[i].sound;
  }
  return text;
}

// The widths of one card's lines at one point, as the fit needs them.
struct CardWidths {
  double header = 0;
  double examples = 0;  // the widest sound example, with " = " when there are blanks
  double closing = 0;
  double answers = 0;  // the widest answer
  double faults = 0;   // the widest line of an example that is not sound
};

CardWidths WidthsOf(const CardText& text, const SheetOptions& options, const UnitWidths& unit) {
  CardWidths widths;
  widths.header = unit.Of(text.header);
  const double equals = options.answerBlanks ? unit.Of(kAnswerEquals) : 0;
  for (std::size_t i = 0; i < kSlotCount; ++i) {
    const double width = unit.Of(text.examples[i]);
    if (!text.sound[i]) {
      widths.faults = std::max(widths.faults, width);
      continue;
    }
    widths.examples = std::max(widths.examples, width + equals);
    widths.closing = std::max(widths.closing, unit.Of(text.closings[i]));
    widths.answers = std::max(widths.answers, unit.Of(text.answers[i]));
  }
  return widths;
}

// The answer blank of a card at a size: its widest answer and two characters more, never
// shorter than 25 mm.
double BlankLength(double answersWidth, double size, const UnitWidths& unit) {
  return std::max(kShortestAnswerBlank, (answersWidth + unit.Digits(2)) * size);
}

// How the name line goes at a size in a cell's width: the rows it takes and the rule for
// the name.
struct NameLineShape {
  int rows = 1;
  double nameRule = 0;
  double classRule = 0;
  bool fits = true;
};

NameLineShape NameLineShapeAt(double nameSize, double width, int cardsPerSheet,
                              const UnitWidths& unit) {
  const double space = unit.Space() * nameSize;
  const double name = unit.Of(kNameLabel) * nameSize + space;
  const double klass = unit.Of(kClassLabel) * nameSize + space;
  NameLineShape shape;
  shape.classRule = kShortestClassRule;
  shape.nameRule = width - name - 2 * space - klass - shape.classRule;
  const double roomyEnough =
      cardsPerSheet > kMostCardsForRoomyNames ? kShortestNameRule : kRoomyNameRule;
  if (shape.nameRule >= roomyEnough) return shape;
  // "Класс" on a row of its own below the name.
  shape.rows = 2;
  shape.nameRule = width - name;
  shape.classRule = std::max(kShortestClassRule, std::min(kClassRuleTwoRows, width - klass));
  shape.fits = shape.nameRule >= roomyEnough && klass + shape.classRule <= width;
  return shape;
}

QString TitleOnCard(const SheetsDocument& document, const Card& card) {
  if (!document.cardTitle.isEmpty()) return document.cardTitle;
  return CardTitle(card.kind, document.maxNumber, card.numberType);
}

// A follow-up card's own text by its number: its cards' numbers are those of the students'
// cards, each once.
QString OfCard(const SheetsDocument& document, const std::vector<QString>& texts,
               const Card& card) {
  for (std::size_t i = 0; i < document.cards.size() && i < texts.size(); ++i)
    if (document.cards[i].number == card.number) return texts[i];
  return {};
}

// Everything of the cards that decides their size, measured once at one point.
struct CardsMeasure {
  double widest = 0;       // header, title and faults
  double headerDate = 0;   // header and date, beside each other
  double examples = 0;     // example, " = " and closing
  double withAnswers = 0;  // the same and the widest answer with two characters
  double faults = 0;       // the widest example that is not sound
  double score = 0;        // the score box's text
  int bodyLines = 0;       // at the card's size: title, header, examples, score
};

CardsMeasure MeasureCards(const SheetsDocument& document, const UnitWidths& unit) {
  const SheetOptions& options = document.options;
  CardsMeasure measure;
  measure.bodyLines = 1 + kSlotCount + (options.titleLine ? 1 : 0) + (options.scoreBox ? 1 : 0) +
                      (document.HasNotes() ? 1 : 0);
  measure.score = unit.Of(kScoreRight) + unit.Of(kScoreOf) + unit.Of(kScoreMark) + 6 * unit.Space();
  const double date = 2 * unit.Space() + unit.Of(kDateLabel) + unit.Space();
  // The cards of a document are all of one kind and number type.
  if (options.titleLine && !document.cards.empty()) {
    const Card& card = document.cards.front();
    measure.widest = unit.Of(TitleOnCard(document, card), kBold);
  }
  for (const Card& card : document.cards) {
    const CardWidths widths = WidthsOf(CardTextOf(card), options, unit);
    measure.widest = std::max({measure.widest, widths.header, widths.faults});
    measure.faults = std::max(measure.faults, widths.faults);
    measure.headerDate = std::max(measure.headerDate, widths.header + date);
    const double example = widths.examples + widths.closing;
    measure.examples = std::max(measure.examples, example);
    measure.withAnswers = std::max(measure.withAnswers, example + widths.answers + unit.Digits(2));
  }
  return measure;
}

// The widest line of examples at a size: example, blank and closing.
double ExampleLinesWidth(double size, const CardsMeasure& cards, const SheetOptions& options) {
  const double examples =
      options.answerBlanks
          ? std::max(cards.examples * size + kShortestAnswerBlank, cards.withAnswers * size)
          : cards.examples * size;
  return std::max(examples, cards.faults * size);
}

double ScoreBoxWidth(double size, const CardsMeasure& cards, const UnitWidths& unit) {
  return cards.score * size + 2 * std::max(kScoreRule, unit.Digits(3) * size) +
         2 * kScoreBoxPadding * size;
}

// The lines' spacing, in font sizes: the height left is spread between them, up to the
// loosest spacing; in whole steps, down.
double PitchOf(double room, double lines) {
  const double pitch = std::clamp(room / lines, kTightestPitch, kLoosestPitch);
  return std::max(kTightestPitch, std::floor(pitch / kPitchStep + 1e-9) * kPitchStep);
}

// Whether the lines beside the QR code, the card's last ones, end clear of its square.
// The lines above the examples never stand beside it.
bool ClearOfQrCode(double size, double pitch, double lines, const CardsMeasure& cards,
                   const SheetOptions& options, const QRectF& inner, const UnitWidths& unit) {
  if (!options.qrCode) return true;
  const double codeTop = inner.bottom() - QrSideOf(options) - kQrGap;
  const double room = inner.width() - QrSideOf(options) - kQrGap;
  const double slot = pitch * size;
  double bottom = inner.top() + pitch * lines;  // of the last line's slot
  if (options.scoreBox) {
    if (bottom <= codeTop) return true;
    if (ScoreBoxWidth(size, cards, unit) > room) return false;
    bottom -= slot;
  }
  const double examples = ExampleLinesWidth(size, cards, options);
  for (int line = 0; line < kSlotCount; ++line) {
    if (bottom <= codeTop) return true;
    if (examples > room) return false;
    bottom -= slot;
  }
  return bottom <= codeTop;
}

// The height for the text lines: down to the corner's row, or down to the QR code where
// the last lines would run into it beside it.
double TextRoomAt(double size, double lines, const CardsMeasure& cards, const SheetOptions& options,
                  const QRectF& inner, const TextMeasure& measure, const UnitWidths& unit) {
  const double beside = inner.height() - measure.unitLineSpacing * CornerSizeAt(size);
  if (!options.qrCode ||
      ClearOfQrCode(size, PitchOf(beside, lines), lines, cards, options, inner, unit))
    return beside;
  return inner.height() - QrSideOf(options) - kQrGap;
}

// Whether the cards fit their cells at a size, with the tightest spacing.
bool FitsAt(double size, const CardsMeasure& cards, const SheetOptions& options,
            const QRectF& inner, const TextMeasure& measure, const UnitWidths& unit) {
  const double width = inner.width();
  if (cards.widest * size > width) return false;
  if (options.dateLine && cards.headerDate * size + kDateRule > width) return false;
  if (ExampleLinesWidth(size, cards, options) > width) return false;
  if (options.scoreBox && ScoreBoxWidth(size, cards, unit) > width) return false;
  // The name line's room is kept whether it is printed or not, so that it never decides
  // the size of the examples.
  const double nameSize = NameLineSizeAt(size);
  const NameLineShape name = NameLineShapeAt(nameSize, width, options.cardsPerSheet, unit);
  if (!name.fits) return false;
  // With the name line, whose lines push the others down towards the code: the cards
  // without it then fit at the same size.
  const double lines = name.rows * nameSize + cards.bodyLines * size;
  return kTightestPitch * lines <= TextRoomAt(size, lines, cards, options, inner, measure, unit);
}

// Places text and rules along one baseline.
class LineWriter {
 public:
  LineWriter(DrawnCard& card, double size, QPointF origin, const UnitWidths& unit)
      : card_(card), size_(size), origin_(origin), x_(origin.x()), unit_(unit) {}

  LineWriter& Text(const QString& text, TextStyle style = kRegular) {
    if (text.isEmpty()) return *this;
    line_.runs.push_back({text, style, x_});
    x_ += unit_.Of(text, style) * size_;
    return *this;
  }
  LineWriter& Text(const char* text) { return Text(QString::fromUtf8(text)); }
  LineWriter& Runs(const std::vector<DrawnRun>& runs) {
    for (const DrawnRun& run : runs) Text(run.text, run.style);
    return *this;
  }
  LineWriter& Space(int count = 1) {
    x_ += count * unit_.Space() * size_;
    return *this;
  }
  // A rule to write on, from here to the given length, a little below the baseline.
  LineWriter& Rule(double length) {
    const double y = origin_.y() + kRuleDrop * size_;
    card_.rules.emplace_back(x_, y, x_ + length, y);
    x_ += length;
    return *this;
  }
  LineWriter& RuleTo(double right) { return Rule(right - x_); }
  LineWriter& MoveTo(double x) {
    x_ = x;
    return *this;
  }
  double X() const { return x_; }
  double Left() const { return origin_.x(); }
  QPointF Origin() const { return origin_; }

  void Finish() {
    line_.fontSize = size_;
    line_.origin = origin_;
    card_.lines.push_back(std::move(line_));
  }

 private:
  DrawnCard& card_;
  DrawnLine line_;
  double size_;
  QPointF origin_;
  double x_;
  const UnitWidths& unit_;
};

// Writes the lines of a card from the top of its cell down, each at the foot of its slot.
class CardWriter {
 public:
  CardWriter(DrawnCard& card, const SheetsLayout& layout, const QRectF& inner,
             const TextMeasure& measure)
      : card_(card),
        layout_(layout),
        inner_(inner),
        measure_(measure),
        unit_(measure),
        top_(inner.top()) {}

  LineWriter NextLine(double size) {
    top_ += layout_.pitch * size;
    const double baseline = top_ - (measure_.unitLineSpacing - measure_.unitAscent) * size;
    return LineWriter(card_, size, {inner_.left(), baseline}, unit_);
  }

  const UnitWidths& Unit() const { return unit_; }
  const TextMeasure& Measure() const { return measure_; }

 private:
  DrawnCard& card_;
  const SheetsLayout& layout_;
  QRectF inner_;
  const TextMeasure& measure_;
  UnitWidths unit_;
  double top_;
};

// A pupil's name as it goes on a rule of that length: on one line at the line's size, or
// smaller down to the smallest; else on two lines (the first above the rule, within room
// above its baseline) where that gives a larger size; never cut. A name of one word that
// is too long for the rule even at the smallest size goes on one line smaller still.
struct PupilNameFit {
  QStringList lines;  // one or two, the last on the rule
  double size = 0;
};

// The split at a blank or after a hyphen that leaves the wider half narrowest, and that
// width at a size of one point; none for a name of one word.
std::optional<std::pair<QStringList, double>> BalancedSplit(const QString& name,
                                                            const UnitWidths& unit) {
  std::optional<std::pair<QStringList, double>> best;
  for (qsizetype at = 1; at < name.size(); ++at) {
    const bool blank = name[at] == QLatin1Char(' ');
    const bool hyphen = name[at - 1] == QLatin1Char('-');
    if (!blank && !hyphen) continue;
    const QString first = name.left(at).trimmed();
    const QString second = name.mid(at).trimmed();
    if (first.isEmpty() || second.isEmpty()) continue;
    const double wider = std::max(unit.Of(first), unit.Of(second));
    if (!best || wider < best->second) best = std::pair{QStringList{first, second}, wider};
  }
  return best;
}

PupilNameFit FitPupilName(const QString& name, double lineSize, double length, double roomAbove,
                          const TextMeasure* measure, const UnitWidths& unit) {
  const double width = unit.Of(name);
  const double oneLine = std::min(lineSize, length / width);
  if (oneLine >= kSmallestPupilNameSize) return {{name}, oneLine};
  // The first line's letters, a line's spacing above the rule's, stay below the room's top.
  const auto split = measure != nullptr ? BalancedSplit(name, unit) : std::nullopt;
  if (split) {
    const double twoLines =
        std::min({lineSize, length / split->second,
                  roomAbove / (measure->unitLineSpacing + measure->unitAscent)});
    if (twoLines > oneLine) return {split->first, twoLines};
  }
  return {{name}, oneLine};
}

// The pupil's name on the name rule, a blank after its start, on the line's baseline (and,
// for a long name, on the line above it). roomAbove: from the top of the name's area to the
// line's baseline; 0 keeps the name on one line. The name line is a card's first: its area
// reaches into the upper half of the cell's padding, still clear of the cut line.
void WritePupilName(DrawnCard& drawn, const QString& pupilName, const LineWriter& line,
                    double ruleStart, double ruleLength, double lineSize, const UnitWidths& unit,
                    double roomAbove = 0, const TextMeasure* measure = nullptr) {
  const double blank = unit.Space() * lineSize;
  const PupilNameFit fit =
      FitPupilName(pupilName, lineSize, ruleLength - 2 * blank, roomAbove, measure, unit);
  const double advance = measure != nullptr ? measure->unitLineSpacing * fit.size : 0;
  double baseline = line.Origin().y() - advance * static_cast<double>(fit.lines.size() - 1);
  for (const QString& text : fit.lines) {
    LineWriter name(drawn, fit.size, {ruleStart + blank, baseline}, unit);
    name.Text(text);
    name.Finish();
    baseline += advance;
  }
}

void WriteNameLine(CardWriter& writer, DrawnCard& drawn, const SheetsLayout& layout,
                   const QRectF& inner, const QString& pupilName, const QString& className) {
  const double size = layout.nameLineSize;
  const NameLineShape shape =
      NameLineShapeAt(size, inner.width(), layout.options.cardsPerSheet, writer.Unit());
  LineWriter name = writer.NextLine(size);
  name.Text(kNameLabel).Space();
  if (!pupilName.isEmpty())
    WritePupilName(drawn, pupilName, name, name.X(), shape.nameRule, size, writer.Unit(),
                   name.Origin().y() - (inner.top() - kCellPadding / 2), &writer.Measure());
  name.Rule(shape.nameRule);
  if (shape.rows == 1) {
    name.Space(2).Text(kClassLabel).Space();
    if (!className.isEmpty())
      WritePupilName(drawn, className, name, name.X(), inner.right() - name.X(), size,
                     writer.Unit());
    name.RuleTo(inner.right());
    name.Finish();
    return;
  }
  name.Finish();
  LineWriter klass = writer.NextLine(size);
  klass.Text(kClassLabel).Space();
  if (!className.isEmpty())
    WritePupilName(drawn, className, klass, klass.X(), shape.classRule, size, writer.Unit());
  klass.Rule(shape.classRule);
  klass.Finish();
}

void WriteScoreBox(CardWriter& writer, DrawnCard& drawn, double size, const TextMeasure& measure) {
  const double rule = std::max(kScoreRule, writer.Unit().Digits(3) * size);
  const double padding = kScoreBoxPadding * size;
  LineWriter score = writer.NextLine(size);
  score.MoveTo(score.Left() + padding);
  score.Text(kScoreRight).Space().Rule(rule).Space().Text(kScoreOf).Space(3).Text(kScoreMark);
  score.Space().Rule(rule);
  const double right = score.X() + padding;
  score.Finish();
  const DrawnLine& line = drawn.lines.back();
  const double top = line.origin.y() - measure.unitAscent * size - padding;
  const double bottom = line.origin.y() + (measure.unitLineSpacing - measure.unitAscent) * size;
  drawn.scoreBox = QRectF(QPointF(line.origin.x() - padding, top), QPointF(right, bottom));
}

}  // namespace

QString SheetText(std::string_view notation) {
  QString text = Utf8(notation);
  text.replace(QLatin1Char('-'), QChar(kTrueMinus));
  return text;
}

QSizeF PaperSize(const SheetOptions& options) {
  const QSizeF portrait = options.paper == Paper::Letter ? QSizeF(kLetterWidth, kLetterHeight)
                                                         : QSizeF(kA4Width, kA4Height);
  return options.landscape ? portrait.transposed() : portrait;
}

double QrSideOf(const SheetOptions& options) {
  // Millimetres a module: 0.5 reads from every blurred 150 dpi scan tried (0.45 did not from
  // every one), and more where the text beside the code leaves room for it.
  double module = 0.5;
  switch (options.cardsPerSheet) {
    case 1:
      module = 0.8;
      break;
    case 2:
      module = 0.7;
      break;
    case 4:
      module = 0.6;
      break;
    default:
      break;
  }
  return kQrSideModules * module * kMillimetre;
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

std::array<QString, 1 + kSlotCount> TableRow(const Card& card) {
  std::array<QString, 1 + kSlotCount> row;
  row[0] = Utf8(AnswerHeader(card));
  for (int position = 1; position <= kSlotCount; ++position)
    row[static_cast<std::size_t>(position)] = SheetText(AnswerText(card.At(position)));
  return row;
}

std::array<QString, 1 + kSlotCount> TableHeader() {
  std::array<QString, 1 + kSlotCount> header;
  header[0] = QStringLiteral("Карточка");
  for (int position = 1; position <= kSlotCount; ++position)
    header[static_cast<std::size_t>(position)] = QString::number(position) + QLatin1Char(')');
  return header;
}

double TableBlockTop(const SheetsLayout& layout, const TableSheet& sheet, std::size_t block) {
  const double blockHeight = static_cast<double>(sheet.rowCount + 1) * layout.rowHeight;
  return layout.tableTop + static_cast<double>(block) * (blockHeight + layout.blockGap);
}

QString TableTitle(const QString& seriesCode) {
  return QString::fromUtf8(kTableTitle) + seriesCode;
}

QString CornerLabel(const QString& seriesCode, std::int32_t card) {
  return seriesCode + QStringLiteral(" · ") + QString::number(card);
}

QString CardTitle(OperationKind kind, std::int32_t maxNumber, NumberType numberType) {
  // The groups of digits apart by spaces that do not break the number.
  return QString::fromStdString(KindAndMaximum(kind, maxNumber, numberType, "\u00A0"));
}

namespace {

// The note in italics; cases that do not fit the cell's width give way to "…".
void WriteCasesNote(CardWriter& writer, const QString& note, double size, const QRectF& inner) {
  QStringList cases = note.split(QStringLiteral("; "));
  QString shown = note;
  const TextStyle italic{false, true};
  while (cases.size() > 1 && writer.Unit().Of(shown, italic) * size > inner.width()) {
    cases.removeLast();
    shown = cases.join(QStringLiteral("; ")) + QStringLiteral("; …");
  }
  LineWriter line = writer.NextLine(size);
  line.Text(shown, italic);
  line.Finish();
}

}  // namespace

QString CodeOnCard(const SheetsDocument& document, const Card& card) {
  if (document.cardCodes.empty()) return document.seriesCode;
  return OfCard(document, document.cardCodes, card);
}

DrawnCard CardDrawing(const Card& card, const SheetsDocument& document, const SheetsLayout& layout,
                      const QRectF& cell, const TextMeasure& measure, const QString& pupilName) {
  const QRectF inner = InnerOf(cell);
  const SheetOptions& options = layout.options;
  const double size = layout.fontSize;
  DrawnCard drawn;
  drawn.lines.reserve(kSlotCount + 5);
  drawn.rules.reserve(kSlotCount + 6);
  CardWriter writer(drawn, layout, inner, measure);
  const UnitWidths& unit = writer.Unit();
  if (options.nameLine) WriteNameLine(writer, drawn, layout, inner, pupilName, document.className);
  if (options.titleLine) {
    LineWriter title = writer.NextLine(size);
    title.Text(TitleOnCard(document, card), kBold);
    title.Finish();
  }
  if (document.HasNotes())
    WriteCasesNote(writer, OfCard(document, document.cardNotes, card), size, inner);
  const CardText text = CardTextOf(card);
  LineWriter header = writer.NextLine(size);
  header.Runs(text.header);
  if (options.dateLine) {
    header.MoveTo(inner.right() - kDateRule - (unit.Of(kDateLabel) + unit.Space()) * size);
    header.Text(kDateLabel).Space().Rule(kDateRule);
  }
  header.Finish();

  const CardWidths widths = WidthsOf(text, options, unit);
  // Every blank of the card ends at one place, so that the closing marks stand in a column
  // and the longest example still has the whole blank.
  const double blankEnd =
      inner.left() + widths.examples * size + BlankLength(widths.answers, size, unit);
  const QString equals = QString::fromUtf8(kAnswerEquals);
  for (std::size_t i = 0; i < kSlotCount; ++i) {
    LineWriter line = writer.NextLine(size);
    line.Runs(text.examples[i]);
    if (text.sound[i] && options.answerBlanks) line.Text(equals);
    if (text.sound[i]) {
      const double top = line.Origin().y() - measure.unitAscent * size;
      const double bottom = line.Origin().y() + kRuleDrop * size;
      drawn.answers[i] = QRectF(QPointF(line.X(), top), QPointF(blankEnd, bottom));
    }
    if (text.sound[i] && options.answerBlanks) line.RuleTo(blankEnd);
    line.Text(text.closings[i]);
    line.Finish();
  }
  if (options.scoreBox) WriteScoreBox(writer, drawn, size, measure);

  // The label in the corner's row, beside the QR code when there is one.
  const double corner = layout.cornerSize;
  if (options.qrCode) {
    const double side = QrSideOf(options);
    drawn.corner = QRectF(inner.right() - side, inner.bottom() - side, side, side);
  }
  const double labelRight = options.qrCode ? drawn.corner.left() - kQrGap : inner.right();
  const QString label = CornerLabel(CodeOnCard(document, card), card.number);
  const double labelWidth = unit.Of(label) * corner;
  const double labelTop = inner.bottom() - measure.unitLineSpacing * corner;
  drawn.label =
      QRectF(labelRight - labelWidth, labelTop, labelWidth, measure.unitLineSpacing * corner);
  LineWriter code(drawn, corner, {drawn.label.left(), labelTop + measure.unitAscent * corner},
                  unit);
  code.Text(label);
  code.Finish();
  return drawn;
}

namespace {

// The widths of the table's thirteen columns at 10 pt, padding included.
std::array<double, 1 + kSlotCount> TableColumnWidths(const std::vector<Card>& cards,
                                                     const UnitWidths& unit) {
  std::array<double, 1 + kSlotCount> widths{};
  const auto widen = [&](const std::array<QString, 1 + kSlotCount>& row, TextStyle style) {
    for (std::size_t column = 0; column < row.size(); ++column)
      widths[column] = std::max(widths[column], unit.Of(row[column], style));
  };
  widen(TableHeader(), kBold);
  for (const Card& card : cards) widen(TableRow(card), kRegular);
  for (double& width : widths) width = width * kTableFontSize + 2 * kTableCellPadding;
  return widths;
}

// The width of the column «Ученик» at 10 pt, padding included; 0 without pupils.
double PupilColumnWidth(const SheetsDocument& document, const UnitWidths& unit) {
  if (!document.HasPupils()) return 0;
  double width = unit.Of(kPupilColumnTitle, kBold);
  for (const QString& name : document.pupilNames) width = std::max(width, unit.Of(name));
  return std::min(width * kTableFontSize, kPupilColumnLimit) + 2 * kTableCellPadding;
}

int PupilLinesOf(const SheetsDocument& document, const TextMeasure& measure) {
  std::size_t lines = 1;
  for (const QString& name : document.pupilNames)
    lines = std::max(lines, PupilCellLines(name, measure).size());
  return static_cast<int>(lines);
}

TableBlock BlockOf(const std::array<double, 1 + kSlotCount>& widths, double pupilWidth,
                   int firstPosition, int positionCount) {
  TableBlock block;
  block.firstPosition = firstPosition;
  block.positionCount = positionCount;
  block.pupilColumn = pupilWidth > 0;
  double x = kSheetMargin;
  block.columnLefts.push_back(x);
  x += widths[0];
  if (block.pupilColumn) {
    block.columnLefts.push_back(x);
    x += pupilWidth;
  }
  for (int position = firstPosition; position < firstPosition + positionCount; ++position) {
    block.columnLefts.push_back(x);
    x += widths[static_cast<std::size_t>(position)];
  }
  block.columnLefts.push_back(x);
  return block;
}

void LayOutTable(SheetsLayout& layout, const SheetsDocument& document, const TextMeasure& measure) {
  const std::vector<Card>& cards = document.cards;
  const UnitWidths unit(measure);
  const auto widths = TableColumnWidths(cards, unit);
  const double pupilWidth = PupilColumnWidth(document, unit);
  double total = pupilWidth;
  for (const double width : widths) total += width;
  SheetOptions tableOptions = layout.options;
  const auto innerWidth = [&] { return PaperSize(tableOptions).width() - 2 * kSheetMargin; };
  if (total > innerWidth()) tableOptions.landscape = true;
  layout.tableLandscape = tableOptions.landscape;
  if (total <= innerWidth()) {
    layout.tableBlocks = {BlockOf(widths, pupilWidth, 1, kSlotCount)};
  } else {
    constexpr int kHalf = kSlotCount / 2;
    layout.tableBlocks = {BlockOf(widths, pupilWidth, 1, kHalf),
                          BlockOf(widths, pupilWidth, 1 + kHalf, kHalf)};
  }
  layout.tableWidth = 0;
  for (const TableBlock& block : layout.tableBlocks)
    layout.tableWidth = std::max(layout.tableWidth, block.columnLefts.back() - kSheetMargin);
  layout.tableNameLines = PupilLinesOf(document, measure);
  layout.rowHeight = measure.unitLineSpacing * kTableFontSize *
                     (kTableRowSpacing + static_cast<double>(layout.tableNameLines - 1));
  layout.blockGap = layout.rowHeight;
  layout.tableTop =
      kSheetMargin + measure.unitLineSpacing * kTableTitleFontSize * kTableTitleAdvance;
  const auto blocks = static_cast<double>(layout.tableBlocks.size());
  const double room = PaperSize(tableOptions).height() - kSheetMargin - layout.tableTop -
                      (blocks - 1) * layout.blockGap;
  const double rows = std::floor(room / blocks / layout.rowHeight) - 1;
  layout.tableRowsPerSheet = static_cast<std::size_t>(std::max(1.0, rows));
  layout.tableSheets = TableSheetsOf(cards.size(), layout.tableRowsPerSheet);
}

double LargestAutoSize(const SheetOptions& options) {
  return options.cardsPerSheet == 1 ? kLargestAutoFontSizeAlone : kLargestAutoFontSize;
}

}  // namespace

std::vector<QString> PupilCellLines(const QString& name, const TextMeasure& measure) {
  const UnitWidths unit(measure);
  const double limit = kPupilColumnLimit / kTableFontSize;
  std::vector<QString> lines;
  QString line;
  // Word by word (a blank or a hyphen ends one), a word too long for a line letter by letter.
  const auto add = [&](const QString& piece) {
    if (line.isEmpty() || unit.Of(line + piece) <= limit) {
      line += piece;
    } else {
      lines.push_back(line.trimmed());
      line = piece;
    }
    while (unit.Of(line) > limit && line.size() > 1) {
      qsizetype fits = 1;
      while (fits < line.size() && unit.Of(line.left(fits + 1)) <= limit) ++fits;
      lines.push_back(line.left(fits));
      line = line.mid(fits);
    }
  };
  QString word;
  for (const QChar c : name) {
    word += c;
    if (c == QLatin1Char(' ') || c == QLatin1Char('-')) {
      add(word);
      word.clear();
    }
  }
  if (!word.isEmpty()) add(word);
  if (!line.trimmed().isEmpty() || lines.empty()) lines.push_back(line.trimmed());
  return lines;
}

SheetsLayout PrintedCardLayout(const SheetOptions& options, double fontSize, double pitch,
                               const TextMeasure& measure) {
  SheetsLayout layout;
  layout.options = options;
  layout.cells = CellsOf(options);
  layout.fontSize = fontSize;
  layout.fittingFontSize = fontSize;
  layout.pitch = pitch;
  layout.nameLineSize = NameLineSizeAt(fontSize);
  layout.nameLineRows = NameLineShapeAt(layout.nameLineSize, InnerOf(layout.cells.front()).width(),
                                        options.cardsPerSheet, UnitWidths(measure))
                            .rows;
  layout.cornerSize = CornerSizeAt(fontSize);
  return layout;
}

SheetsLayout LayOutSheets(const SheetsDocument& document, const TextMeasure& measure) {
  const SheetOptions& options = document.options;
  SheetsLayout layout;
  layout.options = options;
  layout.cells = CellsOf(options);
  if (options.cutLines) layout.cutLines = CutLinesOf(options);
  const QRectF inner = InnerOf(layout.cells.front());
  const UnitWidths unit(measure);
  const CardsMeasure cards = MeasureCards(document, unit);
  const auto fitsAt = [&](double size) {
    return FitsAt(size, cards, options, inner, measure, unit);
  };
  layout.fittingFontSize = kSmallestAutoFontSize;
  for (double size = LargestAutoSize(options); size >= kSmallestAutoFontSize; size -= kAutoStep)
    if (fitsAt(size)) {
      layout.fittingFontSize = size;
      break;
    }
  layout.fontSize = options.fontSize > 0 ? options.fontSize : layout.fittingFontSize;
  layout.fits = fitsAt(layout.fontSize);
  const double size = layout.fontSize;
  layout.nameLineSize = NameLineSizeAt(size);
  layout.nameLineRows =
      NameLineShapeAt(layout.nameLineSize, inner.width(), options.cardsPerSheet, unit).rows;
  layout.cornerSize = CornerSizeAt(size);
  const double lines =
      (options.nameLine ? layout.nameLineRows * layout.nameLineSize : 0) + cards.bodyLines * size;
  layout.pitch = PitchOf(TextRoomAt(size, lines, cards, options, inner, measure, unit), lines);

  layout.cardSheets = CardSheetsOf(document.cards.size(), layout.cells.size());
  if (options.markingTable && !document.cards.empty()) LayOutTable(layout, document, measure);
  return layout;
}

std::vector<CardsSheet> CardSheetsOf(std::size_t cards, std::size_t perSheet) {
  std::vector<CardsSheet> sheets;
  for (std::size_t first = 0; first < cards; first += perSheet) {
    CardsSheet sheet;
    for (std::size_t i = first; i < std::min(cards, first + perSheet); ++i)
      sheet.cards.push_back(i);
    sheets.push_back(std::move(sheet));
  }
  return sheets;
}

std::vector<TableSheet> TableSheetsOf(std::size_t cards, std::size_t rowsPerSheet) {
  std::vector<TableSheet> sheets;
  for (std::size_t first = 0; first < cards; first += rowsPerSheet)
    sheets.push_back({first, std::min(rowsPerSheet, cards - first)});
  return sheets;
}

}  // namespace vertikon
