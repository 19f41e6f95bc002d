#pragma once
// The settings file: an INI file of four one-key sections that carries the user's last
// parameters from one start to the next.
//
// IniText keeps the file as its bytes and changes only the line of the key it writes (or
// adds the key, or the section at the end), so other sections, keys, comments and line
// ends stay byte for byte. Sections and keys compare without regard to case. A file is
// replaced as a whole through WriteFileAtomically: a failed write leaves it as it was.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sheet_options.h"

namespace vertikon {

// scoring.h; not included, so that this header brings no marking names along.
struct MarkScale;

class IniText {
 public:
  explicit IniText(std::string bytes = {}) : bytes_(std::move(bytes)) {}

  // The value of the first such key of the first such section, or the default when the
  // section or key is missing or its value is not an integer.
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t defaultValue) const;
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

  // The value as it stands; value holds no line end.
  std::optional<std::string> ReadString(std::string_view section, std::string_view key) const;
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

  const std::string& Bytes() const { return bytes_; }

 private:
  std::string_view LineEnd() const;

  std::string bytes_;
};

// Far beyond any real settings file; a larger file is no settings file of ours, and this
// program never writes one.
inline constexpr std::size_t kSettingsFileLimit = 4 << 20;

// Whole-file access; a missing or unreadable file reads as empty, and so does anything that
// is no regular file of at most kSettingsFileLimit bytes (a FIFO, a device), which is never
// waited for or read.
IniText ReadIniFile(const QString& path);
// Throws FileWriteError naming the file, also when the text is over kSettingsFileLimit
// bytes: what is written must read back. The file is then left as it is.
void WriteIniFile(const QString& path, const IniText& ini);

// Why the file there cannot be read ("Не удалось прочитать файл ..."): too large, no regular
// file, no permission; empty when it can be read or there is none. Such a file reads as
// empty and is never replaced (WriteParameters refuses it).
std::string SettingsReadFailure(const QString& path);

// The four remembered parameters, each defaulting to 1.
struct Parameters {
  std::int32_t MaxNumberIndex = 1;
  std::int32_t BegNumber = 1;
  std::int32_t EndNumber = 1;
  std::int32_t TypNumber = 1;
  friend bool operator==(const Parameters&, const Parameters&) = default;
};

Parameters ParametersOf(const IniText& ini);
Parameters ReadParameters(const QString& path);
// Writes the four keys, and the section of the sheets' options when given, in one
// replacement of the file; throws FileWriteError, also when what is there is not a regular
// file to read (it is then left as it is).
void WriteParameters(const QString& path, const Parameters& parameters,
                     const SheetOptions* sheets = nullptr);

// The options of the sheets for a class, in a section of their own ("Sheets"); a missing
// key or a value that is not one of the choices reads as the default.
SheetOptions ReadSheetOptions(const IniText& ini);
void WriteSheetOptions(IniText& ini, const SheetOptions& sheets);
inline SheetOptions ReadSheetOptions(const QString& path) {
  return ReadSheetOptions(ReadIniFile(path));
}

// The lowest score of each mark, in a section of their own ("Marking"); a missing key, or
// a scale that ScaleProblem refuses, reads as the default scale.
MarkScale ReadMarkScale(const IniText& ini);
void WriteMarkScale(IniText& ini, const MarkScale& scale);
MarkScale ReadMarkScale(const QString& path);
// Changes the section in the file and nothing else; throws FileWriteError as WriteParameters.
void WriteMarkScale(const QString& path, const MarkScale& scale);
// Whether the marking window ticks the wrong items only instead of taking typed answers:
// the key WrongOnly of the same section, 1 or 0 (missing: typed answers).
bool ReadWrongOnly(const QString& path);
// Changes that key and nothing else; throws FileWriteError as WriteParameters.
void WriteWrongOnly(const QString& path, bool wrongOnly);

// The school's journal the window last worked on: its address without a password (the key
// School of the section [Journal]); empty for the journal file on this computer.
QString ReadSchoolJournal(const QString& path);
// Changes that key and nothing else; throws FileWriteError as WriteParameters.
void WriteSchoolJournal(const QString& path, const QString& address);

// $VERTIKON_SETTINGS when set; otherwise the executable's base name with ".INI" in the
// user's configuration folder.
QString SettingsFilePath();
// The window's settings file as another program of ours finds it (the tool reads the
// teacher's mark scale there): $VERTIKON_SETTINGS when set; otherwise the window's
// vertikon.INI in its configuration folder.
QString WindowSettingsFilePath();

}  // namespace vertikon
