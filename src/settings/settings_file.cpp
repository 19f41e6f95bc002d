/*
 * Edits INI text in place and maps its keys to the program's settings structs. A read splits the
 * bytes into lines, finds the first matching section and key, and falls back to a default when the
 * value is missing or unusable. A change to the file goes through three steps: ReadForChange loads
 * the bytes or throws, the keys are altered in memory, and WriteIniFile replaces the file once.
 * The tables of IniKey drive both directions, so a key is spelled in one place. Readers check
 * values where a setting has fixed choices; writers store what they are given.
 */
#include "settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <system_error>
#include <vector>

#include "atomic_file.h"
#include "file_access.h"
#include "integer_text.h"
#include "scoring.h"

namespace vertikon {

namespace {

#ifdef _WIN32
// Used only when the text has no line end of its own to copy, as in a new file.
constexpr std::string_view kNativeLineEnd = "\r\n";
#else
constexpr std::string_view kNativeLineEnd = "\n";
#endif

// Strips spaces and tabs only; line ends are already cut off by SplitLines. The result still
// points into the caller's bytes, so it must not be used after those bytes change.
std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Folds only the letters A to Z, independent of the locale. Other bytes, such as those of Cyrillic
// letters in UTF-8, must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// One line of the file: where its text starts and ends (without the line end) and where
// the next line starts.
struct Line {
  // Offsets rather than pointers, so they stay meaningful until the text before them changes
  // length.
  std::size_t begin;
  std::size_t end;
  std::size_t next;
};

// Accepts "\n", "\r\n" and a lone "\r", even mixed in one file. "a\r\nb" gives {0, 1, 3} and {3,
// 4, 4}: a last line without a line end has next equal to end, which WriteString relies on. Empty
// text gives no lines, and a final line end adds no empty line after it.
std::vector<Line> SplitLines(const std::string& bytes) {
  std::vector<Line> lines;
  std::size_t begin = 0;
  while (begin < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", begin);
    std::size_t next = end;
    if (end == std::string::npos) {
      end = next = bytes.size();
    } else {
      next = end + 1;
      if (bytes[end] == '\r' && next < bytes.size() && bytes[next] == '\n') ++next;
    }
    lines.push_back({begin, end, next});
    begin = next;
  }
  return lines;
}

// The section named by a header line "[name]", if the line is one.
std::optional<std::string_view> SectionOf(std::string_view line) {
  // Text after the closing bracket is ignored, so "[Sheets] x" names Sheets. A line with no
  // closing bracket is no header and does not end the section before it.
  line = Trimmed(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  // The bracket opens at 0, so close is at least 1 and the count cannot wrap. "[]" yields an empty
  // name, which still counts as a header.
  return Trimmed(line.substr(1, close - 1));
}

bool IsComment(std::string_view line) {
  line = Trimmed(line);
  return !line.empty() && line.front() == ';';
}

// The key and value of a "key=value" line.
struct Entry {
  std::string_view key;
  std::string_view value;
  std::size_t valueBegin;  // offset of the value in the line
};

std::optional<Entry> EntryOf(std::string_view line) {
  // Comments and headers are ruled out first, since either may contain an equals sign:
  // ";BNumber=5" must not be taken for a key.
  if (IsComment(line) || SectionOf(line)) return std::nullopt;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  // The first equals sign divides the line, so "a=b=c" has the value "b=c". valueBegin is the
  // offset before trimming, so a replacement also covers the blanks after the sign.
  return Entry{Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)), equals + 1};
}

// The lines of the first section of that name: from its header to the next header.
struct SectionSpan {
  std::size_t header;
  std::size_t end;  // index one past its last line
};

std::optional<SectionSpan> FindSection(const std::string& bytes, const std::vector<Line>& lines,
                                       std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view text(bytes.data() + lines[i].begin, lines[i].end - lines[i].begin);
    const auto name = SectionOf(text);
    if (!name || !SameName(*name, section)) continue;
    std::size_t end = i + 1;
    // A header of any name ends the section, even a second one of the same name. Keys under such a
    // repeated header are therefore not found.
    while (end < lines.size() && !SectionOf(std::string_view(bytes.data() + lines[end].begin,
                                                             lines[end].end - lines[end].begin)))
      ++end;
    return SectionSpan{i, end};
  }
  return std::nullopt;
}

std::string_view TextOf(const std::string& bytes, const Line& line) {
  return std::string_view(bytes.data() + line.begin, line.end - line.begin);
}

}  // namespace

