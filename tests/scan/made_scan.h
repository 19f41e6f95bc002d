#pragma once
// Scans made from our own sheets, as a class hands them back: the sheets PDF rendered by
// poppler-utils, an answer written after each example's "=" (found by pdftotext, not by the
// layout's code), then turned, cut apart, blurred, noised and saved as a copier would.

#include <gtest/gtest.h>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "../output/file_helpers.h"
#include "sheets_layout.h"
#include "sheets_painter.h"

namespace vertikon::testing {

// One answer written on a page, where it lies in the page's image.
struct WrittenAnswer {
  std::int32_t card = 0;
  int item = 0;  // print position
  QString text;
  QPolygonF box;
};

struct MadePage {
  QImage image;
  std::vector<WrittenAnswer> answers;
};

// The "=" of each example, in points from the page's top left: pdftotext's word boxes.
struct EqualsMark {
  int page;
  QRectF box;
};

inline std::vector<EqualsMark> EqualsMarksOf(const std::string& pdf) {
  const std::string html = RunCommand("pdftotext -bbox '" + pdf + "' -");
  static const std::regex element(
      R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">=</word>)re");
  std::vector<EqualsMark> marks;
  int page = 0;
  for (std::sregex_iterator it(html.begin(), html.end(), element), end; it != end; ++it) {
    const std::smatch& m = *it;
    if (!m[1].matched) {
      ++page;
      continue;
    }
    marks.push_back({page, QRectF(QPointF(std::stod(m[1]), std::stod(m[2])),
                                  QPointF(std::stod(m[3]), std::stod(m[4])))});
  }
  return marks;
}

// The sheets of cards of the document as pages at dpi, each example answered in ink: the
// answer is the card's number and the item's, "317" for item 17 of card 3... written a
// little after the "=".
inline std::vector<MadePage> AnsweredSheets(const SheetsDocument& document, int dpi,
                                            const TempFolder& folder) {
  const std::string pdf = folder / "sheets.pdf";
  WriteFile(pdf, SheetsPdf(document));
  const std::vector<QRectF> cells = CellsOf(document.options);
  const auto perSheet = cells.size();
  const std::size_t sheets = (document.cards.size() + perSheet - 1) / perSheet;
  // By page and cell, the "=" top to bottom.
  std::map<std::pair<int, std::size_t>, std::vector<QRectF>> marks;
  for (const EqualsMark& mark : EqualsMarksOf(pdf))
    for (std::size_t cell = 0; cell < perSheet; ++cell)
      if (cells[cell].contains(mark.box.center())) marks[{mark.page, cell}].push_back(mark.box);
  std::vector<MadePage> pages;
  const double scale = dpi / 72.0;
  for (std::size_t sheet = 0; sheet < sheets; ++sheet) {
    const std::string png = folder / ("sheet-" + std::to_string(sheet + 1));
    const std::string render = "pdftoppm -r " + std::to_string(dpi) + " -png -singlefile -f " +
                               std::to_string(sheet + 1) + " -l " + std::to_string(sheet + 1) +
                               " '" + pdf + "' '" + png + "'";
    EXPECT_EQ(std::system(render.c_str()), 0) << render;
    MadePage page;
    page.image = QImage(QString::fromStdString(png + ".png")).convertToFormat(QImage::Format_RGB32);
    QPainter painter(&page.image);
    for (std::size_t cell = 0; cell < perSheet; ++cell) {
      const std::size_t index = sheet * perSheet + cell;
      if (index >= document.cards.size()) break;
      std::vector<QRectF> equals = marks[{static_cast<int>(sheet) + 1, cell}];
      EXPECT_EQ(equals.size(), static_cast<std::size_t>(kSlotCount)) << "sheet " << sheet + 1;
      std::sort(equals.begin(), equals.end(),
                [](const QRectF& a, const QRectF& b) { return a.top() < b.top(); });
      const std::int32_t card = document.cards[index].number;
      for (std::size_t i = 0; i < equals.size(); ++i) {
        const QRectF mark = equals[i];
        const int item = static_cast<int>(i) + 1;
        const QString text = QString::number(card) + QString::number(item);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setItalic(true);
        font.setPixelSize(std::max(6, static_cast<int>(mark.height() * scale)));
        painter.setFont(font);
        painter.setPen(QColor(20, 30, 120));
        const QPointF at((mark.right() + 2 * kMillimetre) * scale,
                         mark.bottom() * scale - 0.25 * mark.height() * scale);
        painter.drawText(at, text);
        const QRectF drawnBox = QFontMetricsF(font).tightBoundingRect(text).translated(at);
        page.answers.push_back({card, item, text, QPolygonF(drawnBox)});
      }
    }
    painter.end();
    pages.push_back(std::move(page));
  }
  return pages;
}

// The page turned by degrees about its centre onto a white page that holds all of it.
inline MadePage Turned(const MadePage& page, double degrees) {
  const QTransform turn = QTransform().rotate(degrees);
  const QRect bounds = turn.mapRect(QRectF(page.image.rect())).toAlignedRect();
  QTransform map = turn * QTransform::fromTranslate(-bounds.left(), -bounds.top());
  MadePage turned;
  turned.image = QImage(bounds.size(), QImage::Format_RGB32);
  turned.image.fill(Qt::white);
  QPainter painter(&turned.image);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setTransform(map);
  painter.drawImage(0, 0, page.image);
  for (WrittenAnswer answer : page.answers) {
    answer.box = map.map(answer.box);
    turned.answers.push_back(answer);
  }
  return turned;
}

// Parts of pages put on one white page of the given size: each part (a rectangle of its
// page) turned by its degrees, with its top left corner at a place.
struct PastedPart {
  const MadePage* page;
  QRectF part;
  double degrees;
  QPointF at;
};

inline MadePage PastedTogether(QSize size, const std::vector<PastedPart>& parts) {
  MadePage made;
  made.image = QImage(size, QImage::Format_RGB32);
  made.image.fill(Qt::white);
  QPainter painter(&made.image);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  for (const PastedPart& part : parts) {
    const QTransform map = QTransform::fromTranslate(-part.part.left(), -part.part.top()) *
                           QTransform().rotate(part.degrees) *
                           QTransform::fromTranslate(part.at.x(), part.at.y());
    painter.setTransform(map);
    painter.drawImage(part.part.topLeft(), part.page->image, part.part);
    for (WrittenAnswer answer : part.page->answers)
      if (part.part.contains(answer.box.boundingRect())) {
        answer.box = map.map(answer.box);
        made.answers.push_back(answer);
      }
  }
  return made;
}

// Saved as path, through ImageMagick's convert with the given options ("-blur 0x1",
// "-attenuate 0.3 +noise Gaussian", "-quality 60" for a JPEG name...), which move no pixel.
inline void SaveAs(const MadePage& page, const std::string& path, const std::string& options) {
  const std::string plain = path + ".source.png";
  ASSERT_TRUE(page.image.save(QString::fromStdString(plain)));
  const std::string convert = "convert '" + plain + "' " + options + " '" + path + "'";
  ASSERT_EQ(std::system(convert.c_str()), 0) << convert;
  std::filesystem::remove(plain);
}

// The images as the pages of a PDF, each as large as an A4 page at dpi: what a copier
// writes.
inline void SaveAsPdf(const std::vector<std::string>& images, const std::string& pdf, int dpi) {
  QPdfWriter writer(QString::fromStdString(pdf));
  writer.setResolution(dpi);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter(&writer);
  for (std::size_t i = 0; i < images.size(); ++i) {
    if (i > 0) writer.newPage();
    painter.drawImage(QPointF(0, 0), QImage(QString::fromStdString(images[i])));
  }
}

}  // namespace vertikon::testing
