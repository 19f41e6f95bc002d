#include "save_flow.h"

#include "atomic_file.h"
#include "integer_text.h"
#include "rtf_writer.h"

namespace vertikon {

namespace {

void SavePane(SaveDialogs& dialogs, const std::string& title, const std::string& proposedName,
              const PaneContent& pane) {
  const std::optional<std::string> path = dialogs.AskForFile(title, proposedName);
  if (path) WriteFileAtomically(*path, WriteRtf(pane));
}

}  // namespace

std::string KindAbbreviation(OperationKind kind, NumberType numberType) {
  const KindFacts* facts = FactsOf(kind);
  return facts ? facts->Abbreviation(numberType) : "";
}

std::int32_t SpinFieldValue(std::string_view text) {
  try {
    return StrToInt(text);
  } catch (const ConversionError&) {
    return 1;
  }
}

std::string FileStem(const SaveControls& controls) {
  std::string stem =
      controls.numberType ? KindAbbreviation(controls.kind, *controls.numberType) : "";
  stem += '_';
  stem += controls.maxNumberText;
  stem += '_';
  AppendInt(stem, SpinFieldValue(controls.firstCardText));
  stem += '-';
  AppendInt(stem, SpinFieldValue(controls.lastCardText));
  return stem;
}

void SaveCardsAndAnswers(SaveDialogs& dialogs, const SaveControls& controls,
                         const PaneContent& cards, const PaneContent& answers) {
  const std::string stem = FileStem(controls);
  SavePane(dialogs, kCardsSaveTitle, stem + kCardsNameSuffix, cards);
  SavePane(dialogs, kAnswersSaveTitle, stem + kAnswersNameSuffix, answers);
}

}  // namespace vertikon
