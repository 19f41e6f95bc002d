#include "qr_code.h"

#include <QList>
#include <QPainter>
#include <QRectF>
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

void DrawQrCode(QPainter& painter, QPointF topLeft, double side, const QrMatrix& matrix) {
  const double module = side / matrix.SideWithQuietZone();
  const QPointF origin = topLeft + QPointF(kQrQuietZone * module, kQrQuietZone * module);
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.fillRect(QRectF(topLeft, QSizeF(side, side)), Qt::white);
  painter.setBrush(Qt::black);
  // One call for all the runs: the PDF then fills them in one path.
  QList<QRectF> rects;
  for (const QrRun& run : DarkRuns(matrix))
    rects.append(QRectF(origin.x() + run.x * module, origin.y() + run.y * module,
                        run.length * module, module));
  painter.drawRects(rects);
  painter.restore();
}

}  // namespace vertikon
