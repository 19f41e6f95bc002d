/*
 * Paints a panel's raised border as nested one-pixel rings, from the edge inwards, over the
 * background Qt has already filled.
 */
#include "bevel_panel.h"

#include <QPainter>
#include <QPalette>

namespace vertikon {

namespace {

void DrawRaisedBevel(QPainter& painter, QRect rect, int width, const QPalette& palette) {
  const QColor light = palette.color(QPalette::Light);
  const QColor dark = palette.color(QPalette::Dark);
  for (int i = 0; i < width; ++i) {
    // With width 5 the insets run from 0 to 4. The dark lines are drawn second, so they take the
    // two corners they share with the light ones.
    const QRect r = rect.adjusted(i, i, -i, -i);
    painter.setPen(light);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(dark);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
  }
}

}  // namespace

BevelPanel::BevelPanel(QWidget* parent, int outerWidth, int innerWidth)
    : QWidget(parent), outerWidth_(outerWidth), innerWidth_(innerWidth) {
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
}

void BevelPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect outer = rect();
  DrawRaisedBevel(painter, outer, outerWidth_, palette());
  // The inner bevel starts where the outer one ends: at inset 5 for an outer width of 5.
  if (innerWidth_ > 0)
    DrawRaisedBevel(painter, outer.adjusted(outerWidth_, outerWidth_, -outerWidth_, -outerWidth_),
                    innerWidth_, palette());
}

}  // namespace vertikon
