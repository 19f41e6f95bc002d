/*
 * Rebuilds the results of stored works by drawing their cards again from the codes in the journal.
 * For one work, names, saved marks, absences and drawn cards are joined by assignment into a
 * WorkCard list, which TallyWork turns into results. The grade's results run that same path for
 * each matching work of each class and keep just the special cases. The WorkCards hold pointers
 * into the caller's cards vector, so that vector must not reallocate while a work is being
 * tallied.
 */
#include "journal_results.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>

#include "follow_up.h"
#include "marking_session.h"

namespace vertikon {

namespace {

using SavedItems = std::array<std::optional<ItemMark>, kSlotCount>;

// Groups the marks by assignment id and moves items from 1..kSlotCount to slots from 0, so item 1
// lands in slot 0. An item outside that range is skipped, and a slot with no stored result stays
// empty.
std::map<std::int64_t, SavedItems> SavedOf(const Journal& journal, std::int64_t workId) {
  std::map<std::int64_t, SavedItems> saved;
  for (const StoredResult& result : journal.ResultsOf(workId))
    if (result.result.item >= 1 && result.result.item <= kSlotCount)
      saved[result.assignmentId][static_cast<std::size_t>(result.result.item - 1)] =
          ItemMarkOf(result.result.mark);
  return saved;
}

}  // namespace

CardSource ReplayedCards() {
  // Held by shared pointer so that copies of the returned function share one store of cards.
  auto kept = std::make_shared<std::map<std::string, std::vector<Card>>>();
  return [kept](const Series& series, std::int32_t number) {
    std::vector<Card>& cards = (*kept)[EncodeSeries(series)];
    // Widened to 64 bits before subtracting, so no pair of numbers overflows. With a first card of
    // 5, card 7 has index 2 and needs at least three kept cards; a new series has none and is
    // replayed.
    const std::int64_t index = std::int64_t{number} - series.first;
    // A replay starts at the series' first card whatever is asked: once to the highest.
    if (index < 0 || index >= static_cast<std::int64_t>(cards.size()))
      cards = ReplayCards(series, series.first, number);  // refuses a card before the first
    return cards.at(static_cast<std::size_t>(index));
  };
}

QString WorkTitle(const Work& work) {
  QString title = work.title.isEmpty() ? QStringLiteral("Работа") : work.title;
  if (work.date.isValid()) title += QStringLiteral(", ") + WorkDateText(work.date);
  // A follow-up work has no series: its cards have codes of their own.
  if (work.seriesCode.isEmpty()) return title;
  // A work with no title, no valid date and the code X reads "Работа (X)".
  return title + QStringLiteral(" (") + work.seriesCode + QStringLiteral(")");
}

WorkResults TallyJournalWork(const Journal& journal, const StoredWork& shown,
                             const CardSource& cardSource, const MarkScale& scale,
                             std::vector<Card>& cards, std::vector<QString>& problems) {
  const Work& work = shown.work;
  std::map<std::int64_t, QString> names;
  for (const StoredStudent& student : journal.StudentsOf(work.classId))
    names[student.id] = FullName(student.student);
  const std::map<std::int64_t, SavedItems> saved = SavedOf(journal, shown.id);
  // Any follow-up code makes this a follow-up work: series then stays empty, and each card is
  // drawn from its own code.
  const std::vector<QString> followUpCodes = journal.FollowUpCodesOf(shown.id);
  std::optional<Series> series;
  try {
    if (followUpCodes.empty()) series = DecodeSeries(work.seriesCode.toStdString());
  } catch (const SeriesCodeError& error) {
    // An unreadable series code is reported once for the work; its assignments are still listed
    // below, without drawn cards.
    problems.push_back(QString::fromUtf8(error.what()));
  }
  const std::vector<StoredAssignment> assignments = journal.AssignmentsOf(shown.id);
  const std::vector<std::int64_t> absent = journal.AbsentOf(shown.id);
  // Each assignment adds at most one card, so after this reserve the addresses taken with
  // &cards.back() stay valid through the loop.
  cards.reserve(cards.size() + assignments.size());
  std::vector<WorkCard> workCards;
  for (std::size_t i = 0; i < assignments.size(); ++i) {
    const StoredAssignment& assignment = assignments[i];
    WorkCard card;
    const auto name = names.find(assignment.studentId);
    card.student = (name != names.end() ? name->second : QStringLiteral("—")).toStdString();
    card.cardNumber = assignment.card;
    card.absent = std::find(absent.begin(), absent.end(), assignment.id) != absent.end();
    try {
      // Codes and assignments are paired by position, so both lists must come in the same order.
      if (i < followUpCodes.size()) {
        // A follow-up card is made of the student's card of the series it follows.
        const FollowUp followUp = DecodeFollowUp(followUpCodes[i].toStdString());
        cards.push_back(FollowUpCard(followUp, cardSource(followUp.series, followUp.card)));
        card.card = &cards.back();
      } else if (series && assignment.card >= series->first) {
        cards.push_back(cardSource(*series, assignment.card));
        card.card = &cards.back();
      }
    } catch (const SeriesCodeError& error) {
      // Only the drawing is given up: the card pointer stays unset and the student still gets a
      // row.
      problems.push_back(QString::fromUtf8(error.what()));
    }
    if (const auto found = saved.find(assignment.id); found != saved.end())
      card.saved = found->second;
    workCards.push_back(std::move(card));
  }
  return TallyWork(WorkTitle(work).toStdString(), workCards, scale);
}

GradeResults GradeResultsOf(const Journal& journal, int kind, int grade,
                            const CardSource& cardSource) {
  const std::vector<StoredWork> allWorks = journal.Works();
  std::vector<ClassCases> works;
  for (const StoredClass& stored : journal.Classes()) {
    if (GradeOfClass(stored.name.toStdString()) != grade) continue;
    for (const StoredWork& work : allWorks) {
      if (work.work.classId != stored.id) continue;
      Series series;
      try {
        series = DecodeSeries(work.work.seriesCode.toStdString());
      } catch (const SeriesCodeError&) {
        continue;  // a follow-up work, or one this program cannot draw
      }
      if (series.kind != kind) continue;
      // These end with the iteration, so whatever is kept from the tally must not point into them.
      std::vector<Card> cards;
      std::vector<QString> problems;
      works.push_back(
          {stored.name.toStdString(),
           TallyJournalWork(journal, work, cardSource, MarkScale{}, cards, problems).cases});
    }
  }
  return TallyGrade(works);
}

}  // namespace vertikon
