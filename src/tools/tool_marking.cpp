#include "tool_marking.h"

#include <iostream>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "../files/file_access.h"
#include "marking_lines.h"
#include "settings_file.h"

namespace vertikon {

namespace {

std::string StandardInput() {
  std::string text;
  char buffer[1 << 16];
  while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
    if (text.size() > kAnswersFileLimit)
      throw AnswersFileError("Не удалось прочитать стандартный ввод: " +
                             FileErrorReason(MakeErrorCode(NotAFile::TooLarge)));
  }
  if (std::cin.bad()) throw AnswersFileError("Не удалось прочитать стандартный ввод");
  return text;
}

std::string AnswersFile(const std::string& path) {
  if (path == "-") return StandardInput();
  const auto fail = [&path](const std::string& why) {
    return AnswersFileError("Не удалось прочитать файл \"" + path + "\": " + why);
  };
  std::error_code error;
  std::optional<std::string> bytes =
      ReadSmallRegularFile(PathOfBytes(path), kAnswersFileLimit, error);
  if (error) throw fail(FileErrorReason(error));
  if (!bytes) throw fail("нет такого файла");
  return std::move(*bytes);
}

}  // namespace

ToolMarking MarkAnswersFile(const std::string& path, const MarkScale& scale) {
  const std::vector<MarkedLine> lines = MarkLines(AnswersFile(path), scale);
  return {MarkedLinesCsv(lines), FaultReport(lines)};
}

MarkScale SettingsMarkScale() { return ReadMarkScale(WindowSettingsFilePath()); }

}  // namespace vertikon
