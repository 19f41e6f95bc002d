// WriteFileAtomically against real faults of the file system: every failure names the
// file and leaves every file byte for byte as it was, with no temporary file behind.

#include "atomic_file.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "file_faults.h"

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

}  // namespace
}  // namespace vertikon
