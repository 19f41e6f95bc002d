#include "tool_marking.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "../files/atomic_file.h"
#include "../files/file_access.h"
#include "../files/standard_streams.h"
#include "marking_lines.h"

namespace vertikon {

namespace {

std::string StandardInput() {
  if (StandardInputIsClosed())
    throw AnswersFileError("Не удалось прочитать стандартный ввод: он закрыт");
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

// Input without a single printable character holds no line to mark: nothing or blanks, or
// bytes such as NULs that are no text. A control character among text is shown escaped.
void CheckAnswersText(const std::string& path, std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  const auto isControl = [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; };
  if (!std::all_of(bytes.begin(), bytes.end(), isControl)) return;
  const std::string what = path == "-" ? "стандартный ввод" : "файл \"" + path + "\"";
  const bool blank = bytes.find_first_not_of(" \t\r\n") == std::string_view::npos;
  throw AnswersFileError(
      "Не удалось прочитать " + what +
      (blank ? ": в нём нет ни одной строки" : ": это не текст, а двоичные данные"));
}

std::size_t MarkAnswersFile(const std::string& path, std::ostream& csv, std::ostream& faults) {
  const std::string bytes = AnswersFile(path);
  CheckAnswersText(path, bytes);
  csv << kMarkedLinesCsvHeader;
  std::size_t unread = 0;
  MarkEachLine(bytes, MarkScale{}, ReplayCards, [&](const MarkedLine& line) {
    csv << MarkedLineCsv(line);
    // At once, while the reason of the failed write is still at hand.
    if (!csv)
      throw FileWriteError("Не удалось записать стандартный вывод" + StandardOutputFailure());
    if (!line.read) {
      faults << FaultLine(line);
      ++unread;
    }
  });
  return unread;
}

}  // namespace vertikon
