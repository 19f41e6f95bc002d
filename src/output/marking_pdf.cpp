/*
 * Builds a work's results as a rich-text document and paints it page by page onto a PDF writer or
 * a printer. ResultsDocument lays the content out against the target device, ChooseOrientation
 * uses a trial copy to set the page's turn, and PaintPages builds the document afresh for
 * painting. The orientation must be settled before a painter begins, because page layout changes
 * made later do not affect the page already open. PdfOfHtml shares the PDF setup and the painting
 * but takes its content from HTML and keeps the page as set up.
 */
#include "marking_pdf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <memory>

#include "print_channel.h"
#include "sheets_painter.h"

namespace vertikon {

namespace {

constexpr double kTitlePointSize = 12;
constexpr double kMarginMillimetres = 15;
// Name and card, the items, then score and mark. HeaderCells and StudentCells must each yield
// exactly this many cells, in this order, because FillRow indexes them by column.
constexpr int kTableColumns = 2 + kSlotCount + 2;

QString Qt8(const std::string& text) { return QString::fromStdString(text); }

QTextCharFormat TextFormat(double pointSize, bool bold = false) {
  QTextCharFormat format;
  format.setFont(SheetFont(TextStyle{bold, false}, pointSize));
  return format;
}

QStringList HeaderCells() {
  QStringList cells = {QStringLiteral("Ученик"), QStringLiteral("Карточка")};
  for (int item = 1; item <= kSlotCount; ++item) cells << QString::number(item);
  return cells << QStringLiteral("Верно") << QStringLiteral("Оценка");
}

QStringList StudentCells(const StudentResult& student) {
  QStringList cells = {Qt8(student.student), QString::number(student.cardNumber)};
  for (const auto& item : student.items) cells << Qt8(ItemSymbol(item));
  // A marked student shows the score out of all items, such as "9/12"; an unmarked one gets an
  // empty string that still holds the column's place.
  cells << (student.marked ? QStringLiteral("%1/%2").arg(student.score).arg(kSlotCount)
                           : QString());
  return cells << Qt8(MarkCell(student));
}

void FillRow(QTextTable& table, int row, const QStringList& cells, const QTextCharFormat& format) {
  for (int column = 0; column < kTableColumns; ++column) {
    QTextCursor cell = table.cellAt(row, column).firstCursorPosition();
    QTextBlockFormat block;
    // Names in the first column keep the default alignment; the other columns are centred.
    if (column > 0) block.setAlignment(Qt::AlignHCenter);
    cell.setBlockFormat(block);
    cell.insertText(cells[column], format);
  }
}

void InsertStudentsTable(QTextCursor& cursor, const WorkResults& results) {
  QTextTableFormat format;
  format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  format.setBorder(0.5);
  format.setBorderCollapse(true);
  format.setCellSpacing(0);
  format.setCellPadding(2);
  // Makes the layout repeat the first row on each page that the table reaches.
  format.setHeaderRowCount(1);
  // With no students the table still has its header row.
  const int rows = 1 + static_cast<int>(results.students.size());
  QTextTable* table = cursor.insertTable(rows, kTableColumns, format);
  FillRow(*table, 0, HeaderCells(), TextFormat(kResultsPointSize, true));
  for (int row = 1; row < rows; ++row)
    FillRow(*table, row, StudentCells(results.students[static_cast<std::size_t>(row - 1)]),
            TextFormat(kResultsPointSize));
  // insertTable leaves the cursor inside the table, so without this move the special cases would
  // be inserted into a cell.
  cursor.movePosition(QTextCursor::End);
}

void InsertCases(QTextCursor& cursor, const WorkResults& results) {
  // Without cases the heading is left out too.
  if (results.cases.empty()) return;
  QTextBlockFormat spaced;
  spaced.setTopMargin(kResultsPointSize);
  cursor.insertBlock(spaced);
  cursor.insertText(QStringLiteral("Особые случаи: не решили из проверенных"),
                    TextFormat(kResultsPointSize, true));
  for (const CaseTally& tally : results.cases) {
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(Qt8(CaseLine(tally)), TextFormat(kResultsPointSize));
  }
}

// Laid out in the device's own units, so that a point of the text is a point on paper
// whatever the device's resolution.
std::unique_ptr<QTextDocument> ResultsDocument(const WorkResults& results,
                                               QPagedPaintDevice& device) {
  auto document = std::make_unique<QTextDocument>();
  // Set before any content goes in, so that text is measured with this device's resolution. The
  // document keeps the pointer, so the device must outlive it.
  document->documentLayout()->setPaintDevice(&device);
  document->setDocumentMargin(0);
  document->setDefaultFont(SheetFont(TextStyle{}, kResultsPointSize));
  QTextCursor cursor(document.get());
  // One edit: laid out once at its end, not after every cell.
  cursor.beginEditBlock();
  QTextBlockFormat titleBlock;
  titleBlock.setBottomMargin(kResultsPointSize / 2);
  cursor.setBlockFormat(titleBlock);
  cursor.insertText(Qt8(results.title), TextFormat(kTitlePointSize, true));
  cursor.insertBlock(QTextBlockFormat());
  InsertStudentsTable(cursor, results);
  InsertCases(cursor, results);
  cursor.endEditBlock();
  return document;
}

// The page without its margins, in device pixels at the same logical resolution as the layout. It
// follows the current orientation, so it has to be read after that is chosen.
QSizeF PaintSize(const QPagedPaintDevice& device) {
  return device.pageLayout().paintRectPixels(device.logicalDpiX()).size().toSizeF();
}

// Portrait unless the table, laid out without a width limit, is wider than the portrait
// page; then landscape, where a long name may still wrap in its cell.
void ChooseOrientation(QPagedPaintDevice& device, const WorkResults& results) {
  // Set first so that the comparison below is made with portrait width, even when a printer
  // arrives set to landscape.
  device.setPageOrientation(QPageLayout::Portrait);
  const std::unique_ptr<QTextDocument> document = ResultsDocument(results, device);
  if (document->idealWidth() > PaintSize(device).width())
    device.setPageOrientation(QPageLayout::Landscape);
}

// The document, laid out on the device (its paint device), page by page. False when the
// device refuses a new page.
bool PaintDocument(QPainter& painter, QPagedPaintDevice& device, QTextDocument& document) {
  const QSizeF page = PaintSize(device);
  // Setting the page size breaks the document into pages; before this it is one unbroken flow, and
  // pageCount() would not give the pages to paint.
  document.setPageSize(page);
  painter.setRenderHint(QPainter::Antialiasing);
  for (int index = 0; index < document.pageCount(); ++index) {
    // The first page is already open once the painter has begun, so a new one is asked for only
    // from the second on.
    if (index > 0 && !device.newPage()) return false;
    // The pages lie one below another in document coordinates. With a page height of 1000, index 2
    // shows the strip from 2000 to 3000, and the shift by -2000 brings it to the top of the paper.
    const QRectF shown(QPointF(0, index * page.height()), page);
    // Saved and restored around each page so that shifts and clips do not add up.
    painter.save();
    painter.translate(0, -shown.top());
    // Keeps content of the neighbouring pages out of this one's margins.
    painter.setClipRect(shown);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = shown;
    // Text without a colour of its own takes the palette's, which under a dark desktop theme may
    // be light and hard to read on paper.
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
  }
  return true;
}

bool PaintPages(QPainter& painter, QPagedPaintDevice& device, const WorkResults& results) {
  const std::unique_ptr<QTextDocument> document = ResultsDocument(results, device);
  return PaintDocument(painter, device, *document);
}

void SetUpPdf(QPdfWriter& writer, const std::string& title) {
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(
      QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
      QPageLayout::Millimeter);
  writer.setTitle(Qt8(title));
  writer.setCreator(QStringLiteral("Вертикон"));
}

}  // namespace

const FileType kMarkingPdfFileType = {"Документ PDF", "pdf"};

std::string MarkingPdf(const WorkResults& results) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    // The inner scope matters: the painter is destroyed first and finishes the PDF, then the
    // writer goes, and only after that are the bytes complete enough to return.
    QPdfWriter writer(&buffer);
    SetUpPdf(writer, results.title);
    ChooseOrientation(writer, results);
    QPainter painter(&writer);
    PaintPages(painter, writer, results);
  }
  return bytes.toStdString();
}