std::optional<std::string> IniText::ReadString(std::string_view section,
                                               std::string_view key) const {
  // Lines are split anew on each call because a write may have moved every offset after the
  // changed key.
  const std::vector<Line> lines = SplitLines(bytes_);
  const auto span = FindSection(bytes_, lines, section);
  if (!span) return std::nullopt;
  for (std::size_t i = span->header + 1; i < span->end; ++i) {
    const auto entry = EntryOf(TextOf(bytes_, lines[i]));
    // Copied into a string, as the entry only views bytes_ and a later write could move or
    // overwrite them.
    if (entry && SameName(entry->key, key)) return std::string(entry->value);
  }
  return std::nullopt;
}

std::int32_t IniText::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
  const auto text = ReadString(section, key);
  if (!text) return defaultValue;
  try {
    // Text that StrToInt rejects counts the same as a missing key, so a damaged value does not
    // stop the program from starting with its defaults.
    return StrToInt(*text);
  } catch (const ConversionError&) {
    return defaultValue;
  }
}

// The first line end found decides for all lines that are added. The views returned refer to
// constants and not to bytes_, so WriteString may go on using one while it changes the text.
std::string_view IniText::LineEnd() const {
  const std::size_t end = bytes_.find_first_of("\r\n");
  if (end == std::string::npos) return kNativeLineEnd;
  if (bytes_[end] == '\n') return "\n";
  return end + 1 < bytes_.size() && bytes_[end + 1] == '\n' ? "\r\n" : "\r";
}

// Handles three cases in turn: no such section, an existing key, and a new key in an existing
// section. The key and value go in unescaped, so a line end inside either would start a new line
// of the file.
void IniText::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const std::vector<Line> lines = SplitLines(bytes_);
  const std::string_view lineEnd = LineEnd();
  const std::string entryLine = std::string(key) + "=" + std::string(value);
  const auto span = FindSection(bytes_, lines, section);
  if (!span) {
    std::string added;
    // Without this, a last line lacking its line end would run together with the new header, which
    // would then no longer be recognised.
    if (!bytes_.empty() && bytes_.back() != '\n' && bytes_.back() != '\r') added += lineEnd;
    added += "[" + std::string(section) + "]";
    added += lineEnd;
    added += entryLine;
    added += lineEnd;
    bytes_ += added;
    return;
  }
  for (std::size_t i = span->header + 1; i < span->end; ++i) {
    const auto entry = EntryOf(TextOf(bytes_, lines[i]));
    if (!entry || !SameName(entry->key, key)) continue;
    // Only the value changes; the key keeps its spelling and spacing.
    const std::size_t valueBegin = lines[i].begin + entry->valueBegin;
    // Replaces everything from the equals sign to the end of the line: "BNumber = 7" set to 12
    // becomes "BNumber =12". The line end lies outside the range and is kept.
    bytes_.replace(valueBegin, lines[i].end - valueBegin, value);
    return;
  }
  // A new key goes after the section's last line that is not blank.
  std::size_t last = span->header;
  // Keeps blank lines that separate sections below the new key. In "[A]\nx=1\n\n[B]\n", adding y=2
  // to A inserts at offset 8, before the blank line. A section with only its header takes the key
  // directly under it.
  for (std::size_t i = span->header + 1; i < span->end; ++i)
    if (!Trimmed(TextOf(bytes_, lines[i])).empty()) last = i;
  const Line& after = lines[last];
  std::string inserted;
  if (after.next == after.end) inserted += lineEnd;  // the file ended without a line end
  inserted += entryLine;
  inserted += lineEnd;
  bytes_.insert(after.next, inserted);
}

void IniText::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteString(section, key, IntToStr(value));
}

namespace {

std::string PathBytes(const QString& path) { return QDir::toNativeSeparators(path).toStdString(); }

// The file's bytes; nothing when there is no file. A folder reads as nothing too: replacing
// it is refused by the write, as the write it is.
std::optional<std::string> ReadSettingsBytes(const QString& path, std::error_code& error) {
  std::optional<std::string> bytes =
      ReadSmallRegularFile(PathOfBytes(PathBytes(path)), kSettingsFileLimit, error);
  if (error == MakeErrorCode(NotAFile::Folder)) error.clear();
  return bytes;
}

}  // namespace

IniText ReadIniFile(const QString& path) {
  // The error is dropped, so an unreadable file looks empty here. Code that means to write the
  // text back must use ReadForChange instead, or it would lose the file's other content.
  std::error_code ignored;
  return IniText(ReadSettingsBytes(path, ignored).value_or(std::string()));
}

void WriteIniFile(const QString& path, const IniText& ini) {
  // Checked before the folder is created, so a refused text leaves nothing behind. Exactly 4194304
  // bytes still pass.
  if (ini.Bytes().size() > kSettingsFileLimit)
    throw FileWriteError("Не удалось записать файл \"" + PathBytes(path) +
                         "\": он стал бы больше 4 МиБ, а такой файл настроек программа не читает");
  const QString folder = QFileInfo(path).absolutePath();
  QDir().mkpath(folder);  // a failure here shows as the write's own error
  WriteFileAtomically(PathBytes(path), ini.Bytes(), SpecialFiles::Refuse);
}

