// Time from a scan of a class's returned sheets to every answer's crop: 30 cards, 4 a sheet,
// 8 pages rendered at 300 dpi in grey as a copier gives them, read from PNG files and from
// one PDF of those images; each page's time, and the process's peak memory.
// One core: run it as `taskset -c 0 scan_bench`.
// Usage: scan_bench [dpi]
// Timing line: png_s=X pdf_s=Y pdf_render_s=R slowest_page_ms=Z cards=N crops=M peak_mb=P
// (slowest_page_ms: the reading of one page's image, PNG decoding apart)

#include <sys/resource.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "scanned_cards.h"
#include "series_code.h"
#include "sheets_painter.h"

namespace {

using namespace vertikon;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

int Crops(const ScanReading& reading) {
  int crops = 0;
  for (const ScannedCard& card : reading.cards)
    for (const QImage& crop : card.crops) crops += crop.isNull() ? 0 : 1;
  return crops;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const int dpi = argc > 1 ? std::atoi(argv[1]) : 300;
  const QTemporaryDir folder;
  const std::string dir = folder.path().toStdString();

  const Series series{kAllOperations, 10000, 1, 2026, kDrawsVersion, NumberType::Integers};
  SheetsDocument document;
  document.cards = ReplayCards(series, 1, 30);
  document.seriesCode = QString::fromStdString(EncodeSeries(series));
  document.maxNumber = series.maxNumber;
  document.options.cardsPerSheet = 4;
  document.options.markingTable = false;
  const std::string pdf = dir + "/sheets.pdf";
  std::ofstream(pdf, std::ios::binary) << SheetsPdf(document);
  const std::string render = "pdftoppm -gray -r " + std::to_string(dpi) + " -png '" + pdf + "' '" +
                             dir + "/page' && for f in '" + dir +
                             "'/page-*.png; do convert \"$f\" -blur 0x1 \"$f\"; done";
  if (std::system(render.c_str()) != 0) return 1;
  QStringList pages;
  for (int page = 1; page <= 8; ++page)
    pages.push_back(QString::fromStdString(dir + "/page-" + std::to_string(page) + ".png"));
  // The same pages as one PDF of images, as a copier writes it.
  const QString scanPdf = QString::fromStdString(dir + "/scan.pdf");
  {
    QPdfWriter writer(scanPdf);
    writer.setResolution(dpi);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (int i = 0; i < pages.size(); ++i) {
      if (i > 0) writer.newPage();
      painter.drawImage(QPointF(0, 0), QImage(pages[i]));
    }
  }

  // Page by page, as the tool and the window read them.
  ScanPages pageFiles(pages);
  ScanReader reader;
  ScanReading reading;
  double slowest = 0;
  const auto start = Clock::now();
  while (const std::optional<ScanPage> page = pageFiles.Next()) {
    const auto pageStart = Clock::now();
    reader.ReadPage(*page, reading);
    const double seconds = Seconds(Clock::now() - pageStart);
    slowest = std::max(slowest, seconds);
    std::printf("page %d: %.0f ms, %zu cards so far\n", page->number, seconds * 1000,
                reading.cards.size());
  }
  const double pngSeconds = Seconds(Clock::now() - start);

  // The PDF's pages alone, rendered by Poppler.
  const auto renderStart = Clock::now();
  ScanPages pdfPages({scanPdf}, dpi);
  while (pdfPages.Next()) {
  }
  const double renderSeconds = Seconds(Clock::now() - renderStart);

  ScanSettings settings;
  settings.pdfDpi = dpi;
  const auto pdfStart = Clock::now();
  const ScanReading fromPdf = ReadScan({scanPdf}, settings);
  const double pdfSeconds = Seconds(Clock::now() - pdfStart);

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf(
      "png_s=%.2f pdf_s=%.2f pdf_render_s=%.2f slowest_page_ms=%.0f cards=%zu/%zu crops=%d "
      "peak_mb=%.0f\n",
      pngSeconds, pdfSeconds, renderSeconds, slowest * 1000, reading.cards.size(),
      fromPdf.cards.size(), Crops(reading), static_cast<double>(usage.ru_maxrss) / 1024);
  return reading.cards.size() == 30 && fromPdf.cards.size() == 30 ? 0 : 1;
}
