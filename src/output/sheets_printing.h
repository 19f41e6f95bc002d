#pragma once
// The sheets for a class as one print job, by the rule of Print: a job that the printing
// system does not accept is a PrintError, never a silent success.

class QPrinter;

namespace vertikon {

struct SheetsDocument;

// Sets the printer's paper for the sheets and prints them all; throws PrintError, or
// SheetsFitError when the cards do not fit at the chosen size.
void PrintSheets(QPrinter& printer, const SheetsDocument& document);

// The preview's painting: the same pages on the preview's printer, the first sheetLimit
// of them (-1: all), nothing when the cards do not fit.
void PaintSheetsOn(QPrinter& printer, const SheetsDocument& document, int sheetLimit = -1);

}  // namespace vertikon
