#include "sheets_printing.h"

#include <QPainter>
#include <QPrinter>

#include "print_channel.h"
#include "sheets_painter.h"

namespace vertikon {

namespace {

SheetsLayout PreparedLayout(QPrinter& printer, const SheetsDocument& document) {
  printer.setFullPage(true);
  printer.setDocName(document.title);
  printer.setCreator(QStringLiteral("Вертикон"));
  SetUpPages(printer, document.options);
  return LayOutSheets(document, MeasureOn(printer));
}

}  // namespace

void PrintSheets(QPrinter& printer, const SheetsDocument& document) {
  const QString what = QStringLiteral("листов");
  const SheetsLayout layout = PreparedLayout(printer, document);
  if (!layout.fits) throw SheetsFitError(FitMessage(layout).toStdString());
  SubmitPrintJob(printer, what, [&](QPrinter& target) {
    QPainter painter;
    if (!painter.begin(&target)) Fail(printer, what);
    if (!PaintSheets(painter, target, document, layout)) Fail(printer, what);
    if (!painter.end() || target.printerState() == QPrinter::Error) Fail(printer, what);
  });
}

void PaintSheetsOn(QPrinter& printer, const SheetsDocument& document, int sheetLimit) {
  const SheetsLayout layout = PreparedLayout(printer, document);
  QPainter painter(&printer);
  if (layout.fits) PaintSheets(painter, printer, document, layout, sheetLimit);
}

}  // namespace vertikon
