/*
 * Turns either a work of the journal or one decoded follow-up code into the same bundle, in which
 * card, code and note share an index. Only the journal path adds names and keeps the planned work,
 * and that pointer later decides whether recording does anything. Reading records nothing, so a
 * caller can write its output first and record afterwards.
 */
#include "tool_follow_up.h"

// After the tool's headers, whose "slots" Qt's keyword would rename.
#include "class_cards.h"
#include "follow_up_work.h"

namespace vertikon {

namespace {

void AddCard(ToolFollowUp& followUp, const FollowUp& made, const Card& card,
             const std::string& code) {
  followUp.cards.push_back(card);
  followUp.codes.push_back(code);
  followUp.notes.push_back(FollowUpCasesNote(card, made.wrongSlots));
}

}  // namespace

ToolFollowUp ReadToolFollowUp(const std::string& dataPath, std::int64_t workId, bool review) {
  const Journal journal = Journal::Open(QString::fromStdString(dataPath));
  auto work = std::make_shared<FollowUpWork>(PlanFollowUpWork(journal, workId, review));
  if (work->cards.empty())
    throw FollowUpWorkError("В работе " + std::to_string(workId) +
                            " нет отмеченных карточек с неверными или нерешёнными примерами");
  ToolFollowUp followUp;
  followUp.series = work->series;
  followUp.title =
      FollowUpTitle(work->series.kind, work->series.maxNumber, work->series.numberType, "\u00A0");
  for (const FollowUpStudentCard& card : work->cards) {
    AddCard(followUp, card.followUp, card.card, card.code);
    followUp.names.push_back(NameOnCard(card.student).toStdString());
  }
  // Moved only after the loop has read its cards; from here the plan is const, and
  // RecordToolFollowUp writes exactly this plan.
  followUp.work = std::move(work);
  return followUp;
}

ToolFollowUp ToolFollowUpOf(const FollowUp& made) {
  ToolFollowUp followUp;
  followUp.series = made.series;
  followUp.title =
      FollowUpTitle(made.series.kind, made.series.maxNumber, made.series.numberType, "\u00A0");
  AddCard(followUp, made, FollowUpCard(made), EncodeFollowUp(made));
  return followUp;
}

void RecordToolFollowUp(const std::string& dataPath, const ToolFollowUp& followUp) {
  if (!followUp.work) return;
  // The journal that ReadToolFollowUp opened ended with that call, so it is opened again.
  Journal journal = Journal::Open(QString::fromStdString(dataPath));
  RecordFollowUp(journal, *followUp.work, QDate::currentDate());
}

}  // namespace vertikon
