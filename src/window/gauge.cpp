#include "gauge.h"

#include <QPainter>
#include <algorithm>

#include "window_look.h"

namespace vertikon {

namespace {
constexpr qint64 kRepaintIntervalMs = 1000 / 30;
}  // namespace

Gauge::Gauge(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFont(SansFont(8));
}

int Gauge::PercentDone() const {
  if (maximum_ <= 0) return 0;
  return static_cast<int>(std::int64_t{progress_} * 100 / maximum_);
}

void Gauge::SetProgress(std::int32_t value) {
  const int before = PercentDone();
  progress_ = std::clamp(value, 0, maximum_);
  RepaintIfPercentChanged(before);
}

void Gauge::SetMaximum(std::int64_t maximum) {
  CheckProgressMaximum(maximum);
  const int before = PercentDone();
  maximum_ = static_cast<std::int32_t>(maximum);
  progress_ = std::min(progress_, maximum_);
  RepaintIfPercentChanged(before);
}

void Gauge::RepaintIfPercentChanged(int previousPercent) {
  const int percent = PercentDone();
  if (percent == previousPercent || !isVisible()) return;
  if (percent == 100 || !sinceRepaint_.isValid() || sinceRepaint_.elapsed() >= kRepaintIntervalMs) {
    repaint();
    sinceRepaint_.start();
  } else {
    update();
  }
}

void Gauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor face = palette().color(QPalette::Button);
  const int percent = PercentDone();
  const int filled = height() * percent / 100;
  const QRect fill(0, height() - filled, width(), filled);
  const QRect empty(0, 0, width(), height() - filled);
  painter.fillRect(empty, face);
  painter.fillRect(fill, kNavy);

  // The text shows navy on the face and in the face colour where the bar has reached it.
  const QString text = QString::number(percent) + u'%';
  painter.setClipRect(empty);
  painter.setPen(kNavy);
  painter.drawText(rect(), Qt::AlignCenter, text);
  painter.setClipRect(fill);
  painter.setPen(face);
  painter.drawText(rect(), Qt::AlignCenter, text);
}

}  // namespace vertikon
