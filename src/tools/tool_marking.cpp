#include "tool_marking.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <iostream>
#include <optional>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "../files/file_access.h"
#include "journal.h"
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

StoredMark JournalMarkOf(ItemMark mark) {
  switch (mark) {
    case ItemMark::Right:
    case ItemMark::NotOnCard:
      return StoredMark::Right;
    case ItemMark::Wrong:
    case ItemMark::Unreadable:
      return StoredMark::Wrong;
    case ItemMark::NotAnswered:
      return StoredMark::Unanswered;
  }
  return StoredMark::Unanswered;
}

std::vector<ItemResult> ItemsOf(const MarkedLine& line, const QDateTime& now) {
  std::vector<ItemResult> items;
  for (std::size_t i = 0; i < line.result.items.size(); ++i)
    items.push_back({static_cast<int>(i) + 1, QString::fromStdString(line.answerTexts[i]).trimmed(),
                     JournalMarkOf(line.result.items[i]), now});
  return items;
}

struct JournalMarking {
  std::vector<std::string> students;  // for each line; "" for one of no work
  std::string fault;                  // why nothing was saved; "" when everything was
};

// Every line or none: a line not read, or a card no work holds, saves nothing at all.
JournalMarking RecordMarkedLines(const std::string& dataPath, std::span<const MarkedLine> lines) {
  const std::string nothingSaved = "Ничего не записано в журнал \"" + dataPath + "\": ";
  JournalMarking marking{std::vector<std::string>(lines.size()), {}};
  // A mistyped name must not leave a new empty journal behind.
  if (!QFileInfo::exists(QString::fromStdString(dataPath)))
    return {marking.students, nothingSaved + "нет такого файла.\n"};
  try {
    Journal journal = Journal::Open(QString::fromStdString(dataPath));
    std::vector<std::optional<Holding>> holdings;
    std::string unheld;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const MarkedLine& line = lines[i];
      holdings.push_back(
          line.read ? journal.WorkHolding(QString::fromStdString(line.seriesCode), line.card)
                    : std::nullopt);
      if (holdings.back())
        marking.students[i] = FullName(holdings.back()->student).toStdString();
      else if (line.read)
        unheld += "Строка " + std::to_string(line.lineNumber) + ": карточки " +
                  std::to_string(line.card) + " серии " + line.seriesCode +
                  " нет ни в одной работе журнала\n";
    }
    if (std::any_of(lines.begin(), lines.end(), [](const MarkedLine& line) { return !line.read; }))
      return {marking.students, nothingSaved + "не все строки прочитаны.\n"};
    if (!unheld.empty())
      return {marking.students, unheld + nothingSaved + "не все карточки в нём.\n"};
    const QDateTime now = QDateTime::currentDateTimeUtc();
    journal.InOneTransaction([&] {
      for (std::size_t i = 0; i < lines.size(); ++i)
        journal.SaveResults(holdings[i]->assignmentId, ItemsOf(lines[i], now));
    });
  } catch (const JournalError& error) {
    marking.fault = nothingSaved + error.what() + '\n';
  }
  return marking;
}

}  // namespace

ToolMarking MarkAnswersFile(const std::string& path, const MarkScale& scale,
                            const std::string& dataPath) {
  const std::vector<MarkedLine> lines = MarkLines(AnswersFile(path), scale);
  if (dataPath.empty()) return {MarkedLinesCsv(lines), FaultReport(lines)};
  const JournalMarking recorded = RecordMarkedLines(dataPath, lines);
  return {MarkedLinesCsv(lines, recorded.students), FaultReport(lines) + recorded.fault};
}

MarkScale SettingsMarkScale() { return ReadMarkScale(WindowSettingsFilePath()); }

}  // namespace vertikon