// Laid out in the writer's own units, as the results are, so that its text is at its size.
std::string PdfOfHtml(const std::string& title, const QString& html) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    SetUpPdf(writer, title);
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&writer);
    document.setDocumentMargin(0);
    document.setDefaultFont(SheetFont(TextStyle{}, kResultsPointSize));
    // Set after the paint device and the default font, so that HTML without a font size of its own
    // starts from that font.
    document.setHtml(html);
    QPainter painter(&writer);
    PaintDocument(painter, writer, document);
  }
  return bytes.toStdString();
}

// Chooses the orientation on the printer before the job is submitted, then paints inside the
// callback, where a failure at the start, between pages or at the end is reported through Fail.
void PrintMarkingResults(QPrinter& printer, const WorkResults& results) {
  const QString what = QStringLiteral("результатов");
  printer.setDocName(Qt8(results.title));
  printer.setCreator(QStringLiteral("Вертикон"));
  ChooseOrientation(printer, results);
  SubmitPrintJob(printer, what, [&](QPrinter& target) {
    QPainter painter;
    // begin() is called explicitly because its result tells whether the device could be opened;
    // the constructor that takes a device returns nothing to check.
    if (!painter.begin(&target)) Fail(printer, what);
    if (!PaintPages(painter, target, results)) Fail(printer, what);
    // Ending the painter here, not in its destructor, lets errors that appear only as the job is
    // finished be seen. The printer's state is read after end() for the same reason.
    if (!painter.end() || target.printerState() == QPrinter::Error) Fail(printer, what);
  });
}

}  // namespace vertikon
