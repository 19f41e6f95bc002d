#pragma once
// How a drawn job reaches the print system: the one part of printing that differs by
// platform.
//
// Qt's print engine for CUPS submits a job when its painter ends and does not report a
// submission the scheduler refused, so such a job would vanish without a word. Where
// libcups is at hand (print_submission_cups.cpp), a job for a CUPS printer is drawn into
// a PDF file instead and submitted here, and the scheduler's answer is seen. Elsewhere
// (print_submission_native.cpp: Windows, or no libcups) the printer's own engine prints.

#include <QString>

class QPrinter;

namespace vertikon {

// Whether jobs for the printer as set up are drawn into a PDF file and given to
// SubmitPdfJob, rather than drawn on the printer.
bool SubmitsPdfJobs(const QPrinter& printer);

// Submits the PDF file as one job to the printer's queue, with the printer's document
// name as its title and with the copies, collation, paper and sides chosen for it.
// Returns the print system's reason when it did not take the job; empty when it did.
QString SubmitPdfJob(const QPrinter& printer, const QString& pdfPath);

}  // namespace vertikon
