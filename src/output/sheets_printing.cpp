/*
 * Puts the sheets on a QPrinter in two ways: PrintSheets lays the document out on the printer and
 * submits a job, while PaintSheetsOn paints a layout it is given.
 */
#include "sheets_printing.h"

#include <QPainter>
#include <QPrinter>

#include "print_channel.h"
#include "sheets_painter.h"

namespace vertikon {

namespace {

void SetUpSheetsPrinter(QPrinter& printer, const SheetsDocument& document) {
  printer.setFullPage(true);
  printer.setDocName(document.title);
  printer.setCreator(QStringLiteral("Вертикон"));
  SetUpPages(printer, document.options);
}

}  // namespace

void PrintSheets(QPrinter& printer, const SheetsDocument& document) {
  const QString what = QStringLiteral("листов");
  SetUpSheetsPrinter(printer, document);
  // Measured after the page setup; a layout that does not fit throws before a job is submitted.
  const SheetsLayout layout = LayOutSheets(document, MeasureOn(printer));
  if (!layout.fits) throw SheetsFitError(FitMessage(layout).toStdString());
  SubmitPrintJob(printer, what, [&](QPrinter& target) {
    QPainter painter;
    if (!painter.begin(&target)) Fail(printer, what);
    if (!PaintSheets(painter, target, document, layout)) Fail(printer, what);
    // Ending the painter can fail after the pages are painted, so its result counts too.
    if (!painter.end() || target.printerState() == QPrinter::Error) Fail(printer, what);
  });
}

void PaintSheetsOn(QPrinter& printer, const SheetsDocument& document, const SheetsLayout& layout,
                   int sheetLimit, int firstSheet) {
  if (!layout.fits) return;
  SetUpSheetsPrinter(printer, document);
  // The first page takes its paper when the painter begins.
  if (IsTurnedTableSheet(layout, firstSheet)) {
    // A copy: the table's orientation goes to the printer, and the layout's options stay as they
    // are.
    SheetOptions turned = layout.options;
    turned.landscape = layout.tableLandscape;
    SetUpPages(printer, turned);
  }
  QPainter painter(&printer);
  PaintSheets(painter, printer, document, layout, sheetLimit, firstSheet);
}

}  // namespace vertikon
