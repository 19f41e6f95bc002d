#pragma once
// The results table of a work as a PDF: the title, the students × items table with each
// student's score and mark, and the special cases the class got wrong, worst first.

#include <string>

#include "document_format.h"
#include "work_results.h"

namespace vertikon {

// «Документ PDF (*.pdf)».
extern const DocumentFormat kMarkingPdfFormat;

// The bytes of the PDF file (A4, portrait).
std::string MarkingPdf(const WorkResults& results);

}  // namespace vertikon
