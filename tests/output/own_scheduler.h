#pragma once
// A CUPS scheduler of the test's own (scripts/cups.sh own) with the PDF printer CUPS-PDF,
// and the PDFs that CUPS-PDF writes for its jobs, read back as text. Its files and socket
// lie in a temporary folder; this process's libcups talks to it while the object lives,
// and stopping it touches no other scheduler of the machine.
//
// The including test defines VERTIKON_CUPS_SCRIPT (the path of scripts/cups.sh) and links
// libcups.

#include <cups/cups.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "file_helpers.h"

namespace vertikon::testing {

inline constexpr char kPdfPrinter[] = "CUPS-PDF";

// The words of a text in order: pdftotext lays a page out in lines and spaces of its own.
inline std::vector<std::string> Words(const QString& text) {
  std::vector<std::string> words;
  for (const QString& word :
       text.split(QRegularExpression(QStringLiteral("[\\s\\x{00A0}]+")), Qt::SkipEmptyParts))
    words.push_back(word.toStdString());
  return words;
}
inline std::vector<std::string> Words(const std::vector<std::string>& pages) {
  std::vector<std::string> words;
  for (const std::string& page : pages)
    for (std::string& word : Words(QString::fromStdString(page))) words.push_back(std::move(word));
  return words;
}

// What of a sheet survives CUPS-PDF's renderer: it loses the text of some glyphs of the
// sheets' fonts (brackets, commas, some digits), but never a card's key "5.7.", nor the
// bulk of the words. A blank page, a missing or an extra sheet, or sheets in another
// order change this.
struct SheetPageSketch {
  std::vector<std::string> cardKeys;
  std::size_t wordCount = 0;
};
inline SheetPageSketch SketchOfSheet(const std::string& page) {
  static const QRegularExpression cardKey(QStringLiteral("^\\d+\\.\\d+\\.$"));
  SheetPageSketch sketch;
  const std::vector<std::string> words = Words(QString::fromStdString(page));
  sketch.wordCount = words.size();
  for (const std::string& word : words)
    if (cardKey.match(QString::fromStdString(word)).hasMatch()) sketch.cardKeys.push_back(word);
  return sketch;
}
// The printed sheets read as the drawn ones, as far as the renderer lets them be read.
inline void ExpectSheetsPrintedAsDrawn(const std::vector<std::string>& printed,
                                       const std::vector<std::string>& drawn) {
  ASSERT_EQ(printed.size(), drawn.size());
  for (std::size_t i = 0; i < printed.size(); ++i) {
    const SheetPageSketch got = SketchOfSheet(printed[i]);
    const SheetPageSketch want = SketchOfSheet(drawn[i]);
    EXPECT_EQ(got.cardKeys, want.cardKeys) << "sheet " << i + 1;
    EXPECT_FALSE(want.cardKeys.empty()) << "sheet " << i + 1;
    EXPECT_GE(got.wordCount * 10, want.wordCount * 9) << "sheet " << i + 1;
  }
}

class OwnScheduler {
 public:
  OwnScheduler() {
    RunCommand(std::string(VERTIKON_CUPS_SCRIPT) + " own " + folder_.Path().string());
    cupsSetServer(Socket().c_str());
  }
  ~OwnScheduler() {
    Stop();
    cupsSetServer(nullptr);
    for (const QString& pdf : read_) QFile::remove(pdf);
  }
  OwnScheduler(const OwnScheduler&) = delete;
  OwnScheduler& operator=(const OwnScheduler&) = delete;

  // Why jobs cannot be printed here; empty when they can.
  std::string Unavailable() const {
    if (Lpstat("-v " + std::string(kPdfPrinter)).find("cups-pdf:/") != std::string::npos) return "";
    return "no scheduler of the test's own with CUPS-PDF (scripts/cups.sh own needs root and "
           "the Debian packages cups, printer-driver-cups-pdf and poppler-utils)";
  }

  void Stop() const {
    RunCommand(std::string(VERTIKON_CUPS_SCRIPT) + " stop " + (folder_ / "state"));
  }

  // Removes every printer, so that none is found.
  void RemovePrinters() const {
    RunCommand("CUPS_SERVER='" + Socket() + "' lpadmin -x " + kPdfPrinter + " 2>/dev/null");
  }

  // The numbers of the completed jobs, once there are count of them or 30 s have passed.
  std::vector<int> CompletedJobs(std::size_t count) const {
    std::vector<int> jobs;
    for (int tries = 0; tries < 300; ++tries) {
      jobs.clear();
      std::istringstream lines(Lpstat("-W completed -o " + std::string(kPdfPrinter)));
      for (std::string line; std::getline(lines, line);) {
        const std::string id = line.substr(0, line.find(' '));
        jobs.push_back(std::stoi(id.substr(id.rfind('-') + 1)));
      }
      if (jobs.size() >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::sort(jobs.begin(), jobs.end());
    return jobs;
  }

  // The text of each page of the PDF that CUPS-PDF wrote for the job; none when it wrote
  // none. The file is removed when the scheduler goes.
  std::vector<std::string> PagesOfJob(int job) {
    const QString pdf = PdfOfJob(job);
    if (pdf.isEmpty()) return {};
    read_ << pdf;
    return PageTexts(pdf.toStdString());
  }

  // The text of each page of a PDF file, by pdftotext.
  static std::vector<std::string> PageTexts(const std::string& pdf) {
    const std::string info = RunCommand("pdfinfo '" + pdf + "' 2>/dev/null");
    const std::size_t at = info.find("Pages:");
    const int pages = at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
    std::vector<std::string> texts;
    for (int page = 1; page <= pages; ++page) {
      const std::string n = std::to_string(page);
      texts.push_back(
          RunCommand("pdftotext -layout -f " + n + " -l " + n + " '" + pdf + "' - 2>/dev/null"));
    }
    return texts;
  }

 private:
  std::string Socket() const { return folder_ / "cups.sock"; }

  std::string Lpstat(const std::string& arguments) const {
    return RunCommand("CUPS_SERVER='" + Socket() + "' lpstat " + arguments + " 2>/dev/null");
  }

  // CUPS-PDF writes into the "Out" folder of its configuration, ~/PDF unless it says
  // otherwise, a file whose name ends in "job_<number>.pdf". Schedulers of other tests
  // number their jobs alike, so only files written since this one started count.
  QString PdfOfJob(int job) const {
    std::istringstream lines(ReadFile("/etc/cups/cups-pdf.conf"));
    QString out = QStringLiteral("${HOME}/PDF");
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("Out ", 0) == 0) out = QString::fromStdString(line.substr(4)).trimmed();
    out.replace(QStringLiteral("${HOME}"), QDir::homePath());
    out.replace(QStringLiteral("${USER}"), qEnvironmentVariable("USER", QStringLiteral("root")));
    const QString suffix = QStringLiteral("-job_%1.pdf").arg(job);
    for (const QFileInfo& file : QDir(out).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
      if (file.fileName().endsWith(suffix) && file.lastModified() >= started_)
        return file.filePath();
    return {};
  }

  TempFolder folder_;
  QDateTime started_ = QDateTime::currentDateTime().addSecs(-1);
  QStringList read_;
};

}  // namespace vertikon::testing
