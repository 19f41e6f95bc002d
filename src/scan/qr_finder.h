#pragma once
// Every QR code of a page image, read by zxing-cpp, with where its symbol lies.

#include <QImage>
#include <QPointF>
#include <array>
#include <string>
#include <vector>

namespace vertikon {

struct FoundCode {
  std::string text;
  // The symbol's corners in the image, in the symbol's own order: the corner of its top left
  // finder pattern, then the top right, bottom right and bottom left, whatever the page's turn.
  std::array<QPointF, 4> corners;
};

// The image in Format_Grayscale8.
std::vector<FoundCode> FindQrCodes(const QImage& image);

}  // namespace vertikon
