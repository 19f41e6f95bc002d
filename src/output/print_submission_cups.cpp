// Jobs for CUPS printers go to the scheduler through libcups, which tells whether it took
// them.

#include <cups/cups.h>

#include <QPrinter>
#include <algorithm>

#include "print_submission.h"

namespace vertikon {

namespace {

class JobOptions {
 public:
  JobOptions() = default;
  JobOptions(const JobOptions&) = delete;
  JobOptions& operator=(const JobOptions&) = delete;
  ~JobOptions() { cupsFreeOptions(count_, options_); }

  void Add(const char* name, const QByteArray& value) {
    count_ = cupsAddOption(name, value.constData(), count_, &options_);
  }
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

}  // namespace

bool SubmitsPdfJobs(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty();
}

QString SubmitPdfJob(const QPrinter& printer, const QString& pdfPath) {
  JobOptions options;
  options.Add("media", printer.pageLayout().pageSize().key().toUtf8());
  const int copies = std::max(1, printer.copyCount());
  if (copies > 1) {
    options.Add("copies", QByteArray::number(copies));
    if (printer.collateCopies()) options.Add("Collate", "True");
  }
  options.Add("sides", SidesOf(printer));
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

}  // namespace vertikon
