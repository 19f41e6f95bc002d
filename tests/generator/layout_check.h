#pragma once
// An independent check of how a run lays out its cards: per card, the header, twelve
// examples with the notation of each operand, the signs' styles and the answer line,
// recomputed from the card's operand table and print order. A card of decimal fractions is
// read from its thousandths, written and computed here without the generator's routines.

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "card_model.h"
#include "generation_run.h"
#include "integer_text.h"
#include "memory_pane.h"
#include "operand_cells.h"

namespace vertikon::testing {

struct CardSnapshot {
  std::int32_t card;
  SlotPairs table;
  std::array<int, kSlotCount> order;  // slot printed at position p + 1
  bool decimal = false;
  // Slot s at index s - 1: the thousandths of a card of decimal fractions.
  ThousandthsTable Fractions() const { return ThousandthsOf(table); }
  // The whole numbers of a card of integers.
  OperandPair Whole(int slot) const { return WholePair(table[slot]); }
};

// Runs cards first..last and keeps each card's table and order.
inline std::vector<CardSnapshot> RunAndSnapshot(const RunParameters& parameters, MemoryPane& cards,
                                                MemoryPane& answers) {
  std::vector<CardSnapshot> snapshots;
  RunHooks hooks;
  hooks.onCardFilled = [&](const CardModel& m) {
    CardSnapshot snapshot{m.CardNumber, m.OperandTable, {}, !m.Integers()};
    for (int p = 1; p <= kSlotCount; ++p)
      snapshot.order[static_cast<std::size_t>(p - 1)] = m.ExampleOrder[p];
    snapshots.push_back(snapshot);
  };
  HeadlessRun(parameters, cards, answers, hooks);
  return snapshots;
}

inline std::int64_t ResultOf(int kind, int slot, OperandPair pair) {
  switch (OperationOf(kind, slot)) {
    case Operation::Add:
      return std::int64_t{pair.first} + pair.second;
    case Operation::Subtract:
      return std::int64_t{pair.first} - pair.second;
    case Operation::Multiply:
      return std::int64_t{pair.first} * pair.second;
    case Operation::Divide:
      return pair.first / pair.second;
  }
  return 0;
}

// Thousandths in the written form: the comma, no trailing zeros, no -0.
inline std::string ThousandthsText(std::int64_t thousandths) {
  std::string digits = std::to_string(std::llabs(thousandths));
  while (digits.size() < 4) digits.insert(0, "0");
  std::string text = digits.substr(0, digits.size() - 3) + "," + digits.substr(digits.size() - 3);
  while (text.back() == '0') text.pop_back();
  if (text.back() == ',') text.pop_back();
  return thousandths < 0 ? "-" + text : text;
}

// The exact result in thousandths, or none when it has more than three places.
inline std::optional<std::int64_t> ThousandthsResultOf(int kind, int slot, std::int64_t a,
                                                       std::int64_t b) {
  switch (OperationOf(kind, slot)) {
    case Operation::Add:
      return a + b;
    case Operation::Subtract:
      return a - b;
    case Operation::Multiply:
      if ((a * b) % 1000 != 0) return std::nullopt;
      return a * b / 1000;
    case Operation::Divide:
      if (b == 0 || (a * 1000) % b != 0) return std::nullopt;
      return a * 1000 / b;
  }
  return std::nullopt;
}

inline const char* SignOf(int kind, int slot) {
  switch (OperationOf(kind, slot)) {
    case Operation::Add:
      return " + ";
    case Operation::Subtract:
      return " - ";
    case Operation::Multiply:
      return " \u00B7 ";
    case Operation::Divide:
      return " : ";
  }
  return "";
}

// Returns a description of the first difference, or "" when the card is laid out right.
inline std::string CheckCardLayout(int kind, const CardSnapshot& s,
                                   const std::vector<Paragraph>& cardParagraphs, std::size_t cardAt,
                                   const std::vector<Paragraph>& answerParagraphs,
                                   std::size_t answerAt) {
  const std::string where = "card " + IntToStr(s.card) + ": ";
  if (cardAt + 14 > cardParagraphs.size() || answerAt + 3 > answerParagraphs.size())
    return where + "missing paragraphs";
  const std::string id = IntToStr(kind) + "." + IntToStr(s.card) + ".";
  if (cardParagraphs[cardAt] != Paragraph{{{"Вариант " + id, kBoldItalic}}})
    return where + "header";
  if (answerParagraphs[answerAt] != Paragraph{{{id, kBoldItalic}}}) return where + "answer header";
  if (!cardParagraphs[cardAt + 13].runs.empty()) return where + "no empty line after the card";
  if (!answerParagraphs[answerAt + 2].runs.empty()) return where + "no empty line after answers";

  int positiveFirst = 0, negativeFirst = 0, positiveSecond = 0;
  std::string answerLine;
  for (int p = 1; p <= kSlotCount; ++p) {
    const int slot = s.order[static_cast<std::size_t>(p - 1)];
    const std::int64_t a = s.decimal ? s.table[slot].first.thousandths : s.Whole(slot).first;
    const std::int64_t b = s.decimal ? s.table[slot].second.thousandths : s.Whole(slot).second;
    auto text = [&s](std::int64_t v) { return s.decimal ? ThousandthsText(v) : IntToStr(v); };
    std::string first;
    if (a > 0) {
      const int phase = (++positiveFirst + s.card) % 3;
      const std::string n = text(a);
      first = phase == 1 ? n : phase == 2 ? "+" + n : "(+" + n + ")";
    } else if (a < 0) {
      const bool odd = (++negativeFirst + s.card) % 2 == 1;
      first = odd ? text(a) : "(" + text(a) + ")";
    } else {
      first = "0";
    }
    std::string second;
    if (b > 0) {
      const bool odd = (++positiveSecond + s.card) % 2 == 1;
      second = odd ? text(b) : "(+" + text(b) + ")";
    } else if (b < 0) {
      second = "(" + text(b) + ")";
    } else {
      second = "0";
    }
    const std::string head = IntToStr(p) + ") " + first;
    const std::string tail = second + (p == 12 ? "." : ";");
    const std::string sign = SignOf(kind, slot);
    const bool strong = sign == std::string(" \u00B7 ") || sign == " : ";
    Paragraph expected;
    const TextStyle headStyle = p == 1 ? kBoldItalic : kRegular;
    if (strong) {
      expected.runs = {{head, headStyle}, {sign, kBold}, {tail, kRegular}};
    } else if (p == 1) {
      expected.runs = {{head, kBoldItalic}, {sign + tail, kRegular}};
    } else {
      expected.runs = {{head + sign + tail, kRegular}};
    }
    if (cardParagraphs[cardAt + static_cast<std::size_t>(p)] != expected)
      return where + "example " + IntToStr(p) + " reads \"" +
             cardParagraphs[cardAt + static_cast<std::size_t>(p)].Text() + "\", expected \"" +
             expected.Text() + "\" (or its styles differ)";
    std::string result;
    if (s.decimal) {
      const std::optional<std::int64_t> exact = ThousandthsResultOf(kind, slot, a, b);
      if (!exact) return where + "example " + IntToStr(p) + " has no exact result";
      result = ThousandthsText(*exact);
    } else {
      result = IntToStr(ResultOf(kind, slot, s.Whole(slot)));
    }
    answerLine += IntToStr(p) + ")\u00A0" + result + (p == 12 ? "." : "; ");
  }
  if (answerParagraphs[answerAt + 1] != Paragraph{{{answerLine, kBoldItalic}}})
    return where + "answer line \"" + answerParagraphs[answerAt + 1].Text() + "\", expected \"" +
           answerLine + "\"";
  return "";
}

// Checks every card of a run made by RunAndSnapshot.
inline std::string CheckRunLayout(int kind, const std::vector<CardSnapshot>& snapshots,
                                  const MemoryPane& cards, const MemoryPane& answers) {
  const auto cardParagraphs = cards.Paragraphs();
  const auto answerParagraphs = answers.Paragraphs();
  if (cardParagraphs.size() != snapshots.size() * 14 ||
      answerParagraphs.size() != snapshots.size() * 3)
    return "paragraph count";
  for (std::size_t i = 0; i < snapshots.size(); ++i) {
    std::string problem =
        CheckCardLayout(kind, snapshots[i], cardParagraphs, i * 14, answerParagraphs, i * 3);
    if (!problem.empty()) return problem;
  }
  return "";
}

}  // namespace vertikon::testing
