#pragma once
// What a teacher chooses for the sheets of a class: kept in the settings file, given to
// the tool on its command line, laid out by the output. Plain standard C++ data on the
// marking floor, below the settings and the output, which both read it and include none of
// each other: the sheets are what a class writes on and the marking reads back.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vertikon {

// The papers, in the order the sheets dialog offers them; a paper's index in kPapers is
// also the number the settings file stores for it.
enum class Paper { A4, Letter };

struct PaperFacts {
  Paper paper;
  std::string_view name;      // the dialog's: "A4"
  std::string_view toolName;  // the command line's: "a4"
};

inline constexpr std::array<PaperFacts, 2> kPapers = {{
    {Paper::A4, "A4", "a4"},
    {Paper::Letter, "Letter", "letter"},
}};

constexpr int PaperIndex(Paper paper) {
  for (std::size_t i = 0; i < kPapers.size(); ++i)
    if (kPapers[i].paper == paper) return static_cast<int>(i);
  return 0;
}

// The paper at an index; A4 for an index outside the list.
constexpr Paper PaperAt(int index) {
  return index >= 0 && index < static_cast<int>(kPapers.size())
             ? kPapers[static_cast<std::size_t>(index)].paper
             : Paper::A4;
}

// The paper of a command line's name, none for another text.
constexpr std::optional<Paper> PaperNamed(std::string_view toolName) {
  for (const PaperFacts& facts : kPapers)
    if (facts.toolName == toolName) return facts.paper;
  return std::nullopt;
}

struct SheetOptions {
  int cardsPerSheet = 6;  // one of kCardsPerSheetChoices
  int fontSize = 0;       // points, one of kFontSizeChoices; 0: the largest that fits
  bool answerBlanks = true;
  bool nameLine = true;
  bool cutLines = true;
  bool markingTable = true;
  bool titleLine = true;  // "Все действия, числа до 1 000 000"
  bool dateLine = false;  // "Дата ______" beside the card's header
  bool scoreBox = true;   // "Верно: ___ из 12   Оценка: ___" below the examples
  bool qrCode = true;     // the card's series and number as a QR code in its corner
  Paper paper = Paper::A4;
  bool landscape = false;
  // The class whose students' names the cards carry (the journal's id); 0: none.
  std::int64_t classId = 0;
  friend bool operator==(const SheetOptions&, const SheetOptions&) = default;
};

inline constexpr std::array<int, 5> kCardsPerSheetChoices = {1, 2, 4, 6, 8};
inline constexpr std::array<int, 7> kFontSizeChoices = {12, 14, 16, 18, 20, 24, 28};

inline bool IsCardsPerSheetChoice(int value) {
  for (const int choice : kCardsPerSheetChoices)
    if (choice == value) return true;
  return false;
}

inline bool IsFontSizeChoice(int value) {
  for (const int choice : kFontSizeChoices)
    if (choice == value) return true;
  return false;
}

}  // namespace vertikon
