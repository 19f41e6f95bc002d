/*
 * Draws the cards of a run one by one from a single seeded sequence and passes each on as a
 * finished Card. DrawEachCard holds the common loop: it checks the parameters, seeds the model,
 * then for each card number shuffles, fills the operand table and evaluates it through CardOf.
 * GenerationRun plugs pane and progress output into that loop, HeadlessRun supplies the model and
 * progress for it, and CardsRun plugs in nothing. The operand table and CurrentExample of the
 * model are reused from card to card, so output works from the Card copy.
 */
#include "generation_run.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "card_notation.h"
#include "decimal_rules.h"
#include "integer_text.h"
#include "memory_pane.h"
#include "random_source.h"

namespace vertikon {

namespace {

// 40 bits of the clock, mixed: enough for runs never to meet, few enough for a short
// series code.
std::uint64_t ClockSeed() {
  auto x = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return (x ^ (x >> 31)) & ((std::uint64_t{1} << 40) - 1);
}

// The example at a position, evaluated from the filled operand table.
CardExample ExampleAt(CardModel& model, OperationKind kind, int position) {
  // Positions count from 1 in ExampleOrder, while card.examples counts from 0, hence the shift by
  // one in CardOf.
  const int slot = model.ExampleOrder[position];
  model.EvaluateExample(kind, slot);
  // A reference into the model, which the next EvaluateExample overwrites, so the fields are
  // copied out. ExampleIsSound reads the same CurrentExample and has to come after the evaluation
  // above.
  const Example& evaluated = model.CurrentExample;
  CardExample example;
  example.slot = slot;
  example.operation = OperationOf(kind, slot);
  example.sound = ExampleIsSound(model);
  example.first = evaluated.FirstOperand;
  example.second = evaluated.SecondOperand;
  example.result = evaluated.Result;
  return example;
}

Card CardOf(CardModel& model, OperationKind kind, NumberType numberType) {
  Card card;
  card.kind = kind;
  card.number = model.CardNumber;
  card.numberType = numberType;
  for (int position = 1; position <= kSlotCount; ++position)
    card.examples[static_cast<std::size_t>(position - 1)] = ExampleAt(model, kind, position);
  return card;
}

// which is the Russian adjective that opens the message, telling the first number from the last.
void RequireCardNumberInRange(const char* which, std::int32_t card) {
  if (card < kLowestCardNumber || card > kHighestCardNumber)
    throw CardNumberError(std::string(which) + " номер карточки " + IntToStr(card) +
                          " вне диапазона " + IntToStr(kLowestCardNumber) + ".." +
                          IntToStr(kHighestCardNumber) + ".");
}

}  // namespace

UnsupportedKind::UnsupportedKind(OperationKind kind)
    : UserError("Вид действия " + IntToStr(kind) + " не поддерживается.") {}

bool ExampleIsSound(const CardModel& model) {
  // A result that needs more places than the card's numbers have (a remainder on a card of
  // integers), or a divisor of 0, is no example of the card.
  const Example& example = model.CurrentExample;
  // The limit itself is allowed and signs do not count: with a maximum of 100, -100 passes and 101
  // fails.
  const Decimal limit = Decimal::Whole(model.MaxNumber());
  return example.Exact && Abs(example.FirstOperand) <= limit &&
         Abs(example.SecondOperand) <= limit && Abs(example.Result) <= limit;
}

namespace {

// The cards of a run, one after another. start() once the parameters are checked;
// before(card number) ahead of the rule set, so that a card whose rule set fails leaves what
// before wrote; after(card) once it is filled and evaluated.
template <typename Start, typename BeforeCard, typename AfterCard>
RunResult DrawEachCard(const RunParameters& parameters, CardModel& model, const RunHooks& hooks,
                       Start start, BeforeCard before, AfterCard after) {
  RequireCardNumberInRange("Начальный", parameters.first);
  RequireCardNumberInRange("Конечный", parameters.last);
  const OperationKind kind = parameters.kind;
  const bool integers = parameters.numberType == NumberType::Integers;
  const KindFacts* facts = FactsOf(kind);
  const RuleSet ruleSet = hooks.ruleSet ? hooks.ruleSet : RuleSetFor(kind);
  // Integer cards need a rule set, from the hook or the kind; decimal cards need either the kind's
  // facts or the decimal hook. A ruleSet hook alone does not make a decimal run possible.
  if (integers ? ruleSet == nullptr : facts == nullptr && hooks.decimalRuleSet == nullptr)
    throw UnsupportedKind(kind);
  // Runs after the checks above, so refused parameters leave the panes and the progress as they
  // were.
  start();

  model.SetMaxNumberText(parameters.maxNumberText);
  model.SetNumberType(parameters.numberType);
  const std::uint64_t seed = parameters.seed ? *parameters.seed : ClockSeed();
  // Seeded once for the whole run, not per card: card 5 of a run from 1 comes after the draws of
  // cards 1 to 4, so a run starting at 5 with the same seed need not give the same card.
  model.Seed(seed);

  for (std::int32_t card = parameters.first; card <= parameters.last; ++card) {
    model.CardNumber = card;
    before(card);
    // The shuffle comes ahead of the operand draws in the same sequence; swapping them would
    // change the cards that a given seed yields.
    model.ShuffleExampleOrder();
    model.ClearOperands();
    if (integers) {
      ruleSet(ContextOf(model));
    } else {
      // Takes the model's own generator, so decimal cards too follow from the run's seed.
      DecimalCard decimalCard(model.RandomDraws().Underlying(), model.MaxNumber(),
                              model.MaxDigits(), card);
      if (hooks.decimalRuleSet)
        hooks.decimalRuleSet(decimalCard, model.OperandTable);
      else
        FillDecimalSlots(*facts, decimalCard, model.OperandTable);
    }
    // The hook sees the operand table before CardOf evaluates this card's examples.
    if (hooks.onCardFilled) hooks.onCardFilled(model);

    const Card filled = CardOf(model, kind, parameters.numberType);
    after(filled);
    if (hooks.onCard) hooks.onCard(filled);
  }
  // Hands back the seed actually used, so that a run seeded from the clock can be repeated.
  return {seed};
}

}  // namespace

RunResult GenerationRun(const RunParameters& parameters, CardModel& model, RichTextPane& cardsPane,
                        RichTextPane& answers, ProgressSink& progress, const RunHooks& hooks) {
  const auto start = [&] {
    cardsPane.SetAlignment(Alignment::Left);
    cardsPane.Clear();
    answers.Clear();
    progress.SetProgress(0);
    progress.SetMaximum((std::int64_t{parameters.last} - parameters.first + 1) * kSlotCount);
  };
  const auto headers = [&](std::int32_t card) {
    WriteCardHeaders(parameters.kind, card, cardsPane, answers);
  };
  const auto examples = [&](const Card& filled) {
    // Counts the examples of the cards before this one: in a run from 3 to 5, card 5 has base 24,
    // its position 4 sets 28, and its last position reaches the maximum of 36.
    const std::int32_t progressBase = (filled.number - parameters.first) * kSlotCount;
    WriteCardExamples(filled, cardsPane, answers,
                      [&](int position) { progress.SetProgress(progressBase + position); });
  };
  const RunResult result = DrawEachCard(parameters, model, hooks, start, headers, examples);
  // Reached only when the whole run returned; after an exception the panes are not enabled here.
  cardsPane.Enable();
  answers.Enable();
  return result;
}

// The three steps are empty, so cards reach the caller only through the hooks.
RunResult CardsRun(const RunParameters& parameters, const RunHooks& hooks) {
  SeededRandom random;
  CardModel model(random);
  return DrawEachCard(
      parameters, model, hooks, [] {}, [](std::int32_t) {}, [](const Card&) {});
}

RunResult HeadlessRun(const RunParameters& parameters, RichTextPane& cards, RichTextPane& answers,
                      const RunHooks& hooks) {
  // Declared ahead of the model, which draws from it and must not outlive it.
  SeededRandom random;
  CardModel model(random);
  MemoryProgress progress;
  return GenerationRun(parameters, model, cards, answers, progress, hooks);
}

}  // namespace vertikon
