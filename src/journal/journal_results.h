#pragma once
// The results of the journal's works, built without a window: a work's students, cards and
// saved items as WorkResults (what the results tab, the CSV and the PDF show), and a grade's
// special cases over all its classes («Результаты параллели»). The server's row security
// decides which classes are counted: a head's are all, a teacher's their own and shared.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "card.h"
#include "grade_results.h"
#include "journal.h"
#include "scoring.h"
#include "series_code.h"
#include "work_results.h"

namespace vertikon {

// A series' card drawn again; throws SeriesCodeError for a card outside the series.
using CardSource = std::function<Card(const Series& series, std::int32_t number)>;

// Replays the series and keeps them, each drawn once up to the highest card asked for so far.
CardSource ReplayedCards();

// The work's results: its cards drawn again into cards (which the results point into, so
// cards must outlive them). A card that cannot be drawn (a code this program cannot read)
// is counted unmarked and its reason added to problems.
WorkResults TallyJournalWork(const Journal& journal, const StoredWork& work,
                             const CardSource& cardSource, const MarkScale& scale,
                             std::vector<Card>& cards, std::vector<QString>& problems);

// "Деление, 26.12.2026 (CODE)".
QString WorkTitle(const Work& work);

// Every work of the kind (integers and decimals alike) of every class of the grade that the
// journal shows, its follow-up works aside (they hold the cases their students got wrong).
GradeResults GradeResultsOf(const Journal& journal, int kind, int grade,
                            const CardSource& cardSource);

}  // namespace vertikon
