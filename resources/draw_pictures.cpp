// Draws the program's icon and button pictures into the current folder, each also at twice
// the resolution for screens scaled by two ("@2x", which QIcon picks by itself), and the
// icon in the desktop theme's sizes under hicolor/. Not part of the build; the PNG files it makes
// are committed (resources/ and packaging/icons/). To redraw them:
//   g++ -std=c++20 -fPIC draw_pictures.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/draw
//   cd resources && QT_QPA_PLATFORM=offscreen /tmp/draw
//   rm -rf ../packaging/icons/hicolor && mv hicolor ../packaging/icons/

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// A square picture of size logical pixels at the device pixel ratio: a painter on it draws
// in logical pixels, each ratio device pixels wide.
QImage Blank(int size, int ratio = 1) {
  QImage image(size * ratio, size * ratio, QImage::Format_ARGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  return image;
}

// A grey gear wheel: ten teeth around a rim, a hole in the middle; drawn on a 32-pixel
// grid and scaled to size.
QImage Gear(int size = 32, int ratio = 1) {
  QImage image = Blank(size, ratio);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 32.0, size / 32.0);
  QPainterPath wheel;
  const QPointF centre(16, 16);
  constexpr int kTeeth = 10;
  for (int i = 0; i < kTeeth * 4; ++i) {
    const double angle = (i - 0.5) * M_PI * 2 / (kTeeth * 4);
    const double radius = (i % 4 == 0 || i % 4 == 1) ? 15.0 : 11.5;
    const QPointF point = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
    i == 0 ? wheel.moveTo(point) : wheel.lineTo(point);
  }
  wheel.closeSubpath();
  QPainterPath hole;
  hole.addEllipse(centre, 4.5, 4.5);
  wheel = wheel.subtracted(hole);
  p.setPen(QPen(QColor(64, 64, 64), 1));
  p.setBrush(QColor(160, 160, 160));
  p.drawPath(wheel);
  p.setPen(QPen(QColor(110, 110, 110), 1));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(centre, 8.0, 8.0);
  return image;
}

// A box of whole logical pixels with a one-pixel edge. Filled rather than stroked, so that
// the edge is exactly one logical pixel wide at every device pixel ratio.
void Framed(QPainter& p, QRect box, QColor edge, QColor inside) {
  p.fillRect(box, edge);
  p.fillRect(box.adjusted(1, 1, -1, -1), inside);
}

