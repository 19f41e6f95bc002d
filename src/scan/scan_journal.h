#pragma once
// The scan's cards in the journal: the work and the student that hold each, and the cards
// that no work holds listed with the scan's problems.

#include <optional>
#include <vector>

#include "journal.h"
#include "scanned_cards.h"

namespace vertikon {

// For each card of the reading, in its order, the latest work that holds it; the cards
// without one are added to the problems.
std::vector<std::optional<Holding>> HoldingsOfScan(ScanReading& reading, const Journal& journal);

}  // namespace vertikon
