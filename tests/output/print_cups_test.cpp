// Printing through a real print system, by way of the window's header: a CUPS scheduler
// with the PDF printer CUPS-PDF, which scripts/cups.sh starts for this test (see
// tests/output/CMakeLists.txt).

#include <gtest/gtest.h>

#include <QPrinter>
#include <chrono>
#include <cstdio>
#include <set>
#include <sstream>
#include <thread>

#include "file_helpers.h"
#include "generated_cards.h"
#include "output.h"
#include "qt_application.h"

namespace vertikon {
namespace {

constexpr char kPrinter[] = "CUPS-PDF";

// Job ids ("CUPS-PDF-12") of the printer's jobs that are in the given state.
std::set<std::string> Jobs(const std::string& which) {
  std::istringstream lines(
      testing::RunCommand("lpstat -W " + which + " -o " + kPrinter + " 2>/dev/null"));
  std::set<std::string> jobs;
  for (std::string line; std::getline(lines, line);) {
    const std::string id = line.substr(0, line.find(' '));
    if (id.rfind(std::string(kPrinter) + "-", 0) == 0) jobs.insert(id);
  }
  return jobs;
}

QStringList Lines(const MemoryPane& pane) {
  QStringList lines;
  for (const std::string& line : pane.Lines()) lines << QString::fromStdString(line);
  return lines;
}

TEST(PrintThroughCups, CardsAndAnswersAreTwoJobs) {
  // Only ever a cups-pdf printer: a real one on a developer's machine is left alone.
  if (testing::RunCommand(std::string("lpstat -v ") + kPrinter + " 2>/dev/null")
          .find("cups-pdf:/") == std::string::npos)
    GTEST_SKIP() << "no CUPS scheduler with the PDF printer " << kPrinter
                 << " (ctest starts one with scripts/cups.sh when run as root with the Debian "
                    "packages cups and printer-driver-cups-pdf)";
  testing::EnsureApplication();
  testing::GeneratedCards run;
  testing::Generate(run, 3, 1, 40, "1000");
  const QFont font("Times New Roman", 12);

  const std::set<std::string> before = Jobs("all");
  QPrinter printer(QPrinter::HighResolution);
  printer.setPrinterName(kPrinter);
  ASSERT_EQ(printer.printerName(), kPrinter);
  ASSERT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
  PrintCardsAndAnswers(printer, {Lines(run.cards), font}, {Lines(run.answers), font});

  std::set<std::string> added;
  for (int tries = 0; tries < 300; ++tries) {
    added.clear();
    for (const std::string& job : Jobs("completed"))
      if (!before.count(job)) added.insert(job);
    if (added.size() >= 2) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(added.size(), 2u) << "new completed jobs on " << kPrinter;
}

}  // namespace
}  // namespace vertikon
