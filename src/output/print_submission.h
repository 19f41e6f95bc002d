#pragma once
// How a drawn job reaches the print system: the one part of printing that differs by
// platform.
//
// Qt's print engine for CUPS submits a job when its painter ends and does not report a
// submission the scheduler refused, so such a job would vanish without a word. Where
// libcups is at hand (print_submission_cups.cpp), a job for a CUPS printer is drawn into
// a PDF file instead and submitted here, and the scheduler's answer is seen. Elsewhere
// (print_submission_native.cpp: Windows, or no libcups) the printer's own engine prints.

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

class QPrinter;

namespace vertikon {

// Whether jobs for the printer as set up are drawn into a PDF file and given to
// SubmitPdfJob, rather than drawn on the printer.
bool SubmitsPdfJobs(const QPrinter& printer);

// The print system's options of a job for the printer as the print dialog left it: the
// paper, copies, collation and sides, the order of the sheets (outputorder), and what the
// dialog chose for the print system itself (odd or even sheets only: page-set; the job
// options of its Properties), by name and value. Empty where jobs are not submitted as PDF.
using JobOption = std::pair<QByteArray, QByteArray>;
std::vector<JobOption> SubmissionOptions(const QPrinter& printer);

// Submits the PDF file as one job to the printer's queue, with the printer's document
// name as its title and SubmissionOptions. Returns the print system's reason when it did
// not take the job; empty when it did.
QString SubmitPdfJob(const QPrinter& printer, const QString& pdfPath);

// Whether the print system answers at all; false for a CUPS scheduler that does not run.
bool PrintSystemAnswers();

// Where this system's printers are set up, said to a user who has none.
QString PrinterSetupPlace();

}  // namespace vertikon
