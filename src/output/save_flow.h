#pragma once
// The Save button (BitBtn2Click): two save dialogs, the cards first and then the answers,
// each under a name proposed from the window's controls at the moment of saving, and
// each pane written as a document of the chosen format (the window's: RTF) through a
// temporary file.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "card_model.h"
#include "document_format.h"
#include "memory_pane.h"

namespace vertikon {

// The controls that make the proposed names, as they are when Save is pressed.
struct SaveControls {
  OperationKind kind = 0;                // 1..kKindCount; 0: no operation chosen
  std::optional<NumberType> numberType;  // none: no number type chosen
  std::string maxNumberText;             // the max-number list as shown, "" for none
  std::int32_t firstCard = 1;            // the first-card field's value
  std::int32_t lastCard = 1;             // the last-card field's value
};

// "СЦЧ", "УДДД", ...; "" for a kind outside 1..kKindCount.
std::string KindAbbreviation(OperationKind kind, NumberType numberType);

// kind abbreviation + "_" + max number + "_" + first + "-" + last, e.g. СЦЧ_1000_1-30.
std::string FileStem(const SaveControls& controls);

inline constexpr char kCardsSaveTitle[] = "Сохранение карточек";
inline constexpr char kAnswersSaveTitle[] = "Сохранение ответов";
inline constexpr char kCardsNameSuffix[] = "_примеры";
inline constexpr char kAnswersNameSuffix[] = "_ответы";

// The save dialog as the save order uses it; file names and paths are UTF-8.
// A path the user chose, and the format whose file type was chosen with it.
struct ChosenFile {
  std::string path;
  const DocumentFormat* format = nullptr;
};

class SaveDialogs {
 public:
  virtual ~SaveDialogs() = default;
  // Shows the dialog with the title, the proposed name (no folder) and the format's file
  // type; the chosen path, or none when the user cancels.
  virtual std::optional<std::string> AskForFile(const std::string& title,
                                                const std::string& proposedName,
                                                const DocumentFormat& format) = 0;
  // The same with the file types of several formats, the first chosen. By default the
  // first format's dialog, and the format whose suffix the chosen name ends in.
  virtual std::optional<ChosenFile> AskForFileOfFormats(
      const std::string& title, const std::string& proposedName,
      std::span<const DocumentFormat* const> formats);
};

// BitBtn2Click. Cancelling a dialog skips that pane only. A failed write throws
// FileWriteError (naming the file) at once, so after a failed save of the cards the
// answers dialog is not shown; the file that was there stays as it was.
void SaveCardsAndAnswers(SaveDialogs& dialogs, const SaveControls& controls,
                         const PaneContent& cards, const PaneContent& answers,
                         const DocumentFormat& format);

}  // namespace vertikon
