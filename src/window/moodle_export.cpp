#include "moodle_export.h"

#include <array>

#include "atomic_file.h"
#include "gift.h"
#include "moodle_xml.h"

namespace vertikon {

void ExportForMoodle(SaveDialogs& dialogs, const std::string& proposedStem,
                     const SeriesExport& series) {
  static constexpr std::array<const FileType*, 2> kTypes = {&kMoodleXmlFileType, &kGiftFileType};
  const std::optional<ChosenFile> chosen = dialogs.AskForFileOfTypes(
      kMoodleExportTitle, proposedStem + kMoodleNameSuffix + ".xml", kTypes);
  if (!chosen) return;
  WriteFileAtomically(chosen->path,
                      chosen->type == &kGiftFileType ? Gift(series) : MoodleXml(series));
}

}  // namespace vertikon
