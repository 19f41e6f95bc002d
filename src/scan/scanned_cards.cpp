#include "scanned_cards.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>

#include "follow_up.h"
#include "layout_code.h"
#include "qr_code.h"
#include "qr_finder.h"
#include "series_code.h"
#include "series_library.h"
#include "sheets_layout.h"
#include "sheets_painter.h"

namespace vertikon {

namespace {

constexpr int kThumbnailWidth = 240;
// The code of the cards printed before it grew with the cell.
constexpr double kFirstVersionQrSide = 12 * kMillimetre;
// An answer's crop reaches up from the rule by most of a line's step, for tall handwriting,
// and down below it by a little, for what runs through it: a neighbour's answer, which sits
// on its own rule, keeps its middle out.
constexpr double kStepsAboveRule = 0.95;
constexpr double kStepsBelowRule = 0.3;
// Pixels an answer's place may reach beyond the image, by rounding.
constexpr double kOutsideSlack = 0.5;

QImage Thumbnail(const QImage& page) {
  return page.scaledToWidth(std::min(kThumbnailWidth, page.width()), Qt::SmoothTransformation);
}

// The affine map that takes the points from onto the points to, in the least squares: four
// corners found to the pixel give a steadier map far from the code than a perspective would.
std::optional<QTransform> AffineFit(const std::array<QPointF, 4>& from,
                                    const std::array<QPointF, 4>& to) {
  double m[3][3] = {};
  double bx[3] = {};
  double by[3] = {};
  for (std::size_t i = 0; i < from.size(); ++i) {
    const double row[3] = {from[i].x(), from[i].y(), 1};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) m[r][c] += row[r] * row[c];
      bx[r] += row[r] * to[i].x();
      by[r] += row[r] * to[i].y();
    }
  }
  const auto det3 = [](const double a[3][3]) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  const double det = det3(m);
  if (std::abs(det) < 1e-9) return std::nullopt;
  // Cramer's rule, column by column.
  const auto solve = [&](const double b[3]) {
    std::array<double, 3> x{};
    for (int k = 0; k < 3; ++k) {
      double a[3][3];
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) a[r][c] = c == k ? b[r] : m[r][c];
      x[static_cast<std::size_t>(k)] = det3(a) / det;
    }
    return x;
  };
  const std::array<double, 3> x = solve(bx);
  const std::array<double, 3> y = solve(by);
  return QTransform(x[0], y[0], x[1], y[1], x[2], y[2]);
}

// The symbol's corners on the card, in points: the square less its quiet zone.
std::array<QPointF, 4> SymbolCorners(const QRectF& square, int modules) {
  const double module = square.width() / (modules + 2 * kQrQuietZone);
  const QRectF symbol = square.adjusted(kQrQuietZone * module, kQrQuietZone * module,
                                        -kQrQuietZone * module, -kQrQuietZone * module);
  return {symbol.topLeft(), symbol.topRight(), symbol.bottomRight(), symbol.bottomLeft()};
}

// An answer's place with its margins: across by the margin, up and down by shares of the
// step from one line to the next.
QRectF WithMargin(const QRectF& place, double margin, double lineStep) {
  return QRectF(QPointF(place.left() - margin, place.bottom() - kStepsAboveRule * lineStep),
                QPointF(place.right() + margin, place.bottom() + kStepsBelowRule * lineStep));
}

// The box of the card cut out of the page, upright, at the page's own resolution or at the
// given pixels a point.
QImage CropOf(const QImage& page, const QTransform& cellToImage, const QRectF& box,
              double pixelsPerPoint = 0) {
  const double scale =
      pixelsPerPoint > 0 ? pixelsPerPoint : std::sqrt(std::abs(cellToImage.determinant()));
  const QSize size(std::max(1, static_cast<int>(std::ceil(box.width() * scale))),
                   std::max(1, static_cast<int>(std::ceil(box.height() * scale))));
  const QTransform cropToImage = QTransform::fromScale(1 / scale, 1 / scale) *
                                 QTransform::fromTranslate(box.left(), box.top()) * cellToImage;
  const QRect source = cropToImage.mapRect(QRectF(QPointF(0, 0), QSizeF(size)))
                           .toAlignedRect()
                           .adjusted(-2, -2, 2, 2) &
                       page.rect();
  QImage crop(size, QImage::Format_RGB32);
  crop.fill(Qt::white);
  if (!source.isEmpty()) {
    QPainter painter(&crop);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(QTransform::fromTranslate(source.left(), source.top()) *
                         cropToImage.inverted());
    painter.drawImage(QPointF(0, 0), page, QRectF(source));
  }
  return crop.convertToFormat(QImage::Format_Grayscale8);
}

