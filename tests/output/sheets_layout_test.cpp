// The cards' geometry against the QR code's square, measured as the PDF measures it: for
// every grid, paper and turn, both number types, the widest cards, dates and long names,
// every word, rule and score box of a card lies in its cell and clear of the code.

#include "sheets_layout.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPdfWriter>
#include <string>

#include "qt_application.h"
#include "series_code.h"
#include "sheets_painter.h"

namespace vertikon {
namespace {

// Sums of points part by rounding only.
constexpr double kSlack = 1e-9;

struct Box {
  QRectF rect;
  std::string what;
};

// What a card puts on paper, as boxes: each run's letters from the top of the line's
// ascent to the bottom of its descent, each rule, the score box.
std::vector<Box> BoxesOf(const DrawnCard& card, const TextMeasure& measure) {
  std::vector<Box> boxes;
  for (const DrawnLine& line : card.lines)
    for (const DrawnRun& run : line.runs) {
      const double width = measure.unitWidth(run.text, run.style) * line.fontSize;
      const double top = line.origin.y() - measure.unitAscent * line.fontSize;
      boxes.push_back({QRectF(run.x, top, width, measure.unitLineSpacing * line.fontSize),
                       run.text.toStdString()});
    }
  for (const QLineF& rule : card.rules)
    boxes.push_back({QRectF(rule.p1(), rule.p2()).normalized().adjusted(0, -0.3, 0, 0.3), "rule"});
  if (!card.scoreBox.isEmpty()) boxes.push_back({card.scoreBox, "score box"});
  return boxes;
}

TEST(SheetsLayoutQr, EveryWordAndRuleOfACardStaysInItsCellAndClearOfTheCode) {
  testing::EnsureApplication();
  QBuffer unused;
  QPdfWriter writer(&unused);
  writer.setResolution(1200);
  const TextMeasure measure = MeasureOn(writer);
  const QString longName = QStringLiteral("Константинопольская-Закревская Александра-Виктория");
  for (const NumberType numberType : {NumberType::Integers, NumberType::DecimalFractions}) {
    const Series series{7, 1000000, 1, 11, DrawsVersionOf(numberType), numberType};
    SheetsDocument document;
    document.cards = ReplayCards(series, 9990, 9999);
    document.seriesCode = QString::fromStdString(EncodeSeries(series));
    document.maxNumber = series.maxNumber;
    document.pupilNames = {longName, QStringLiteral("Ким Ли")};
    document.className = QStringLiteral("11 «Б» математический");
    for (const bool date : {false, true})
      for (const int perSheet : kCardsPerSheetChoices)
        for (const Paper paper : {Paper::A4, Paper::Letter})
          for (const bool landscape : {false, true}) {
            SCOPED_TRACE(std::to_string(perSheet) + " per sheet, paper " +
                         std::to_string(static_cast<int>(paper)) +
                         (landscape ? ", landscape" : "") + (date ? ", date" : "") +
                         (numberType == NumberType::Integers ? "" : ", decimals"));
            document.options.cardsPerSheet = perSheet;
            document.options.paper = paper;
            document.options.landscape = landscape;
            document.options.dateLine = date;
            const SheetsLayout layout = LayOutSheets(document, measure);
            ASSERT_TRUE(layout.fits);
            for (std::size_t i = 0; i < document.cards.size(); ++i) {
              const QRectF& cell = layout.cells[i % layout.cells.size()];
              const DrawnCard card = CardDrawing(document.cards[i], document, layout, cell, measure,
                                                 document.PupilOf(i));
              ASSERT_FALSE(card.corner.isEmpty());
              EXPECT_NEAR(card.corner.width(), QrSideOf(document.options), 1e-9);
              EXPECT_TRUE(cell.contains(card.corner));
              const QRectF keptClear = card.corner.adjusted(-kQrGap, -kQrGap, 0, 0);
              for (const Box& box : BoxesOf(card, measure)) {
                EXPECT_TRUE(cell.contains(box.rect.adjusted(kSlack, kSlack, -kSlack, -kSlack)))
                    << box.what << " card " << i;
                EXPECT_FALSE(
                    keptClear.intersects(box.rect.adjusted(kSlack, kSlack, -kSlack, -kSlack)))
                    << box.what << " card " << i;
              }
            }
          }
  }
}

// A long name is never cut: where one line would take it below 8 pt it goes on two, the
// first above the rule; a short one stays on the rule at the line's size.
TEST(SheetsLayoutNames, ALongNameWrapsOntoASecondLineRatherThanBeingCut) {
  testing::EnsureApplication();
  QBuffer unused;
  QPdfWriter writer(&unused);
  writer.setResolution(1200);
  const TextMeasure measure = MeasureOn(writer);
  const Series series{kDivision, 1000, 1, 11, kDrawsVersion, NumberType::Integers};
  struct Case {
    const char* name;
    const char* pupil;
    int perSheet;
    std::size_t lines;
  };
  const Case cases[] = {
      {"45 letters alone on A4", "Сидоренко-Константинопольская Александра Ивановна", 1, 2},
      {"a double surname", "Римская-Корсакова Наталья", 1, 1},
      {"45 letters, four a sheet", "Сидоренко-Константинопольская Александра Ивановна", 4, 2},
      {"a short name", "Ким Ли", 8, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SheetsDocument document;
    document.cards = ReplayCards(series, 1, 1);
    document.seriesCode = QString::fromStdString(EncodeSeries(series));
    document.maxNumber = series.maxNumber;
    const QString pupil = QString::fromUtf8(c.pupil);
    document.pupilNames = {pupil};
    document.options.cardsPerSheet = c.perSheet;
    const SheetsLayout layout = LayOutSheets(document, measure);
    ASSERT_TRUE(layout.fits);
    const DrawnCard card =
        CardDrawing(document.cards[0], document, layout, layout.cells[0], measure, pupil);
    QStringList written;
    for (const DrawnLine& line : card.lines)
      for (const DrawnRun& run : line.runs)
        if (pupil.contains(run.text) && run.text.size() > 2) {
          written << run.text;
          EXPECT_GE(line.fontSize, kSmallestPupilNameSize) << run.text.toStdString();
          EXPECT_GE(line.origin.y() - measure.unitAscent * line.fontSize, layout.cells[0].top());
        }
    EXPECT_EQ(written.join(QLatin1Char(' ')).replace(QStringLiteral("- "), QStringLiteral("-")),
              pupil);
    EXPECT_EQ(static_cast<std::size_t>(written.size()), c.lines);
  }
}

}  // namespace
}  // namespace vertikon
