#include "print_channel.h"

#include <QAbstractPrintDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>

#include "print_submission.h"

namespace vertikon {

namespace {

// Where the text may be cut: between code points, never inside a surrogate pair.
std::vector<qsizetype> CutPoints(const QString& text) {
  std::vector<qsizetype> points{0};
  for (qsizetype i = 0; i < text.size(); ++i) {
    const bool pairStart =
        text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    if (pairStart) ++i;
    points.push_back(i + 1);
  }
  return points;
}

// The length of the longest front of text that fits into room.
qsizetype FittingLength(const QString& text, int room, const PrintMetrics& metrics) {
  const std::vector<qsizetype> points = CutPoints(text);
  std::size_t fits = 0;
  std::size_t tooWide = points.size();
  while (tooWide - fits > 1) {
    const std::size_t middle = (fits + tooWide) / 2;
    if (metrics.textWidth(text.left(points[middle])) <= room)
      fits = middle;
    else
      tooWide = middle;
  }
  // A character wider than a whole line still goes on a line of its own, so the text
  // moves on instead of starting sheet after sheet with nothing on them.
  if (fits == 0 && room >= metrics.pageWidth && points.size() > 1) fits = 1;
  return points[fits];
}

class JobLayoutBuilder {
 public:
  explicit JobLayoutBuilder(const PrintMetrics& metrics) : metrics_(metrics) {}

  void WriteLine(const QString& line) {
    QString rest = line;
    while (!rest.isEmpty()) {
      const qsizetype length = FittingLength(rest, metrics_.pageWidth - x_, metrics_);
      const QString piece = rest.left(length);
      rest.remove(0, length);
      if (!piece.isEmpty()) Draw(piece);
      if (!rest.isEmpty()) LineBreak();
    }
    LineBreak();
  }

  JobLayout Take() {
    if (!layout_.pieces.empty()) layout_.sheets = layout_.pieces.back().sheet + 1;
    return std::move(layout_);
  }

 private:
  void Draw(const QString& piece) {
    layout_.pieces.push_back({sheet_, x_, y_, piece});
    x_ += metrics_.textWidth(piece);
    advance_ = metrics_.fontHeight + 2;
  }

  // A sheet that nothing is drawn on after it is never started: Take counts the sheets
  // up to the last piece, so a job does not end on a blank sheet.
  void LineBreak() {
    x_ = 0;
    const bool hadText = advance_ != 0;
    y_ += hadText ? advance_ : metrics_.fontHeight;
    const int limit = hadText ? metrics_.pageHeight - 2 * advance_ : metrics_.pageHeight;
    if (y_ > limit) {
      ++sheet_;
      y_ = 0;
    }
    advance_ = 0;
  }

