#pragma once
// One press of Generate: for every card number from first to last, one card into the
// cards pane and its answer line into the answers pane.
//
// The caller (the window) sets the cards caption and stops the status blink before, and
// enables Save and Print and shows "Готово." after a run that returned. A run that throws
// leaves in the panes what it wrote before the error.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "card.h"
#include "card_model.h"
#include "rich_text.h"
#include "rule_sets.h"

namespace vertikon {

// The card numbers a run takes. The rotation tables are indexed by remainders of the card
// number, which a number below 1 makes negative.
inline constexpr std::int32_t kLowestCardNumber = 1;
inline constexpr std::int32_t kHighestCardNumber = 9999;

struct RunParameters {
  OperationKind kind = 0;     // 1..kKindCount
  std::int32_t first = 1;     // kLowestCardNumber..kHighestCardNumber, or the run refuses to start
  std::int32_t last = 1;      // the same; below first the run makes no cards
  std::string maxNumberText;  // the text of the max-number list, "" when none is chosen
  NumberType numberType = NumberType::Integers;
  std::optional<std::uint64_t> seed;  // none: from the clock
};

struct RunHooks {
  // Called after the rule set has filled a card's operand table.
  std::function<void(const CardModel&)> onCardFilled;
  // Called with each card once it is in the panes: every other output renders these.
  std::function<void(const Card&)> onCard;
  // Replace the kind's rule set and decimal plan (tests).
  RuleSet ruleSet = nullptr;
  DecimalRuleSet decimalRuleSet = nullptr;
};

struct RunResult {
  std::uint64_t seed;
};

// Thrown for a kind that has no rule set.
class UnsupportedKind : public UserError {
 public:
  explicit UnsupportedKind(OperationKind kind);
};

// Thrown, before anything is written, for a first or last card number outside
// kLowestCardNumber..kHighestCardNumber.
class CardNumberError : public UserError {
 public:
  using UserError::UserError;
};

// Throws CardNumberError for a card number out of range, UnsupportedKind for a kind without
// a rule set, and the errors of the draws (ConversionError for an unchosen maximum).
RunResult GenerationRun(const RunParameters& parameters, CardModel& model, RichTextPane& cards,
                        RichTextPane& answers, ProgressSink& progress, const RunHooks& hooks = {});

// A run without a window: its own seeded draws and card model and a progress nobody
// watches. What the tool, the series replay, the benchmarks and the tests run; the
// parameters, the hooks and the errors are those of GenerationRun.
RunResult HeadlessRun(const RunParameters& parameters, RichTextPane& cards, RichTextPane& answers,
                      const RunHooks& hooks = {});

// A run that makes the cards and writes nothing: no panes, no progress. What a replay that
// keeps only the cards (hooks.onCard) runs; the parameters and errors are those of
// GenerationRun.
RunResult CardsRun(const RunParameters& parameters, const RunHooks& hooks);

// Whether the current example is one a card may show: no operand or result beyond
// MaxNumber, and an exact result with no more places than the card's numbers have (no
// division of integers with a remainder, no decimal result of more than three places, no
// divisor of 0). An example that fails is a generator fault; the run prints it as an error
// line ("p) ОШИБКА в примере (тип s): ...") with no answer, rather than print it with a
// wrong answer.
bool ExampleIsSound(const CardModel& model);

}  // namespace vertikon
