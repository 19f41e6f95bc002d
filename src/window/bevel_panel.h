#pragma once
// A panel with raised bevels: an outer and an optional inner one, each of a given width,
// light on the top and left edges and dark on the bottom and right.

#include <QWidget>

namespace vertikon {

class BevelPanel : public QWidget {
 public:
  explicit BevelPanel(QWidget* parent, int outerWidth = 1, int innerWidth = 0);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int outerWidth_;
  int innerWidth_;
};

}  // namespace vertikon
