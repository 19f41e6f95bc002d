/*
 * Keeps the marking state of one card and writes its changes to the journal. Opening a card
 * commits the previous one, finds the works that hold the new one and loads what is stored for it.
 * Typing and ticking change only items_, while saved_ mirrors the journal, and Save writes the
 * difference between the two. Marks are derived on demand from the card, the typed answer and the
 * tick. A JournalError is caught and turned into the problem text, so marking can go on without
 * the journal.
 */
#include "marking_session.h"

#include <algorithm>

#include "answer_parsing.h"
#include "class_list.h"

namespace vertikon {

namespace {

// An item with nothing stored equals a blank, unanswered one, so untouched items are not written.
// The time of marking is not compared. A slot that is not on the card maps to Right, so it differs
// from "nothing stored" and is written once.
bool SameItem(const std::optional<ItemResult>& saved, const ItemResult& now) {
  if (!saved) return now.answer.isEmpty() && now.mark == StoredMark::Unanswered;
  return saved->answer == now.answer && saved->mark == now.mark;
}

QString Qt8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

StoredMark StoredMarkOf(ItemMark mark) {
  switch (mark) {
    case ItemMark::Right:
    case ItemMark::NotOnCard:
      return StoredMark::Right;
    case ItemMark::Wrong:
    case ItemMark::Unreadable:
      return StoredMark::Wrong;
    case ItemMark::NotAnswered:
      return StoredMark::Unanswered;
  }
  return StoredMark::Unanswered;
}

// Not a full inverse of StoredMarkOf: Unreadable is stored as Wrong and comes back as Wrong, and
// NotOnCard comes back as Right.
ItemMark ItemMarkOf(StoredMark mark) {
  switch (mark) {
    case StoredMark::Right:
      return ItemMark::Right;
    case StoredMark::Wrong:
      return ItemMark::Wrong;
    case StoredMark::Unanswered:
      return ItemMark::NotAnswered;
  }
  return ItemMark::NotAnswered;
}

QString WorkDateText(const QDate& date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }

QString HoldingTitle(const Holding& holding) {
  QString title = holding.className + QStringLiteral(" — ");
  if (holding.date.isValid()) title += WorkDateText(holding.date) + QStringLiteral(", ");
  return title + (holding.title.isEmpty() ? QStringLiteral("Работа") : holding.title);
}

QString HoldingTitle(const Holding& holding, std::size_t cards) {
  return HoldingTitle(holding) + QStringLiteral(", карточек: ") + QString::number(cards);
}

MarkingSession::MarkingSession(Journal* journal, SeriesLibrary& library, MarkScale scale)
    : journal_(journal), library_(library), scale_(scale) {}

void MarkingSession::Open(const CardReference& reference) {
  // Must run while card_, items_ and holding_ still belong to the card shown. Drawing the new card
  // comes next, before any reset, so a refused card leaves that state in place.
  Commit();
  // A follow-up card is made of the student's card it names, and its work holds it by code.
  const Card card = library_.CardOf(reference.series, reference.card);
  card_ = reference.followUp ? FollowUpCard(*reference.followUp, card) : card;
  holdings_.clear();
  holdingCards_.clear();
  holding_.reset();
  items_ = {};
  saved_ = {};
  committed_ = false;
  savedAt_.reset();
  heldSaved_ = false;
  absent_ = false;
  problem_.clear();
  // Without a journal holdings_ stays empty, so holding_ stays unset and LoadSaved returns before
  // using the pointer.
  if (journal_ != nullptr) try {
      holdings_ = reference.followUp
                      ? journal_->FollowUpHoldings(QString::fromStdString(reference.seriesCode))
                      : HoldingsOf(reference.series, reference.card);
      for (const Holding& holding : holdings_)
        holdingCards_.push_back(journal_->AssignmentsOf(holding.workId).size());
    } catch (const JournalError& error) {
      // The two lists are read by the same index, so a failure halfway through the counts empties
      // both.
      holdings_.clear();
      holdingCards_.clear();
      problem_ = Qt8("Журнал недоступен: ") + QString::fromUtf8(error.what());
    }
  // The first holding is the default. chosenWork_ outlives the card and replaces it when a holding
  // matches; while unset it equals no work id.
  if (!holdings_.empty()) holding_ = holdings_.front();
  for (const Holding& holding : holdings_)
    if (holding.workId == chosenWork_) holding_ = holding;
  LoadSaved();
}

// A work names its series by the code printed on its sheets, of whichever form that was:
// the journal finds them all by the series' key.
std::vector<Holding> MarkingSession::HoldingsOf(const Series& series, std::int32_t card) const {
  return journal_->WorkHoldings(QString::fromStdString(EncodeSeries(series)), card);
}

void MarkingSession::ChooseHolding(std::size_t index) {
  if (index >= holdings_.size() || !card_) return;
  // Set before the early return, so picking the work already being marked still pins it for the
  // next cards.
  chosenWork_ = holdings_[index].workId;
  if (holding_ && holding_->assignmentId == holdings_[index].assignmentId) return;
  // Has to come before holding_ changes, because Save writes to the assignment holding_ names. It
  // is Save and not Commit, so items left unticked are not turned into Right for the work being
  // left.
  Save();
  holding_ = holdings_[index];
  items_ = {};
  saved_ = {};
  committed_ = false;
  savedAt_.reset();
  heldSaved_ = false;
  absent_ = false;
  problem_.clear();
  LoadSaved();
}

// Typed answers as they were typed; an item saved with a mark and no answer was ticked.
void MarkingSession::LoadSaved() {
  if (!holding_) return;
  std::vector<StoredResult> stored;
  try {
    stored = journal_->ResultsOfCard(holding_->assignmentId);
    const std::vector<std::int64_t> absent = journal_->AbsentOf(holding_->workId);
    absent_ = std::find(absent.begin(), absent.end(), holding_->assignmentId) != absent.end();
  } catch (const JournalError& error) {
    problem_ = Qt8("Журнал недоступен: ") + QString::fromUtf8(error.what());
    // If either read fails, no stored item is taken over and the card shows as unmarked.
    return;
  }
  for (const StoredResult& result : stored) {
    if (result.assignmentId != holding_->assignmentId) continue;
    const int item = result.result.item;
    if (item < 1 || item > kSlotCount) continue;
    const auto at = static_cast<std::size_t>(item - 1);
    saved_[at] = result.result;
    heldSaved_ = true;
    // A typed answer is marked anew by MarkOf; its stored mark serves only for comparison in Save.
    // The stored mark becomes a tick only when there is no answer.
    items_[at].answer = result.result.answer;
    if (result.result.answer.isEmpty() && result.result.mark != StoredMark::Unanswered)
      items_[at].judged = ItemMarkOf(result.result.mark);
  }
  committed_ = true;
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (MarkOf(i) == ItemMark::NotAnswered) committed_ = false;
}

// The order decides: a slot that is not sound is NotOnCard whatever was entered, then a non-blank
// answer is marked, and only then does the tick count. The index is not checked, so it must be
// below kSlotCount.
ItemMark MarkingSession::MarkOf(std::size_t item) const {
  if (!card_) return ItemMark::NotAnswered;
  const CardExample& example = card_->examples[item];
  if (!example.sound) return ItemMark::NotOnCard;
  const Item& marked = items_[item];
  if (!marked.answer.trimmed().isEmpty())
    return MarkItem(example, ParseAnswer(marked.answer.toStdString()));
  return marked.judged.value_or(ItemMark::NotAnswered);
}

bool MarkingSession::IsTickedWrong(std::size_t item) const {
  const ItemMark mark = MarkOf(item);
  return mark == ItemMark::Wrong || mark == ItemMark::Unreadable;
}

std::string MarkingSession::Reason(std::size_t item) const {
  if (items_[item].answer.trimmed().isEmpty()) return {};
  return ParseAnswer(items_[item].answer.toStdString()).reason;
}

void MarkingSession::SetAnswer(std::size_t item, const QString& answer) {
  if (!card_) return;
  items_[item].answer = answer;
  // Clearing the text therefore leaves the item unmarked and does not bring back an earlier tick.
  items_[item].judged.reset();
}

void MarkingSession::TickWrong(std::size_t item, bool wrong) {
  if (!card_ || !card_->examples[item].sound) return;
  items_[item].answer.clear();
  if (wrong)
    items_[item].judged = ItemMark::Wrong;
  else if (committed_)
    items_[item].judged = ItemMark::Right;
  else
    items_[item].judged.reset();
}

void MarkingSession::Commit() {
  if (!card_) return;
  if (way_ == MarkingWay::Ticked) {
    // Only unmarked items change; typed answers, ticks and slots not on the card keep their marks.
    // When marking by typing, blanks stay unanswered.
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (MarkOf(i) == ItemMark::NotAnswered) items_[i].judged = ItemMark::Right;
    committed_ = true;
  }
  Save();
}

void MarkingSession::SetAbsent(bool absent) {
  if (!card_ || !holding_ || journal_ == nullptr || absent == absent_) return;
  try {
    journal_->MarkAbsent(holding_->assignmentId, absent);
  } catch (const JournalError& error) {
    problem_ = Qt8("Отметка об отсутствии не сохранена: ") + QString::fromUtf8(error.what());
    return;
  }
  problem_.clear();
  // Reached only after the journal took the change, so a failed write leaves the old value and the
  // same call can be repeated.
  absent_ = absent;
  savedAt_ = QDateTime::currentDateTimeUtc();
}

bool MarkingSession::AnyMarked() const {
  return std::any_of(items_.begin(), items_.end(), [](const Item& item) {
    return !item.answer.trimmed().isEmpty() || item.judged.has_value();
  });
}

std::optional<MarkedCard> MarkingSession::Marked() const {
  if (!card_ || !AnyMarked()) return std::nullopt;
  ItemMarks marks{};
  for (std::size_t i = 0; i < marks.size(); ++i) {
    marks[i] = MarkOf(i);
    // Assumed for this score only and not put into items_, so a Save before Commit does not store
    // these items as right.
    if (way_ == MarkingWay::Ticked && marks[i] == ItemMark::NotAnswered) marks[i] = ItemMark::Right;
  }
  return Tally(marks, scale_);
}

// Lists all slots with items numbered from 1. Answers are trimmed, so added spaces alone are no
// change to save. The time is left empty for Save to fill in.
std::vector<ItemResult> MarkingSession::CurrentItems() const {
  std::vector<ItemResult> items;
  for (std::size_t i = 0; i < items_.size(); ++i)
    items.push_back(
        {static_cast<int>(i) + 1, items_[i].answer.trimmed(), StoredMarkOf(MarkOf(i)), {}});
  return items;
}

// Only the items that changed are written, each with the time it was marked.
bool MarkingSession::Save() {
  if (!card_ || !holding_ || journal_ == nullptr) return false;
  // Taken once, so all items of one write and savedAt_ carry the same time.
  const QDateTime now = QDateTime::currentDateTimeUtc();
  std::vector<ItemResult> changed;
  for (ItemResult& item : CurrentItems())
    if (!SameItem(saved_[static_cast<std::size_t>(item.item - 1)], item)) {
      item.markedAt = now;
      changed.push_back(item);
    }
  if (changed.empty()) return false;
  try {
    journal_->SaveResults(holding_->assignmentId, changed);
  } catch (const JournalError& error) {
    problem_ = Qt8("Результат не сохранён: ") + QString::fromUtf8(error.what());
    return false;
  }
  problem_.clear();
  // Updated only after a successful write: items that failed to save still differ from saved_ and
  // are tried again by the next Save.
  for (const ItemResult& item : changed) saved_[static_cast<std::size_t>(item.item - 1)] = item;
  savedAt_ = now;
  return true;
}

}  // namespace vertikon
