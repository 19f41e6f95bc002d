#pragma once
// The Save button (BitBtn2Click): two save dialogs, the cards first and then the answers,
// each under a name proposed from the window's controls at the moment of saving, and
// each pane written as an RTF document through a temporary file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "card_model.h"
#include "memory_pane.h"

namespace vertikon {

// The controls that make the proposed names, as they are when Save is pressed.
struct SaveControls {
  OperationKind kind = 0;                // 1..kKindCount; 0: no operation chosen
  std::optional<NumberType> numberType;  // none: no number type chosen
  std::string maxNumberText;             // the max-number list as shown, "" for none
  std::string firstCardText;             // the text of the first-card field
  std::string lastCardText;              // the text of the last-card field
};

// "СЦЧ", "УДДД", ...; "" for a kind outside 1..kKindCount.
std::string KindAbbreviation(OperationKind kind, NumberType numberType);

// A spin field's value: its text as an integer, 1 (the field's minimum) when the text is
// not a whole number.
std::int32_t SpinFieldValue(std::string_view text);

// kind abbreviation + "_" + max number + "_" + first + "-" + last, e.g. СЦЧ_1000_1-30.
std::string FileStem(const SaveControls& controls);

inline constexpr char kCardsSaveTitle[] = "Сохранение карточек";
inline constexpr char kAnswersSaveTitle[] = "Сохранение ответов";
inline constexpr char kCardsNameSuffix[] = "_примеры";
inline constexpr char kAnswersNameSuffix[] = "_ответы";

// The save dialog as the save order uses it; file names and paths are UTF-8.
class SaveDialogs {
 public:
  virtual ~SaveDialogs() = default;
  // Shows the dialog with the title and the proposed name (no folder); the chosen path,
  // or none when the user cancels.
  virtual std::optional<std::string> AskForFile(const std::string& title,
                                                const std::string& proposedName) = 0;
};

// BitBtn2Click. Cancelling a dialog skips that pane only. A failed write throws
// FileWriteError (naming the file) at once, so after a failed save of the cards the
// answers dialog is not shown; the file that was there stays as it was.
void SaveCardsAndAnswers(SaveDialogs& dialogs, const SaveControls& controls,
                         const PaneContent& cards, const PaneContent& answers);

}  // namespace vertikon
