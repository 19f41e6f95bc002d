#pragma once
// The works a window records in the journal, told to the windows that list them: the
// sheets dialog and the follow-up dialog record, the marking window's results list reads
// its works again at once rather than when it is next shown. On the GUI thread only.

#include <QObject>
#include <functional>

namespace vertikon {

// heard runs after every work recorded, until owner is destroyed.
void HearWorkRecords(QObject* owner, std::function<void()> heard);

// Called by whoever has just recorded a work.
void TellWorkRecorded();

}  // namespace vertikon
