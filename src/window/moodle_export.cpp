/*
 * Offers Moodle XML first and GIFT second, and lets the format that comes back pick the writer.
 */
#include "moodle_export.h"

#include <array>

#include "atomic_file.h"
#include "gift.h"
#include "moodle_xml.h"

namespace vertikon {

void ExportForMoodle(SaveDialogs& dialogs, const std::string& proposedStem,
                     const SeriesExport& series) {
  static constexpr std::array<const DocumentFormat*, 2> kFormats = {&kMoodleXmlFormat,
                                                                    &kGiftFormat};
  const std::optional<ChosenFile> chosen = dialogs.AskForFileOfFormats(
      kMoodleExportTitle, proposedStem + kMoodleNameSuffix + ".xml", kFormats);
  if (!chosen) return;
  // Formats are told apart by address, not by file ending: whatever is not kGiftFormat itself is
  // written as XML.
  WriteFileAtomically(chosen->path,
                      chosen->format == &kGiftFormat ? Gift(series) : MoodleXml(series));
}

}  // namespace vertikon
