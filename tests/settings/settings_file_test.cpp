// The INI layer and the four Parameters on real files, without a window: what reads as a
// default, what a write may change, and what a failed write must leave alone.

#include "settings_file.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>

#include "atomic_file.h"
#include "file_faults.h"
#include "scoring.h"

namespace vertikon {
namespace {

// Names match regardless of case and blanks around a key or value are dropped, so "  bnumber =
// -17  " answers BegNumber/BNumber with -17. Of two lines with the same key the first counts:
// "ENumber=abc" gives the default even though a usable "ENumber=5" follows it.
TEST(IniTextTest, ReadsIntegersAndFallsBackToTheDefault) {
  const IniText ini(
      "; a comment\n"
      "[MaxNumber]\nMNumber=3\n"
      "[begnumber]\n  bnumber =  -17  \n"
      "[EndNumber]\nENumber=abc\nENumber=5\n"
      "[TypNumber]\nTNumber=\n"
      "[Wide]\nValue=99999999999\nHalf=1.5\nHex=0x10\nPlus=+8\n"
      "[Empty]\n");
  struct Case {
    const char* section;
    const char* key;
    std::int32_t value;
  };
  // A number must fit 32 bits and be decimal from end to end. 99999999999 is not clamped, and
  // neither 1.5 nor 0x10 is read up to its first odd character, which would give 1 and 0. An empty
  // value counts as none, while a leading plus is accepted.
  const Case cases[] = {
      {"MaxNumber", "MNumber", 3},  {"MAXNUMBER", "mnumber", 3},  {"BegNumber", "BNumber", -17},
      {"EndNumber", "ENumber", 42}, {"TypNumber", "TNumber", 42}, {"Wide", "Value", 42},
      {"Wide", "Half", 42},         {"Wide", "Hex", 42},          {"Wide", "Plus", 8},
      {"Empty", "Key", 42},         {"Missing", "MNumber", 42},   {"MaxNumber", "Other", 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    // 42 stands nowhere in the text above, so getting it back can only mean that the default was
    // used.
    EXPECT_EQ(ini.ReadInteger(c.section, c.key, 42), c.value);
  }
}

// Whole texts are compared byte for byte, so a changed line end, a lost comment or a respelled key
// fails the test just as a wrong number does.
TEST(IniTextTest, WritingChangesOnlyTheValueAndKeepsEverythingElse) {
  struct Case {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    std::int32_t value;
    std::string after;
  };
  // A replaced value takes the blanks after "=" with it, but the key's spelling and the blank
  // before "=" stay: "mnumber = 3" becomes "mnumber =-4". A new key goes before the blank line
  // that closes its section. An unterminated last line gets a line end only when something has to
  // follow it. The last case holds bytes that are not valid UTF-8, so decoding and encoding the
  // text again would damage it.
  const Case cases[] = {
      {"new file", "", "MaxNumber", "MNumber", 1, "[MaxNumber]\nMNumber=1\n"},
      {"value replaced, case kept", "; c\r\n[maxnumber]\r\nmnumber = 3\r\n[X]\r\nA=1\r\n",
       "MaxNumber", "MNumber", -4, "; c\r\n[maxnumber]\r\nmnumber =-4\r\n[X]\r\nA=1\r\n"},
      {"key added after the section's last line", "[BegNumber]\r\nOther=1\r\n\r\n[Next]\r\nK=2\r\n",
       "BegNumber", "BNumber", 7, "[BegNumber]\r\nOther=1\r\nBNumber=7\r\n\r\n[Next]\r\nK=2\r\n"},
      {"section appended in the file's line ends", "[Other]\r\nK=v ; kept\r\n", "TypNumber",
       "TNumber", 2, "[Other]\r\nK=v ; kept\r\n[TypNumber]\r\nTNumber=2\r\n"},
      {"file without a final line end", "[Other]\nK=v", "EndNumber", "ENumber", 5,
       "[Other]\nK=v\n[EndNumber]\nENumber=5\n"},
      {"key of an unterminated last line", "[EndNumber]\nENumber=1", "EndNumber", "ENumber", 12,
       "[EndNumber]\nENumber=12"},
      {"a commented-out key is not the key", "[MaxNumber]\n;MNumber=3\n", "MaxNumber", "MNumber", 0,
       "[MaxNumber]\n;MNumber=3\nMNumber=0\n"},
      {"bytes beyond ASCII kept", "[Заметки]\nТекст=привет\xA0\xFF\n", "MaxNumber", "MNumber", 1,
       "[Заметки]\nТекст=привет\xA0\xFF\n[MaxNumber]\nMNumber=1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IniText ini(c.before);
    ini.WriteInteger(c.section, c.key, c.value);
    EXPECT_EQ(ini.Bytes(), c.after);
    // Reading back shows that the written key is the one a reader finds, even where the file
    // spells it in another case; 99 is written by none of the cases.
    EXPECT_EQ(ini.ReadInteger(c.section, c.key, 99), c.value);
  }
}

// Holds one of the four keys among foreign content, with "\r\n" ends. A file made anew has "\n"
// ends and no [Window], so the two cannot be mistaken for each other.
const std::string kStored = "; mine\r\n[Window]\r\nLeft=10\r\n[MaxNumber]\r\nMNumber=4\r\n";
// Four different numbers, in the order MNumber, BNumber, ENumber, TNumber, so that two swapped
// keys would show.
const Parameters kChanged{2, 30, 40, 1};

class ParametersFileFault : public ::testing::TestWithParam<testing::WriteFaultCase> {};

TEST_P(ParametersFileFault, NamesTheFileAndLeavesEveryFileAsItWas) {
  testing::FaultyFolder folder(GetParam().fault, "vertikon.INI", kStored);
  // GTEST_SKIP leaves the test at once, so a fault that cannot be produced here is reported as
  // skipped before anything is struck.
  if (!folder.Unavailable().empty()) GTEST_SKIP() << folder.Unavailable();
  folder.Strike();
  // Listed after Strike, so that whatever the fault itself did to the folder is not blamed on the
  // write.
  const auto before = testing::FilesUnder(folder.Root());
  // If nothing is thrown this text stays and fails the comparison below, so a write that silently
  // succeeds is caught too.
  std::string message = "<no error>";
  try {
    WriteParameters(QString::fromStdString(folder.Target()), kChanged);
  } catch (const FileWriteError& error) {
    message = error.what();
  }
  folder.Heal();
  EXPECT_EQ(message, testing::WriteFailure(folder.Target(), GetParam().reason));
  EXPECT_EQ(testing::FilesUnder(folder.Root()), before);
}

// A vanished folder is made again, as on a first start (see the test below).
INSTANTIATE_TEST_SUITE_P(Faults, ParametersFileFault,
                         ::testing::ValuesIn(std::begin(testing::kWriteFaults),
                                             std::end(testing::kWriteFaults) - 1),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Binary mode keeps "\r\n" as it is on each platform. A file that cannot be opened gives an empty
// string, not an error.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(ParametersFileTest, AFileOrFolderThatVanishedIsWrittenAnewAsOnAFirstStart) {
  const std::string fresh =
      "[MaxNumber]\nMNumber=2\n[BegNumber]\nBNumber=30\n[EndNumber]\nENumber=40\n"
      "[TypNumber]\nTNumber=1\n";
  // Only the second round strikes the fault. The first leaves the folder in place and removes just
  // the file, and both must end with the same bytes.
  for (const bool folderToo : {false, true}) {
    SCOPED_TRACE(folderToo ? "folder vanished" : "file vanished");
    testing::FaultyFolder folder(testing::FileFault::FolderVanished, "vertikon.INI", kStored);
    if (folderToo)
      folder.Strike();
    else
      std::filesystem::remove(folder.Target());
    WriteParameters(QString::fromStdString(folder.Target()), kChanged);
    EXPECT_EQ(FileBytes(folder.Target()), fresh);
  }
}

TEST(ParametersFileTest, TheLimitsOfThirtyTwoBitsGoThroughTheFileUnchanged) {
  const QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("vertikon.INI"));
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // The minimum has no positive counterpart in 32 bits, so a reader that parsed the digits first
  // and negated them afterwards would overflow on it.
  const Parameters limits{kMin, kMax, 0, -1};
  WriteParameters(path, limits);
  EXPECT_EQ(ReadParameters(path), limits);
  EXPECT_EQ(FileBytes(path.toStdString()),
            "[MaxNumber]\nMNumber=-2147483648\n[BegNumber]\nBNumber=2147483647\n"
            "[EndNumber]\nENumber=0\n[TypNumber]\nTNumber=-1\n");
}

// A file that the four keys would take past the limit is refused and kept; one that they
// take to the limit exactly is written and reads back.
TEST(ParametersFileTest, WhatIsWrittenReadsBackAndAFileIsNeverTakenPastTheLimit) {
  // These 90 bytes are what the write appends, since the file below contains nothing but a
  // comment.
  const std::string keys =
      "[MaxNumber]\nMNumber=2\n[BegNumber]\nBNumber=30\n[EndNumber]\nENumber=40\n"
      "[TypNumber]\nTNumber=1\n";
  // The finished file would be at the limit, one byte past it, and 90 bytes past it. In the last
  // round the existing file already fills the limit exactly, so it is still readable but has no
  // room for the keys.
  for (const std::size_t over : {std::size_t{0}, std::size_t{1}, keys.size()}) {
    SCOPED_TRACE(over);
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("vertikon.INI"));
    // The 2 stands for the ";" and the line end added below. For over = 0 the comment line takes
    // the limit less 90 bytes, and the 90 bytes of keys then reach the limit exactly.
    const std::string comment = ";" + std::string(kSettingsFileLimit + over - keys.size() - 2, 'x');
    const std::string before = comment + "\n";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before WriteParameters opens it.
    std::ofstream(path.toStdString(), std::ios::binary) << before;
    std::string message = "<no error>";
    try {
      WriteParameters(path, kChanged);
    } catch (const FileWriteError& error) {
      message = error.what();
    }
    if (over == 0) {
      EXPECT_EQ(message, "<no error>");
      EXPECT_TRUE(FileBytes(path.toStdString()) == before + keys);  // 4 MiB: no printing
      EXPECT_EQ(ReadParameters(path), kChanged);
    } else {
      EXPECT_EQ(message, "Не удалось записать файл \"" + path.toStdString() +
                             "\": он стал бы больше 4 МиБ, а такой файл настроек программа не "
                             "читает");
      EXPECT_TRUE(FileBytes(path.toStdString()) == before);
    }
  }
}

TEST(SettingsPathTest, TheEnvironmentChoosesTheFileElseTheConfigurationFolder) {
  qputenv("VERTIKON_SETTINGS", "/somewhere/else.INI");
  EXPECT_EQ(SettingsFilePath().toStdString(), "/somewhere/else.INI");
  // The variable belongs to the whole process; while it is set, the fallback below cannot be
  // reached.
  qunsetenv("VERTIKON_SETTINGS");
  const QFileInfo path(SettingsFilePath());
  // The name follows the executable's, so renaming the test binary breaks this line. The folder is
  // left unchecked because it depends on the machine.
  EXPECT_EQ(path.fileName().toStdString(), "settings_file_test.INI");
}

namespace fs = std::filesystem;

// Things that are no settings file, standing in its place: made in the test's folder under
// the file's name; each returns why it cannot be made here, or an empty string.
struct NotASettingsFileCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  std::function<std::string(const fs::path& file)> make;
  // The end of the expected message, after the file's name and the colon.
  const char* reason;
  // GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
  // as raw bytes.
  friend void PrintTo(const NotASettingsFileCase& c, std::ostream* os) { *os << c.name; }
};

// The link is made first and dangles until make creates its target. The result is make's own:
// empty, or why the target cannot be made.
std::string LinkTo(const fs::path& link, const fs::path& target,
                   const std::function<std::string(const fs::path&)>& make) {
  fs::create_symlink(target, link);
  // A relative link target is resolved from the link's folder, but a relative path given to make
  // would be resolved from the working directory, hence the joined path.
  return make(link.parent_path() / target);
}

const NotASettingsFileCase kNotASettingsFile[] = {
    // Opening it for reading in the usual way waits for a writer for ever.
    {"Fifo", testing::MakeFifo, "это именованный канал, а не обычный файл"},
    // Reading all of it never ends.
    {"LinkToAZeroDevice",
     [](const fs::path& file) { return LinkTo(file, "zero", testing::MakeZeroDevice); },
     "это устройство, а не обычный файл"},
    {"LinkToANullDevice",
     [](const fs::path& file) { return LinkTo(file, "null", testing::MakeNullDevice); },
     "это устройство, а не обычный файл"},
    {"LinksInACircle",
     [](const fs::path& file) {
       // The link names itself, so following it never arrives at a file.
       fs::create_symlink(file.filename(), file);
       return std::string();
     },
     "символические ссылки замкнуты в кольцо"},
    {"FileOfSixteenMebibytes",
     [](const fs::path& file) {
       std::ofstream(file).close();
       // Extends the empty file to 16 × 1048576 = 16777216 bytes, four times the 4 MiB limit,
       // without writing any data.
       fs::resize_file(file, std::uintmax_t{16} << 20);
       return std::string();
     },
     "файл слишком велик"},
};

class NotASettingsFile : public ::testing::TestWithParam<NotASettingsFileCase> {};

// Read as no file at the start; at the close an error naming it, and it stays what it was.
TEST_P(NotASettingsFile, GivesTheDefaultsAndIsNeverReplaced) {
  const QTemporaryDir folder;
  const fs::path file = folder.filePath(QStringLiteral("vertikon.INI")).toStdString();
  if (const std::string unavailable = GetParam().make(file); !unavailable.empty())
    GTEST_SKIP() << unavailable;
  // symlink_status does not follow links, so a link replaced by a regular file would show as a
  // changed type.
  const fs::file_type type = fs::symlink_status(file).type();
  const auto before = testing::FilesUnder(folder.path().toStdString());
  const QString path = QString::fromStdString(file.string());
  EXPECT_EQ(ReadParameters(path), Parameters{});
  std::string message = "<no error>";
  try {
    WriteParameters(path, kChanged);
  } catch (const FileWriteError& error) {
    message = error.what();
  }
  // The message speaks of reading although a write was asked for: WriteParameters needs the
  // present content first and gives up there, before it replaces anything.
  EXPECT_EQ(message, "Не удалось прочитать файл \"" + file.string() + "\": " + GetParam().reason);
  EXPECT_EQ(SettingsReadFailure(path), message);  // what the window says at its start
  EXPECT_EQ(fs::symlink_status(file).type(), type);
  EXPECT_EQ(testing::FilesUnder(folder.path().toStdString()), before);
}

TEST(SettingsReadFailure, NoneForAFileThatReadsOrForNoFile) {
  const QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("vertikon.INI"));
  EXPECT_EQ(SettingsReadFailure(path), "");
  WriteParameters(path, kChanged);
  EXPECT_EQ(SettingsReadFailure(path), "");
  EXPECT_EQ(SettingsReadFailure(folder.path()), "");  // a folder: refused by the write itself
}

