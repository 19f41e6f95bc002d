#include "sheets_painter.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>

#include "card_notation.h"
#include "card_reference.h"
#include "layout_code.h"
#include "operation_kinds.h"
#include "qr_code.h"

namespace vertikon {

namespace {

constexpr double kMeasureSize = 100;
constexpr int kPdfResolution = 1200;
constexpr double kRuleWidth = 0.6;  // of the rules to write on, in points

// Advances per letter, measured once at a large size on the device and scaled.
class LetterWidths {
 public:
  explicit LetterWidths(QPaintDevice& device) : pointsPerPixel_(72.0 / device.logicalDpiX()) {
    for (std::size_t i = 0; i < kStyleCount; ++i)
      metrics_[i] = std::make_unique<QFontMetricsF>(SheetFont(StyleAt(i), kMeasureSize), &device);
  }

  double UnitWidth(const QString& text, TextStyle style) {
    const std::size_t index = StyleIndex(style);
    auto& cache = cache_[index];
    double width = 0;
    for (const QChar c : text) {
      auto found = cache.find(c.unicode());
      if (found == cache.end())
        found = cache
                    .emplace(c.unicode(),
                             metrics_[index]->horizontalAdvance(c) * pointsPerPixel_ / kMeasureSize)
                    .first;
      width += found->second;
    }
    return width;
  }

  double UnitLineSpacing() const {
    return metrics_[0]->lineSpacing() * pointsPerPixel_ / kMeasureSize;
  }
  double UnitAscent() const { return metrics_[0]->ascent() * pointsPerPixel_ / kMeasureSize; }

 private:
  double pointsPerPixel_;
  std::array<std::unique_ptr<QFontMetricsF>, kStyleCount> metrics_;
  std::array<std::unordered_map<char16_t, double>, kStyleCount> cache_;
};

// Fonts by style and size, made once each.
class FontCache {
 public:
  const QFont& Font(TextStyle style, double size) {
    const auto key = std::make_pair(StyleIndex(style), size);
    for (const auto& entry : fonts_)
      if (entry.first == key) return entry.second;
    fonts_.emplace_back(key, SheetFont(style, size));
    return fonts_.back().second;
  }

 private:
  std::vector<std::pair<std::pair<std::size_t, double>, QFont>> fonts_;
};

// Text as glyph runs, one per font and size of a card or table row: the PDF then selects
// a font a few times per card instead of once per piece, and no text is shaped again,
// since every letter's place is already known from the layout. Blanks are not drawn,
// only left as gaps.
class GlyphBatches {
 public:
  GlyphBatches(FontCache& fonts, double scale) : fonts_(fonts), scale_(scale) {}

  // The text's baseline starts at origin (points); letters advance by their measured
  // widths.
  void Add(const QString& text, TextStyle style, double size, QPointF origin,
           const TextMeasure& measure) {
    Batch& batch = BatchFor(style, size);
    double x = origin.x();
    for (const QChar c : text) {
      const Letter& letter = LetterOf(batch, c, style, measure);
      if (!c.isSpace()) {
        batch.glyphs.push_back(letter.glyph);
        // Letters start on whole device pixels (1/1200 inch): the PDF's text then takes
        // fewer digits, which shortens the file and the time to compress it. Baselines stay
        // exact, so that the lines keep their spacing.
        batch.positions.emplace_back(std::round(x * scale_), origin.y() * scale_);
      }
      x += letter.unitWidth * size;
    }
  }

  void Draw(QPainter& painter) {
    for (Batch& batch : batches_) {
      if (batch.glyphs.empty()) continue;
      QGlyphRun run;
      run.setRawFont(batch.font);
      run.setGlyphIndexes(batch.glyphs);
      run.setPositions(batch.positions);
      painter.drawGlyphRun(QPointF(0, 0), run);
      batch.glyphs.clear();
      batch.positions.clear();
    }
  }

 private:
  // A letter of a batch's font: its glyph and its measured width at one point.
  struct Letter {
    quint32 glyph;
    double unitWidth;
  };
  struct Batch {
    std::size_t style;
    double size;
    QRawFont font;
    std::unordered_map<char16_t, Letter> letters;
    QList<quint32> glyphs;
    QList<QPointF> positions;
  };

