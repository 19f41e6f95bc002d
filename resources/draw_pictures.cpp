// Draws the program's icon and button pictures into the current folder, and the icon in
// the desktop theme's sizes under hicolor/. Not part of the build; the PNG files it makes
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

QImage Blank(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

// A grey gear wheel: ten teeth around a rim, a hole in the middle; drawn on a 32-pixel
// grid and scaled to size.
QImage Gear(int size = 32) {
  QImage image = Blank(size);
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

// A sheet with a red arrow going down into a diskette.
QImage Save() {
  QImage image = Blank(16);
  QPainter p(&image);
  // the diskette
  p.fillRect(QRect(3, 7, 13, 9), QColor(0, 0, 128));
  p.fillRect(QRect(6, 7, 7, 4), Qt::white);
  p.fillRect(QRect(6, 13, 7, 3), QColor(192, 192, 192));
  p.fillRect(QRect(10, 13, 2, 2), QColor(0, 0, 128));
  // the sheet
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawRect(QRect(0, 0, 7, 8));
  p.setPen(QColor(128, 128, 128));
  for (int y = 2; y <= 6; y += 2) p.drawLine(2, y, 5, y);
  // the arrow from the sheet into the diskette
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(220, 0, 0));
  p.drawRect(QRect(9, 1, 2, 5));
  const QPoint head[] = {{7, 5}, {13, 5}, {10, 9}};
  p.drawPolygon(head, 3);
  return image;
}

// A printer with a sheet coming out of its top.
QImage Print() {
  QImage image = Blank(16);
  QPainter p(&image);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawRect(QRect(4, 0, 7, 7));
  p.setPen(QColor(128, 128, 128));
  p.drawLine(6, 2, 9, 2);
  p.drawLine(6, 4, 9, 4);
  p.setPen(Qt::black);
  p.setBrush(QColor(192, 192, 192));
  p.drawRect(QRect(0, 7, 15, 6));
  p.fillRect(QRect(1, 13, 14, 2), QColor(128, 128, 128));
  p.fillRect(QRect(3, 9, 9, 1), Qt::black);
  p.fillRect(QRect(12, 9, 2, 1), QColor(0, 160, 0));
  return image;
}

// A sheet cut into four cards along dashed lines, scissors at its corner.
QImage Sheets() {
  QImage image = Blank(16);
  QPainter p(&image);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawRect(QRect(1, 0, 12, 15));
  p.setPen(QColor(128, 128, 128));
  for (const int y : {3, 5, 10, 12}) {
    p.drawLine(3, y, 5, y);
    p.drawLine(9, y, 11, y);
  }
  p.setPen(QPen(QColor(0, 0, 128), 1, Qt::DotLine));
  p.drawLine(7, 1, 7, 14);
  p.drawLine(2, 7, 12, 7);
  // the scissors' two red handles and blades
  p.setPen(QColor(220, 0, 0));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRect(11, 11, 3, 3));
  p.drawEllipse(QRect(11, 6, 3, 3));
  p.setPen(Qt::black);
  p.drawLine(12, 10, 15, 9);
  p.drawLine(12, 10, 15, 11);
  return image;
}

// The greyed variant: the shape in the shadow colour with a light edge, as disabled
// buttons have always shown their pictures.
QImage Greyed(const QImage& image) {
  QImage result = Blank(image.width());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() == 0) continue;
      const bool dark = qGray(c.rgb()) < 200;
      if (dark && x + 1 < image.width() && y + 1 < image.height() &&
          result.pixelColor(x + 1, y + 1).alpha() == 0)
        result.setPixelColor(x + 1, y + 1, Qt::white);
      result.setPixelColor(x, y, dark ? QColor(128, 128, 128) : QColor(192, 192, 192, 0));
    }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  Gear().save("gear.png");
  QDir().mkpath("hicolor");
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    const QString folder = QString("hicolor/%1x%1/apps").arg(size);
    QDir().mkpath(folder);
    Gear(size).save(folder + "/vertikon.png");
  }
  const QImage save = Save(), print = Print();
  save.save("save.png");
  Greyed(save).save("save_disabled.png");
  print.save("print.png");
  Greyed(print).save("print_disabled.png");
  const QImage sheets = Sheets();
  sheets.save("sheets.png");
  Greyed(sheets).save("sheets_disabled.png");
  return 0;
}
