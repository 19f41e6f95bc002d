#include "qr_code.h"

#include <QList>
#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <cstdint>
#include <qrcodegen.hpp>
#include <string>

namespace vertikon {

QrMatrix QrMatrixOf(std::string_view payload) {
  // One mask for every code: choosing the best of eight takes longer than the rest of a
  // card's sheet (9999 cards spent 2 s in it), and any mask reads the same to a scanner.
  constexpr int kMask = 2;
  const qrcodegen::QrCode code = qrcodegen::QrCode::encodeSegments(
      qrcodegen::QrSegment::makeSegments(std::string(payload).c_str()),
      qrcodegen::QrCode::Ecc::MEDIUM, qrcodegen::QrCode::MIN_VERSION,
      qrcodegen::QrCode::MAX_VERSION, kMask);
  QrMatrix matrix;
  matrix.size = code.getSize();
  matrix.dark.reserve(static_cast<std::size_t>(matrix.size * matrix.size));
  for (int y = 0; y < matrix.size; ++y)
    for (int x = 0; x < matrix.size; ++x) matrix.dark.push_back(code.getModule(x, y));
  return matrix;
}

std::vector<QrRun> DarkRuns(const QrMatrix& matrix) {
  std::vector<QrRun> runs;
  for (int y = 0; y < matrix.size; ++y)
    for (int x = 0; x < matrix.size;) {
      if (!matrix.Dark(x, y)) {
        ++x;
        continue;
      }
      QrRun run{x, y, 0};
      while (x < matrix.size && matrix.Dark(x, y)) ++x, ++run.length;
      runs.push_back(run);
    }
  return runs;
}

std::vector<QrBlock> DarkBlocks(const QrMatrix& matrix) {
  std::vector<QrBlock> blocks;
  // open[x]: the block whose run started at column x in the row above, if any.
  std::vector<std::size_t> open(static_cast<std::size_t>(matrix.size), SIZE_MAX);
  std::vector<std::size_t> next(static_cast<std::size_t>(matrix.size), SIZE_MAX);
  int row = 0;
  for (const QrRun& run : DarkRuns(matrix)) {
    for (; row < run.y; ++row) open.swap(next), std::fill(next.begin(), next.end(), SIZE_MAX);
    const auto column = static_cast<std::size_t>(run.x);
    const std::size_t above = open[column];
    if (above != SIZE_MAX && blocks[above].width == run.length &&
        blocks[above].y + blocks[above].height == run.y) {
      ++blocks[above].height;
      next[column] = above;
    } else {
      next[column] = blocks.size();
      blocks.push_back({run.x, run.y, run.length, 1});
    }
  }
  return blocks;
}

void DrawQrCode(QPainter& painter, QPointF topLeft, double side, const QrMatrix& matrix) {
  const double module = side / matrix.SideWithQuietZone();
  const QPointF origin = topLeft + QPointF(kQrQuietZone * module, kQrQuietZone * module);
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.fillRect(QRectF(topLeft, QSizeF(side, side)), Qt::white);
  painter.setBrush(Qt::black);
  // In modules, so that a PDF holds the code's scale once and each rectangle in small whole
  // numbers; one call for all the blocks, which the PDF fills as one path.
  painter.translate(origin);
  painter.scale(module, module);
  QList<QRect> rects;
  for (const QrBlock& block : DarkBlocks(matrix))
    rects.append(QRect(block.x, block.y, block.width, block.height));
  painter.drawRects(rects);
  painter.restore();
}

}  // namespace vertikon