  Batch& BatchFor(TextStyle style, double size) {
    const std::size_t index = StyleIndex(style);
    for (Batch& batch : batches_)
      if (batch.style == index && batch.size == size) return batch;
    QRawFont font = QRawFont::fromFont(fonts_.Font(style, size));
    font.setPixelSize(size * scale_);
    batches_.push_back({index, size, font, {}, {}, {}});
    return batches_.back();
  }

  static const Letter& LetterOf(Batch& batch, QChar c, TextStyle style,
                                const TextMeasure& measure) {
    const auto found = batch.letters.find(c.unicode());
    if (found != batch.letters.end()) return found->second;
    const QString letter(c);
    const QList<quint32> glyphs = batch.font.glyphIndexesForString(letter);
    const quint32 glyph = glyphs.isEmpty() ? 0 : glyphs.front();
    return batch.letters.emplace(c.unicode(), Letter{glyph, measure.unitWidth(letter, style)})
        .first->second;
  }

  FontCache& fonts_;
  double scale_;
  std::list<Batch> batches_;
};

// The QR codes' symbols of a document's cards, encoded some hundreds at a time on every core
// ahead of the sheets that draw them: encoding is a good part of a sheet's time.
class QrSymbolsAhead {
 public:
  // The payload of the card at an index, none for a card without a code; called on any thread.
  using Payload = std::function<std::optional<std::string>(std::size_t card)>;

  QrSymbolsAhead(std::size_t cards, Payload payload)
      : payload_(std::move(payload)), symbols_(cards), encoded_(cards, 0) {}

  const std::optional<QrMatrix>& Of(std::size_t card) {
    if (encoded_[card] == 0) EncodeFrom(card);
    return symbols_[card];
  }

 private:
  static constexpr std::size_t kAhead = 480;
  static constexpr std::size_t kMostWorkers = 8;

  void EncodeFrom(std::size_t first) {
    const std::size_t end = std::min(symbols_.size(), first + kAhead);
    const auto encode = [&](std::size_t card) {
      if (const std::optional<std::string> payload = payload_(card))
        symbols_[card] = QrMatrixOf(*payload);
      encoded_[card] = 1;
    };
    const std::size_t workers =
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMostWorkers);
    std::vector<std::future<void>> done;
    for (std::size_t worker = 1; worker < workers; ++worker)
      done.push_back(std::async(std::launch::async, [&, worker] {
        for (std::size_t card = first + worker; card < end; card += workers) encode(card);
      }));
    for (std::size_t card = first; card < end; card += workers) encode(card);
    for (std::future<void>& worker : done) worker.get();  // rethrows a worker's failure
  }

  Payload payload_;
  std::vector<std::optional<QrMatrix>> symbols_;
  std::vector<char> encoded_;  // one byte each, so that workers never share one
};

class SheetPainter {
 public:
  SheetPainter(QPainter& painter, QPaintDevice& device, const SheetsDocument& document,
               const SheetsLayout& layout)
      : painter_(painter),
        document_(document),
        layout_(layout),
        scale_(device.logicalDpiX() / 72.0),
        measure_(MeasureOn(device)),
        glyphRuns_(painter.paintEngine() != nullptr &&
                   painter.paintEngine()->type() == QPaintEngine::Pdf),
        series_(SeriesOf(document.seriesCode)),
        layoutCode_(LayoutCode(PrintedSheetsOf(layout))) {}

  void CardsSheet(const vertikon::CardsSheet& sheet) {
    CutLines();
    for (std::size_t i = 0; i < sheet.cards.size(); ++i) {
      const std::size_t index = sheet.cards[i];
      const Card& card = document_.cards[index];
      const DrawnCard drawn = CardDrawing(card, document_, layout_, layout_.cells[i], measure_,
                                          document_.PupilOf(index));
      for (const DrawnLine& line : drawn.lines) Line(line);
      glyphs_.Draw(painter_);
      Rules(drawn);
      QrCode(drawn, index);
    }
  }

  void TableSheet(const vertikon::TableSheet& sheet) {
    painter_.setFont(fonts_.Font(kBold, kTableTitleFontSize));
    painter_.drawText(Point(kSheetMargin, kSheetMargin + measure_.unitAscent * kTableTitleFontSize),
                      document_.cardCodes.empty()
                          ? TableTitle(document_.seriesCode)
                          : QStringLiteral("Ответы · ") + document_.cardTitle);
    for (std::size_t b = 0; b < layout_.tableBlocks.size(); ++b)
      TableBlock(layout_.tableBlocks[b], sheet, TableBlockTop(layout_, sheet, b));
  }

