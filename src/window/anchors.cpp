/*
 * Places controls by how far the parent has grown from its design size. Add places a control at
 * once and records it; an event filter on the parent calls Apply on each resize. Working from the
 * design rectangle, not the current one, keeps repeated resizes from drifting.
 */
#include "anchors.h"

#include <QEvent>
#include <QWidget>

namespace vertikon {

// With growth (50, 0), a control at x 10 and 100 wide becomes 150 wide if anchored left and right,
// moves to x 60 if right only, and otherwise stays.
QRect AnchoredRect(QRect rect, unsigned anchors, QSize growth) {
  const bool left = anchors & kAnchorLeft, right = anchors & kAnchorRight;
  const bool top = anchors & kAnchorTop, bottom = anchors & kAnchorBottom;
  if (right && left)
    rect.setWidth(rect.width() + growth.width());
  else if (right)
    rect.translate(growth.width(), 0);
  if (bottom && top)
    rect.setHeight(rect.height() + growth.height());
  else if (bottom)
    rect.translate(0, growth.height());
  return rect;
}

AnchorLayout::AnchorLayout(QWidget* parent, QSize designSize)
    : QObject(parent), parent_(parent), designSize_(designSize) {
  parent->installEventFilter(this);
}

void AnchorLayout::Add(QWidget* child, QRect designRect, unsigned anchors) {
  entries_.push_back({child, designRect, anchors});
  child->setGeometry(AnchoredRect(designRect, anchors, parent_->size() - designSize_));
}

void AnchorLayout::Apply() {
  const QSize growth = parent_->size() - designSize_;
  for (const Entry& entry : entries_)
    entry.child->setGeometry(AnchoredRect(entry.designRect, entry.anchors, growth));
}

bool AnchorLayout::eventFilter(QObject* watched, QEvent* event) {
  // The parent already has its new size when this event arrives.
  if (watched == parent_ && event->type() == QEvent::Resize) Apply();
  return QObject::eventFilter(watched, event);
}

}  // namespace vertikon
