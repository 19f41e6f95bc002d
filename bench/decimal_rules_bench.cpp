// The decimal rule set of every kind beside the whole-number rule set of the same kind, cards
// 1..9999, for every maximum: seconds of each (best of the repeats), their ratio, and the most
// tries a slot's draw needs per card on average.
//
// Last line: worst_ratio=R worst_tries_per_card=T

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "card_model.h"
#include "decimal_rules.h"
#include "random_source.h"
#include "rule_sets.h"

namespace {

using namespace vertikon;

// Runs three passes for each kind and maximum: whole-number timing, decimal timing, and a separate
// untimed pass that counts tries, so the counting adds nothing to the measured seconds. Both timed
// passes go through BestSeconds, which hands them the same seeds, and each row's figures feed the
// worst values printed last.
constexpr std::int32_t kLastCard = 9999;
constexpr int kRepeats = 5;

template <typename Run>
double BestSeconds(Run run) {
  double best = 1e9;
  for (int repeat = 0; repeat < kRepeats; ++repeat) {
    const auto start = std::chrono::steady_clock::now();
    // Seeds run 1 to 5, so each repeat draws different cards, yet both rule sets and later
    // launches get the same seeds.
    const std::int64_t checksum = run(static_cast<std::uint64_t>(repeat + 1));
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (checksum == 42) std::puts("");  // keeps the work observable
    best = std::min(best, elapsed.count());
  }
  return best;
}

double WholeSeconds(int kind, std::string_view maximum) {
  const RuleSet ruleSet = RuleSetFor(kind);
  return BestSeconds([&](std::uint64_t seed) {
    SeededRandom random(seed);
    CardModel model(random);
    // Inside the timed part, but done once per run of 9999 cards.
    model.SetMaxNumberText(maximum);
    std::int64_t checksum = 0;
    for (std::int32_t card = 1; card <= kLastCard; ++card) {
      model.CardNumber = card;
      model.ClearOperands();
      ruleSet(ContextOf(model));
      // Reading slot 12 of each card ties the returned checksum to the generated operands.
      checksum += model.OperandTable[12].first.thousandths;
    }
    return checksum;
  });
}

double DecimalSeconds(int kind, std::string_view maximum) {
  const KindFacts& facts = *FactsOf(kind);
  // Parsed before the timed lambda, so the text conversion stays out of the decimal seconds.
  const std::int64_t maxNumber = std::stoll(std::string(maximum));
  // The digit count is the text's length: "1000" gives 4.
  const auto maxDigits = static_cast<std::int32_t>(maximum.size());
  return BestSeconds([&](std::uint64_t seed) {
    SeededRandom random(seed);
    std::int64_t checksum = 0;
    SlotPairs table;
    for (std::int32_t card = 1; card <= kLastCard; ++card) {
      DecimalCard context(random, maxNumber, maxDigits, card);
      FillDecimalSlots(facts, context, table);
      checksum += table[12].first.thousandths;
    }
    return checksum;
  });
}

// The largest mean number of tries of one slot per card.
double WorstTries(int kind, std::string_view maximum) {
  const KindFacts& facts = *FactsOf(kind);
  SeededRandom random(1);
  // Starts at zero and is shared by the contexts of all cards, so each entry is a total over the
  // whole run.
  SlotTries tries{};
  SlotPairs table;
  for (std::int32_t card = 1; card <= kLastCard; ++card) {
    DecimalCard context(random, std::stoll(std::string(maximum)),
                        static_cast<std::int32_t>(maximum.size()), card, &tries);
    FillDecimalSlots(facts, context, table);
  }
  // Takes the slot with the largest total; 29997 tries over 9999 cards gives 3.00. The cast keeps
  // the fraction.
  return static_cast<double>(*std::max_element(tries.begin(), tries.end())) / kLastCard;
}

}  // namespace

int main() {
  double worstRatio = 0, worstTries = 0;
  std::printf("%-5s %-8s %12s %12s %7s %12s\n", "kind", "max", "whole_s", "decimal_s", "ratio",
              "worst_tries");
  for (int kind = 1; kind <= kKindCount; ++kind) {
    for (const std::string_view maximum : kMaxNumberTexts) {
      const double whole = WholeSeconds(kind, maximum);
      const double decimal = DecimalSeconds(kind, maximum);
      const double tries = WorstTries(kind, maximum);
      // Above 1 the decimal rules are slower; 0.03 s against 0.02 s gives 1.50.
      const double ratio = decimal / whole;
      worstRatio = std::max(worstRatio, ratio);
      // Tracked apart from the ratio, so the two worst values may come from different rows.
      worstTries = std::max(worstTries, tries);
      // The precision argument bounds the text, since a string_view need not end in a null, and
      // printf requires it as an int.
      std::printf("%-5d %-8.*s %12.4f %12.4f %7.2f %12.2f\n", kind,
                  static_cast<int>(maximum.size()), maximum.data(), whole, decimal, ratio, tries);
    }
  }
  std::printf("worst_ratio=%.2f worst_tries_per_card=%.2f\n", worstRatio, worstTries);
}
