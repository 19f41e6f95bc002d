#pragma once
// The results table of a work on paper, as a PDF or a print job: the title, the students ×
// items table with each student's score and mark, and the special cases the class got
// wrong, worst first. The text is 10 pt; the table goes over as many pages as it needs,
// its header repeated at the top of each, and the page turns to landscape when the table is
// wider than the portrait page.

#include <QString>
#include <string>

#include "document_format.h"
#include "work_results.h"

class QPrinter;

namespace vertikon {

// «Документ PDF (*.pdf)».
extern const FileType kMarkingPdfFileType;

// The size of the table's and the list's text, in points.
inline constexpr double kResultsPointSize = 10;

// The bytes of the PDF file, on A4.
std::string MarkingPdf(const WorkResults& results);

// One job on the printer as it is set up (its paper; the orientation as the table needs);
// throws PrintError when the job cannot be printed.
void PrintMarkingResults(QPrinter& printer, const WorkResults& results);

// A page of HTML as the bytes of a PDF file of that title (A4, portrait), its text at its
// size in points (10 pt unless the HTML says otherwise), as the results'.
std::string PdfOfHtml(const std::string& title, const QString& html);

}  // namespace vertikon
