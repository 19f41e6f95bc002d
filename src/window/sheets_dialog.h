#pragma once
// "Листы для класса": the cards of the last run as sheets, with a live preview, the
// options a teacher chooses, and a PDF or one print job. The cards come from the run; a
// range within it is a slice of them, anything else (another series code, cards beyond
// the run) is drawn again from the series without touching the panes.

#include <QDialog>
#include <QFileDialog>
#include <QPrinter>
#include <cstdint>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

#include "card.h"
#include "class_cards.h"
#include "journal.h"
#include "print_channel.h"
#include "save_dialog.h"
#include "save_flow.h"
#include "series_code.h"
#include "sheet_options.h"
#include "sheets_painter.h"
#include "sheets_preview.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrintPreviewWidget;
class QPushButton;
class QSpinBox;

namespace vertikon {

// What the window hands over: the last run's series and range. The cards are drawn again
// from the series when the dialog first needs them, and kept in the series library.
struct SheetsRun {
  Series series;
  std::int32_t first = 1;
  std::int32_t last = 1;
};

inline constexpr char kSheetsDialogTitle[] = "Листы для класса";
inline constexpr char kSheetsSaveTitle[] = "Сохранение листов";
inline constexpr char kSheetsNameSuffix[] = "_листы";
// The preview is sized by the cards of the first sheets only, and holds a few sheets at a
// time, those around the one shown: a whole run of 9999 cards would take seconds and hundreds
// of megabytes at every change; the PDF and the print job hold them all.
inline constexpr int kPreviewMeasuredSheets = 60;
inline constexpr int kPreviewSheetLimit = 4;

class ClassListDialog;
// Shows «Список класса» and waits for it to close (exec); tests answer it instead.
using RunClassList = std::function<void(ClassListDialog&)>;

// «Добавить 5 карточек», the button that continues the series for the missing cards.
QString AddCardsText(int missing);
class SheetsDialog : public QDialog {
 public:
  // options are the window's, kept in the settings file; the dialog changes them as the
  // user does. saveDialogs and choosePrinter replace the dialogs when given (tests).
  // With a class chosen (options.classId), the cards of the range go to its students in
  // their order from the range's first card, their names on the cards and in the marking
  // table; the journal (DefaultJournalPath) records the work once it is saved or printed.
  SheetsDialog(SheetsRun run, SheetOptions& options, QWidget* parent,
               SaveDialogs* saveDialogs = nullptr, ChoosePrinter choosePrinter = {});

  QPrintPreviewWidget* Preview;
  QPushButton* ZoomIn;
  QPushButton* ZoomOut;
  QPushButton* FitWidth;
  QPushButton* PreviousSheet;
  QPushButton* NextSheet;
  QLabel* SheetNumber;
  QComboBox* CardsPerSheet;
  QComboBox* FontSize;
  QCheckBox* AnswerBlanks;
  QCheckBox* NameLine;
  QCheckBox* CutLines;
  QCheckBox* MarkingTable;
  QCheckBox* TitleLine;
  QCheckBox* DateLine;
  QCheckBox* ScoreBox;
  QCheckBox* QrCode;
  QComboBox* ClassChoice;  // «нет» and the journal's classes
  QPushButton* ClassListButton;
  QPushButton* SchoolJournalButton;  // «Журнал школы…»
  QLabel* ClassMessage;              // the journal's refusal, or the cards the class is missing
  QPushButton* AddCards;             // shown while cards are missing
  // Only the cards of the class's work of the series whose students were absent, with
  // their names; nothing more is recorded.
  QCheckBox* AbsentOnly;
  QComboBox* PaperChoice;
  QComboBox* Orientation;
  QSpinBox* FromCard;
  QSpinBox* ToCard;
  QLineEdit* SeriesCode;
  QLabel* Message;
  QPushButton* TakeFittingSize;
  QLabel* SmallText;  // that the cards' text is small for handwriting
  QPushButton* SavePdf;
  QPushButton* PrintSheetsButton;
  QPushButton* MoodleExport;
  QCheckBox* MoodleSeparate;
  QPushButton* CloseButton;

  void SavePdfClick();
  void PrintClick();
  // «Список класса…»: the dialog over the journal, then the class it stored chosen.
  void ClassListClick();
  // «Журнал школы…»; once another journal is chosen, its classes are offered.
  void SchoolJournalClick();
  void SetRunSchoolJournal(std::function<void(QDialog&)> run) {
    runSchoolJournal_ = std::move(run);
  }
  void SetRunClassList(RunClassList run) { runClassList_ = std::move(run); }
  // The journal the dialog works with; none when it could not be opened.
  Journal* JournalOf() { return journal_ ? &*journal_ : nullptr; }
  void MoodleExportClick();
  // What Save and Print would put on paper now; the proposed file name.
  const SheetsDocument& Document() const { return document_; }
  std::string ProposedName() const;
  // The kind, maximum and cards of the file names: "СЦЧ_1000_1-30".
  std::string ProposedStem() const;

 private:
  void BuildControls();
  void ShowOptions();
  void ReadOptions();
  void Refresh();
  // The preview and its tools shown when there are sheets to show, hidden beside an error.
  void ShowPreview(bool shown);
  // «авто» and the sizes of the list that fit, and the size chosen when it does not.
  void OfferFittingSizes(double fittingSize);
  void ShowSheetNumber();
  // The sheet shown (1 for the first), and another one shown, the preview's sheets moved
  // to hold it where they do not.
  int ShownSheet() const;
  void ShowSheet(int sheet);
  std::vector<Card> CardsFor(const Series& series, std::int32_t from, std::int32_t to) const;
  // The document's cards, drawn or sliced again only when the series or the range changed.
  void TakeCards(const Series& series, std::int32_t from, std::int32_t to);
  void OpenJournal();
  void FillClasses();
  // The class's names on the document's cards; the missing cards said and offered.
  void NameTheCards();
  // «Карточки для отсутствующих»: the document narrowed to their cards.
  void KeepAbsentCards(const Series& series);
  // As the sheets are saved or printed: who had which card. Throws JournalError.
  void RecordWork();
  SaveDialogs& Dialogs();

  SheetsRun run_;
  SheetOptions& options_;
  SaveDialogs* saveDialogs_;
  ChoosePrinter choosePrinter_;
  std::optional<FileSaveDialogs> pdfDialog_;  // made when first asked: it is slow to make
  QPrinter previewPrinter_{QPrinter::HighResolution};
  QPrinter printer_{QPrinter::HighResolution};
  SheetsDocument document_;
  // The series and range of the document's cards, once there are cards.
  std::optional<std::tuple<Series, std::int32_t, std::int32_t>> cardsOf_;
  TextMeasure previewMeasure_;  // of the preview's printer, kept for every refresh
  SheetsPreview preview_;
  int firstPreviewed_ = 0;  // the index of the preview's first sheet
  RunClassList runClassList_;
  std::function<void(QDialog&)> runSchoolJournal_;  // replaces exec (tests)
  std::optional<Journal> journal_;
  QString journalError_;                // why the journal could not be opened
  std::optional<ClassCardsPlan> plan_;  // of the chosen class over the range
  bool ready_ = false;                  // the document can be saved and printed
  int fittingChoice_ = 0;  // the largest size of the list that fits; 0: none, «авто»
};

}  // namespace vertikon
