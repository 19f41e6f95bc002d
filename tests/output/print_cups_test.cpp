// Printing through a real print system, by way of the window's header: a CUPS scheduler
// with the PDF printer CUPS-PDF, which scripts/cups.sh starts for this test (see
// tests/output/CMakeLists.txt), and a scheduler of the test's own that it stops.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <set>
#include <sstream>
#include <thread>

#ifdef VERTIKON_CUPS
#include <cups/cups.h>
#endif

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

// Where cups-pdf puts the PDF of a job: the "Out" folder of its configuration, ~/PDF unless
// it says otherwise.
QDir PdfOutputFolder() {
  std::istringstream lines(testing::ReadFile("/etc/cups/cups-pdf.conf"));
  QString out = QStringLiteral("${HOME}/PDF");
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("Out ", 0) == 0) out = QString::fromStdString(line.substr(4)).trimmed();
  out.replace(QStringLiteral("${HOME}"), QDir::homePath());
  out.replace(QStringLiteral("${USER}"), qEnvironmentVariable("USER", QStringLiteral("root")));
  return QDir(out);
}

// The PDF files cups-pdf wrote for a job since the given time; untitled jobs end in
// "job_<id>.pdf".
QStringList PdfsOfJob(const std::string& job, const QDateTime& since) {
  const std::string id = job.substr(job.rfind('-') + 1);
  QStringList found;
  const QDir folder = PdfOutputFolder();
  const QString suffix = QStringLiteral("job_%1.pdf").arg(QString::fromStdString(id));
  for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
    if (file.fileName().endsWith(suffix) && file.lastModified() >= since) found << file.fileName();
  return found;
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
  const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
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
  for (const std::string& job : added)
    EXPECT_EQ(PdfsOfJob(job, start).size(), 1)
        << job << " in " << PdfOutputFolder().path().toStdString();
}

#ifdef VERTIKON_CUPS

// A CUPS scheduler of the test's own (scripts/cups.sh own), with CUPS-PDF: its files and
// socket lie in a temporary folder, and this process talks to it while the object lives.
// Stopping it touches no other scheduler of the machine.
class OwnScheduler {
 public:
  OwnScheduler() {
    testing::RunCommand(Script() + " own " + folder_.Path().string());
    cupsSetServer((folder_ / "cups.sock").c_str());
  }
  ~OwnScheduler() {
    Stop();
    cupsSetServer(nullptr);
  }
  OwnScheduler(const OwnScheduler&) = delete;
  OwnScheduler& operator=(const OwnScheduler&) = delete;

  bool HasPdfPrinter() const {
    return testing::RunCommand("CUPS_SERVER=" + (folder_ / "cups.sock") + " lpstat -v " + kPrinter +
                               " 2>/dev/null")
               .find("cups-pdf:/") != std::string::npos;
  }
  void Stop() { testing::RunCommand(Script() + " stop " + (folder_ / "state")); }

 private:
  static std::string Script() { return VERTIKON_CUPS_SCRIPT; }
  testing::TempFolder folder_;
};

// Print pressed in the dialog after the scheduler went away: the job cannot be submitted,
// and the user is told so instead of waiting for a printout that never comes.
TEST(PrintThroughCups, AJobTheSchedulerDidNotTakeIsReported) {
  OwnScheduler scheduler;
  if (!scheduler.HasPdfPrinter())
    GTEST_SKIP() << "no scheduler of the test's own (scripts/cups.sh own needs root and the "
                    "Debian packages cups and printer-driver-cups-pdf)";
  testing::EnsureApplication();
  testing::GeneratedCards run;
  testing::Generate(run, 1, 1, 2, "100");
  const QFont font("Times New Roman", 12);

  QPrinter printer(QPrinter::HighResolution);
  printer.setPrinterName(kPrinter);
  ASSERT_EQ(printer.printerName(), kPrinter);
  std::string shownPrinter;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    scheduler.Stop();
    shownPrinter = printer.printerName().toStdString();
    dialog->accept();
  });
  try {
    PrintPanes(nullptr, printer, {Lines(run.cards), font}, {Lines(run.answers), font});
    ADD_FAILURE() << "no error";
  } catch (const PrintError& error) {
    EXPECT_STREQ(error.what(),
                 "Печать карточек не удалась: система печати не приняла задание (принтер "
                 "\"CUPS-PDF\": No such file or directory).");
  }
  EXPECT_EQ(shownPrinter, kPrinter);
}

#endif

}  // namespace
}  // namespace vertikon
