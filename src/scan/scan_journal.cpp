/*
 * Looks each scanned card up in the journal, a follow-up card by its code and another by series
 * code and number, and reports those not found among the reading's problems.
 */
#include "scan_journal.h"

#include <algorithm>

namespace vertikon {

namespace {

// A follow-up card is held by its own code.
std::optional<Holding> HoldingOf(const Journal& journal, const CardReference& reference) {
  const QString code = QString::fromStdString(reference.seriesCode);
  if (!reference.followUp) return journal.WorkHolding(code, reference.card);
  std::vector<Holding> holdings = journal.FollowUpHoldings(code);
  if (holdings.empty()) return std::nullopt;
  return std::move(holdings.front());
}

}  // namespace

std::vector<std::optional<Holding>> HoldingsOfScan(ScanReading& reading, const Journal& journal) {
  std::vector<std::optional<Holding>> holdings;
  holdings.reserve(reading.cards.size());
  for (const ScannedCard& card : reading.cards) {
    const QString series = QString::fromStdString(card.reference.seriesCode);
    holdings.push_back(HoldingOf(journal, card.reference));
    // The empty entry stays in the list, so that holdings[i] still belongs to reading.cards[i].
    if (holdings.back()) continue;
    reading.problems.push_back({ScanProblemKind::NoWork, card.page, card.file, card.pageInFile,
                                QStringLiteral("карточки %1 серии %2 нет ни в одной работе журнала")
                                    .arg(card.reference.card)
                                    .arg(series),
                                card.thumbnail, card.reference});
  }
  // The new problems were appended at the end. Being stable, the sort puts them after their page's
  // earlier ones: pages 1, 3 and a new 1 become 1, new 1, 3.
  std::stable_sort(reading.problems.begin(), reading.problems.end(),
                   [](const ScanProblem& a, const ScanProblem& b) { return a.page < b.page; });
  return holdings;
}

}  // namespace vertikon
