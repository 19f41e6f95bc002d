#pragma once
// The progress gauge: a vertical bar that fills upwards in navy on the button face and
// shows the percentage done. It repaints only when the shown percentage changes, and at
// once, since the run it follows keeps the event loop waiting.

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
};

}  // namespace vertikon
