/*
 * Builds the proposed file names from the window's controls and saves the two panes one after the
 * other. Each pane is asked for, formatted and written before the next dialog opens, and the
 * dialogs are reached only through the SaveDialogs interface.
 */
#include "save_flow.h"

#include "atomic_file.h"
#include "integer_text.h"

namespace vertikon {

namespace {

void SavePane(SaveDialogs& dialogs, const std::string& title, const std::string& proposedName,
              const PaneContent& pane, const DocumentFormat& format) {
  const std::optional<std::string> path = dialogs.AskForFile(title, proposedName, format);
  if (path) WriteFileAtomically(*path, format.write(ContentSource(pane)));
}

}  // namespace

std::string KindAbbreviation(OperationKind kind, NumberType numberType) {
  const KindFacts* facts = FactsOf(kind);
  return facts ? facts->Abbreviation(numberType) : "";
}

// The separators are written even when a part is empty: without a number type the stem is
// "_1000_1-30", and without a maximum it is "СЦЧ__1-30".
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

std::optional<ChosenFile> SaveDialogs::AskForFileOfFormats(
    const std::string& title, const std::string& proposedName,
    std::span<const DocumentFormat* const> formats) {
  std::optional<std::string> path = AskForFile(title, proposedName, *formats.front());
  if (!path) return std::nullopt;
  // The name is examined before the path is moved into the result, which keeps a pointer to the
  // format, not a copy.
  const DocumentFormat& format = FormatOfName(*path, formats);
  return ChosenFile{std::move(*path), &format};
}

void SaveCardsAndAnswers(SaveDialogs& dialogs, const SaveControls& controls,
                         const PaneContent& cards, const PaneContent& answers,
                         const DocumentFormat& format) {
  // Built once, so both files share the same stem.
  const std::string stem = FileStem(controls);
  SavePane(dialogs, kCardsSaveTitle, stem + kCardsNameSuffix, cards, format);
  SavePane(dialogs, kAnswersSaveTitle, stem + kAnswersNameSuffix, answers, format);
}

}  // namespace vertikon
