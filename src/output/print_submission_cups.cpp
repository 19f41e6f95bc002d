// Jobs for CUPS printers go to the scheduler through libcups, which tells whether it took
// them.

#include <cups/cups.h>

#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>
#include <algorithm>

#include "print_submission.h"

namespace vertikon {

namespace {

// Where Qt's print dialog leaves what it chose for CUPS itself (odd or even sheets, the
// Properties' job options): a list of names and values in this property of the printer's
// engine (PPK_CupsOptions of Qt's CUPS support, which is not public API). Qt's own CUPS
// engine passes it with the job; a job submitted here must pass it too.
constexpr auto kCupsOptionsProperty = QPrintEngine::PrintEnginePropertyKey(0xfe00);

class JobOptions {
 public:
  explicit JobOptions(const std::vector<JobOption>& options) {
    for (const auto& [name, value] : options)
      count_ = cupsAddOption(name.constData(), value.constData(), count_, &options_);
  }
  JobOptions(const JobOptions&) = delete;
  JobOptions& operator=(const JobOptions&) = delete;
  ~JobOptions() { cupsFreeOptions(count_, options_); }

  int Count() const { return count_; }
  cups_option_t* Options() const { return options_; }

 private:
  int count_ = 0;
  cups_option_t* options_ = nullptr;
};

const char* SidesOf(const QPrinter& printer) {
  const bool portrait = printer.pageLayout().orientation() == QPageLayout::Portrait;
  switch (printer.duplex()) {
    case QPrinter::DuplexNone:
      return "one-sided";
    case QPrinter::DuplexAuto:
      return portrait ? "two-sided-long-edge" : "two-sided-short-edge";
    case QPrinter::DuplexLongSide:
      return "two-sided-long-edge";
    case QPrinter::DuplexShortSide:
      return "two-sided-short-edge";
  }
  return "one-sided";
}

std::vector<JobOption> DialogCupsOptions(const QPrinter& printer) {
  const QPrintEngine* engine = printer.printEngine();
  const QStringList list =
      engine != nullptr ? engine->property(kCupsOptionsProperty).toStringList() : QStringList();
  std::vector<JobOption> options;
  for (qsizetype i = 0; i + 1 < list.size(); i += 2)
    options.emplace_back(list[i].toUtf8(), list[i + 1].toUtf8());
  return options;
}

}  // namespace

bool SubmitsPdfJobs(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty();
}

std::vector<JobOption> SubmissionOptions(const QPrinter& printer) {
  if (!SubmitsPdfJobs(printer)) return {};
  std::vector<JobOption> options{{"media", printer.pageLayout().pageSize().key().toUtf8()}};
  const int copies = std::max(1, printer.copyCount());
  if (copies > 1) {
    options.emplace_back("copies", QByteArray::number(copies));
    if (printer.collateCopies()) options.emplace_back("Collate", "True");
  }
  options.emplace_back("sides", SidesOf(printer));
  if (printer.pageOrder() == QPrinter::LastPageFirst)
    options.emplace_back("outputorder", "reverse");
  for (JobOption& option : DialogCupsOptions(printer)) options.push_back(std::move(option));
  return options;
}

QString SubmitPdfJob(const QPrinter& printer, const QString& pdfPath) {
  const JobOptions options(SubmissionOptions(printer));
  // A printer instance ("name/instance") is a queue's settings; the job goes to the queue.
  const QByteArray queue = printer.printerName().section(u'/', 0, 0).toUtf8();
  const int job =
      cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.constData(), pdfPath.toUtf8().constData(),
                     printer.docName().toUtf8().constData(), options.Count(), options.Options());
  if (job != 0) return {};
  const char* reason = cupsLastErrorString();
  return reason != nullptr && *reason != '\0' ? QString::fromUtf8(reason)
                                              : QStringLiteral("причина не сообщена");
}

// libcups reports a scheduler it cannot reach by the system's error of the connection
// ("No such file or directory" for a socket nobody made), which does not say so; a
// connection of its own tells.
bool PrintSystemAnswers() {
  http_t* connection =
      httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
  if (connection == nullptr) return false;
  httpClose(connection);
  return true;
}

QString PrinterSetupPlace() {
  return QStringLiteral(
      "Принтеры настраиваются в разделе «Параметры системы → Принтеры» или на странице CUPS "
      "http://localhost:631.");
}

}  // namespace vertikon
