#include "generation_run.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "decimal_rules.h"
#include "integer_text.h"

namespace vertikon {

namespace {

constexpr std::string_view kNoBreakSpace = "\u00A0";

// 40 bits of the clock, mixed: enough for runs never to meet, few enough for a short
// series code.
std::uint64_t ClockSeed() {
  auto x = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return (x ^ (x >> 31)) & ((std::uint64_t{1} << 40) - 1);
}

struct Wrapping {
  std::string_view prefix;
  std::string_view suffix;
};

// A positive first operand cycles bare, "+N", "(+N)" as (counter + card) mod 3 runs 1, 2, 0.
constexpr std::array<Wrapping, 3> kPositiveFirst = {{{"(+", ")"}, {"", ""}, {"+", ""}}};
// Negative first operands and positive second operands alternate by (counter + card) parity:
// index 0 even, 1 odd.
constexpr std::array<Wrapping, 2> kNegativeFirst = {{{"(", ")"}, {"", ""}}};
constexpr std::array<Wrapping, 2> kPositiveSecond = {{{"(+", ")"}, {"", ""}}};
constexpr Wrapping kNegativeSecond = {"(", ")"};
constexpr Wrapping kBare = {"", ""};

void AppendValue(std::string& out, std::int32_t value) { AppendInt(out, value); }
void AppendValue(std::string& out, Decimal value) { AppendDecimal(out, value); }

int SignOf(std::int32_t value) { return (value > 0) - (value < 0); }
int SignOf(Decimal value) { return (value.thousandths > 0) - (value.thousandths < 0); }

template <typename Value>
void AppendWrapped(std::string& out, Wrapping wrapping, Value value) {
  out.append(wrapping.prefix);
  AppendValue(out, value);
  out.append(wrapping.suffix);
}

// Prints one card's examples and builds its answer line; the counters restart per card.
// Integers and decimal fractions are written by the same notation rules.
class CardPrinter {
 public:
  CardPrinter(CardModel& model, RichTextPane& cards, OperationKind kind)
      : model_(model), cards_(cards), kind_(kind) {}

  void StartCard() {
    positiveFirst_ = negativeFirst_ = positiveSecond_ = 0;
    answerLine_.clear();
  }

  void PrintExample(int position) {
    const int slot = model_.ExampleOrder[position];
    model_.EvaluateExample(kind_, slot);
    const Example& example = model_.CurrentExample;
    if (model_.Integers()) {
      Print(position, slot, example.FirstOperand, example.SecondOperand, example.Result);
    } else {
      Print(position, slot, example.FirstFraction, example.SecondFraction,
            example.FractionResult.value_or(Decimal{}));
    }
  }

  const std::string& AnswerLine() const { return answerLine_; }

 private:
  template <typename Value>
  void Print(int position, int slot, Value first, Value second, Value result) {
    if (!ExampleIsSound(model_, kind_, slot)) {
      PrintErrorLine(position, slot, first, second);
      return;
    }
    AppendInt(answerLine_, position);
    answerLine_ += ')';
    answerLine_ += kNoBreakSpace;
    AppendValue(answerLine_, result);

    line_.clear();
    AppendInt(line_, position);
    line_ += ") ";
    AppendWrapped(line_, FirstOperandForm(SignOf(first)), first);
    cards_.InsertAtCaret(line_);

    const std::string_view sign = model_.CurrentExample.OperatorSign;
    const bool strongSign = sign == kTimesSign || sign == kDivideSign;
    cards_.SetCaretStyle(strongSign ? kBold : kRegular);
    cards_.InsertAtCaret(sign);
    cards_.SetCaretStyle(kRegular);

    line_.clear();
    AppendWrapped(line_, SecondOperandForm(SignOf(second)), second);
    line_ += position == kSlotCount ? ".\r\n" : ";\r\n";
    cards_.InsertAtCaret(line_);
    answerLine_ += position == kSlotCount ? "." : "; ";
  }

  Wrapping FirstOperandForm(int sign) {
    const int card = model_.CardNumber;
    if (sign > 0) return kPositiveFirst[static_cast<std::size_t>((++positiveFirst_ + card) % 3)];
    if (sign < 0) return kNegativeFirst[static_cast<std::size_t>((++negativeFirst_ + card) % 2)];
    return kBare;
  }

  Wrapping SecondOperandForm(int sign) {
    const int card = model_.CardNumber;
    if (sign > 0) return kPositiveSecond[static_cast<std::size_t>((++positiveSecond_ + card) % 2)];
    if (sign < 0) return kNegativeSecond;
    return kBare;
  }