bool Inside(const QPolygonF& polygon, const QImage& image) {
  const QRectF bounds =
      QRectF(image.rect()).adjusted(-kOutsideSlack, -kOutsideSlack, kOutsideSlack, kOutsideSlack);
  return std::all_of(polygon.begin(), polygon.end(),
                     [&](const QPointF& point) { return bounds.contains(point); });
}

// The series a card is of: a follow-up card's is that of the work it follows, which the
// follow-up cards of one class share.
std::string SeriesOfCard(const CardReference& reference) {
  return reference.followUp ? EncodeSeries(reference.series) : reference.seriesCode;
}

QString CardName(const CardReference& reference) {
  return QStringLiteral("карточка %1 серии %2")
      .arg(reference.card)
      .arg(QString::fromStdString(reference.seriesCode));
}

// The card's answers and thumbnail cut out of the page by its map; true when some answer
// lies beyond the image.
bool CutOut(const QImage& page, const SheetsLayout& layout, const DrawnCard& drawn,
            const QRectF& cell, double marginMm, ScannedCard& scanned) {
  const double margin = marginMm * kMillimetre;
  const double lineStep = layout.pitch * layout.fontSize;
  bool outside = false;
  for (std::size_t item = 0; item < kSlotCount; ++item) {
    if (drawn.answers[item].isEmpty()) continue;
    const QRectF box = WithMargin(drawn.answers[item], margin, lineStep);
    scanned.blanks[item] = scanned.cellToImage.map(QPolygonF(box));
    outside = outside || !Inside(scanned.blanks[item], page);
    scanned.crops[item] = CropOf(page, scanned.cellToImage, box);
  }
  scanned.thumbnail = CropOf(page, scanned.cellToImage, cell, kThumbnailWidth / cell.width());
  return outside;
}

}  // namespace

// The cards the series draw again and the layouts their codes name.
class ScanReader::Cards {
 public:
  explicit Cards(SheetOptions defaults) : defaults_(defaults), measure_(SheetsPdfMeasure()) {}

  // From the program's series library, which the marking window's cards come from too; a
  // follow-up card is made of the student's card of the series it follows, once.
  Card Of(const CardReference& reference) {
    const Card card = SharedSeriesLibrary().CardOf(reference.series, reference.card);
    if (!reference.followUp) return card;
    if (const auto found = followUps_.find(reference.seriesCode); found != followUps_.end())
      return found->second;
    return followUps_.emplace(reference.seriesCode, FollowUpCard(*reference.followUp, card))
        .first->second;
  }

  // The layout of the card's sheets: the one its code carries, or the defaults laid out
  // for the card alone.
  std::optional<SheetsLayout> LayoutOf(const CardReference& reference, const Card& card) {
    if (!reference.layout.empty()) {
      const std::optional<PrintedSheets> printed = ReadLayoutCode(reference.layout);
      if (!printed) return std::nullopt;
      return CardLayoutOf(*printed, measure_);
    }
    SheetsDocument document;
    document.cards = {card};
    document.options = defaults_;
    document.options.qrCode = true;
    document.maxNumber = reference.series.maxNumber;
    return CardLayoutOf(PrintedSheetsOf(LayOutSheets(document, measure_)), measure_);
  }

  // The card as its sheet draws it in its layout's first cell.
  DrawnCard DrawingOf(const CardReference& reference, const Card& card,
                      const SheetsLayout& layout) const {
    SheetsDocument document;
    document.seriesCode = QString::fromStdString(reference.seriesCode);
    document.maxNumber = reference.series.maxNumber;
    // A follow-up card has its cases' note under its title, a line more.
    if (reference.followUp) {
      document.cards = {card};
      document.cardCodes = {document.seriesCode};
      document.cardNotes = {
          QString::fromStdString(FollowUpCasesNote(card, reference.followUp->wrongSlots))};
    }
    return CardDrawing(card, document, layout, layout.cells.front(), measure_);
  }

 private:
  SheetOptions defaults_;
  TextMeasure measure_;
  std::map<std::string, Card> followUps_;  // by code
};

