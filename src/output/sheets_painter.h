#pragma once
// One painter for the sheets of a class: the same pages go to a PDF file, to a printer and
// to the print preview. Fonts are Liberation Serif, the metric twin of Times New Roman,
// embedded in the PDF as subsets, so its text is vector and searchable.

#include <QFont>
#include <QString>
#include <string>
#include <vector>

#include "card.h"
#include "document_format.h"
#include "sheet_options.h"
#include "sheets_layout.h"
#include "user_error.h"

class QPainter;
class QPagedPaintDevice;
class QPaintDevice;

namespace vertikon {

// "Вертикон: " + the kind and maximum in words (KindAndMaximum) + ", карточки first–last":
// "Вертикон: Умножение, числа до 1 000, карточки 1–30".
QString SheetsTitle(int kind, std::int32_t maxNumber, std::int32_t first, std::int32_t last,
                    NumberType numberType = NumberType::Integers);

QFont SheetFont(TextStyle style, double pointSize);

// Widths as the device will draw them (kerning off, so a text is the sum of its letters).
TextMeasure MeasureOn(QPaintDevice& device);

// Widths as the sheets PDF draws them: what a scan of its cards is read by.
TextMeasure SheetsPdfMeasure();

// Sets the device's page size, orientation and zero margins for the options.
void SetUpPages(QPagedPaintDevice& device, const SheetOptions& options);

// Draws the sheets on the painter, active on device, up to sheetLimit of them (-1: all)
// from the sheet at index firstSheet on. False when the device refuses a new page.
bool PaintSheets(QPainter& painter, QPagedPaintDevice& device, const SheetsDocument& document,
                 const SheetsLayout& layout, int sheetLimit = -1, int firstSheet = 0);
// Whether the sheet at that index is one of the marking table's, on turned pages.
bool IsTurnedTableSheet(const SheetsLayout& layout, int sheet);

// The PDF's bytes. Throws SheetsFitError when the cards do not fit at the chosen size.
// smallTextNote, when given, gets SmallTextNote of its layout.
std::string SheetsPdf(const SheetsDocument& document, QString* smallTextNote = nullptr);

// What can be known of the PDF's fit before there are cards: their height and the name line
// are the same for every card. Throws SheetsFitError when no card can fit at the chosen
// size; the cards' own widths may still ask for a smaller one.
void CheckSheetsPdfFitsAnyCards(const SheetOptions& options);

// The sheets' file type for the save dialog, "Документ PDF (*.pdf)". Its document is drawn
// from the run's cards by SheetsPdf, not from a pane, so it has no pane writer.
extern const FileType kSheetsPdfFileType;

// The cards do not fit their cells at the chosen size; the message offers the one that does.
class SheetsFitError : public UserError {
 public:
  using UserError::UserError;
};
QString FitMessage(const SheetsLayout& layout);
// The largest of kFontSizeChoices at most that size; 0 when none is.
int LargestChoiceUpTo(double size);

// The size below which a card's text is small for handwriting.
inline constexpr double kSmallestHandwritingSize = 10;
// Empty at kSmallestHandwritingSize and above; below it, that the text is small, with the
// most cards a sheet, on the same paper, that give that size: «Шрифт 9,5 пт мелок для
// письма от руки; шрифт не меньше 10 пт будет при 4 карточках на листе.»
QString SmallTextNote(const SheetsDocument& document, const SheetsLayout& layout,
                      const TextMeasure& measure);
// "10,5": a font size as a Russian text shows it.
QString PointSizeText(double size);

}  // namespace vertikon