 private:
  QPointF Point(double x, double y) const { return {x * scale_, y * scale_}; }
  QPointF PixelPoint(double x, double y) const {
    return {std::round(x * scale_), std::round(y * scale_)};
  }

  // A document of no real series (a layout's sample) has no code to carry.
  static std::optional<Series> SeriesOf(const QString& code) {
    try {
      return DecodeSeries(code.toStdString());
    } catch (const SeriesCodeError&) {
      return std::nullopt;
    }
  }

  // The code of the document's card at that index, where it has one.
  void QrCode(const DrawnCard& drawn, std::size_t card) {
    if (drawn.corner.isEmpty()) return;
    const std::optional<QrMatrix>& symbol = qrSymbols_.Of(card);
    if (!symbol) return;
    DrawQrCode(painter_, Point(drawn.corner.left(), drawn.corner.top()),
               drawn.corner.width() * scale_, *symbol);
  }

  // A follow-up card's payload names its own code.
  std::optional<std::string> PayloadOf(const Card& card) const {
    if (document_.cardCodes.empty())
      return series_ ? std::optional(QrPayload(*series_, card.number, layoutCode_)) : std::nullopt;
    try {
      return QrPayload(DecodeFollowUp(CodeOnCard(document_, card).toStdString()), layoutCode_);
    } catch (const SeriesCodeError&) {
      return std::nullopt;
    }
  }

  void Line(const DrawnLine& line) {
    for (const DrawnRun& run : line.runs)
      Text(run.text, run.style, line.fontSize, {run.x, line.origin.y()});
  }

  void Rules(const DrawnCard& card) {
    if (card.rules.empty() && card.scoreBox.isEmpty()) return;
    QPen pen(Qt::black, kRuleWidth * scale_);
    pen.setCapStyle(Qt::FlatCap);
    painter_.setPen(pen);
    rules_.clear();
    // On whole device pixels, as the letters: shorter numbers in the PDF, a rule's place
    // within 1/1200 inch.
    for (const QLineF& rule : card.rules)
      rules_.emplace_back(PixelPoint(rule.x1(), rule.y1()), PixelPoint(rule.x2(), rule.y2()));
    painter_.drawLines(rules_);
    if (!card.scoreBox.isEmpty())
      painter_.drawRect(
          QRectF(Point(card.scoreBox.left(), card.scoreBox.top()), card.scoreBox.size() * scale_));
    painter_.setPen(Qt::black);
  }

  // A block of the table: its header row, a rule, then the cards' rows, every cell right
  // aligned so that the digits stand in columns.
  void TableBlock(const vertikon::TableBlock& block, const vertikon::TableSheet& sheet,
                  double top) {
    const double width = block.columnLefts.back() - block.columnLefts.front();
    const auto cellsOf = [&](const std::array<QString, 1 + kSlotCount>& row, const QString& pupil) {
      std::vector<QString> cells{row[0]};
      if (block.pupilColumn) cells.push_back(pupil);
      for (int p = block.firstPosition; p < block.firstPosition + block.positionCount; ++p)
        cells.push_back(row[static_cast<std::size_t>(p)]);
      return cells;
    };
    Row(block, cellsOf(TableHeader(), QString::fromUtf8(kPupilColumnTitle)), top, kBold);
    top += layout_.rowHeight;
    painter_.setPen(QPen(Qt::black, 0.5 * scale_));
    painter_.drawLine(Point(kSheetMargin, top), Point(kSheetMargin + width, top));
    for (std::size_t row = 0; row < sheet.rowCount; ++row) {
      if (row % 2 == 1)
        painter_.fillRect(
            QRectF(Point(kSheetMargin, top), QSizeF(width, layout_.rowHeight) * scale_),
            QColor(225, 225, 225));
      const std::size_t card = sheet.firstRow + row;
      Row(block, cellsOf(TableRow(document_.cards[card]), document_.PupilOf(card)), top, kRegular);
      top += layout_.rowHeight;
    }
  }

  void Text(const QString& text, TextStyle style, double size, QPointF origin) {
    if (glyphRuns_) {
      glyphs_.Add(text, style, size, origin, measure_);
      return;
    }
    painter_.setFont(fonts_.Font(style, size));
    painter_.drawText(Point(origin.x(), origin.y()), text);
  }

