#pragma once
// Anchors as the window's layout has always worked: a control keeps its distance to the
// edges of its parent that it is anchored to. Anchored left and right it grows with the
// parent's width; anchored right only it moves with it; likewise top and bottom.

#include <QObject>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace vertikon {

enum Anchor : unsigned { kAnchorLeft = 1, kAnchorTop = 2, kAnchorRight = 4, kAnchorBottom = 8 };
inline constexpr unsigned kAnchorAll = kAnchorLeft | kAnchorTop | kAnchorRight | kAnchorBottom;

// Watches one parent; its children are placed relative to the parent's design size.
class AnchorLayout : public QObject {
 public:
  AnchorLayout(QWidget* parent, QSize designSize);

  // Places child at its design rectangle and keeps it anchored from now on.
  void Add(QWidget* child, QRect designRect, unsigned anchors = kAnchorLeft | kAnchorTop);
  void Apply();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entry {
    QWidget* child;
    QRect designRect;
    unsigned anchors;
  };
  QWidget* parent_;
  QSize designSize_;
  std::vector<Entry> entries_;
};

// The geometry of a control with design rectangle rect after its parent grew by growth.
QRect AnchoredRect(QRect rect, unsigned anchors, QSize growth);

}  // namespace vertikon
