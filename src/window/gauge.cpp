#include "gauge.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <algorithm>

#include "window_look.h"

namespace vertikon {

namespace {
constexpr qint64 kRepaintIntervalMs = 1000 / 30;

QString PercentText(int percent) { return QString::number(percent) + u'%'; }

// What a screen reader hears of the gauge: a progress bar whose value is the percentage
// it shows.
class GaugeAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit GaugeAccessible(Gauge* gauge) : QAccessibleWidget(gauge, QAccessible::ProgressBar) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return PercentText(Percent());
    return QAccessibleWidget::text(kind);
  }

  // QAccessibleValueInterface: read-only, 0 to 100.
  QVariant currentValue() const override { return Percent(); }
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override { return 100; }
  QVariant minimumValue() const override { return 0; }
  QVariant minimumStepSize() const override { return 1; }

 private:
  int Percent() const { return static_cast<const Gauge*>(object())->PercentDone(); }
};

// Gauge has no meta-object of its own, so Qt asks the factories with its base's class name.
QAccessibleInterface* GaugeAccessibleFactory(const QString&, QObject* object) {
  if (auto* gauge = dynamic_cast<Gauge*>(object)) return new GaugeAccessible(gauge);
  return nullptr;
}

// Only while a screen reader listens: Qt delivers the news to nobody else.
void AnnouncePercent(Gauge* gauge) {
  if (!QAccessible::isActive()) return;
  QAccessibleValueChangeEvent event(gauge, gauge->PercentDone());
  QAccessible::updateAccessibility(&event);
}

}  // namespace

Gauge::Gauge(QWidget* parent) : QWidget(parent) {
  static const bool accessibleInstalled =
      (QAccessible::installFactory(&GaugeAccessibleFactory), true);
  Q_UNUSED(accessibleInstalled);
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
  if (percent == previousPercent) return;
  AnnouncePercent(this);
  if (!isVisible()) return;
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
  const QString text = PercentText(percent);
  painter.setClipRect(empty);
  painter.setPen(kNavy);
  painter.drawText(rect(), Qt::AlignCenter, text);
  painter.setClipRect(fill);
  painter.setPen(face);
  painter.drawText(rect(), Qt::AlignCenter, text);
}

}  // namespace vertikon
