#pragma once
// The results table of a work as a PDF: the title, the students × items table with each
// student's score and mark, and the special cases the class got wrong, worst first.

#include <QString>
#include <string>

#include "document_format.h"
#include "work_results.h"

namespace vertikon {

// «Документ PDF (*.pdf)».
extern const FileType kMarkingPdfFileType;

// The bytes of the PDF file (A4, portrait).
std::string MarkingPdf(const WorkResults& results);

// A page of HTML as the bytes of a PDF file of that title (A4, portrait), as the results'.
std::string PdfOfHtml(const std::string& title, const QString& html);

}  // namespace vertikon
