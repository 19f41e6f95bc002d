#pragma once
// The sheets for a class as one print job, by the rule of Print: a job that the printing
// system does not accept is a PrintError, never a silent success.

class QPrinter;

namespace vertikon {

struct SheetsDocument;
struct SheetsLayout;

// Sets the printer's paper for the sheets and prints them all; throws PrintError, or
// SheetsFitError when the cards do not fit at the chosen size.
void PrintSheets(QPrinter& printer, const SheetsDocument& document);

// The preview's painting: the pages of a layout of the document, made on a device of the
// printer's resolution, on the preview's printer, sheetLimit of them (-1: all) from the
// sheet at index firstSheet on, nothing when the cards do not fit.
void PaintSheetsOn(QPrinter& printer, const SheetsDocument& document, const SheetsLayout& layout,
                   int sheetLimit = -1, int firstSheet = 0);

}  // namespace vertikon
