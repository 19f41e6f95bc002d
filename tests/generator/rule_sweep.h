#pragma once
// Runs a rule set over every card number and every maximum, and reports the first few
// cards that break a property, with their operand tables.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "card_model.h"
#include "draw_script.h"
#include "generation_run.h"
#include "memory_pane.h"
#include "operand_cells.h"
#include "random_source.h"
#include "rule_sets.h"

namespace vertikon::testing {

inline constexpr auto kMaxima = kMaxNumberTexts;
inline constexpr std::int32_t kLastCard = 9999;

// What a property sees of one filled card.
struct FilledCard {
  const CardModel& model;
  std::int32_t card;
  std::int32_t maxNumber;
  std::int32_t maxDigits;
  OperandPair operator[](int slot) const { return WholePair(model.OperandTable[slot]); }
};

inline std::string TableText(const CardModel& model) {
  std::string text;
  for (int slot = 1; slot <= kSlotCount; ++slot)
    text += " " + std::to_string(slot) + ":(" +
            std::to_string(model.OperandTable[slot].first.thousandths / kThousandthsPerUnit) + "," +
            std::to_string(model.OperandTable[slot].second.thousandths / kThousandthsPerUnit) + ")";
  return text;
}

// Collects failures of a sweep; stops reporting after a few so a broken rule stays readable.
class Properties {
 public:
  void Expect(bool holds, const FilledCard& card, int slot, std::string_view what) {
    if (holds || ++failures_ > kReported) return;
    ADD_FAILURE() << "max " << card.maxNumber << ", card " << card.card << ", slot " << slot << ": "
                  << what << "\n  table" << TableText(card.model);
  }

 private:
  static constexpr int kReported = 8;
  int failures_ = 0;
};

using CardCheck = std::function<void(const FilledCard&, Properties&)>;

// Every card 1..9999 with every maximum, for each seed; a fresh table per card.
inline void SweepRuleSet(RuleSet ruleSet, const CardCheck& check,
                         std::vector<std::uint64_t> seeds = {1, 20261222}) {
  Properties properties;
  for (const std::uint64_t seed : seeds) {
    SeededRandom random(seed);
    CardModel model(random);
    for (const std::string_view maximum : kMaxima) {
      model.SetMaxNumberText(maximum);
      for (std::int32_t card = 1; card <= kLastCard; ++card) {
        model.CardNumber = card;
        model.ClearOperands();
        ruleSet(ContextOf(model));
        check({model, card, model.MaxNumber(), model.MaxDigits()}, properties);
      }
    }
  }
}

inline std::int64_t Abs(std::int64_t v) { return std::llabs(v); }
inline int SignOf(std::int64_t v) { return (v > 0) - (v < 0); }
inline std::int64_t Product(const OperandPair& pair) {
  return std::int64_t{pair.first} * pair.second;
}
inline bool InUpperHalf(const FilledCard& card, std::int64_t v) {
  return Abs(v) >= card.maxNumber / 2 && Abs(v) <= card.maxNumber;
}
inline bool IsPowerOfTen(std::int64_t v) {
  v = Abs(v);
  if (v < 10) return false;
  while (v % 10 == 0) v /= 10;
  return v == 1;
}
// Either operand of the pair satisfies one predicate and the other the second one.
template <typename P, typename Q>
bool OneEach(const OperandPair& pair, P one, Q other) {
  return (one(Abs(pair.first)) && other(Abs(pair.second))) ||
         (one(Abs(pair.second)) && other(Abs(pair.first)));
}

// The sign of each operand of each slot, as one value per card.
using SignLayout = std::array<std::array<int, 2>, kSlotCount>;
inline SignLayout SignsOf(const CardModel& model) {
  SignLayout layout{};
  for (int slot = 1; slot <= kSlotCount; ++slot)
    layout[static_cast<std::size_t>(slot - 1)] = {
        SignOf(model.OperandTable[slot].first.thousandths),
        SignOf(model.OperandTable[slot].second.thousandths)};
  return layout;
}

// Fills cards 1..lastCard with one maximum and returns their sign layouts (index card - 1).
inline std::vector<SignLayout> SignLayouts(RuleSet ruleSet, std::string_view maximum,
                                           std::int32_t lastCard = 480) {
  SeededRandom random(7);
  CardModel model(random);
  model.SetMaxNumberText(maximum);
  std::vector<SignLayout> layouts;
  for (std::int32_t card = 1; card <= lastCard; ++card) {
    model.CardNumber = card;
    model.ClearOperands();
    ruleSet(ContextOf(model));
    layouts.push_back(SignsOf(model));
  }
  return layouts;
}

// The first card whose slot's signs differ from those `period` cards later; 0 if none.
inline std::int32_t FirstLayoutBreak(const std::vector<SignLayout>& layouts, int slot,
                                     std::int32_t period) {
  for (std::size_t c = 0; c + static_cast<std::size_t>(period) < layouts.size(); ++c) {
    const auto s = static_cast<std::size_t>(slot - 1);
    if (layouts[c][s] != layouts[c + static_cast<std::size_t>(period)][s])
      return static_cast<std::int32_t>(c + 1);
  }
  return 0;
}

// For every maximum: every slot's signs repeat every four cards, but the one slot's only
// every eight.
inline void ExpectSignsRepeatEveryFourCardsButOneSlotsEveryEight(RuleSet ruleSet, int slot8) {
  for (const std::string_view maximum : kMaxima) {
    const auto layouts = SignLayouts(ruleSet, maximum);
    for (int slot = 1; slot <= kSlotCount; ++slot)
      EXPECT_EQ(FirstLayoutBreak(layouts, slot, slot == slot8 ? 8 : 4), 0)
          << "max " << maximum << ", slot " << slot;
    EXPECT_NE(FirstLayoutBreak(layouts, slot8, 4), 0) << "max " << maximum;
  }
}

// One card of a kind, maximum 100, through the whole run, its print order and then its
// draws scripted: what the panes hold afterwards. The script must be drawn to its end.
struct ScriptedRun {
  std::vector<std::string> cardLines;
  std::vector<std::string> answerLines;
  std::vector<Paragraph> paragraphs;
};

inline ScriptedRun RunScriptedCard(OperationKind kind, std::int32_t card,
                                   std::initializer_list<int> order, void (*script)(DrawScript&)) {
  ScriptedRandom random;
  DrawScript draws(random);
  draws.Order(order);
  script(draws);
  CardModel model(random);
  MemoryPane cards, answers;
  MemoryProgress progress;
  RunParameters parameters;
  parameters.kind = kind;
  parameters.first = parameters.last = card;
  parameters.maxNumberText = "100";
  parameters.seed = 0;
  GenerationRun(parameters, model, cards, answers, progress);
  EXPECT_EQ(random.Remaining(), 0U) << "draws left in the script";
  return {cards.Lines(), answers.Lines(), cards.Paragraphs()};
}

// An example line of a product or a quotient after the first: the head and the tail regular,
// the sign bold between them.
inline void ExpectBoldSignBetweenRegularRuns(const Paragraph& line, std::string_view sign,
                                             std::size_t at) {
  ASSERT_EQ(line.runs.size(), 3U) << "line " << at;
  EXPECT_EQ(line.runs[0].style, kRegular) << "line " << at;
  EXPECT_EQ(line.runs[1], (TextRun{std::string(sign), kBold})) << "line " << at;
  EXPECT_EQ(line.runs[2].style, kRegular) << "line " << at;
}

}  // namespace vertikon::testing
