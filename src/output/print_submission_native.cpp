// Without libcups every job is drawn on the printer and its engine submits it.

#include "print_submission.h"

namespace vertikon {

bool SubmitsPdfJobs(const QPrinter&) { return false; }

QString SubmitPdfJob(const QPrinter&, const QString&) {
  return QStringLiteral("задания в виде PDF этой системой печати не принимаются");
}

}  // namespace vertikon
