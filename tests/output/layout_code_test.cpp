// The layout a card's QR code carries: every layout the sheets can take comes back whole,
// and the card drawn from it stands where the sheets drew it.

#include "layout_code.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPdfWriter>
#include <string>

#include "qt_application.h"
#include "series_code.h"
#include "sheets_painter.h"

namespace vertikon {
namespace {

TEST(LayoutCode, EveryLayoutComesBackWholeInFiveDigitsAndCapitals) {
  int checked = 0;
  // For each number of cards per sheet the inner loops make 2 papers × 128 option sets × 4 sizes ×
  // 3 pitches = 3072 layouts.
  for (const int perSheet : kCardsPerSheetChoices)
    for (const Paper paper : {Paper::A4, Paper::Letter})
      for (int bits = 0; bits < 128; ++bits)
        for (const double size : {kSmallestAutoFontSize, 10.5, 28.0, kLargestAutoFontSizeAlone})
          for (const double pitch : {kTightestPitch, 1.873, kLoosestPitch}) {
            PrintedSheets sheets;
            sheets.options.cardsPerSheet = perSheet;
            sheets.options.paper = paper;
            // Each of the seven low bits of the counter switches one option, so 0 to 127 covers
            // their combinations. For example bits = 37 is 1 + 4 + 32: landscape, title line and
            // answer blanks on, the others off.
            sheets.options.landscape = (bits & 1) != 0;
            sheets.options.nameLine = (bits & 2) != 0;
            sheets.options.titleLine = (bits & 4) != 0;
            sheets.options.dateLine = (bits & 8) != 0;
            sheets.options.scoreBox = (bits & 16) != 0;
            sheets.options.answerBlanks = (bits & 32) != 0;
            sheets.options.cutLines = (bits & 64) != 0;  // no part of a card's place
            sheets.fontSize = size;
            sheets.pitch = pitch;
            const std::string code = LayoutCode(sheets);
            ASSERT_EQ(code.size(), 5U);
            ASSERT_EQ(code.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
                      std::string::npos);
            // The code does not carry the cut lines, so the reader can only give their default
            // back. The other options must return as they went in.
            PrintedSheets expected = sheets;
            expected.options.cutLines = SheetOptions{}.cutLines;
            const std::optional<PrintedSheets> read = ReadLayoutCode(code);
            ASSERT_TRUE(read) << code;
            EXPECT_EQ(read->options, expected.options) << code;
            // The font size must return to within a few units in the last place. The pitch is
            // given an absolute tolerance of 1e-12 for the arithmetic of its encoding.
            EXPECT_DOUBLE_EQ(read->fontSize, size) << code;
            EXPECT_NEAR(read->pitch, pitch, 1e-12) << code;
            ++checked;
          }
  // Without this, an empty list of cards per sheet would run no check and still pass.
  EXPECT_GT(checked, 0);
}

TEST(LayoutCode, WhatThisProgramDoesNotWriteIsNoLayout) {
  // The empty, the four-character and the six-character code have the wrong length; "0000a" and
  // "0000-" hold a character outside digits and capitals. "ZZZZZ" has the right length and
  // alphabet, so it must be refused for the value it stands for.
  for (const std::string_view code : {"", "0000", "000000", "0000a", "0000-", "ZZZZZ"})
    EXPECT_FALSE(ReadLayoutCode(code)) << code;
}

// The drawing from the code alone, against the sheets' own, for every grid, paper and turn:
// the QR code's square and every answer's place.
TEST(CardLayoutOf, DrawsTheCardWhereTheSheetsDrewIt) {
  // Must come before the writer and the text measure, since Qt's fonts need an application object.
  testing::EnsureApplication();
  // No page is painted into this buffer. The writer serves as the device on which text is
  // measured, at 1200 dots per inch.
  QBuffer unused;
  QPdfWriter writer(&unused);
  writer.setResolution(1200);
  const TextMeasure measure = MeasureOn(writer);
  const Series series{7, 1000000, 1, 11, kDecimalDrawsVersion, NumberType::DecimalFractions};
  SheetsDocument document;
  document.cards = ReplayCards(series, 20, 27);
  document.seriesCode = QString::fromStdString(EncodeSeries(series));
  document.maxNumber = series.maxNumber;
  for (const bool blanks : {true, false})
    for (const int perSheet : kCardsPerSheetChoices)
      for (const Paper paper : {Paper::A4, Paper::Letter})
        for (const bool landscape : {false, true}) {
          SCOPED_TRACE(std::to_string(perSheet) + " per sheet, paper " +
                       std::to_string(static_cast<int>(paper)) + (landscape ? ", landscape" : "") +
                       (blanks ? "" : ", no blanks"));
          document.options.cardsPerSheet = perSheet;
          document.options.paper = paper;
          document.options.landscape = landscape;
          document.options.answerBlanks = blanks;
          const SheetsLayout layout = LayOutSheets(document, measure);
          // From here the second layout knows just what fits into the five characters: it is built
          // from the decoded value and the same measure, without the document.
          const std::optional<PrintedSheets> read =
              ReadLayoutCode(LayoutCode(PrintedSheetsOf(layout)));
          ASSERT_TRUE(read);
          const SheetsLayout again = CardLayoutOf(*read, measure);
          // Stops here on a difference, because the loop below takes its cells from the first
          // layout and hands the same cell to both drawings.
          ASSERT_EQ(again.cells, layout.cells);
          for (std::size_t i = 0; i < document.cards.size(); ++i) {
            // Cards beyond the first sheet start again at the first cell: with four cells, i = 5
            // takes cell 1.
            const QRectF& cell = layout.cells[i % layout.cells.size()];
            const DrawnCard printed =
                CardDrawing(document.cards[i], document, layout, cell, measure);
            const DrawnCard drawn = CardDrawing(document.cards[i], document, again, cell, measure);
            EXPECT_EQ(drawn.corner, printed.corner);
            for (std::size_t item = 0; item < kSlotCount; ++item) {
              // Two empty places would compare equal and prove nothing, so the printed one must
              // have an extent first.
              ASSERT_FALSE(printed.answers[item].isEmpty());
              EXPECT_EQ(drawn.answers[item], printed.answers[item]) << "item " << item + 1;
            }
          }
        }
}

}  // namespace
}  // namespace vertikon
