// Time from a series to the sheets PDF on disk: the run's cards drawn again, laid out,
// painted and written, for 9999 cards (6 a sheet, with the marking table), for a class
// of 30, and for a class of 40 with each student's name on their card and in the table
// (every card with its QR code), then the 9999 cards without QR codes. Peak memory is the
// process's. Then the size «авто» takes for the class of 30, for each paper and number of
// cards a sheet, of integers and of decimal fractions.
// Usage: sheets_bench [kind] [max] [file.pdf]
// Timing line: sheets_s=X sheets_30_ms=Y named_40_ms=W peak_mb=Z pages=N sheets_no_qr_s=Q

#include <sys/resource.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "series_code.h"
#include "sheets_painter.h"

namespace {

using namespace vertikon;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

struct Made {
  double seconds;
  double cardSeconds;  // of drawing the cards again
  int pages;
};

// Names of a class, some long: surname and name as the cards show them.
std::vector<QString> ClassNames(std::size_t count) {
  const char* surnames[] = {"Иванов",    "Петрова", "Константинопольский", "Ким",
                            "Сидоренко", "Ёлкина",  "Белоусов-Заречный",   "Орлова"};
  const char* names[] = {"Пётр", "Анна", "Александр", "Ли", "Максим", "Мария", "Святослав", "Ева"};
  std::vector<QString> pupils;
  for (std::size_t i = 0; i < count; ++i)
    pupils.push_back(QString::fromUtf8(surnames[i % 8]) + QLatin1Char(' ') +
                     QString::fromUtf8(names[(i / 8 + i) % 8]));
  return pupils;
}

Made MakeSheets(const Series& series, std::int32_t last, const std::string& path,
                bool named = false, bool qrCodes = true) {
  const auto start = Clock::now();
  SheetsDocument document;
  document.cards = ReplayCards(series, series.first, last);
  if (named) document.pupilNames = ClassNames(document.cards.size());
  document.options.qrCode = qrCodes;
  const double cardSeconds = Seconds(Clock::now() - start);
  document.seriesCode = QString::fromStdString(EncodeSeries(series));
  document.maxNumber = series.maxNumber;
  document.title = SheetsTitle(series.kind, series.maxNumber, series.first, last);
  const std::string pdf = SheetsPdf(document);
  std::ofstream(path, std::ios::binary) << pdf;
  const double seconds = Seconds(Clock::now() - start);
  // The sheets as the PDF counts them: its page objects.
  int pages = 0;
  for (std::size_t at = 0; (at = pdf.find("/Type /Page", at)) != std::string::npos; ++at)
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
  return {seconds, cardSeconds, pages};
}

// The table of «авто» sizes: a row per paper, a column per number of cards a sheet.
void PrintAutoSizes(const Series& integers) {
  for (const NumberType numberType : {NumberType::Integers, NumberType::DecimalFractions}) {
    Series series = integers;
    series.numberType = numberType;
    series.version = DrawsVersionOf(numberType);
    SheetsDocument document;
    document.cards = ReplayCards(series, series.first, series.first + 29);
    document.maxNumber = series.maxNumber;
    std::printf("%s, auto size (pt) by cards a sheet:\n",
                numberType == NumberType::Integers ? "integers" : "decimals");
    for (const auto& [paper, landscape, name] :
         {std::tuple{Paper::A4, false, "A4"}, std::tuple{Paper::Letter, false, "Letter"},
          std::tuple{Paper::A4, true, "A4 landscape"},
          std::tuple{Paper::Letter, true, "Letter landscape"}}) {
      std::printf("  %-17s", name);
      for (const int perSheet : kCardsPerSheetChoices) {
        document.options.paper = paper;
        document.options.landscape = landscape;
        document.options.cardsPerSheet = perSheet;
        QBuffer unused;
        QPdfWriter writer(&unused);
        writer.setResolution(1200);
        std::printf(" %d:%-5.1f", perSheet, LayOutSheets(document, MeasureOn(writer)).fontSize);
      }
      std::printf("\n");
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication application(qtArgc, argv);
  const int kind = argc > 1 ? std::atoi(argv[1]) : 7;
  const std::int32_t maximum = argc > 2 ? std::atoi(argv[2]) : 1000000;
  const std::string path = argc > 3 ? argv[3] : "/tmp/sheets_bench.pdf";
  const Series series{kind, maximum, 1, 20261223};

  double best30 = 1e300;
  for (int round = 0; round < 7; ++round)
    best30 = std::min(best30, MakeSheets(series, 30, path).seconds);
  double bestNamed40 = 1e300;
  for (int round = 0; round < 7; ++round)
    bestNamed40 = std::min(bestNamed40, MakeSheets(series, 40, path, true).seconds);
  const Made full = MakeSheets(series, 9999, path);
  const Made noQr = MakeSheets(series, 9999, path, false, false);

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::printf(
      "kind %d, maximum %d: 30 cards %.1f ms (best of 7); 40 named cards %.1f ms (best of 7); "
      "9999 cards %.2f s (%.2f s of them drawing the cards), %d pages\n",
      kind, maximum, best30 * 1000, bestNamed40 * 1000, full.seconds, full.cardSeconds, full.pages);
  std::printf(
      "sheets_s=%.2f sheets_30_ms=%.1f named_40_ms=%.1f peak_mb=%.0f pages=%d "
      "sheets_no_qr_s=%.2f\n",
      full.seconds, best30 * 1000, bestNamed40 * 1000, peakMb, full.pages, noQr.seconds);
  PrintAutoSizes(series);
  return 0;
}
