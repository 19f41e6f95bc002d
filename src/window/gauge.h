#pragma once
// The progress gauge: a vertical bar that fills upwards in navy on the button face and
// shows the percentage done. The run it follows keeps the event loop waiting, so it
// repaints itself at once when the shown percentage changes, but at most about 30 times a
// second: on a real X server every synchronous repaint costs about half a millisecond,
// which was half the time of a 100-card run. Full is always painted at once; a percentage
// held back is painted when the event loop runs again.

#include <QElapsedTimer>
#include <QWidget>
#include <cstdint>

#include "rich_text.h"

namespace vertikon {

class Gauge : public QWidget, public ProgressSink {
 public:
  explicit Gauge(QWidget* parent = nullptr);

  // ProgressSink. A progress beyond the range is held at its nearer end.
  void SetProgress(std::int32_t value) override;
  void SetMaximum(std::int64_t maximum) override;

  std::int32_t Progress() const { return progress_; }
  std::int32_t Maximum() const { return maximum_; }
  int PercentDone() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void RepaintIfPercentChanged(int previousPercent);

  std::int32_t progress_ = 0;
  std::int32_t maximum_ = 100;
  QElapsedTimer sinceRepaint_;
};

}  // namespace vertikon