  void Row(const vertikon::TableBlock& block, const std::vector<QString>& cells, double top,
           TextStyle style) {
    constexpr double size = kTableFontSize;
    const double line = measure_.unitLineSpacing * size;
    const double baseline = top + (layout_.rowHeight - line) / 2 + measure_.unitAscent * size;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const double right = block.columnLefts[i + 1] - kTableCellPadding;
      // Names read from the left, on as many lines as they need, the lines centred in the
      // row; numbers stand in columns by their last digits.
      if (block.pupilColumn && i == 1) {
        const std::vector<QString> lines = PupilCellLines(cells[i], measure_);
        double y = top + (layout_.rowHeight - line * static_cast<double>(lines.size())) / 2 +
                   measure_.unitAscent * size;
        for (const QString& text : lines) {
          Text(text, style, size, {block.columnLefts[i] + kTableCellPadding, y});
          y += line;
        }
        continue;
      }
      Text(cells[i], style, size, {right - measure_.unitWidth(cells[i], style) * size, baseline});
    }
    glyphs_.Draw(painter_);
  }

  void CutLines() {
    if (layout_.cutLines.empty()) return;
    painter_.setPen(QPen(QColor(90, 90, 90), 0.5 * scale_, Qt::DashLine));
    for (const QLineF& line : layout_.cutLines)
      painter_.drawLine(Point(line.x1(), line.y1()), Point(line.x2(), line.y2()));
    painter_.setPen(Qt::black);
  }

  QPainter& painter_;
  const SheetsDocument& document_;
  const SheetsLayout& layout_;
  double scale_;
  TextMeasure measure_;
  // On PDF devices (files and the print system); the preview records pictures, which
  // would keep glyph runs as outlines.
  bool glyphRuns_;
  FontCache fonts_;
  GlyphBatches glyphs_{fonts_, scale_};
  QList<QLineF> rules_;
  std::optional<Series> series_;
  std::string layoutCode_;  // what a scan needs to find the blanks
  QrSymbolsAhead qrSymbols_{document_.cards.size(),
                            [this](std::size_t card) { return PayloadOf(document_.cards[card]); }};
};

}  // namespace

QString SheetsTitle(int kind, std::int32_t maxNumber, std::int32_t first, std::int32_t last,
                    NumberType numberType) {
  return QStringLiteral("Вертикон: %1, карточки %2–%3")
      .arg(QString::fromStdString(KindAndMaximum(kind, maxNumber, numberType)))
      .arg(first)
      .arg(last);
}