ScanReader::ScanReader(ScanSettings settings)
    : settings_(settings), cards_(std::make_unique<Cards>(settings.sheetDefaults)) {}
ScanReader::ScanReader(ScanReader&&) noexcept = default;
ScanReader::~ScanReader() = default;

void ScanReader::ReadPage(const ScanPage& page, ScanReading& reading) {
  reading.pageCount = std::max(reading.pageCount, page.number);
  const auto problem = [&](ScanProblemKind kind, const QString& text,
                           std::optional<CardReference> card = std::nullopt) {
    reading.problems.push_back(
        {kind, page.number, page.file, page.pageInFile, text, Thumbnail(page.image), card});
  };
  int cardsOnPage = 0;
  for (const FoundCode& code : FindQrCodes(page.image)) {
    CardReference reference;
    try {
      reference = ParseCardReference(code.text);
    } catch (const SeriesCodeError& error) {
      problem(ScanProblemKind::NotACard,
              QStringLiteral("QR-код «%1» не прочитан как код карточки: %2")
                  .arg(QString::fromStdString(code.text), QString::fromUtf8(error.what())));
      continue;
    }
    const auto again =
        std::find_if(reading.cards.begin(), reading.cards.end(), [&](const ScannedCard& card) {
          return card.reference.seriesCode == reference.seriesCode &&
                 card.reference.card == reference.card;
        });
    if (again != reading.cards.end()) {
      ++cardsOnPage;
      problem(ScanProblemKind::FoundAgain,
              CardName(reference) +
                  QStringLiteral(" найдена ещё раз (впервые на странице %1)").arg(again->page),
              reference);
      continue;
    }
    ScannedCard scanned;
    scanned.page = page.number;
    scanned.file = page.file;
    scanned.pageInFile = page.pageInFile;
    scanned.reference = reference;
    scanned.card = cards_->Of(reference);
    scanned.layoutOfItsOwn = !reference.layout.empty();
    const std::optional<SheetsLayout> layout = cards_->LayoutOf(reference, scanned.card);
    if (!layout) {
      problem(
          ScanProblemKind::NotACard,
          CardName(reference) + QStringLiteral(": код листов «%1» сделан другой версией программы")
                                    .arg(QString::fromStdString(reference.layout)),
          reference);
      continue;
    }
    const QRectF cell = layout->cells.front();
    const DrawnCard drawn = cards_->DrawingOf(reference, scanned.card, *layout);
    QRectF square = drawn.corner;
    if (!scanned.layoutOfItsOwn)
      square = QRectF(square.right() - kFirstVersionQrSide, square.bottom() - kFirstVersionQrSide,
                      kFirstVersionQrSide, kFirstVersionQrSide);
    const std::optional<QTransform> map =
        AffineFit(SymbolCorners(square, QrMatrixOf(code.text).size), code.corners);
    if (!map) continue;  // corners in one line: no symbol ZXing reads
    ++cardsOnPage;
    scanned.cellToImage = *map;
    const bool outside = CutOut(page.image, *layout, drawn, cell, settings_.margin, scanned);
    if (outside)
      problem(ScanProblemKind::BlanksOutside,
              CardName(reference) + QStringLiteral(": ответы выходят за край скана"), reference);
    reading.cards.push_back(std::move(scanned));
  }
  if (cardsOnPage == 0)
    problem(ScanProblemKind::NoCard, QStringLiteral("не прочитан ни один код карточки"));
}

std::optional<ScannedCard> ScanReader::CardAt(const ScanPage& page, const CardReference& reference,
                                              const QTransform& cellToImage) {
  ScannedCard scanned;
  scanned.page = page.number;
  scanned.file = page.file;
  scanned.pageInFile = page.pageInFile;
  scanned.reference = reference;
  scanned.card = cards_->Of(reference);
  scanned.layoutOfItsOwn = !reference.layout.empty();
  scanned.cellToImage = cellToImage;
  const std::optional<SheetsLayout> layout = cards_->LayoutOf(reference, scanned.card);
  if (!layout) return std::nullopt;
  CutOut(page.image, *layout, cards_->DrawingOf(reference, scanned.card, *layout),
         layout->cells.front(), settings_.margin, scanned);
  return scanned;
}