namespace {

// A key of the settings file bound to a member of what it is read into; the member is
// written as a whole number (a flag as 0 or 1).
template <typename Settings, typename Field>
struct IniKey {
  std::string_view section;
  std::string_view key;
  // A pointer to member, so one table row serves both reading into and writing from any object of
  // the type.
  Field Settings::*field;

  std::int32_t Read(const IniText& ini, std::int32_t fallback) const {
    return ini.ReadInteger(section, key, fallback);
  }
  void Write(IniText& ini, const Settings& settings) const {
    ini.WriteInteger(section, key, static_cast<std::int32_t>(settings.*field));
  }
};

// In the order the keys are written, which is the order of a new file's sections.
constexpr IniKey<Parameters, std::int32_t> kParameterKeys[] = {
    {"MaxNumber", "MNumber", &Parameters::MaxNumberIndex},
    {"BegNumber", "BNumber", &Parameters::BegNumber},
    {"EndNumber", "ENumber", &Parameters::EndNumber},
    {"TypNumber", "TNumber", &Parameters::TypNumber},
};

}  // namespace

// Numbers come back as stored, without a range check; CardNumberOfField limits the card numbers
// later. The fallback 1 equals the defaults of the struct.
Parameters ParametersOf(const IniText& ini) {
  Parameters parameters;
  for (const auto& k : kParameterKeys) parameters.*k.field = k.Read(ini, 1);
  return parameters;
}

Parameters ReadParameters(const QString& path) { return ParametersOf(ReadIniFile(path)); }

namespace {

std::string ReadFailure(const QString& path, std::error_code error) {
  return "Не удалось прочитать файл \"" + PathBytes(path) + "\": " + FileErrorReason(error);
}

// What a change is written into. A file that exists but cannot be read must not be
// replaced by the changed keys alone.
IniText ReadForChange(const QString& path) {
  std::error_code error;
  IniText ini(ReadSettingsBytes(path, error).value_or(std::string()));
  // A missing file raises no error and starts from empty text. A folder gets past this point too,
  // and fails in the write.
  if (error) throw FileWriteError(ReadFailure(path, error));
  return ini;
}

}  // namespace

// Reads the file only for its error. For a folder the result is empty, because ReadSettingsBytes
// clears that error.
std::string SettingsReadFailure(const QString& path) {
  std::error_code error;
  ReadSettingsBytes(path, error);
  return error ? ReadFailure(path, error) : std::string();
}

void WriteParameters(const QString& path, const Parameters& parameters,
                     const SheetOptions* sheets) {
  // All keys are changed in one text and written once, so a failure cannot leave half of them new.
  // With no sheets given, the Sheets section stays as it is.
  IniText ini = ReadForChange(path);
  for (const auto& k : kParameterKeys) k.Write(ini, parameters);
  if (sheets != nullptr) WriteSheetOptions(ini, *sheets);
  WriteIniFile(path, ini);
}

namespace {

constexpr std::string_view kSheetsSection = "Sheets";

constexpr IniKey<SheetOptions, bool> kSheetFlags[] = {
    {kSheetsSection, "AnswerBlanks", &SheetOptions::answerBlanks},
    {kSheetsSection, "NameLine", &SheetOptions::nameLine},
    {kSheetsSection, "CutLines", &SheetOptions::cutLines},
    {kSheetsSection, "MarkingTable", &SheetOptions::markingTable},
    {kSheetsSection, "Landscape", &SheetOptions::landscape},
    {kSheetsSection, "TitleLine", &SheetOptions::titleLine},
    {kSheetsSection, "DateLine", &SheetOptions::dateLine},
    {kSheetsSection, "ScoreBox", &SheetOptions::scoreBox},
    {kSheetsSection, "QrCode", &SheetOptions::qrCode},
};
// Apart from the flags, as these are numbers that need checks other than 0 or 1.
constexpr IniKey<SheetOptions, int> kPerSheet = {kSheetsSection, "PerSheet",
                                                 &SheetOptions::cardsPerSheet};
constexpr IniKey<SheetOptions, int> kFontSize = {kSheetsSection, "FontSize",
                                                 &SheetOptions::fontSize};
constexpr IniKey<SheetOptions, std::int64_t> kClass = {kSheetsSection, "Class",
                                                       &SheetOptions::classId};
constexpr std::string_view kPaperKey = "Paper";

}  // namespace

