// WriteFileAtomically against real faults of the file system: every failure names the
// file and leaves every file byte for byte as it was, with no temporary file behind.

#include "atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "file_faults.h"
#include "output/file_helpers.h"

namespace vertikon {
namespace {

struct AtomicFaultCase {
  testing::WriteFaultCase fault;
  const char* size;  // what the new bytes are, for the test's name
  std::string bytes;
  friend void PrintTo(const AtomicFaultCase& c, std::ostream* os) {
    *os << c.fault.name << ", " << c.size;
  }
};

class AtomicWriteFault : public ::testing::TestWithParam<AtomicFaultCase> {};

TEST_P(AtomicWriteFault, NamesTheFileAndLeavesEveryFileAsItWas) {
  const AtomicFaultCase& c = GetParam();
  testing::FaultyFolder folder(c.fault.fault, "target.rtf", "{\\rtf1 the old document}\n");
  if (!folder.Unavailable().empty()) GTEST_SKIP() << folder.Unavailable();
  folder.Strike();
  const auto before = testing::FilesUnder(folder.Root());
  std::string message = "<no error>";
  try {
    WriteFileAtomically(folder.Target(), c.bytes);
  } catch (const FileWriteError& error) {
    message = error.what();
  }
  folder.Heal();
  EXPECT_EQ(message, testing::WriteFailure(folder.Target(), c.fault.reason));
  EXPECT_EQ(testing::FilesUnder(folder.Root()), before);
}

// A small document fits the write buffer, so its failure shows only when the buffer is
// flushed; a large one fails while it is written.
std::vector<AtomicFaultCase> AtomicFaultCases() {
  std::vector<AtomicFaultCase> cases;
  for (const testing::WriteFaultCase& fault : testing::kWriteFaults) {
    cases.push_back({fault, "Small", "{\\rtf1 new}\n"});
    cases.push_back({fault, "LargerThanTheDisk", std::string(256 * 1024, 'n')});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Faults, AtomicWriteFault, ::testing::ValuesIn(AtomicFaultCases()),
                         [](const auto& testInfo) {
                           return std::string(testInfo.param.fault.name) + testInfo.param.size;
                         });

// A disk with room for part of the file: the first writes go through, then one is short.
TEST(AtomicWriteTest, ADiskThatFillsUpHalfwaySaysItIsFull) {
  testing::FaultyFolder folder(testing::FileFault::FullDisk, "target.rtf", "old");
  if (!folder.Unavailable().empty()) GTEST_SKIP() << folder.Unavailable();
  const auto before = testing::FilesUnder(folder.Root());
  std::string message = "<no error>";
  try {
    WriteFileAtomically(folder.Target(), std::string(256 * 1024, 'n'));
  } catch (const FileWriteError& error) {
    message = error.what();
  }
  EXPECT_EQ(message, testing::WriteFailure(folder.Target(), "на диске нет места"));
  EXPECT_EQ(testing::FilesUnder(folder.Root()), before);
}

namespace fs = std::filesystem;

// What stands at the path before the write, made in the test's folder under the name
// "target"; the reason it cannot be made here, or an empty string.
using Setup = std::function<std::string(const testing::TempFolder&)>;

struct StandingCase {
  const char* name;
  Setup setup;
  SpecialFiles special;
  const char* reason;       // nullptr: written
  fs::file_type after;      // what the path names afterwards, links not followed
  const char* writtenInto;  // the file that holds the new bytes, if any
  friend void PrintTo(const StandingCase& c, std::ostream* os) { *os << c.name; }
};

std::string Nothing(const testing::TempFolder&) { return {}; }

const StandingCase kStandingCases[] = {
    {"BlockDevice", [](const auto& f) { return testing::MakeBlockDevice(f / "target"); },
     SpecialFiles::WriteInto, "это блочное устройство, а не обычный файл", fs::file_type::block,
     nullptr},
    {"Socket", [](const auto& f) { return testing::MakeSocket(f / "target"); },
     SpecialFiles::WriteInto, "это сокет, а не обычный файл", fs::file_type::socket, nullptr},
    {"DeviceWhereOnlyAFileWillDo",
     [](const auto& f) { return testing::MakeNullDevice(f / "target"); }, SpecialFiles::Refuse,
     "это устройство, а не обычный файл", fs::file_type::character, nullptr},
    {"FifoWhereOnlyAFileWillDo", [](const auto& f) { return testing::MakeFifo(f / "target"); },
     SpecialFiles::Refuse, "это именованный канал, а не обычный файл", fs::file_type::fifo,
     nullptr},
    {"LinkToItself",
     [](const auto& f) {
       fs::create_symlink("target", f / "target");
       return std::string();
     },
     SpecialFiles::WriteInto, "символические ссылки замкнуты в кольцо", fs::file_type::symlink,
     nullptr},
    {"LinksInACircle",
     [](const auto& f) {
       fs::create_symlink("other", f / "target");
       fs::create_symlink("target", f / "other");
       return std::string();
     },
     SpecialFiles::WriteInto, "символические ссылки замкнуты в кольцо", fs::file_type::symlink,
     nullptr},
    // The link stays a link; the file it points to is replaced, or made.
    {"LinkToAFile",
     [](const auto& f) {
       testing::WriteFile(f / "real.rtf", "old");
       fs::create_symlink("real.rtf", f / "target");
       return std::string();
     },
     SpecialFiles::Refuse, nullptr, fs::file_type::symlink, "real.rtf"},
    {"LinkToNothingYet",
     [](const auto& f) {
       fs::create_directory(f / "sub");
       fs::create_symlink("sub/new.rtf", f / "target");
       return std::string();
     },
     SpecialFiles::Refuse, nullptr, fs::file_type::symlink, "sub/new.rtf"},
    {"NothingYet", Nothing, SpecialFiles::Refuse, nullptr, fs::file_type::regular, "target"},
};

class WhatStandsAtThePath : public ::testing::TestWithParam<StandingCase> {};

TEST_P(WhatStandsAtThePath, DecidesWhetherItIsReplacedWrittenIntoOrRefused) {
  const StandingCase& c = GetParam();
  const testing::TempFolder folder;
  if (const std::string unavailable = c.setup(folder); !unavailable.empty())
    GTEST_SKIP() << unavailable;
  const std::string path = folder / "target";
  std::string message = "<no error>";
  try {
    WriteFileAtomically(path, "new bytes", c.special);
  } catch (const FileWriteError& error) {
    message = error.what();
  }
  EXPECT_EQ(message, c.reason ? testing::WriteFailure(path, c.reason) : "<no error>");
  EXPECT_EQ(fs::symlink_status(path).type(), c.after);
  if (c.writtenInto) {
    EXPECT_EQ(testing::ReadFile(folder / c.writtenInto), "new bytes");
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, WhatStandsAtThePath, ::testing::ValuesIn(kStandingCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The second of two files cannot replace its target after the first has replaced its own:
// the first gets its old bytes back (or goes, if it is new). In a sticky folder, nobody may
// write a file beside root's but not replace it.
TEST(WriteFilesAtomicallyTest, AFailedSecondReplacementPutsTheFirstFileBack) {
  for (const bool firstExisted : {true, false}) {
    SCOPED_TRACE(firstExisted ? "the first file existed" : "the first file was new");
    const testing::TempFolder folder;
    const fs::path sticky = folder.Path() / "sticky";
    fs::create_directory(sticky);
    fs::permissions(sticky, fs::perms::all | fs::perms::sticky_bit);
    const std::string first = (sticky / "c.rtf").string(), second = (sticky / "a.rtf").string();
    testing::WriteFile(second, "root's answers");
    fs::permissions(second, fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                ~fs::perms::others_exec);
    std::string message = "<no error>";
    {
      testing::UnprivilegedUser unprivileged;
      if (!unprivileged.PermissionsApply()) GTEST_SKIP() << testing::kStillRoot;
      if (firstExisted) testing::WriteFile(first, "nobody's cards");
      const auto before = testing::FilesUnder(sticky);
      try {
        WriteFilesAtomically({{first, "new cards"}, {second, "new answers"}});
      } catch (const FileWriteError& error) {
        message = error.what();
      }
      EXPECT_EQ(testing::FilesUnder(sticky), before);
    }
    EXPECT_EQ(message, testing::WriteFailure(second, "нет прав на это действие"));
  }
}

// A last step that belongs to the files (the record of a work): while it runs every file is
// in place; when it throws, the old files are back, the new ones gone and nothing is left
// beside them.
TEST(WriteFilesAtomicallyTest, ALastStepThatFailsPutsEveryFileBack) {
  const testing::TempFolder folder;
  const std::string old = (folder.Path() / "old.pdf").string();
  const std::string fresh = (folder.Path() / "new.txt").string();
  testing::WriteFile(old, "old sheets");
  const auto before = testing::FilesUnder(folder.Path());
  std::map<std::string, std::string> during;
  EXPECT_THROW(WriteFilesAtomically({{old, "new sheets"}, {fresh, "new cards"}},
                                    [&] {
                                      during = testing::FilesUnder(folder.Path());
                                      throw std::runtime_error("refused");
                                    }),
               std::runtime_error);
  EXPECT_EQ(during.at("old.pdf"), "new sheets");
  EXPECT_EQ(during.at("new.txt"), "new cards");
  EXPECT_EQ(testing::FilesUnder(folder.Path()), before);
  // A step that goes well leaves the new files alone.
  WriteFilesAtomically({{old, "new sheets"}, {fresh, "new cards"}}, [] {});
  EXPECT_EQ(
      testing::FilesUnder(folder.Path()),
      (std::map<std::string, std::string>{{"old.pdf", "new sheets"}, {"new.txt", "new cards"}}));
}

// Every length of a name up to the system's 255 bytes is written, new or in place of an old
// file, alone or beside another, though the temporary names beside it would be longer; and
// nothing else is left in the folder.
TEST(AtomicWriteTest, NamesOfEveryLegalLengthAreWritten) {
  for (std::size_t length = 225; length <= 255; ++length) {
    SCOPED_TRACE(length);
    const testing::TempFolder folder;
    const std::string name(length, 'n');
    const std::string path = folder / name, other = folder / "other";
    try {
      WriteFileAtomically(path, "first");
      WriteFilesAtomically({{path, "second"}, {other, "beside"}});
      WriteFilesAtomically({{path, "third"}, {other, "beside again"}});
    } catch (const FileWriteError& error) {
      ADD_FAILURE() << error.what();
    }
    EXPECT_EQ(testing::FilesUnder(folder.Path()),
              (std::map<std::string, std::string>{{name, "third"}, {"other", "beside again"}}));
  }
}

// The outcome of a write of "new bytes" to the path, in a thread of its own; should it wait
// for a reader after all, a reader is let in after 20 s, so that the test fails rather than
// hangs.
std::string WriteWithoutWaiting(const std::string& path) {
  auto write = std::async(std::launch::async, [&path]() -> std::string {
    try {
      WriteFileAtomically(path, "new bytes");
      return "<no error>";
    } catch (const FileWriteError& error) {
      return error.what();
    }
  });
  if (write.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
    ADD_FAILURE() << "waited for a reader";
    testing::ReadFile(path);
  }
  return write.get();
}

TEST(AtomicWriteTest, AFifoThatNobodyReadsFromIsRefusedWithoutWaiting) {
  const testing::TempFolder folder;
  const std::string path = folder / "fifo";
  if (const std::string unavailable = testing::MakeFifo(path); !unavailable.empty())
    GTEST_SKIP() << unavailable;
  EXPECT_EQ(WriteWithoutWaiting(path), testing::WriteFailure(path, "из канала никто не читает"));
  EXPECT_EQ(fs::symlink_status(path).type(), fs::file_type::fifo);
}

// A reader started together with the writer may open its end a moment after it.
TEST(AtomicWriteTest, AReaderThatComesAMomentLaterGetsTheBytes) {
  const testing::TempFolder folder;
  const std::string path = folder / "fifo";
  if (const std::string unavailable = testing::MakeFifo(path); !unavailable.empty())
    GTEST_SKIP() << unavailable;
  auto reader = std::async(std::launch::async, [&path] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return testing::ReadFile(path);
  });
  EXPECT_EQ(WriteWithoutWaiting(path), "<no error>");
  EXPECT_EQ(reader.get(), "new bytes");
}

// The name of an open descriptor is the stream it is open on: written into where the stream
// stands (here at the end, as ">>" opens it), not replaced by a new file, nor followed to
// the file's own name. Where only a file will do, it is refused.
TEST(AtomicWriteTest, ANameOfAnOpenDescriptorIsWrittenIntoAndNeverReplaced) {
  const testing::TempFolder folder;
  const std::string file = folder / "log", link = folder / "link";
  testing::WriteFile(file, "old\n");
  fs::create_hard_link(file, link);
  const int descriptor = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  const std::string path = "/proc/self/fd/" + std::to_string(descriptor);
  std::string refusal = "<no error>";
  try {
    WriteFileAtomically(path, "new bytes");
    WriteFileAtomically(path, "refused", SpecialFiles::Refuse);
  } catch (const FileWriteError& error) {
    refusal = error.what();
  }
  ::close(descriptor);
  EXPECT_EQ(refusal, testing::WriteFailure(path, "это открытый поток программы, а не файл"));
  EXPECT_EQ(testing::ReadFile(link), "old\nnew bytes");
  EXPECT_EQ(
      testing::FilesUnder(folder.Path()),
      (std::map<std::string, std::string>{{"log", "old\nnew bytes"}, {"link", "old\nnew bytes"}}));
}

// Where the file system has no unnamed files, the new bytes go to a named file beside the
// target, as they always did, with the short stem for a long name; nothing is left after.
TEST(AtomicWriteTest, WithoutUnnamedFilesANamedTemporaryFileServes) {
  const testing::TempFolder folder;
  const std::string a = folder / "a.rtf", b = folder / "b.rtf", longName(255, 'n');
  testing::WriteFile(a, "old a");
  testing::WriteFile(folder / longName, "old long");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A child must not go on into the rest of the tests: it leaves by _exit, 3 when the
    // file systems cannot be made to refuse unnamed files.
    if (!testing::WithoutUnnamedFiles().empty()) ::_exit(3);
    if (::open(folder.Path().c_str(), O_TMPFILE | O_WRONLY, 0600) >= 0 || errno != EOPNOTSUPP)
      ::_exit(3);
    try {
      WriteFilesAtomically({{a, "new a"}, {b, "new b"}});
      WriteFilesAtomically({{folder / longName, "new long"}, {b, "newer b"}});
    } catch (const FileWriteError&) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot make the file systems refuse O_TMPFILE";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(testing::FilesUnder(folder.Path()),
            (std::map<std::string, std::string>{
                {"a.rtf", "new a"}, {"b.rtf", "newer b"}, {longName, "new long"}}));
}

}  // namespace
}  // namespace vertikon
