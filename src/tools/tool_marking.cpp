/*
 * Reads a whole answers file or standard input into memory, refuses it if it is too large or holds
 * no text, then marks it line by line through a callback that writes CSV rows and fault lines as
 * it goes. Reading and checking come first, so a bad file leaves the outputs untouched. The
 * journal variant wraps the same marking in one transaction and counts two kinds of failed line;
 * the first failure stops further saving, and a private exception undoes what was saved before it.
 */
#include "tool_marking.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <iostream>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "../files/atomic_file.h"
#include "../files/delimited_text.h"
#include "../files/file_access.h"
#include "../files/standard_streams.h"
#include "journal.h"
#include "marking_lines.h"
#include "marking_session.h"
#include "settings_file.h"

namespace vertikon {

namespace {

std::string StandardInput() {
  if (StandardInputIsClosed())
    throw AnswersFileError("Не удалось прочитать стандартный ввод: он закрыт");
  std::string text;
  char buffer[1 << 16];
  // read() fails on a short final block but leaves its bytes in the buffer, so gcount() keeps the
  // loop going for that block, and the next pass reads nothing and ends it. 70000 bytes arrive as
  // 65536 and then 4464.
  while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
    // Checked after each block, so an endless input is stopped at most one block past the limit.
    if (text.size() > kAnswersFileLimit)
      throw AnswersFileError("Не удалось прочитать стандартный ввод: " +
                             FileErrorReason(MakeErrorCode(NotAFile::TooLarge)));
  }
  // The end of input sets only eof and fail; bad means the stream broke and the text is
  // incomplete.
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
  // No error and no bytes together mean a missing file, which has no error code to explain it.
  if (!bytes) throw fail("нет такого файла");
  return std::move(*bytes);
}

// Input without a single printable character holds no line to mark: nothing or blanks, or
// bytes such as NULs that are no text. A control character among text is shown escaped.
void CheckAnswersText(const std::string& path, std::string_view bytes) {
  // The mark goes first: its bytes lie above 0x20 and would pass for text in an otherwise empty
  // file.
  bytes = WithoutByteOrderMark(bytes);
  const auto blankOrControl = [](char c) {
    return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
  };
  if (!std::all_of(bytes.begin(), bytes.end(), blankOrControl)) return;
  const std::string what = path == "-" ? "стандартный ввод" : "файл \"" + path + "\"";
  // Only chooses the message: "\r\n\r\n" is input without lines, while a single NUL among blanks
  // makes it binary data.
  const bool blank = bytes.find_first_not_of(" \t\r\n") == std::string_view::npos;
  throw AnswersFileError(
      "Не удалось прочитать " + what +
      (blank ? ": в нём нет ни одной строки" : ": это не текст, а двоичные данные"));
}

// At once, while the reason of the failed write is still at hand.
void CheckWritten(const std::ostream& csv) {
  if (!csv) throw FileWriteError("Не удалось записать стандартный вывод" + StandardOutputFailure());
}

std::string ReadAnswersText(const std::string& path) {
  std::string bytes = AnswersFile(path);
  CheckAnswersText(path, bytes);
  return bytes;
}

std::vector<ItemResult> ItemsOf(const MarkedLine& line, const QDateTime& now) {
  std::vector<ItemResult> items;
  // Items are numbered from 1 in the order of the answers. answerTexts must be at least as long as
  // result.items, as both are read at the same index.
  for (std::size_t i = 0; i < line.result.items.size(); ++i)
    items.push_back({static_cast<int>(i) + 1, QString::fromStdString(line.answerTexts[i]).trimmed(),
                     StoredMarkOf(line.result.items[i]), now});
  return items;
}

// Thrown out of the transaction to undo it once a line could not be saved.
class NothingSaved : public JournalError {
 public:
  using JournalError::JournalError;
};

}  // namespace

std::size_t MarkAnswersFile(const std::string& path, std::ostream& csv, std::ostream& faults,
                            const MarkScale& scale) {
  const std::string bytes = ReadAnswersText(path);
  csv << kMarkedLinesCsvHeader;
  std::size_t unread = 0;
  MarkEachLine(bytes, scale, ReplayCards, [&](const MarkedLine& line) {
    csv << MarkedLineCsv(line);
    CheckWritten(csv);
    if (!line.read) {
      faults << FaultLine(line);
      ++unread;
    }
  });
  return unread;
}

std::size_t MarkAnswersIntoJournal(const std::string& path, const std::string& dataPath,
                                   std::ostream& csv, std::ostream& faults,
                                   const MarkScale& scale) {
  const std::string bytes = ReadAnswersText(path);
  const QString journalPath = QString::fromStdString(dataPath);
  // A mistyped name must not leave a new empty journal behind.
  if (!QFileInfo::exists(journalPath))
    throw JournalError("Не удалось открыть журнал \"" + dataPath + "\": нет такого файла");
  Journal journal = Journal::Open(journalPath);
  const std::string nothingSaved = "Ничего не записано в журнал \"" + dataPath + "\": ";
  csv << kNamedLinesCsvHeader;
  std::size_t unread = 0;
  std::size_t unheld = 0;
  const QDateTime now = QDateTime::currentDateTimeUtc();
  try {
    journal.InOneTransaction([&] {
      MarkEachLine(bytes, scale, ReplayCards, [&](const MarkedLine& line) {
        const std::optional<Holding> holding =
            line.read ? journal.WorkHolding(QString::fromStdString(line.seriesCode), line.card)
                      : std::nullopt;
        csv << NamedLineCsv(line, holding ? FullName(holding->student).toStdString() : "");
        CheckWritten(csv);
        if (!line.read) {
          faults << FaultLine(line);
          ++unread;
        } else if (!holding) {
          faults << "Строка " << line.lineNumber << ": карточки " << line.card << " серии "
                 << line.seriesCode << " нет ни в одной работе журнала\n";
          ++unheld;
        } else if (unread + unheld == 0) {
          // Reached only while no line has failed, since a failure undoes the transaction anyway;
          // later lines are still marked and reported.
          journal.SaveResults(holding->assignmentId, ItemsOf(line, now));
        }
      });
      // Thrown only after the last line, so that faults names every bad line and not just the
      // first.
      if (unread > 0) throw NothingSaved(nothingSaved + "не все строки прочитаны.\n");
      if (unheld > 0) throw NothingSaved(nothingSaved + "не все карточки в нём.\n");
    });
  } catch (const NothingSaved& refusal) {
    // This handler has to precede the one for the base class JournalError, which would add the
    // prefix a second time and raise the count.
    faults << refusal.what();
  } catch (const JournalError& error) {
    faults << nothingSaved << error.what() << '\n';
    // The extra one keeps the count above zero when every line was good and only the journal
    // failed.
    return unread + unheld + 1;
  }
  return unread + unheld;
}

MarkScale SettingsMarkScale() { return ReadMarkScale(WindowSettingsFilePath()); }

}  // namespace vertikon
