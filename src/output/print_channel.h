#pragma once
// The Print button (BitBtn3Click): the panes' lines as laid out on screen go to the chosen
// printer as two plain-text jobs, the cards and then the answers, in the panes' font at
// its point size and in the regular face.
//
// The layout is a function of the lines and the printer's metrics, so it is tested
// without a printer; the channel then draws it page by page on a QPrinter.

#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>
#include "user_error.h"

class QPrinter;
class QPrintDialog;
class QWidget;

namespace vertikon {

// In printer dots.
struct PrintMetrics {
  int pageWidth = 0;   // of the printable area
  int pageHeight = 0;  // of the printable area
  int fontHeight = 0;  // of a line of text
  std::function<int(const QString&)> textWidth;
};

struct PrintedPiece {
  int sheet = 0;  // 0 is the job's first sheet
  int x = 0;      // from the printable area's left edge to the text's left
  int y = 0;      // from the printable area's top to the text's top
  QString text;
  friend bool operator==(const PrintedPiece&, const PrintedPiece&) = default;
};

struct JobLayout {
  std::vector<PrintedPiece> pieces;
  int sheets = 1;  // a job without text is one blank sheet
};

// Each line from the left edge; a piece too wide for the rest of the line is cut after
// its last character that fits and goes on at the start of the next line. A line with
// text advances by fontHeight + 2, one without by fontHeight. After a line with text a
// new sheet starts once the position lies lower than pageHeight minus twice that
// advance, after one without text once it lies beyond pageHeight.
JobLayout LayOutJob(const QStringList& lines, const PrintMetrics& metrics);

// The printing system refused a job; the message says which pane and which printer.
class PrintError : public UserError {
 public:
  using UserError::UserError;
};

// Throws the PrintError of a job that the printing system did not accept, naming what
// was printed ("карточек") and the printer, and the print system's reason when it gave one;
// a print system that does not answer and a missing printer (with where printers are set
// up) are said as such.
[[noreturn]] void Fail(const QPrinter& printer, const QString& what, const QString& reason = {});

// What a pane gives to the printer: its lines as laid out and its font.
struct PaneLines {
  QStringList lines;
  QFont font;
};

// The pane's font as printed: the same family and point size, regular face.
QFont PrinterFont(const QFont& paneFont);

// One job of the lines on the printer as it is set up, with the copies and collation
// chosen for it; a CUPS printer's job is submitted as a PDF (print_submission.h). Throws
// PrintError, naming what (e.g. "карточек") and the print system's reason when it gave
// one, when the job cannot be printed or the print system does not take it.
void PrintJob(QPrinter& printer, const PaneLines& pane, const QString& what);

// One job drawn by draw: onto the printer itself, or, where the print system can say
// whether it took a job (CUPS), into a PDF set up like the printer that is then submitted
// and checked. Throws PrintError naming what was printed.
void SubmitPrintJob(QPrinter& printer, const QString& what,
                    const std::function<void(QPrinter& target)>& draw);

// Called before each of the two jobs (0: cards, 1: answers); tests send each job to its
// own file.
using PrepareJob = std::function<void(QPrinter& printer, int job)>;

// The cards job and then the answers job, which therefore starts on a sheet of its own.
void PrintCardsAndAnswers(QPrinter& printer, const PaneLines& cards, const PaneLines& answers,
                          const PrepareJob& prepare = {});

// PrintDialog1's settings: no page range, no selection, no printing to a file; copies,
// collation, odd or even sheets only and the reverse order stay, and reach the job.
void ConfigurePrintDialog(QPrintDialog& dialog);

// Shows PrintDialog1 for the printer; false when the user cancels.
using ChoosePrinter = std::function<bool(QPrinter& printer)>;
bool ShowPrintDialog(QPrinter& printer, QWidget* parent);

// BitBtn3Click: nothing is printed when the user cancels; a failure throws PrintError.
void PrintPanes(QPrinter& printer, const ChoosePrinter& choose, const PaneLines& cards,
                const PaneLines& answers);
void PrintPanes(QWidget* parent, QPrinter& printer, const PaneLines& cards,
                const PaneLines& answers);

}  // namespace vertikon