void ScanReader::ListOtherSeries(ScanReading& reading) {
  std::map<std::string, int> counts;
  for (const ScannedCard& card : reading.cards) ++counts[SeriesOfCard(card.reference)];
  if (counts.size() < 2) return;
  const auto most =
      std::max_element(counts.begin(), counts.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  for (const ScannedCard& card : reading.cards) {
    if (SeriesOfCard(card.reference) == most->first) continue;
    reading.problems.push_back(
        {ScanProblemKind::OtherSeries, card.page, card.file, card.pageInFile,
         CardName(card.reference) + QStringLiteral(" другой серии: у остальных карточек серия %1")
                                        .arg(QString::fromStdString(most->first)),
         card.thumbnail, card.reference});
  }
}

ScanReading ReadScan(const QStringList& files, const ScanSettings& settings) {
  ScanPages pages(files, settings.pdfDpi);
  ScanReader reader(settings);
  ScanReading reading;
  while (const std::optional<ScanPage> page = pages.Next()) reader.ReadPage(*page, reading);
  ScanReader::ListOtherSeries(reading);
  std::stable_sort(reading.problems.begin(), reading.problems.end(),
                   [](const ScanProblem& a, const ScanProblem& b) { return a.page < b.page; });
  return reading;
}

QString PlaceText(const QTransform& cellToImage, const std::string& layout) {
  QStringList parts;
  for (const double value : {cellToImage.m11(), cellToImage.m12(), cellToImage.m21(),
                             cellToImage.m22(), cellToImage.dx(), cellToImage.dy()})
    parts << QString::number(value, 'g', 17);  // read back to the same double
  if (!layout.empty()) parts << QString::fromStdString(layout);
  return parts.join(QLatin1Char(' '));
}

std::optional<CardPlace> ReadPlaceText(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (parts.size() != 6 && parts.size() != 7) return std::nullopt;
  std::array<double, 6> values{};
  for (std::size_t i = 0; i < values.size(); ++i) {
    bool number = false;
    values[i] = parts[static_cast<qsizetype>(i)].toDouble(&number);
    if (!number || !std::isfinite(values[i])) return std::nullopt;
  }
  CardPlace place{QTransform(values[0], values[1], values[2], values[3], values[4], values[5]),
                  parts.size() == 7 ? parts[6].toStdString() : std::string()};
  if (!place.cellToImage.isInvertible()) return std::nullopt;
  return place;
}

ScannedCard ReadCardAgain(const QString& file, int pageInFile, CardReference reference,
                          const QString& place, const ScanSettings& settings) {
  const std::optional<CardPlace> read = ReadPlaceText(place);
  if (!read) throw ScanFileError("Место карточки на скане записано в журнале неверно.");
  reference.layout = read->layout;
  ScanPages pages({file}, settings.pdfDpi);
  while (const std::optional<ScanPage> page = pages.Next()) {
    if (page->pageInFile != pageInFile) continue;
    ScanReader reader(settings);
    if (std::optional<ScannedCard> card = reader.CardAt(*page, reference, read->cellToImage))
      return std::move(*card);
    break;
  }
  throw ScanFileError(QStringLiteral("В скане «%1» нет страницы %2 с этой карточкой.")
                          .arg(file)
                          .arg(pageInFile)
                          .toStdString());
}

ScannedCard TypedCard(const ScanProblem& problem, const QString& code) {
  ScannedCard typed;
  typed.reference = ParseCardReference(code.trimmed().toStdString());
  typed.page = problem.page;
  typed.file = problem.file;
  typed.pageInFile = problem.pageInFile;
  const Card card = SharedSeriesLibrary().CardOf(typed.reference.series, typed.reference.card);
  typed.card = typed.reference.followUp ? FollowUpCard(*typed.reference.followUp, card) : card;
  typed.layoutOfItsOwn = false;
  typed.thumbnail = problem.thumbnail;
  typed.placed = false;
  return typed;
}

QImage PageImage(const QString& file, int pageInFile, const ScanSettings& settings) {
  ScanPages pages({file}, settings.pdfDpi);
  while (std::optional<ScanPage> page = pages.Next())
    if (page->pageInFile == pageInFile) return std::move(page->image);
  throw ScanFileError(
      QStringLiteral("В скане «%1» нет страницы %2.").arg(file).arg(pageInFile).toStdString());
}

QString ProblemLines(const ScanReading& reading) {
  QString lines;
  for (const ScanProblem& problem : reading.problems)
    lines += QStringLiteral("Страница %1: %2\n").arg(problem.page).arg(problem.text);
  return lines;
}

}  // namespace vertikon
