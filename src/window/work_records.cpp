#include "work_records.h"

#include <QPointer>
#include <utility>
#include <vector>

namespace vertikon {

namespace {

struct Listener {
  QPointer<QObject> owner;
  std::function<void()> heard;
};

std::vector<Listener>& Listeners() {
  static std::vector<Listener> listeners;
  return listeners;
}

}  // namespace

void HearWorkRecords(QObject* owner, std::function<void()> heard) {
  Listeners().push_back({owner, std::move(heard)});
}

void TellWorkRecorded() {
  std::vector<Listener>& listeners = Listeners();
  std::erase_if(listeners, [](const Listener& each) { return each.owner.isNull(); });
  // A listener may add another while it hears: the ones there now are told.
  const std::vector<Listener> now = listeners;
  for (const Listener& each : now)
    if (!each.owner.isNull()) each.heard();
}

}  // namespace vertikon
