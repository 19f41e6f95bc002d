/*
 * Builds a follow-up work from the marks saved for a class work, and records it. PlanFollowUpWork
 * only reads: it decodes the series, replays the original cards, finds each card's wrong slots and
 * draws a new card from them. RecordFollowUp then writes that plan to the journal, so a plan can
 * be shown or dropped without changing anything.
 */
#include "follow_up_work.h"

#include <algorithm>
#include <map>

namespace vertikon {

namespace {

StoredWork WorkOf(const Journal& journal, std::int64_t workId) {
  std::optional<StoredWork> work = journal.WorkOf(workId);
  if (!work) throw FollowUpWorkError("В журнале нет работы " + std::to_string(workId));
  return std::move(*work);
}

// Follow-ups are refused before decoding, so they get their own message. Decoding errors are
// rethrown as FollowUpWorkError, which is what callers are told to expect.
Series SeriesOfWork(const Journal& journal, const StoredWork& work) {
  if (journal.FollowedWork(work.id))
    throw FollowUpWorkError("Работа " + std::to_string(work.id) +
                            " сама работа над ошибками: её карточки составлены из разных серий");
  try {
    return DecodeSeries(work.work.seriesCode.toStdString());
  } catch (const SeriesCodeError& error) {
    throw FollowUpWorkError(error.what());
  }
}

}  // namespace

// Starts with no item right, so an unsaved item counts as wrong. With only items 1 and 2 saved,
// both Right, the result holds the slots of positions 3 to kSlotCount. The bits are the slots
// found at those positions, not the positions themselves.
SlotMask WrongSlotsOf(const Card& card, const std::vector<ItemResult>& saved) {
  if (saved.empty()) return 0;
  std::array<bool, kSlotCount> right{};
  for (const ItemResult& result : saved)
    if (result.item >= 1 && result.item <= kSlotCount && result.mark == StoredMark::Right)
      right[static_cast<std::size_t>(result.item - 1)] = true;
  SlotMask wrong = 0;
  for (int position = 1; position <= kSlotCount; ++position)
    if (!right[static_cast<std::size_t>(position - 1)]) wrong |= SlotBit(card.At(position).slot);
  return wrong;
}

FollowUpWork PlanFollowUpWork(const Journal& journal, std::int64_t workId, bool review,
                              const std::optional<std::set<std::int64_t>>& only) {
  const StoredWork work = WorkOf(journal, workId);
  FollowUpWork followUp;
  followUp.follows = workId;
  followUp.classId = work.work.classId;
  followUp.series = SeriesOfWork(journal, work);
  const Series& series = followUp.series;
  followUp.title = FollowUpTitle(series.kind, series.maxNumber, series.numberType);

  std::map<std::int64_t, std::vector<ItemResult>> saved;
  for (StoredResult& result : journal.ResultsOf(workId))
    saved[result.assignmentId].push_back(std::move(result.result));
  std::map<std::int64_t, Student> students;
  // Names are those the class has now, not those at the time of the work.
  for (StoredStudent& student : journal.StudentsOf(work.work.classId))
    students[student.id] = std::move(student.student);

  const std::vector<std::int64_t> absent = journal.AbsentOf(workId);
  const std::vector<StoredAssignment> assignments = journal.AssignmentsOf(workId);
  // Starting from series.first keeps the range valid when the work has no cards.
  std::int32_t last = series.first;
  for (const StoredAssignment& assignment : assignments) last = std::max(last, assignment.card);
  // Replayed once up to the highest card, not once per student. With first 5 and last 9, card 9 is
  // at index 4. The check against series.first below keeps that index from going negative.
  const std::vector<Card> originals = ReplayCards(series, series.first, last);
  for (const StoredAssignment& assignment : assignments) {
    const auto student = students.find(assignment.studentId);
    // A student who has left the class gets no card; so does a card outside the series.
    if (student == students.end() || assignment.card < series.first) continue;
    if (only && !only->contains(assignment.studentId)) continue;
    // An absent student's card is no mark of theirs.
    if (std::find(absent.begin(), absent.end(), assignment.id) != absent.end()) continue;
    const Card& original = originals[static_cast<std::size_t>(assignment.card - series.first)];
    // A card without results gets an empty list here, so its mask is 0 and it is skipped.
    const SlotMask wrong = WrongSlotsOf(original, saved[assignment.id]);
    if (wrong == 0) continue;
    FollowUpStudentCard card;
    card.studentId = assignment.studentId;
    card.student = student->second;
    card.followUp = {series, assignment.card, wrong, review};
    card.card = FollowUpCard(card.followUp, original);
    card.code = EncodeFollowUp(card.followUp);
    followUp.cards.push_back(std::move(card));
  }
  return followUp;
}

// Assignments and codes are filled in step because the journal pairs them by index. Each card
// keeps its original number. Recording fails if a student has left the class since the plan was
// made.
std::int64_t RecordFollowUp(Journal& journal, const FollowUpWork& work, const QDate& date) {
  Work recorded{QString(), QString::fromStdString(work.title), date, work.classId, {}};
  std::vector<QString> codes;
  for (const FollowUpStudentCard& card : work.cards) {
    recorded.assignments.push_back({card.studentId, card.followUp.card});
    codes.push_back(QString::fromStdString(card.code));
  }
  return journal.RecordFollowUpWork(work.follows, recorded, codes);
}

}  // namespace vertikon