  template <typename Value>
  void PrintErrorLine(int position, int slot, Value first, Value second) {
    line_.clear();
    AppendInt(line_, position);
    line_ += ") ОШИБКА в примере (тип ";
    AppendInt(line_, slot);
    line_ += "): ";
    AppendValue(line_, first);
    line_ += model_.CurrentExample.OperatorSign;
    AppendValue(line_, second);
    cards_.AppendLine(line_);
  }

  CardModel& model_;
  RichTextPane& cards_;
  const OperationKind kind_;
  std::int32_t positiveFirst_ = 0;
  std::int32_t negativeFirst_ = 0;
  std::int32_t positiveSecond_ = 0;
  std::string line_;
  std::string answerLine_;
};

std::string CardHeaderOf(OperationKind kind, std::int32_t card) {
  std::string header = "Вариант ";
  AppendInt(header, kind);
  header += '.';
  AppendInt(header, card);
  header += '.';
  return header;
}

std::string AnswerHeaderOf(OperationKind kind, std::int32_t card) {
  std::string header;
  AppendInt(header, kind);
  header += '.';
  AppendInt(header, card);
  header += '.';
  return header;
}

void RequireCardNumberInRange(const char* which, std::int32_t card) {
  if (card < kLowestCardNumber || card > kHighestCardNumber)
    throw std::invalid_argument(std::string(which) + " номер карточки " + IntToStr(card) +
                                " вне диапазона " + IntToStr(kLowestCardNumber) + ".." +
                                IntToStr(kHighestCardNumber) + ".");
}

}  // namespace

UnsupportedKind::UnsupportedKind(OperationKind kind)
    : std::runtime_error("Вид действия " + IntToStr(kind) + " не поддерживается.") {}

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
  // Recorded only for whoever asks for the cards; the panes get the same writes either way.
  CardRecorder recorder(cardsPane);
  RichTextPane& cards = hooks.onCardPrinted ? recorder : cardsPane;
  const OperationKind kind = parameters.kind;
  const bool integers = parameters.numberType == NumberType::Integers;
  const RuleSet ruleSet = hooks.ruleSet ? hooks.ruleSet : RuleSetFor(kind);
  const DecimalRuleSet decimalRuleSet =
      hooks.decimalRuleSet ? hooks.decimalRuleSet : DecimalRuleSetFor(kind);
  if (integers ? ruleSet == nullptr : decimalRuleSet == nullptr) throw UnsupportedKind(kind);

  cards.SetAlignment(Alignment::Left);
  cards.Clear();
  answers.Clear();
  progress.SetProgress(0);
  progress.SetMaximum((std::int64_t{parameters.last} - parameters.first + 1) * kSlotCount);

  model.SetMaxNumberText(parameters.maxNumberText);
  model.SetNumberType(parameters.numberType);
  const std::uint64_t seed = parameters.seed ? *parameters.seed : ClockSeed();
  model.Seed(seed);

  CardPrinter printer(model, cards, kind);
  for (std::int32_t card = parameters.first; card <= parameters.last; ++card) {
    model.CardNumber = card;
    cards.SetCaretStyle(kBoldItalic);
    answers.SetCaretStyle(kBoldItalic);
    cards.AppendLine(CardHeaderOf(kind, card));
    answers.AppendLine(AnswerHeaderOf(kind, card));

    model.ShuffleExampleOrder();
    model.ClearOperands();
    printer.StartCard();
    if (integers) {
      ruleSet(ContextOf(model));
    } else {
      DecimalCard decimalCard(model.RandomDraws().Underlying(), model.MaxNumber(),
                              model.MaxDigits(), card);
      decimalRuleSet(decimalCard, model.FractionOperandTable);
    }
    if (hooks.onCardFilled) hooks.onCardFilled(model);

    const std::int32_t progressBase = (card - parameters.first) * kSlotCount;
    for (int position = 1; position <= kSlotCount; ++position) {
      printer.PrintExample(position);
      progress.SetProgress(progressBase + position);
    }
    answers.AppendLine(printer.AnswerLine());
    cards.AppendLine("");
    answers.AppendLine("");
    if (hooks.onCardPrinted)
      hooks.onCardPrinted(
          recorder.TakeCard(kind, card, AnswerHeaderOf(kind, card), printer.AnswerLine()));
  }

  cards.Enable();
  answers.Enable();
  return {seed};
}

}  // namespace vertikon
