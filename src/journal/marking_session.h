#pragma once
// Marking cards one after another for the journal: the card a code names, the works that
// hold it and the student who had it, its 12 items as the teacher marks them, and the items
// that changed written to the journal by Save (the window calls it at each pause in the
// teacher's keys) and whenever the teacher moves on or chooses another work. No widgets:
// the marking window binds its fields to a session, and tests and helper programs drive one
// directly.
//
// An item is marked one of two ways. Typed: the student's answer, marked against the card.
// Ticked: the teacher ticks the wrong items only; the others count right once the teacher
// moves on (Commit, or the next card opened), never before and never because the way of
// marking changed. An item's typed answer wins over a tick; ticking an item drops its
// answer. A card reopened shows what the journal holds for it.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "card.h"
#include "card_reference.h"
#include "journal.h"
#include "scoring.h"
#include "series_library.h"

namespace vertikon {

// The journal's mark of an item, and back: an item not on the card counts right, one
// answered with no number wrong.
StoredMark StoredMarkOf(ItemMark mark);
ItemMark ItemMarkOf(StoredMark mark);

// A date as the journal's works are shown: "12.03.2027".
QString WorkDateText(const QDate& date);
// A work among those of one series, by its class, date and title: "6Б — 13.03.2027, Деление".
QString HoldingTitle(const Holding& holding);
// The same with how many cards the work has: "6Б — 13.03.2027, Деление, карточек: 27".
QString HoldingTitle(const Holding& holding, std::size_t cards);

enum class MarkingWay { Typed, Ticked };

class MarkingSession {
 public:
  // journal may be null: cards are then marked and nothing is saved. Both outlive the
  // session.
  MarkingSession(Journal* journal, SeriesLibrary& library, MarkScale scale = {});

  MarkingWay Way() const { return way_; }
  // Changes how the next marks are made; nothing is marked or saved by it.
  void SetWay(MarkingWay way) { way_ = way; }
  const MarkScale& Scale() const { return scale_; }
  void SetScale(const MarkScale& scale) { scale_ = scale; }

  // Moves on to the card (a follow-up card too): the card shown is committed first. Throws
  // SeriesCodeError for a card outside its series (the card shown is then committed and
  // stays shown).
  void Open(const CardReference& reference);
  const std::optional<Card>& ShownCard() const { return card_; }

  // The works holding the card shown, the latest first, and the one being marked: the
  // latest, unless the teacher chose another work of the series and it holds this card too.
  const std::vector<Holding>& Holdings() const { return holdings_; }
  const std::optional<Holding>& Marking() const { return holding_; }
  // How many cards the work of Holdings()[index] has.
  std::size_t CardsOf(std::size_t index) const { return holdingCards_[index]; }
  // Marks the card for another of its works: what was marked so far stays saved with the
  // work it was marked for, and the other work's saved items are shown. The work stays
  // chosen for the next cards it holds.
  void ChooseHolding(std::size_t index);

  // Item 0..11 of the card shown.
  const QString& Answer(std::size_t item) const { return items_[item].answer; }
  // The mark the item has now; NotAnswered for one not marked yet.
  ItemMark MarkOf(std::size_t item) const;
  bool IsTickedWrong(std::size_t item) const;
  // Why the typed answer is no number; empty for a number or no answer.
  std::string Reason(std::size_t item) const;

  // The typed answer, and the tick of an item wrong or taken back; both saved by Save (the
  // window saves at the next pause in the teacher's keys and clicks).
  void SetAnswer(std::size_t item, const QString& answer);
  void TickWrong(std::size_t item, bool wrong);
  // The teacher moves on: when ticking, every item not marked counts right. Saves.
  void Commit();
  // Writes the items that changed since they were last read or written, each with the time
  // it was marked; true when something was written.
  bool Save();

  // The student of the work marked missed it: the card is no mark of theirs. Written at
  // once; the items marked so far stay saved.
  bool Absent() const { return absent_; }
  void SetAbsent(bool absent);

  // The score and the mark, counting the items not marked yet right when ticking; nothing
  // before any item of the card is marked.
  std::optional<MarkedCard> Marked() const;
  // When this card's items were last written; nothing since it was shown.
  const std::optional<QDateTime>& SavedAt() const { return savedAt_; }
  // The journal already held items of the card when it was shown.
  bool HeldSaved() const { return heldSaved_; }
  // Why the last read or write of the journal failed, in Russian; empty after a success.
  const QString& JournalProblem() const { return problem_; }

 private:
  struct Item {
    QString answer;                  // typed
    std::optional<ItemMark> judged;  // Right or Wrong by a tick, with no answer typed
  };

  std::vector<Holding> HoldingsOf(const Series& series, std::int32_t card) const;
  void LoadSaved();
  bool AnyMarked() const;
  std::vector<ItemResult> CurrentItems() const;

  Journal* journal_;
  SeriesLibrary& library_;
  MarkScale scale_;
  MarkingWay way_ = MarkingWay::Typed;
  std::optional<Card> card_;
  std::vector<Holding> holdings_;
  std::vector<std::size_t> holdingCards_;  // of each of holdings_
  std::optional<Holding> holding_;
  std::optional<std::int64_t> chosenWork_;  // the work the teacher chose among several
  std::array<Item, kSlotCount> items_{};
  // What the journal holds for the items of the card, as last read or written.
  std::array<std::optional<ItemResult>, kSlotCount> saved_{};
  bool committed_ = false;  // every item marked: a tick taken back leaves the item right
  std::optional<QDateTime> savedAt_;
  bool heldSaved_ = false;
  bool absent_ = false;
  QString problem_;
};

}  // namespace vertikon
