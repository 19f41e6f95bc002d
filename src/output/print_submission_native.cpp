// Without libcups every job is drawn on the printer and its engine submits it.

#include <QPrinter>

#include "print_submission.h"

namespace vertikon {

bool SubmitsPdfJobs(const QPrinter&) { return false; }

std::vector<JobOption> SubmissionOptions(const QPrinter&) { return {}; }

QString SubmitPdfJob(const QPrinter&, const QString&) {
  return QStringLiteral("задания в виде PDF этой системой печати не принимаются");
}

// The printer's engine reports no more than that a job did not begin.
bool PrintSystemAnswers() { return true; }

QString PrinterSetupPlace() {
  return QStringLiteral("Принтеры настраиваются в разделе «Параметры системы → Принтеры».");
}

}  // namespace vertikon
