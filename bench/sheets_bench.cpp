// Time from a series to the sheets PDF on disk: the run's cards drawn again, laid out,
// painted and written, for 9999 cards (6 a sheet, with the marking table) and for a class
// of 30. Peak memory is the process's. Usage: sheets_bench [kind] [max] [file.pdf]
// Last line: sheets_s=X sheets_30_ms=Y peak_mb=Z pages=N

#include <sys/resource.h>

#include <QGuiApplication>
#include <QPdfWriter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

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

Made MakeSheets(const Series& series, std::int32_t last, const std::string& path) {
  const auto start = Clock::now();
  SheetsDocument document;
  document.cards = ReplayCards(series, series.first, last);
  const double cardSeconds = Seconds(Clock::now() - start);
  document.seriesCode = QString::fromStdString(EncodeSeries(series));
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
  const Made full = MakeSheets(series, 9999, path);

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::printf(
      "kind %d, maximum %d: 30 cards %.1f ms (best of 7); 9999 cards %.2f s (%.2f s of them "
      "drawing the cards), %d pages\n",
      kind, maximum, best30 * 1000, full.seconds, full.cardSeconds, full.pages);
  std::printf("sheets_s=%.2f sheets_30_ms=%.1f peak_mb=%.0f pages=%d\n", full.seconds,
              best30 * 1000, peakMb, full.pages);
  return 0;
}
