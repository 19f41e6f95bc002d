#include "save_flow.h"

#include <array>

#include "atomic_file.h"
#include "integer_text.h"

namespace vertikon {

namespace {

struct Abbreviations {
  const char* integers;
  const char* decimalFractions;
};

// Indexed by OperationKind - 1.
constexpr std::array<Abbreviations, 7> kAbbreviations = {{
    {"СЦЧ", "СДД"},
    {"ВЦЧ", "ВДД"},
    {"СВЦЧ", "СВДД"},
    {"УЦЧ", "УДД"},
    {"ДЦЧ", "ДДД"},
    {"УДЦЧ", "УДДД"},
    {"АДсЦЧ", "АДсДД"},
}};

void SavePane(SaveDialogs& dialogs, const std::string& title, const std::string& proposedName,
              const PaneContent& pane, const DocumentFormat& format) {
  const std::optional<std::string> path = dialogs.AskForFile(title, proposedName, format);
  if (path) WriteFileAtomically(*path, format.write(ContentSource(pane)));
}

}  // namespace

std::string KindAbbreviation(int kind, NumberType numberType) {
  if (kind < 1 || kind > static_cast<int>(kAbbreviations.size())) return "";
  const Abbreviations& row = kAbbreviations[static_cast<std::size_t>(kind - 1)];
  return numberType == NumberType::Integers ? row.integers : row.decimalFractions;
}

std::string FileStem(const SaveControls& controls) {
  std::string stem =
      controls.numberType ? KindAbbreviation(controls.kind, *controls.numberType) : "";
  stem += '_';
  stem += controls.maxNumberText;
  stem += '_';
  AppendInt(stem, controls.firstCard);
  stem += '-';
  AppendInt(stem, controls.lastCard);
  return stem;
}

void SaveCardsAndAnswers(SaveDialogs& dialogs, const SaveControls& controls,
                         const PaneContent& cards, const PaneContent& answers,
                         const DocumentFormat& format) {
  const std::string stem = FileStem(controls);
  SavePane(dialogs, kCardsSaveTitle, stem + kCardsNameSuffix, cards, format);
  SavePane(dialogs, kAnswersSaveTitle, stem + kAnswersNameSuffix, answers, format);
}

}  // namespace vertikon
