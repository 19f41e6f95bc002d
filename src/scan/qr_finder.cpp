/*
 * Runs ZXing over the grey pixels, for QR codes only, and copies each valid result's text and
 * corners out.
 */
#include "qr_finder.h"

#include <ZXing/ReadBarcode.h>

namespace vertikon {

std::vector<FoundCode> FindQrCodes(const QImage& image) {
  // The view borrows the image's pixels. QImage pads its rows to four bytes, so 241 grey pixels
  // take 244, and the stride must be passed.
  const ZXing::ImageView view(image.constBits(), image.width(), image.height(),
                              ZXing::ImageFormat::Lum, static_cast<int>(image.bytesPerLine()));
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  hints.setTryHarder(true);
  hints.setTryRotate(true);
  std::vector<FoundCode> codes;
  for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
    if (!result.isValid()) continue;
    FoundCode code;
    code.text = result.text();
    const ZXing::Position& position = result.position();
    for (std::size_t i = 0; i < 4; ++i) code.corners[i] = QPointF(position[i].x, position[i].y);
    codes.push_back(std::move(code));
  }
  return codes;
}

}  // namespace vertikon
