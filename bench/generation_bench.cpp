// Whole generation runs of cards 1..9999 into memory panes, for every kind that has a rule
// set and every maximum. The baseline builds the same final text in a plain std::string
// (a pane that only appends), so the ratio is what the styled memory panes cost on top.
// Then the decimal run of each kind and maximum beside the whole-number run of the same
// kind and maximum, measured in turn: a decimal run may take at most twice as long.
//
// Last lines: worst_ratio=R worst_cards_per_s=N, then worst_decimal_ratio=D

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <span>
#include <string>
#include <type_traits>

#include "generation_run.h"
#include "memory_pane.h"
#include "rule_sets.h"

namespace {

using namespace vertikon;

class StringPane final : public RichTextPane {
 public:
  void Clear() override { text.clear(); }
  void SetAlignment(Alignment) override {}
  void SetCaretStyle(TextStyle) override {}
  void AppendLine(std::string_view line) override {
    text.append(line);
    text.push_back('\n');
  }
  void InsertAtCaret(std::string_view piece) override { text.append(piece); }
  void Enable() override {}
  std::string text;
};

constexpr int kLastCard = 9999;
constexpr int kRepeats = 5;

template <typename Pane>
double BestRunSeconds(int kind, std::string_view maxText, std::size_t* characters,
                      NumberType numberType = NumberType::Integers) {
  double best = 1e9;
  for (int i = 0; i < kRepeats; ++i) {
    Pane cards, answers;
    const RunParameters parameters{kind, 1, kLastCard, std::string(maxText), numberType, 42};
    const auto start = std::chrono::steady_clock::now();
    HeadlessRun(parameters, cards, answers);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    best = std::min(best, elapsed.count());
    if constexpr (std::is_same_v<Pane, StringPane>)
      *characters = cards.text.size() + answers.text.size();
  }
  return best;
}

// The decimal run against the whole-number run of each kind and maximum, the two measured
// one after the other so that both meet the same machine.
double WorstDecimalRatio() {
  std::printf("\n%-5s %-8s %10s %12s %8s\n", "kind", "max", "whole_ms", "decimal_ms", "ratio");
  double worst = 0;
  for (int kind = 1; kind <= kKindCount; ++kind) {
    for (const std::string_view maxText : kMaxNumberTexts) {
      const double whole = BestRunSeconds<MemoryPane>(kind, maxText, nullptr);
      const double decimal =
          BestRunSeconds<MemoryPane>(kind, maxText, nullptr, NumberType::DecimalFractions);
      const double ratio = decimal / whole;
      std::printf("%-5d %-8s %10.2f %12.2f %8.2f\n", kind, std::string(maxText).c_str(),
                  whole * 1e3, decimal * 1e3, ratio);
      worst = std::max(worst, ratio);
    }
  }
  return worst;
}

}  // namespace

int main() {
  double worstRatio = 0, worstCardsPerSecond = 1e18;
  std::printf("%-5s %-8s %10s %10s %8s %12s %10s\n", "kind", "max", "run_ms", "string_ms", "ratio",
              "cards_per_s", "bytes");
  for (int kind = 1; kind <= kKindCount; ++kind) {
    if (RuleSetFor(kind) == nullptr) continue;
    for (const std::string_view maxText : kMaxNumberTexts) {
      std::size_t characters = 0;
      const double run = BestRunSeconds<MemoryPane>(kind, maxText, nullptr);
      const double plain = BestRunSeconds<StringPane>(kind, maxText, &characters);
      const double ratio = run / plain;
      const double cardsPerSecond = kLastCard / run;
      std::printf("%-5d %-8s %10.2f %10.2f %8.2f %12.0f %10zu\n", kind,
                  std::string(maxText).c_str(), run * 1e3, plain * 1e3, ratio, cardsPerSecond,
                  characters);
      worstRatio = std::max(worstRatio, ratio);
      worstCardsPerSecond = std::min(worstCardsPerSecond, cardsPerSecond);
    }
  }
  std::printf("worst_ratio=%.2f worst_cards_per_s=%.0f\n", worstRatio, worstCardsPerSecond);
  std::printf("worst_decimal_ratio=%.2f\n", WorstDecimalRatio());
  return 0;
}
