// The window's pictures on screens scaled by one and by two: each is shown from the picture
// drawn for that scale, never enlarged from a smaller one, so it stays crisp.

#include <QIcon>
#include <QImage>
#include <QPushButton>

#include "window_fixture.h"

namespace vertikon {
namespace {

// Compared as a screen shows them: a transparent pixel is transparent, whatever its colour.
QImage Premultiplied(const QImage& image) {
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

struct PictureCase {
  const char* name;
  std::function<QIcon(TForm1&)> icon;
  int logicalSize;
  QIcon::Mode mode;
  int ratio;
  const char* picture;
};

class PicturesTest : public WindowTest {};

TEST_F(PicturesTest, EveryPictureIsShownAsDrawnForTheScreensScale) {
  const auto save = [](TForm1& f) { return f.BitBtn2->icon(); };
  const auto print = [](TForm1& f) { return f.BitBtn3->icon(); };
  const auto gear = [](TForm1& f) { return f.windowIcon(); };
  const PictureCase cases[] = {
      {"Save", save, 16, QIcon::Normal, 1, "save.png"},
      {"Save scaled", save, 16, QIcon::Normal, 2, "save@2x.png"},
      {"Save disabled", save, 16, QIcon::Disabled, 1, "save_disabled.png"},
      {"Save disabled scaled", save, 16, QIcon::Disabled, 2, "save_disabled@2x.png"},
      {"Print", print, 16, QIcon::Normal, 1, "print.png"},
      {"Print scaled", print, 16, QIcon::Normal, 2, "print@2x.png"},
      {"Print disabled", print, 16, QIcon::Disabled, 1, "print_disabled.png"},
      {"Print disabled scaled", print, 16, QIcon::Disabled, 2, "print_disabled@2x.png"},
      {"window icon", gear, 32, QIcon::Normal, 1, "gear.png"},
      {"window icon scaled", gear, 32, QIcon::Normal, 2, "gear@2x.png"},
  };
  for (const PictureCase& c : cases) {
    const QImage drawn(QStringLiteral(":/pictures/") + QString::fromLatin1(c.picture));
    ASSERT_FALSE(drawn.isNull()) << c.picture;
    ASSERT_EQ(drawn.width(), c.logicalSize * c.ratio) << c.picture;
    const QPixmap shown =
        c.icon(Window()).pixmap(QSize(c.logicalSize, c.logicalSize), c.ratio, c.mode);
    EXPECT_EQ(Premultiplied(shown.toImage()), Premultiplied(drawn)) << c.name;
  }
}

}  // namespace
}  // namespace vertikon
