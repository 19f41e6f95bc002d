// The QR code of a card, read back by a real reader from the page as a printer would get it.

#include "qr_code.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "card_reference.h"
#include "file_helpers.h"
#include "qt_application.h"

namespace vertikon {
namespace {

// The shortest and the longest payloads: the shortest series code with card 1, and the
// longest (the largest seed) with card 9999.
const std::string kShortest =
    QrPayload(Series{kAddition, 100, 1, 0, kDrawsVersion, NumberType::Integers}, 1);
// The seed ~std::uint64_t{0} has all 64 bits set, 18446744073709551615, so it takes twenty decimal
// digits to write out.
const std::string kLongest = QrPayload(Series{kAllOperations, 1000000, 9999, ~std::uint64_t{0},
                                              kDecimalDrawsVersion, NumberType::DecimalFractions},
                                       9999);

TEST(QrMatrixOf, ACardsPayloadIsAVersion1Or2Symbol) {
  // A QR symbol of version v has 17 + 4v modules to a side: 21 is version 1, 25 is version 2.
  EXPECT_EQ(QrMatrixOf(kShortest).size, 21);
  EXPECT_EQ(QrMatrixOf(kLongest).size, 25);
  // The quiet zone is four light modules on either side, so 25 + 2 * 4 = 33.
  EXPECT_EQ(QrMatrixOf(kLongest).SideWithQuietZone(), 33);
}

// Ticks off the modules of the runs in a grid shaped like matrix.dark. A module met twice fails
// inside the loop; one left out, or a light one taken for dark, fails when the two grids are
// compared at the end.
TEST(DarkRuns, CoverEveryDarkModuleOnceInMaximalRuns) {
  for (const std::string& payload : {kShortest, kLongest}) {
    const QrMatrix matrix = QrMatrixOf(payload);
    std::vector<bool> covered(matrix.dark.size(), false);
    const std::vector<QrRun> runs = DarkRuns(matrix);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const QrRun& run = runs[i];
      // A run of length 0 would tick nothing off, so the comparison of the grids could not notice
      // it.
      ASSERT_GT(run.length, 0);
      // A run that touches the edge has no neighbour there; the bounds are tested first so that
      // Dark is not asked for column -1 or column size.
      const bool darkBefore = run.x > 0 && matrix.Dark(run.x - 1, run.y);
      const bool darkAfter =
          run.x + run.length < matrix.size && matrix.Dark(run.x + run.length, run.y);
      EXPECT_FALSE(darkBefore || darkAfter) << "run " << i << " is not maximal";
      for (int x = run.x; x < run.x + run.length; ++x) {
        // The grid is stored row by row: in a 21-module symbol, module x = 3, y = 2 is at 2 * 21 +
        // 3 = 45.
        const auto at = static_cast<std::size_t>(run.y * matrix.size + x);
        EXPECT_FALSE(covered[at]);
        covered[at] = true;
      }
    }
    EXPECT_EQ(covered, matrix.dark);
    // Fewer runs than dark modules means that at least one run joins several modules.
    EXPECT_LT(runs.size(),
              static_cast<std::size_t>(std::count(covered.begin(), covered.end(), true)));
  }
}

// The same ticking off as for the runs, with rectangles instead of single rows.
TEST(DarkBlocks, CoverEveryDarkModuleOnceInFewerRectanglesThanTheRuns) {
  for (const std::string& payload : {kShortest, kLongest}) {
    const QrMatrix matrix = QrMatrixOf(payload);
    std::vector<bool> covered(matrix.dark.size(), false);
    const std::vector<QrBlock> blocks = DarkBlocks(matrix);
    for (const QrBlock& block : blocks) {
      ASSERT_GT(block.width, 0);
      ASSERT_GT(block.height, 0);
      for (int y = block.y; y < block.y + block.height; ++y)
        for (int x = block.x; x < block.x + block.width; ++x) {
          const auto at = static_cast<std::size_t>(y * matrix.size + x);
          EXPECT_FALSE(covered[at]) << x << "," << y;
          covered[at] = true;
        }
    }
    EXPECT_EQ(covered, matrix.dark);
    // Blocks one row high could not be fewer than the maximal runs, so this holds only if some
    // block spans several rows.
    EXPECT_LT(blocks.size(), DarkRuns(matrix).size());
  }
}

TEST(DrawQrCode, PaintsEachModuleAndTheQuietZoneInItsSquare) {
  constexpr int kPixelsPerModule = 3;
  const QrMatrix matrix = QrMatrixOf(kLongest);
  // The side passed to DrawQrCode includes the quiet zone: 33 modules * 3 pixels = 99, drawn at
  // 10, 10 in an image of 119 by 119.
  const int side = matrix.SideWithQuietZone() * kPixelsPerModule;
  QImage image(side + 20, side + 20, QImage::Format_RGB32);
  image.fill(Qt::gray);
  {
    QPainter painter(&image);
    DrawQrCode(painter, QPointF(10, 10), side, matrix);
  }
  // The square takes pixels 10 to 108, so 9 and 109 are the first ones outside it at two opposite
  // corners; they must keep the grey fill.
  EXPECT_EQ(image.pixel(9, 9), QColor(Qt::gray).rgb());
  EXPECT_EQ(image.pixel(10 + side, 10 + side), QColor(Qt::gray).rgb());
  for (int y = -kQrQuietZone; y < matrix.size + kQrQuietZone; ++y)
    for (int x = -kQrQuietZone; x < matrix.size + kQrQuietZone; ++x) {
      // Coordinates below 0 or from size on lie in the quiet zone and must be light; the range
      // tests come first so that Dark sees only modules of the symbol.
      const bool dark = x >= 0 && y >= 0 && x < matrix.size && y < matrix.size && matrix.Dark(x, y);
      // The + 1 picks the middle one of a module's three pixels, away from its edges. The leftmost
      // column, x = -kQrQuietZone, is sampled at pixel 11.
      const int px = 10 + (x + kQrQuietZone) * kPixelsPerModule + 1;
      const int py = 10 + (y + kQrQuietZone) * kPixelsPerModule + 1;
      ASSERT_EQ(image.pixel(px, py), dark ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
          << "module " << x << ", " << y;
    }
}

// One page per code, at sizes a card can give it, read by ZXing from a 150 dpi rendering.
TEST(DrawQrCode, AReaderDecodesThePayloadFromTheRenderedPdf) {
  testing::EnsureApplication();
  const testing::TempFolder folder;
  struct Drawn {
    std::string payload;
    double millimetres;
  };
  const std::vector<Drawn> codes = {
      {kShortest, 12}, {kLongest, 12}, {kShortest, 15}, {kLongest, 15}, {kLongest, 25}};
  {
    // The inner block destroys the painter and then the writer, which finishes the PDF before the
    // command line tools open it.
    QPdfWriter writer(QString::fromStdString(folder / "codes.pdf"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    // The resolution is in dots per inch and an inch has 25.4 mm; 1200 dots per inch would make
    // about 47.2 dots per millimetre.
    const double dotsPerMillimetre = writer.resolution() / 25.4;
    for (std::size_t i = 0; i < codes.size(); ++i) {
      // The writer starts with a page of its own, so a new one is needed only between codes; this
      // keeps code i on page i + 1.
      if (i > 0) writer.newPage();
      // Off the pixel grid on purpose: a printer's raster never lines up with the modules.
      const QPointF at(37.3 * dotsPerMillimetre, 51.7 * dotsPerMillimetre);
      // The hardest case is the long payload at 12 mm: 12 / 25.4 * 150 is about 71 pixels for 33
      // modules, little more than two pixels per module.
      DrawQrCode(painter, at, codes[i].millimetres * dotsPerMillimetre,
                 QrMatrixOf(codes[i].payload));
    }
  }
  // Vector rectangles: the PDF holds no image.
  const std::string images =
      testing::RunCommand("pdfimages -list '" + (folder / "codes.pdf") + "'");
  // pdfimages -list prints two heading lines even when there is nothing to list, so exactly two
  // line ends mean no images.
  EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << images;
  ASSERT_EQ(std::system(("pdftoppm -r 150 -png '" + (folder / "codes.pdf") + "' '" +
                         (folder / "page") + "'")
                            .c_str()),
            0);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // pdftoppm counts pages from 1 and pads the number to the width of the last one; with five
    // pages that is a single digit, while ten codes would give page-01.
    const std::string page = folder / ("page-" + std::to_string(i + 1) + ".png");
    EXPECT_EQ(testing::RunCommand("ZXingReader -1 -format QRCode '" + page + "'"),
              page + " QRCode \"" + codes[i].payload + "\"\n")
        << codes[i].millimetres << " mm";
  }
}

}  // namespace
}  // namespace vertikon