QFont SheetFont(TextStyle style, double pointSize) {
  QFont font(QStringLiteral("Liberation Serif"));
  font.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman")});
  font.setPointSizeF(pointSize);
  font.setBold(style.bold);
  font.setItalic(style.italic);
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

TextMeasure MeasureOn(QPaintDevice& device) {
  auto widths = std::make_shared<LetterWidths>(device);
  TextMeasure measure;
  measure.unitWidth = [widths](const QString& text, TextStyle style) {
    return widths->UnitWidth(text, style);
  };
  measure.unitLineSpacing = widths->UnitLineSpacing();
  measure.unitAscent = widths->UnitAscent();
  return measure;
}

void SetUpPages(QPagedPaintDevice& device, const SheetOptions& options) {
  const QPageSize size(options.paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4);
  device.setPageLayout(
      QPageLayout(size, options.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                  QMarginsF(0, 0, 0, 0)));
}

bool IsTurnedTableSheet(const SheetsLayout& layout, int sheet) {
  return sheet >= static_cast<int>(layout.cardSheets.size()) &&
         layout.tableLandscape != layout.options.landscape;
}

bool PaintSheets(QPainter& painter, QPagedPaintDevice& device, const SheetsDocument& document,
                 const SheetsLayout& layout, int sheetLimit, int firstSheet) {
  SheetPainter sheets(painter, device, document, layout);
  int index = 0;
  int drawn = 0;
  const auto limitReached = [&] { return sheetLimit >= 0 && drawn >= sheetLimit; };
  // False when the sheet is before the first one drawn, or the device has no page for it.
  const auto nextPage = [&](bool& refused) {
    if (index++ < firstSheet) return false;
    refused = drawn > 0 && !device.newPage();
    if (refused) return false;
    ++drawn;
    return true;
  };
  bool refused = false;
  for (const CardsSheet& sheet : layout.cardSheets) {
    if (limitReached()) return true;
    if (nextPage(refused)) sheets.CardsSheet(sheet);
    if (refused) return false;
  }
  if (!layout.tableSheets.empty() && layout.tableLandscape != layout.options.landscape) {
    SheetOptions turned = layout.options;
    turned.landscape = layout.tableLandscape;
    SetUpPages(device, turned);
  }
  for (const TableSheet& sheet : layout.tableSheets) {
    if (limitReached()) return true;
    if (nextPage(refused)) sheets.TableSheet(sheet);
    if (refused) return false;
  }
  return true;
}

QString PointSizeText(double size) { return QLocale(QLocale::Russian).toString(size); }

int LargestChoiceUpTo(double size) {
  int largest = 0;
  for (const int choice : kFontSizeChoices)
    if (choice <= size) largest = std::max(largest, choice);
  return largest;
}

namespace {

// The refusal of a size: the largest size of the list that fits ("up to" for the fit of
// any cards), or, where none does, the size «авто» takes.
QString FitRefusal(const SheetsLayout& layout, const char* upTo) {
  const int offered = LargestChoiceUpTo(layout.fittingFontSize);
  if (offered > 0)
    return QStringLiteral(
               "Карточки не помещаются в клетки шрифтом %1 пт; помещаются шрифтом %2%3 пт.")
        .arg(PointSizeText(layout.fontSize), QString::fromUtf8(upTo), QString::number(offered));
  return QStringLiteral(
             "Карточки не помещаются в клетки ни шрифтом %1 пт, ни другим размером из списка; "
             "помещаются шрифтом %2%3 пт: его берёт «авто» (auto).")
      .arg(PointSizeText(layout.fontSize), QString::fromUtf8(upTo),
           PointSizeText(layout.fittingFontSize));
}

}  // namespace

QString FitMessage(const SheetsLayout& layout) { return FitRefusal(layout, ""); }

QString SmallTextNote(const SheetsDocument& document, const SheetsLayout& layout,
                      const TextMeasure& measure) {
  if (layout.fontSize >= kSmallestHandwritingSize) return {};
  QString note =
      QStringLiteral("Шрифт %1 пт мелок для письма от руки").arg(PointSizeText(layout.fontSize));
  // The table has no say in the cards' size.
  SheetsDocument fewer = document;
  fewer.options.markingTable = false;
  for (auto choice = kCardsPerSheetChoices.rbegin(); choice != kCardsPerSheetChoices.rend();
       ++choice) {
    if (*choice >= document.options.cardsPerSheet) continue;
    fewer.options.cardsPerSheet = *choice;
    fewer.options.fontSize = 0;
    if (LayOutSheets(fewer, measure).fittingFontSize < kSmallestHandwritingSize) continue;
    return note + QStringLiteral("; шрифт не меньше %1 пт будет при %2 %3 на листе.")
                      .arg(PointSizeText(kSmallestHandwritingSize))
                      .arg(*choice)
                      .arg(*choice == 1 ? QStringLiteral("карточке") : QStringLiteral("карточках"));
  }
  return note + QLatin1Char('.');
}

const FileType kSheetsPdfFileType = {"Документ PDF", "pdf"};

namespace {

void SetUpPdf(QPdfWriter& writer, const SheetOptions& options) {
  writer.setResolution(kPdfResolution);
  SetUpPages(writer, options);
}

}  // namespace

std::string SheetsPdf(const SheetsDocument& document, QString* smallTextNote) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    SetUpPdf(writer, document.options);
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("Вертикон"));
    const TextMeasure measure = MeasureOn(writer);
    const SheetsLayout layout = LayOutSheets(document, measure);
    if (!layout.fits) throw SheetsFitError(FitMessage(layout).toStdString());
    if (smallTextNote) *smallTextNote = SmallTextNote(document, layout, measure);
    QPainter painter(&writer);
    PaintSheets(painter, writer, document, layout);
  }
  return buffer.data().toStdString();
}

TextMeasure SheetsPdfMeasure() {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(kPdfResolution);
  return MeasureOn(writer);
}

void CheckSheetsPdfFitsAnyCards(const SheetOptions& options) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  SetUpPdf(writer, options);
  SheetsDocument empty;
  empty.options = options;
  const SheetsLayout layout = LayOutSheets(empty, MeasureOn(writer));
  if (layout.fits) return;
  throw SheetsFitError(FitRefusal(layout, "не больше ").toStdString());
}

}  // namespace vertikon