// The names give tests such as Kinds/NotASettingsFile.GivesTheDefaultsAndIsNeverReplaced/Fifo,
// which can be picked by a filter.
INSTANTIATE_TEST_SUITE_P(Kinds, NotASettingsFile, ::testing::ValuesIn(kNotASettingsFile),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace vertikon

namespace vertikon {
namespace {

TEST(SheetOptionsTest, EveryOptionComesBackAndAValueOutsideTheChoicesReadsAsTheDefault) {
  SheetOptions changed;
  changed.cardsPerSheet = 8;
  changed.fontSize = 24;
  changed.answerBlanks = false;
  changed.nameLine = false;
  changed.cutLines = false;
  changed.markingTable = false;
  changed.paper = Paper::Letter;
  changed.landscape = true;
  changed.titleLine = false;
  changed.dateLine = true;
  changed.scoreBox = false;
  changed.qrCode = false;
  changed.classId = 12;
  for (const SheetOptions& options : {SheetOptions{}, changed}) {
    IniText ini("[MaxNumber]\nMNumber=2\n");
    WriteSheetOptions(ini, options);
    EXPECT_EQ(ReadSheetOptions(ini), options);
    EXPECT_EQ(ini.ReadInteger("MaxNumber", "MNumber", 0), 2);
  }
  // Each bad value falls back on its own and does not spoil the section: only CutLines=0 and
  // TitleLine=0 are usable here, and both take effect. A switch accepts just 0 or 1, so 2, 3 and
  // -1 do not count as true.
  const IniText odd(
      "[Sheets]\nPerSheet=5\nFontSize=13\nAnswerBlanks=2\nNameLine=x\nCutLines=0\nPaper=7\n"
      "TitleLine=0\nDateLine=2\nScoreBox=-1\nQrCode=3\nClass=-4\n");
  SheetOptions expected;
  expected.cutLines = false;
  expected.titleLine = false;
  EXPECT_EQ(ReadSheetOptions(odd), expected);
}

TEST(MarkScaleTest, TheScaleComesBackAndOneThatCannotBeUsedReadsAsTheDefault) {
  IniText ini("[MaxNumber]\nMNumber=2\n");
  EXPECT_EQ(ReadMarkScale(ini), MarkScale{});
  const MarkScale changed{12, 10, 7};
  WriteMarkScale(ini, changed);
  EXPECT_EQ(ReadMarkScale(ini), changed);
  EXPECT_EQ(ini.ReadInteger("MaxNumber", "MNumber", 0), 2);
  // Refused are a Five below Four (9 against 10), a Five of 13, though 12 was accepted above, and
  // a negative Three.
  for (const char* bytes :
       {"[Marking]\nFive=9\nFour=10\nThree=6\n", "[Marking]\nFive=13\n", "[Marking]\nThree=-1\n"})
    EXPECT_EQ(ReadMarkScale(IniText(bytes)), MarkScale{}) << bytes;
  // A missing key takes its own default, here 11 for Five and 6 for Three, while the given Four is
  // kept.
  EXPECT_EQ(ReadMarkScale(IniText("[marking]\nfour=10\n")), (MarkScale{11, 10, 6}));
}

TEST(MarkScaleTest, WritingTheFileKeepsTheOtherSections) {
  QTemporaryDir folder;
  const QString path = folder.filePath("VERTIKON.INI");
  WriteParameters(path, Parameters{2, 3, 4, 1});
  WriteMarkScale(path, MarkScale{10, 8, 5});
  // The scale was written second into the same file, so this shows that the four earlier keys
  // survived it.
  EXPECT_EQ(ReadParameters(path), (Parameters{2, 3, 4, 1}));
  EXPECT_EQ(ReadMarkScale(path), (MarkScale{10, 8, 5}));
}

}  // namespace
}  // namespace vertikon
