// The sheets on a QPrinter: the same pages as the PDF, and a job the printing system does
// not accept is an error, never a silent success.

#include "sheets_printing.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <string>

#include "file_helpers.h"
#include "print_channel.h"
#include "qt_application.h"
#include "series_code.h"
#include "sheets_painter.h"

namespace vertikon {
namespace {

// The title's 5, 1000, 1 and 8 repeat the series' kind and maximum and the range replayed, so they
// must change together; a test below looks for the resulting title.
SheetsDocument EightCards() {
  const Series series{5, 1000, 1, 31};
  SheetsDocument document;
  document.cards = ReplayCards(series, 1, 8);
  document.seriesCode = QString::fromStdString(EncodeSeries(series));
  document.maxNumber = series.maxNumber;
  document.title = SheetsTitle(5, 1000, 1, 8);
  return document;
}

// Returns an empty string on success and the PrintError's text otherwise. The printer is destroyed
// on return, before the caller reads the file.
std::string PrintedTo(const std::string& path, const SheetsDocument& document) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  try {
    PrintSheets(printer, document);
  } catch (const PrintError& error) {
    return error.what();
  }
  return "";
}

TEST(PrintSheets, PrintsThePagesOfThePdf) {
  testing::EnsureApplication();
  const testing::TempFolder folder;
  const SheetsDocument document = EightCards();
  // Stops here on an error, as there would be no printed file to compare.
  ASSERT_EQ(PrintedTo(folder / "printed.pdf", document), "");
  testing::WriteFile(folder.Path() / "saved.pdf", SheetsPdf(document));
  const auto text = [&](const std::string& name) {
    return testing::RunCommand("pdftotext -layout '" + (folder / name) + "' -");
  };
  // The text and its layout are compared rather than bytes, since PDF files can differ in metadata
  // such as the creation time.
  EXPECT_EQ(text("printed.pdf"), text("saved.pdf"));
  // The last card's heading rules out two outputs that match because both are empty or cut short.
  EXPECT_NE(text("printed.pdf").find("Вариант 5.8."), std::string::npos);
  EXPECT_NE(testing::RunCommand("pdfinfo '" + (folder / "printed.pdf") + "'")
                .find("Вертикон: Деление, числа до 1 000, карточки 1–8"),
            std::string::npos);
}

TEST(PrintSheets, AJobThePrintingSystemRefusesIsAnError) {
  testing::EnsureApplication();
  const testing::TempFolder folder;
  // The folder is never created, so the printer can't open its output file.
  const std::string nowhere = folder / "missing-folder/x.pdf";
  EXPECT_EQ(
      PrintedTo(nowhere, EightCards()),
      "Печать листов не удалась: система печати не приняла задание (файл \"" + nowhere + "\").");
}

}  // namespace
}  // namespace vertikon