// A sheet with a red arrow going down into a diskette.
QImage Save(int ratio) {
  QImage image = Blank(16, ratio);
  QPainter p(&image);
  // the diskette
  p.fillRect(QRect(3, 7, 13, 9), QColor(0, 0, 128));
  p.fillRect(QRect(6, 7, 7, 4), Qt::white);
  p.fillRect(QRect(6, 13, 7, 3), QColor(192, 192, 192));
  p.fillRect(QRect(10, 13, 2, 2), QColor(0, 0, 128));
  // the sheet with three lines of text
  Framed(p, QRect(0, 0, 8, 9), Qt::black, Qt::white);
  for (int y = 2; y <= 6; y += 2) p.fillRect(QRect(2, y, 4, 1), QColor(128, 128, 128));
  // the arrow from the sheet into the diskette
  p.fillRect(QRect(9, 1, 2, 5), QColor(220, 0, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(220, 0, 0));
  const QPoint head[] = {{7, 5}, {13, 5}, {10, 9}};
  p.drawPolygon(head, 3);
  return image;
}

// A printer with a sheet coming out of its top.
QImage Print(int ratio) {
  QImage image = Blank(16, ratio);
  QPainter p(&image);
  Framed(p, QRect(4, 0, 8, 8), Qt::black, Qt::white);
  p.fillRect(QRect(6, 2, 4, 1), QColor(128, 128, 128));
  p.fillRect(QRect(6, 4, 4, 1), QColor(128, 128, 128));
  Framed(p, QRect(0, 7, 16, 7), Qt::black, QColor(192, 192, 192));
  p.fillRect(QRect(1, 13, 14, 2), QColor(128, 128, 128));
  p.fillRect(QRect(3, 9, 9, 1), Qt::black);
  p.fillRect(QRect(12, 9, 2, 1), QColor(0, 160, 0));
  return image;
}

// A sheet cut into four cards along dashed lines, scissors at its corner.
QImage Sheets(int ratio) {
  QImage image = Blank(16, ratio);
  QPainter p(&image);
  Framed(p, QRect(1, 0, 12, 15), Qt::black, Qt::white);
  for (const int y : {3, 5, 10, 12}) {
    p.fillRect(QRect(3, y, 3, 1), QColor(128, 128, 128));
    p.fillRect(QRect(9, y, 3, 1), QColor(128, 128, 128));
  }
  // the cut lines, dotted
  for (int i = 1; i <= 14; i += 2) p.fillRect(QRect(7, i, 1, 1), QColor(0, 0, 128));
  for (int i = 2; i <= 12; i += 2) p.fillRect(QRect(i, 7, 1, 1), QColor(0, 0, 128));
  // the scissors' two red handles and blades
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(220, 0, 0), 1));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(11.5, 11.5, 3, 3));
  p.drawEllipse(QRectF(11.5, 6.5, 3, 3));
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(QPointF(12.5, 10.5), QPointF(15.5, 9.5));
  p.drawLine(QPointF(12.5, 10.5), QPointF(15.5, 11.5));
  return image;
}

// A card with lines of examples, a red tick over them: checking the works.
QImage Marking(int ratio) {
  QImage image = Blank(16, ratio);
  QPainter p(&image);
  Framed(p, QRect(1, 0, 11, 15), Qt::black, Qt::white);
  for (const int y : {3, 6, 9, 12}) p.fillRect(QRect(3, y, 5, 1), QColor(128, 128, 128));
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(220, 0, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const QPointF tick[] = {{6.5, 9.5}, {9.5, 13}, {15, 4}};
  p.drawPolyline(tick, 3);
  return image;
}

// The greyed variant: the shape in the shadow colour with a light edge one logical pixel
// below and to the right, as disabled buttons have always shown their pictures.
QImage Greyed(const QImage& image) {
  const int ratio = static_cast<int>(image.devicePixelRatio());
  QImage result = Blank(image.width() / ratio, ratio);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() == 0) continue;
      const bool dark = qGray(c.rgb()) < 200;
      if (dark && x + ratio < image.width() && y + ratio < image.height() &&
          result.pixelColor(x + ratio, y + ratio).alpha() == 0)
        result.setPixelColor(x + ratio, y + ratio, Qt::white);
      result.setPixelColor(x, y, dark ? QColor(128, 128, 128) : QColor(192, 192, 192, 0));
    }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  QDir().mkpath("hicolor");
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    const QString folder = QString("hicolor/%1x%1/apps").arg(size);
    QDir().mkpath(folder);
    Gear(size).save(folder + "/vertikon.png");
  }
  for (const int ratio : {1, 2}) {
    const QString suffix = ratio == 1 ? QString() : QString("@%1x").arg(ratio);
    const QImage save = Save(ratio), print = Print(ratio);
    Gear(32, ratio).save("gear" + suffix + ".png");
    save.save("save" + suffix + ".png");
    Greyed(save).save("save_disabled" + suffix + ".png");
    print.save("print" + suffix + ".png");
    Greyed(print).save("print_disabled" + suffix + ".png");
    const QImage sheets = Sheets(ratio);
    sheets.save("sheets" + suffix + ".png");
    Greyed(sheets).save("sheets_disabled" + suffix + ".png");
    const QImage marking = Marking(ratio);
    marking.save("marking" + suffix + ".png");
    Greyed(marking).save("marking_disabled" + suffix + ".png");
  }
  return 0;
}