SheetOptions ReadSheetOptions(const IniText& ini) {
  SheetOptions sheets;
  const SheetOptions defaults;
  const std::int32_t perSheet = kPerSheet.Read(ini, defaults.cardsPerSheet);
  // Each value is judged by itself: a bad one leaves its own default and does not disturb the
  // others.
  if (IsCardsPerSheetChoice(perSheet)) sheets.cardsPerSheet = perSheet;
  const std::int32_t fontSize = kFontSize.Read(ini, defaults.fontSize);
  // Zero is accepted besides the listed sizes.
  if (fontSize == 0 || IsFontSizeChoice(fontSize)) sheets.fontSize = fontSize;
  for (const auto& flag : kSheetFlags) {
    const std::int32_t value = flag.Read(ini, defaults.*flag.field);
    // Only 0 and 1 count; ScoreBox=2 keeps the default and is not taken as true.
    if (value == 0 || value == 1) sheets.*flag.field = value == 1;
  }
  sheets.paper = PaperAt(ini.ReadInteger(kSheetsSection, kPaperKey, PaperIndex(defaults.paper)));
  // A negative number, such as -3, reads as 0, the same as a missing key.
  sheets.classId = std::max(0, kClass.Read(ini, 0));
  return sheets;
}

void WriteSheetOptions(IniText& ini, const SheetOptions& sheets) {
  // In a file without the section, this first write creates it and the later keys follow in the
  // order of the calls.
  kPerSheet.Write(ini, sheets);
  kFontSize.Write(ini, sheets);
  for (const auto& flag : kSheetFlags) flag.Write(ini, sheets);
  ini.WriteInteger(kSheetsSection, kPaperKey, PaperIndex(sheets.paper));
  kClass.Write(ini, sheets);
}

namespace {

constexpr std::string_view kMarkingSection = "Marking";

constexpr IniKey<MarkScale, int> kScaleKeys[] = {
    {kMarkingSection, "Five", &MarkScale::lowestForFive},
    {kMarkingSection, "Four", &MarkScale::lowestForFour},
    {kMarkingSection, "Three", &MarkScale::lowestForThree},
};

}  // namespace

MarkScale ReadMarkScale(const IniText& ini) {
  const MarkScale defaults;
  MarkScale scale;
  for (const auto& k : kScaleKeys) scale.*k.field = k.Read(ini, defaults.*k.field);
  // The three limits are judged together, since each makes sense only beside the others. If the
  // mix of stored and default limits is refused, all three are replaced by the defaults.
  return ScaleProblem(scale) ? defaults : scale;
}

// Does not ask ScaleProblem: a scale it refuses would be stored, then read back as the default.
void WriteMarkScale(IniText& ini, const MarkScale& scale) {
  for (const auto& k : kScaleKeys) k.Write(ini, scale);
}

MarkScale ReadMarkScale(const QString& path) { return ReadMarkScale(ReadIniFile(path)); }

void WriteMarkScale(const QString& path, const MarkScale& scale) {
  IniText ini = ReadForChange(path);
  WriteMarkScale(ini, scale);
  WriteIniFile(path, ini);
}

bool ReadWrongOnly(const QString& path) {
  // Any number other than 1 reads as false. The key shares its section with the mark scale, and
  // neither writer touches the other's keys.
  return ReadIniFile(path).ReadInteger(kMarkingSection, "WrongOnly", 0) == 1;
}

void WriteWrongOnly(const QString& path, bool wrongOnly) {
  IniText ini = ReadForChange(path);
  ini.WriteInteger(kMarkingSection, "WrongOnly", wrongOnly ? 1 : 0);
  WriteIniFile(path, ini);
}

QString ReadSchoolJournal(const QString& path) {
  // A missing key and an empty value give the same empty string. Blanks around the address are
  // trimmed by the read.
  return QString::fromStdString(ReadIniFile(path).ReadString("Journal", "School").value_or(""));
}

void WriteSchoolJournal(const QString& path, const QString& address) {
  IniText ini = ReadForChange(path);
  ini.WriteString("Journal", "School", address.toStdString());
  WriteIniFile(path, ini);
}

QString SettingsFilePath() {
  const QString override = qEnvironmentVariable("VERTIKON_SETTINGS");
  if (!override.isEmpty()) return override;
  // The name follows the executable: "a.b.exe" gives "a.b.INI". The application object must exist
  // first, as Qt takes the path from it.
  const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                       QStringLiteral(".INI");
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath(name);
}

// The window's configuration folder is its program's name under the user's configuration
// folder, as Qt names it for a program without an organisation.
QString WindowSettingsFilePath() {
  // The same override as in SettingsFilePath, so when it is set both functions return one file.
  const QString override = qEnvironmentVariable("VERTIKON_SETTINGS");
  if (!override.isEmpty()) return override;
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
      .filePath(QStringLiteral("vertikon/vertikon.INI"));
}

}  // namespace vertikon
