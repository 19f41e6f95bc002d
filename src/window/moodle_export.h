#pragma once
// «Экспорт для Moodle…»: the cards that the sheets show, as a file for Moodle's question
// bank, in the format whose file type the teacher chooses in the save dialog (Moodle XML
// or GIFT).

#include <string>

#include "save_flow.h"
#include "series_export.h"

namespace vertikon {

inline constexpr char kMoodleExportTitle[] = "Экспорт для Moodle";
inline constexpr char kMoodleNameSuffix[] = "_moodle";

// Asks for the file and writes it in place of what was there; nothing when the teacher
// cancels. Throws FileWriteError naming the file when it cannot be written.
void ExportForMoodle(SaveDialogs& dialogs, const std::string& proposedStem,
                     const SeriesExport& series);

}  // namespace vertikon
