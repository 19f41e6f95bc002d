/*
 * Paints a framed strip with one line of text. The setters store the text and the mode and ask for
 * a repaint when something changed; paintEvent draws from those two fields alone.
 */
#include "status_bar.h"

#include <QPainter>

namespace vertikon {

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {
  // The background is filled before each paintEvent, which is what wipes the old text when the
  // mode goes off.
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
}

void StatusBar::SetSimpleText(const QString& text) {
  if (text == simpleText_) return;
  simpleText_ = text;
  update();
}

void StatusBar::SetSimplePanel(bool simple) {
  if (simple == simplePanel_) return;
  simplePanel_ = simple;
  update();
}

void StatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // A sunken frame around the text area, as the bar has always looked.
  const QRect area = rect().adjusted(0, 2, -1, -1);
  // Dark lines above and left with light ones below and right make the area look sunken.
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawLine(area.topLeft(), area.topRight());
  painter.drawLine(area.topLeft(), area.bottomLeft());
  painter.setPen(palette().color(QPalette::Light));
  painter.drawLine(area.bottomLeft(), area.bottomRight());
  painter.drawLine(area.topRight(), area.bottomRight());
  if (!simplePanel_) return;
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(area.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, simpleText_);
}

}  // namespace vertikon
