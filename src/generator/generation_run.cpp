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

// The example at a position, evaluated from the filled operand table; integers become
// whole values.
CardExample ExampleAt(CardModel& model, OperationKind kind, int position) {
  const int slot = model.ExampleOrder[position];
  model.EvaluateExample(kind, slot);
  const Example& evaluated = model.CurrentExample;
  CardExample example;
  example.slot = slot;
  example.operation = OperationOf(kind, slot);
  example.sound = ExampleIsSound(model, kind, slot);
  if (model.Integers()) {
    example.first = Decimal::Whole(evaluated.FirstOperand);
    example.second = Decimal::Whole(evaluated.SecondOperand);
    example.result = Decimal::Whole(evaluated.Result);
  } else {
    example.first = evaluated.FirstFraction;
    example.second = evaluated.SecondFraction;
    example.result = evaluated.FractionResult.value_or(Decimal{});
  }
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

void RequireCardNumberInRange(const char* which, std::int32_t card) {
  if (card < kLowestCardNumber || card > kHighestCardNumber)
    throw CardNumberError(std::string(which) + " номер карточки " + IntToStr(card) +
                          " вне диапазона " + IntToStr(kLowestCardNumber) + ".." +
                          IntToStr(kHighestCardNumber) + ".");
}

}  // namespace

UnsupportedKind::UnsupportedKind(OperationKind kind)
    : UserError("Вид действия " + IntToStr(kind) + " не поддерживается.") {}

bool ExampleIsSound(const CardModel& model, OperationKind kind, int slot) {
  const Example& example = model.CurrentExample;
  if (!model.Integers()) {
    // Every value is a count of thousandths, so at most three places; a result that needs
    // more, or a divisor of 0, left no result.
    const Decimal limit = Decimal::Whole(model.MaxNumber());
    return example.FractionResult && Abs(example.FirstFraction) <= limit &&
           Abs(example.SecondFraction) <= limit && Abs(*example.FractionResult) <= limit;
  }
  const std::int64_t limit = model.MaxNumber();
  if (std::llabs(example.FirstOperand) > limit || std::llabs(example.SecondOperand) > limit ||
      std::llabs(example.Result) > limit)
    return false;
  if (OperationOf(kind, slot) == Operation::Divide)
    return example.SecondOperand != 0 && example.FirstOperand % example.SecondOperand == 0;
  return true;
}

RunResult GenerationRun(const RunParameters& parameters, CardModel& model, RichTextPane& cardsPane,
                        RichTextPane& answers, ProgressSink& progress, const RunHooks& hooks) {
  RequireCardNumberInRange("Начальный", parameters.first);
  RequireCardNumberInRange("Конечный", parameters.last);
  const OperationKind kind = parameters.kind;
  const bool integers = parameters.numberType == NumberType::Integers;
  const KindFacts* facts = FactsOf(kind);
  const RuleSet ruleSet = hooks.ruleSet ? hooks.ruleSet : RuleSetFor(kind);
  if (integers ? ruleSet == nullptr : facts == nullptr && hooks.decimalRuleSet == nullptr)
    throw UnsupportedKind(kind);

  cardsPane.SetAlignment(Alignment::Left);
  cardsPane.Clear();
  answers.Clear();
  progress.SetProgress(0);
  progress.SetMaximum((std::int64_t{parameters.last} - parameters.first + 1) * kSlotCount);

  model.SetMaxNumberText(parameters.maxNumberText);
  model.SetNumberType(parameters.numberType);
  const std::uint64_t seed = parameters.seed ? *parameters.seed : ClockSeed();
  model.Seed(seed);

  for (std::int32_t card = parameters.first; card <= parameters.last; ++card) {
    model.CardNumber = card;
    WriteCardHeaders(kind, card, cardsPane, answers);
    model.ShuffleExampleOrder();
    model.ClearOperands();
    if (integers) {
      ruleSet(ContextOf(model));
    } else {
      DecimalCard decimalCard(model.RandomDraws().Underlying(), model.MaxNumber(),
                              model.MaxDigits(), card);
      if (hooks.decimalRuleSet)
        hooks.decimalRuleSet(decimalCard, model.FractionOperandTable);
      else
        FillDecimalSlots(*facts, decimalCard, model.FractionOperandTable);
    }
    if (hooks.onCardFilled) hooks.onCardFilled(model);

    const Card filled = CardOf(model, kind, parameters.numberType);
    const std::int32_t progressBase = (card - parameters.first) * kSlotCount;
    WriteCardExamples(filled, cardsPane, answers,
                      [&](int position) { progress.SetProgress(progressBase + position); });
    if (hooks.onCard) hooks.onCard(filled);
  }

  cardsPane.Enable();
  answers.Enable();
  return {seed};
}

RunResult HeadlessRun(const RunParameters& parameters, RichTextPane& cards, RichTextPane& answers,
                      const RunHooks& hooks) {
  SeededRandom random;
  CardModel model(random);
  MemoryProgress progress;
  return GenerationRun(parameters, model, cards, answers, progress, hooks);
}

}  // namespace vertikon
