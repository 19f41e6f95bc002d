// The preview's layout and its windows of sheets: sized by the first sheets' cards, every
// sheet of the document counted, and any run of sheets painted as the PDF has it.

#include "sheets_preview.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPdfWriter>
#include <QPrinter>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "file_helpers.h"
#include "qt_application.h"
#include "series_code.h"
#include "sheets_painter.h"
#include "sheets_printing.h"

namespace vertikon {
namespace {

SheetsDocument DocumentOf(const Series& series, std::int32_t last, const SheetOptions& options) {
  SheetsDocument document;
  document.cards = ReplayCards(series, 1, last);
  document.options = options;
  document.seriesCode = QString::fromStdString(EncodeSeries(series));
  document.maxNumber = series.maxNumber;
  document.title = SheetsTitle(series.kind, series.maxNumber, 1, last);
  return document;
}

TextMeasure PdfMeasure() {
  static QBuffer unused;
  static QPdfWriter writer(&unused);
  writer.setResolution(1200);
  return MeasureOn(writer);
}

std::vector<std::size_t> RowCounts(const SheetsLayout& layout) {
  std::vector<std::size_t> rows;
  for (const TableSheet& sheet : layout.tableSheets) rows.push_back(sheet.rowCount);
  return rows;
}

struct PreviewCase {
  const char* name;
  int perSheet;
  bool table;
  std::int32_t cards;
  int measuredSheets;
};

TEST(SheetsPreview, CountsEverySheetAndTakesTheSizeOfTheCardsItMeasured) {
  testing::EnsureApplication();
  const TextMeasure measure = PdfMeasure();
  const Series series{7, 1000000, 1, 5};
  const PreviewCase cases[] = {
      {"all measured, one a sheet", 1, true, 7, 10},
      {"all measured, exactly", 6, true, 60, 10},
      {"first sheets of eight", 8, true, 400, 3},
      {"first sheets of one, no table", 1, false, 90, 4},
      {"one card past the measured", 6, true, 61, 10},
  };
  for (const PreviewCase& c : cases) {
    SCOPED_TRACE(c.name);
    SheetOptions options;
    options.cardsPerSheet = c.perSheet;
    options.markingTable = c.table;
    const SheetsDocument document = DocumentOf(series, c.cards, options);
    const SheetsLayout full = LayOutSheets(document, measure);
    const SheetsPreview preview = PreviewOf(document, measure, c.measuredSheets);
    const auto measured = static_cast<std::size_t>(c.perSheet * c.measuredSheets);
    EXPECT_EQ(preview.whole, document.cards.size() <= measured);
    EXPECT_EQ(preview.layout.cardSheets.size(), full.cardSheets.size());
    EXPECT_EQ(preview.layout.cardSheets.back().cards, full.cardSheets.back().cards);
    EXPECT_EQ(RowCounts(preview.layout), RowCounts(full));
    SheetsDocument first = document;
    first.cards.resize(std::min(document.cards.size(), measured));
    const SheetsLayout ofFirst = LayOutSheets(first, measure);
    EXPECT_EQ(preview.layout.fontSize, ofFirst.fontSize);
    EXPECT_EQ(preview.layout.tableBlocks.size(), ofFirst.tableBlocks.size());
    // Fewer cards are never wider: the size of the first ones is at least the whole's.
    EXPECT_GE(preview.layout.fontSize, full.fontSize);
    if (preview.whole) {
      EXPECT_EQ(preview.layout.fontSize, full.fontSize);
    }
  }
}

struct Window {
  const char* name;
  int firstSheet;
  int sheetLimit;
  std::vector<std::string> firstLines;  // a text of each page, in order
  const char* firstPageSize;
};

// The window as a PDF printer gets it: its pdfinfo and the text of each page.
std::pair<std::string, std::vector<std::string>> PaintedWindow(const std::string& path,
                                                               const SheetsDocument& document,
                                                               const SheetsLayout& layout,
                                                               const Window& window) {
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    PaintSheetsOn(printer, document, layout, window.sheetLimit, window.firstSheet);
  }
  std::vector<std::string> pages;
  for (std::size_t page = 1; page <= window.firstLines.size(); ++page) {
    const std::string number = std::to_string(page);
    pages.push_back(testing::RunCommand("pdftotext -f " + number + " -l " + number + " '" + path +
                                        "' - 2>/dev/null"));
  }
  return {testing::RunCommand("pdfinfo '" + path + "'"), pages};
}

// A window of sheets painted on a PDF printer holds the document's sheets from its first
// one, a window in the marking table on its turned paper from its first page on.
TEST(SheetsPreview, AWindowOfSheetsIsPaintedFromItsFirstSheet) {
  testing::EnsureApplication();
  const testing::TempFolder folder;
  const Series series{5, 1000, 1, 31};
  SheetOptions options;
  options.cardsPerSheet = 2;
  // 9 cards: sheets 0..4 of cards, then the table.
  const SheetsDocument document = DocumentOf(series, 9, options);
  const SheetsLayout layout = LayOutSheets(document, PdfMeasure());
  ASSERT_EQ(layout.cardSheets.size(), 5u);
  const Window windows[] = {
      {"the first two", 0, 2, {"Вариант 5.1.", "Вариант 5.3."}, "595 x 842"},
      {"from the middle", 2, 2, {"Вариант 5.5.", "Вариант 5.7."}, "595 x 842"},
      {"the last card and the table", 4, 8, {"Вариант 5.9.", "Ответы · серия"}, "595 x 842"},
      {"the table alone", 5, 3, {"Ответы · серия"}, "595 x 842"},
  };
  // Seven-digit answers: a table too wide for the upright sheets of cards.
  const SheetsDocument wide = DocumentOf({7, 1000000, 1, 5}, 3, options);
  const SheetsLayout wideLayout = LayOutSheets(wide, PdfMeasure());
  ASSERT_TRUE(wideLayout.tableLandscape);
  const Window turned = {"the turned table alone", 2, 8, {"Ответы · серия"}, "842 x 595"};
  for (const auto& [what, windowLayout, window] :
       {std::tuple{&document, &layout, windows[0]}, std::tuple{&document, &layout, windows[1]},
        std::tuple{&document, &layout, windows[2]}, std::tuple{&document, &layout, windows[3]},
        std::tuple{&wide, &wideLayout, turned}}) {
    SCOPED_TRACE(window.name);
    const auto [info, pages] = PaintedWindow(folder / "window.pdf", *what, *windowLayout, window);
    EXPECT_NE(info.find("Pages:           " + std::to_string(window.firstLines.size()) + "\n"),
              std::string::npos)
        << info;
    EXPECT_NE(info.find(std::string("Page size:       ") + window.firstPageSize), std::string::npos)
        << info;
    for (std::size_t page = 0; page < pages.size(); ++page)
      EXPECT_NE(pages[page].find(window.firstLines[page]), std::string::npos) << page << "\n"
                                                                              << pages[page];
  }
}

}  // namespace
}  // namespace vertikon