  const PrintMetrics& metrics_;
  JobLayout layout_;
  int sheet_ = 0;
  int x_ = 0;
  int y_ = 0;
  int advance_ = 0;  // of the line being written; 0 while it has no text
};

bool WritesFile(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

QString PrinterDescription(const QPrinter& printer) {
  // Without a print system Qt falls back to PDF output into no file.
  if (WritesFile(printer)) return QStringLiteral("файл \"%1\"").arg(printer.outputFileName());
  if (printer.printerName().isEmpty()) return QStringLiteral("принтер не найден");
  return QStringLiteral("принтер \"%1\"").arg(printer.printerName());
}

// A printer without a name is what Qt offers when it found none; the reason the print system
// gave is of little use when it does not answer at all.
QString FailureMessage(const QPrinter& printer, const QString& what, const QString& reason) {
  const QString failed = QStringLiteral("Печать %1 не удалась: ").arg(what);
  if (!WritesFile(printer)) {
    if (!PrintSystemAnswers())
      return failed +
             QStringLiteral("система печати не отвечает (%1).").arg(PrinterDescription(printer));
    if (printer.printerName().isEmpty())
      return failed + QStringLiteral("принтер не найден. ") + PrinterSetupPlace();
  }
  const QString where =
      reason.isEmpty() ? PrinterDescription(printer) : PrinterDescription(printer) + ": " + reason;
  return failed + QStringLiteral("система печати не приняла задание (%1).").arg(where);
}

}  // namespace

void Fail(const QPrinter& printer, const QString& what, const QString& reason) {
  throw PrintError(FailureMessage(printer, what, reason).toStdString());
}

namespace {

// The order of the sheets on paper. Printers that make copies themselves get one set;
// for the others the copies are drawn here, whole sets when collated, else each sheet
// repeated.
std::vector<int> SheetOrder(const QPrinter& printer, int sheets) {
  const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
  std::vector<int> order;
  if (printer.collateCopies()) {
    for (int copy = 0; copy < copies; ++copy)
      for (int sheet = 0; sheet < sheets; ++sheet) order.push_back(sheet);
  } else {
    for (int sheet = 0; sheet < sheets; ++sheet)
      for (int copy = 0; copy < copies; ++copy) order.push_back(sheet);
  }
  return order;
}

}  // namespace

JobLayout LayOutJob(const QStringList& lines, const PrintMetrics& metrics) {
  JobLayoutBuilder builder(metrics);
  for (const QString& line : lines) builder.WriteLine(line);
  return builder.Take();
}

QFont PrinterFont(const QFont& paneFont) {
  QFont font = paneFont;
  font.setBold(false);
  font.setItalic(false);
  font.setUnderline(false);
  // A font given in screen pixels keeps its size in points (the panes are laid out at
  // 96 dots per inch).
  if (font.pointSizeF() <= 0 && font.pixelSize() > 0) font.setPointSizeF(font.pixelSize() * 0.75);
  return font;
}

namespace {

// Draws the job on target, which is the chosen printer itself or a PDF file set up like
// it; the copies are those chosen for the printer.
void DrawJob(QPrinter& target, const QPrinter& printer, const PaneLines& pane,
             const QString& what) {
  QPainter painter;
  if (!painter.begin(&target)) Fail(printer, what);
  painter.setFont(PrinterFont(pane.font));
  const QFontMetrics fontMetrics = painter.fontMetrics();
  PrintMetrics metrics;
  metrics.pageWidth = target.width();
  metrics.pageHeight = target.height();
  metrics.fontHeight = fontMetrics.height();
  metrics.textWidth = [&](const QString& text) { return fontMetrics.horizontalAdvance(text); };
  const JobLayout layout = LayOutJob(pane.lines, metrics);

  // Pieces by sheet, so that copies can repeat a sheet.
  std::vector<std::vector<const PrintedPiece*>> sheets(static_cast<std::size_t>(layout.sheets));
  for (const PrintedPiece& piece : layout.pieces)
    sheets[static_cast<std::size_t>(piece.sheet)].push_back(&piece);

  bool first = true;
  for (const int sheet : SheetOrder(printer, layout.sheets)) {
    if (!first && !target.newPage()) Fail(printer, what);
    first = false;
    for (const PrintedPiece* piece : sheets[static_cast<std::size_t>(sheet)])
      painter.drawText(piece->x, piece->y + fontMetrics.ascent(), piece->text);
  }
  if (!painter.end() || target.printerState() == QPrinter::Error) Fail(printer, what);
}

// The same page, margins and resolution as the printer, so the job lays out alike.
void SetUpLike(QPrinter& pdf, const QPrinter& printer, const QString& path) {
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(path);
  pdf.setResolution(printer.resolution());
  pdf.setFullPage(printer.fullPage());
  pdf.setPageLayout(printer.pageLayout());
  pdf.setDocName(printer.docName());
}

}  // namespace

void SubmitPrintJob(QPrinter& printer, const QString& what,
                    const std::function<void(QPrinter& target)>& draw) {
  if (!SubmitsPdfJobs(printer)) {
    draw(printer);
    return;
  }
  QTemporaryDir folder;
  if (!folder.isValid()) Fail(printer, what, folder.errorString());
  const QString path = folder.filePath(QStringLiteral("job.pdf"));
  QPrinter pdf(QPrinter::HighResolution);
  SetUpLike(pdf, printer, path);
  draw(pdf);
  const QString reason = SubmitPdfJob(printer, path);
  if (!reason.isEmpty()) Fail(printer, what, reason);
}

void PrintJob(QPrinter& printer, const PaneLines& pane, const QString& what) {
  SubmitPrintJob(printer, what, [&](QPrinter& target) { DrawJob(target, printer, pane, what); });
}

void PrintCardsAndAnswers(QPrinter& printer, const PaneLines& cards, const PaneLines& answers,
                          const PrepareJob& prepare) {
  if (prepare) prepare(printer, 0);
  PrintJob(printer, cards, QStringLiteral("карточек"));
  if (prepare) prepare(printer, 1);
  PrintJob(printer, answers, QStringLiteral("ответов"));
}

namespace {

// Keeps the widgets it watches hidden: Qt shows them again whenever it updates the dialog.
class KeepHidden : public QObject {
 public:
  using QObject::QObject;

  void Watch(QWidget* widget) {
    widget->hide();
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShowToParent) static_cast<QWidget*>(watched)->hide();
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void ConfigurePrintDialog(QPrintDialog& dialog) {
  dialog.setOptions(QAbstractPrintDialog::PrintCollateCopies |
                    QAbstractPrintDialog::PrintShowPageSize);
  // Qt's dialog on Unix shows its page range whatever the options say (CUPS could pick the
  // pages itself), yet a job here is always every sheet. Of its print range group only the
  // choice of odd or even sheets, which goes to CUPS with the job, stays.
  auto* range = dialog.findChild<QWidget*>(QStringLiteral("gbPrintRange"));
  if (range == nullptr) return;
  auto* keepHidden = new KeepHidden(&dialog);
  for (QWidget* widget : range->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!widget->objectName().startsWith(QStringLiteral("pageSet"))) keepHidden->Watch(widget);
}

bool ShowPrintDialog(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  ConfigurePrintDialog(dialog);
  return dialog.exec() == QDialog::Accepted;
}

void PrintPanes(QPrinter& printer, const ChoosePrinter& choose, const PaneLines& cards,
                const PaneLines& answers) {
  if (!choose(printer)) return;
  PrintCardsAndAnswers(printer, cards, answers);
}

void PrintPanes(QWidget* parent, QPrinter& printer, const PaneLines& cards,
                const PaneLines& answers) {
  PrintPanes(
      printer, [parent](QPrinter& chosen) { return ShowPrintDialog(chosen, parent); }, cards,
      answers);
}

}  // namespace vertikon
