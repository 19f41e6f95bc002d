/*
 * Turns a series code, a card range and the chosen options into a document of card sheets,
 * previews it, and saves, prints or exports it. The controls whose change alters the sheets call
 * Refresh, which copies them into the window's options, fetches the cards, puts a class's names on
 * them, measures the layout and decides which buttons work. The document and the layout it leaves
 * behind are what the preview, the PDF and the print job use. Saving or printing also writes the
 * class's work to the journal, in one step with the output, so neither is kept without the other.
 */
#include "sheets_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "atomic_file.h"
#include "class_list_dialog.h"
#include "error_report.h"
#include "integer_text.h"
#include "journal_source.h"
#include "moodle_export.h"
#include "school_journal_dialog.h"
#include "series_library.h"
#include "sheets_printing.h"
#include "work_records.h"

namespace vertikon {

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The journal's refusal as a sentence; a folder named where the journal's file should be
// (VERTIKON_DATA names a file) is said as such.
QString JournalRefusal(const JournalError& error, const QString& path) {
  QString text = QString::fromUtf8(error.what());
  if (QFileInfo(path).isDir())
    text += QStringLiteral(", а нужен файл журнала: VERTIKON_DATA называет файл");
  // OpenJournal appends a further sentence to this text, so it must end in a full stop, and in
  // only one.
  if (!text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
  return text;
}

// In a QDialog push buttons are auto-default, so Enter typed in a field could press one of them.
// Turning that off keeps Enter in the series code or a number box from opening a dialog.
QPushButton* SmallButton(const QString& text, const QString& hint, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setToolTip(hint);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// Picks the Russian plural by the last digits: 21 gives "карточку", 3 gives "карточки", 5 gives
// "карточек".
QString AddCardsText(int missing) {
  const int lastTwo = missing % 100;
  const int last = missing % 10;
  const char* cards = "карточек";
  // Numbers ending in 11 to 14 keep the default form whatever their last digit: 12 stays
  // "карточек" though it ends in 2, while 22 becomes "карточки".
  if (lastTwo < 11 || lastTwo > 14) {
    if (last == 1) cards = "карточку";
    if (last >= 2 && last <= 4) cards = "карточки";
  }
  return QStringLiteral("Добавить %1 %2").arg(missing).arg(Utf8(cards));
}

// The measure is taken from previewPrinter_, which works because the header declares the printer
// first and members are built in that order. In the body the controls must exist before anything
// fills them, the journal must be tried before its classes are listed, and Refresh comes last
// because it reads all the controls back.
SheetsDialog::SheetsDialog(SheetsRun run, SheetOptions& options, QWidget* parent,
                           SaveDialogs* saveDialogs, ChoosePrinter choosePrinter)
    : QDialog(parent),
      run_(std::move(run)),
      options_(options),
      saveDialogs_(saveDialogs),
      choosePrinter_(std::move(choosePrinter)),
      previewMeasure_(MeasureOn(previewPrinter_)) {
  setWindowTitle(Utf8(kSheetsDialogTitle));
  BuildControls();
  OpenJournal();
  FillClasses();
  ShowOptions();
  Refresh();
}

// A journal that cannot be opened doesn't stop the dialog: journal_ stays empty, the reason is
// kept in journalError_, and NameTheCards shows it at each refresh while the sheets are made
// without names.
void SheetsDialog::OpenJournal() {
  try {
    journal_.emplace(OpenCurrentJournal());
  } catch (const JournalError& error) {
    journalError_ = JournalRefusal(error, CurrentJournalAddress()) +
                    QStringLiteral(" Листы делаются без классов.");
  }
}

// The class kept in the options when the journal still has it, else «нет».
void SheetsDialog::FillClasses() {
  // JournalOf() is null when the journal did not open, so the choices are filled in that case too.
  // A failure while listing classes replaces the message but leaves journal_ open.
  try {
    FillClassChoices(*ClassChoice, JournalOf(), options_.classId);
  } catch (const JournalError& error) {
    journalError_ = QString::fromUtf8(error.what());
  }
  ClassListButton->setEnabled(journal_.has_value());
}

void SheetsDialog::ClassListClick() {
  Guarded(this, [this] {
    if (!journal_) return;
    ClassListDialog dialog(*journal_, ChosenClass(*ClassChoice), this);
    if (runClassList_)
      runClassList_(dialog);
    else
      dialog.exec();
    // The class goes into the options before FillClasses, which selects by options_.classId.
    // Refresh then reads the class back from the box, so setting it any later would lose the
    // choice.
    options_.classId = dialog.ChosenClassId();
    FillClasses();
    Refresh();
  });
}

void SheetsDialog::SchoolJournalClick() {
  Guarded(this, [this] {
    SchoolJournalDialog dialog(this);
    // A replacement given by SetRunSchoolJournal returns nothing, so the answer is taken from the
    // dialog's own result after it has run.
    const int result =
        runSchoolJournal_ ? (runSchoolJournal_(dialog), dialog.result()) : dialog.exec();
    if (result != QDialog::Accepted) return;
    // The old journal and its message go first: OpenJournal writes the message only on failure, so
    // an earlier refusal would otherwise stay on screen beside a journal that opened, and a failed
    // opening would leave the former journal in use.
    journal_.reset();
    journalError_.clear();
    OpenJournal();
    FillClasses();
    Refresh();
  });
}

// Creates the controls, lays them out and connects them. Each widget has the dialog as its parent,
// which owns and deletes it. The connections that lead to Refresh are made at the end, and a new
// control that affects the sheets has to be added to them, to ReadOptions and to ShowOptions.
void SheetsDialog::BuildControls() {
  Preview = new QPrintPreviewWidget(&previewPrinter_, this);
  // Paints with the layout the last Refresh measured, starting at the sheet firstPreviewed_ and
  // stopping after kPreviewSheetLimit sheets. The widget therefore numbers its pages within that
  // stretch, not within the whole document.
  connect(Preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
    Guarded(this, [&] {
      PaintSheetsOn(*printer, document_, preview_.layout, kPreviewSheetLimit, firstPreviewed_);
    });
  });
  connect(Preview, &QPrintPreviewWidget::previewChanged, this, [this] { ShowSheetNumber(); });

  ZoomOut = SmallButton(QStringLiteral("−"), QStringLiteral("Мельче"), this);
  ZoomIn = SmallButton(QStringLiteral("+"), QStringLiteral("Крупнее"), this);
  FitWidth = SmallButton(QStringLiteral("По ширине"), QStringLiteral("Лист во всю ширину"), this);
  PreviousSheet = SmallButton(QStringLiteral("◀"), QStringLiteral("Предыдущий лист"), this);
  NextSheet = SmallButton(QStringLiteral("▶"), QStringLiteral("Следующий лист"), this);
  SheetNumber = new QLabel(this);
  connect(ZoomIn, &QPushButton::clicked, this, [this] { Preview->zoomIn(); });
  connect(ZoomOut, &QPushButton::clicked, this, [this] { Preview->zoomOut(); });
  connect(FitWidth, &QPushButton::clicked, this, [this] { Preview->fitToWidth(); });
  // Neither button is disabled at the ends of the document: ShowSheet ignores a number below the
  // first sheet or above the last.
  connect(PreviousSheet, &QPushButton::clicked, this, [this] { ShowSheet(ShownSheet() - 1); });
  connect(NextSheet, &QPushButton::clicked, this, [this] { ShowSheet(ShownSheet() + 1); });

  CardsPerSheet = new QComboBox(this);
  for (const int choice : kCardsPerSheetChoices)
    CardsPerSheet->addItem(QString::number(choice), choice);
  FontSize = new QComboBox(this);
  // The item's data, not its text, is the option's value; 0 means the automatic size, and
  // ReadOptions stores it as it is.
  FontSize->addItem(QStringLiteral("авто"), 0);
  for (const int choice : kFontSizeChoices) FontSize->addItem(QString::number(choice), choice);
  AnswerBlanks = new QCheckBox(QStringLiteral("пропуск для ответа ( = ______)"), this);
  TitleLine = new QCheckBox(QStringLiteral("строка с действием и числами"), this);
  DateLine = new QCheckBox(QStringLiteral("строка «Дата ______»"), this);
  ScoreBox = new QCheckBox(QStringLiteral("поле «Верно: ___ из 12   Оценка: ___»"), this);
  QrCode = new QCheckBox(QStringLiteral("QR-код"), this);
  ClassChoice = new QComboBox(this);
  ClassListButton = SmallButton(QStringLiteral("Список класса…"),
                                QStringLiteral("Загрузить или изменить список класса"), this);
  SchoolJournalButton =
      SmallButton(QStringLiteral("Журнал школы…"), QStringLiteral("Журнал на сервере школы"), this);
  ClassMessage = new QLabel(this);
  ClassMessage->setWordWrap(true);
  AddCards = new QPushButton(this);
  AddCards->setAutoDefault(false);
  AddCards->hide();
  AbsentOnly = new QCheckBox(QStringLiteral("Карточки для отсутствующих"), this);
  AbsentOnly->setToolTip(
      QStringLiteral("Только карточки учеников, отмеченных в работе класса отсутствовавшими"));
  NameLine = new QCheckBox(QStringLiteral("строка «Фамилия, имя … Класс …»"), this);
  CutLines = new QCheckBox(QStringLiteral("линии разреза"), this);
  MarkingTable = new QCheckBox(QStringLiteral("таблица ответов"), this);
  PaperChoice = new QComboBox(this);
  // ReadOptions and ShowOptions match a paper to its item by position alone, so the items must
  // stay in the order of kPapers with nothing put before them.
  for (const PaperFacts& paper : kPapers)
    PaperChoice->addItem(
        QString::fromUtf8(paper.name.data(), static_cast<qsizetype>(paper.name.size())));
  Orientation = new QComboBox(this);
  // The position carries the meaning: index 1 is landscape in both ReadOptions and ShowOptions.
  Orientation->addItems({QStringLiteral("книжная"), QStringLiteral("альбомная")});
  FromCard = new QSpinBox(this);
  ToCard = new QSpinBox(this);
  // The range has to be set before the values: a new spin box stops at 99 and would cut a larger
  // card number down to that.
  for (QSpinBox* box : {FromCard, ToCard}) box->setRange(kLowestCardNumber, kHighestCardNumber);
  FromCard->setValue(run_.first);
  ToCard->setValue(run_.last);
  SeriesCode = new QLineEdit(QString::fromStdString(EncodeSeries(run_.series)), this);
  Message = new QLabel(this);
  Message->setWordWrap(true);
  Message->setStyleSheet(QStringLiteral("color: #a00000"));
  TakeFittingSize = new QPushButton(this);
  TakeFittingSize->setAutoDefault(false);
  TakeFittingSize->hide();
  SmallText = new QLabel(this);
  SmallText->setWordWrap(true);
  SavePdf = new QPushButton(QStringLiteral("Сохранить PDF…"), this);
  PrintSheetsButton = new QPushButton(QStringLiteral("Печать…"), this);
  MoodleExport = new QPushButton(QStringLiteral("Экспорт для Moodle…"), this);
  MoodleSeparate = new QCheckBox(QStringLiteral("12 отдельных вопросов"), this);
  MoodleSeparate->setToolTip(
      QStringLiteral("В файле Moodle XML — вопрос на каждый пример, а не один вопрос на "
                     "карточку"));
  CloseButton = new QPushButton(QStringLiteral("Закрыть"), this);
  for (QPushButton* button : {SavePdf, PrintSheetsButton, MoodleExport, CloseButton})
    button->setAutoDefault(false);

  auto* range = new QHBoxLayout;
  range->addWidget(new QLabel(QStringLiteral("с"), this));
  range->addWidget(FromCard);
  range->addWidget(new QLabel(QStringLiteral("по"), this));
  range->addWidget(ToCard);
  auto* paper = new QHBoxLayout;
  paper->addWidget(PaperChoice);
  paper->addWidget(Orientation);
  auto* klass = new QHBoxLayout;
  klass->addWidget(ClassChoice, 1);
  klass->addWidget(ClassListButton);
  klass->addWidget(SchoolJournalButton);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Карточек на листе:"), CardsPerSheet);
  form->addRow(QStringLiteral("Размер шрифта:"), FontSize);
  form->addRow(AnswerBlanks);
  form->addRow(NameLine);
  form->addRow(TitleLine);
  form->addRow(DateLine);
  form->addRow(ScoreBox);
  form->addRow(QrCode);
  form->addRow(CutLines);
  form->addRow(MarkingTable);
  form->addRow(QStringLiteral("Бумага:"), paper);
  form->addRow(QStringLiteral("Карточки:"), range);
  form->addRow(QStringLiteral("Код серии:"), SeriesCode);
  form->addRow(QStringLiteral("Класс:"), klass);
  auto* side = new QVBoxLayout;
  side->addLayout(form);
  side->addWidget(ClassMessage);
  side->addWidget(AddCards);
  side->addWidget(AbsentOnly);
  side->addWidget(Message);
  side->addWidget(TakeFittingSize);
  side->addWidget(SmallText);
  side->addStretch();
  side->addWidget(SavePdf);
  side->addWidget(PrintSheetsButton);
  side->addWidget(MoodleExport);
  side->addWidget(MoodleSeparate);
  side->addWidget(CloseButton);

  auto* tools = new QHBoxLayout;
  for (QWidget* widget : std::initializer_list<QWidget*>{ZoomOut, ZoomIn, FitWidth, PreviousSheet,
                                                         SheetNumber, NextSheet})
    tools->addWidget(widget);
  tools->addStretch();
  auto* left = new QVBoxLayout;
  left->addLayout(tools);
  left->addWidget(Preview, 1);
  auto* whole = new QHBoxLayout(this);
  whole->addLayout(left, 1);
  whole->addLayout(side);
  resize(980, 720);

  // Connected only now, because filling a box or setting a value above emits the same signals, and
  // Refresh would then run on controls not yet created. MoodleSeparate is left out on purpose: it
  // changes nothing on the sheets and is read when the export starts.
  for (QComboBox* box : {CardsPerSheet, FontSize, PaperChoice, Orientation, ClassChoice})
    connect(box, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
  for (QCheckBox* box : {AnswerBlanks, NameLine, TitleLine, DateLine, ScoreBox, QrCode, CutLines,
                         MarkingTable, AbsentOnly})
    connect(box, &QCheckBox::toggled, this, [this] { Refresh(); });
  for (QSpinBox* box : {FromCard, ToCard})
    connect(box, &QSpinBox::valueChanged, this, [this] { Refresh(); });
  connect(SeriesCode, &QLineEdit::textChanged, this, [this] { Refresh(); });
  // Changing the index is enough to apply the size, since the box's signal runs Refresh, which
  // measures the sheets again and hides this button.
  connect(TakeFittingSize, &QPushButton::clicked, this, [this] {
    // Where no size of the list fits, "авто" takes the one that does.
    FontSize->setCurrentIndex(std::max(0, FontSize->findData(fittingChoice_)));
  });
  connect(ClassListButton, &QPushButton::clicked, this, &SheetsDialog::ClassListClick);
  connect(SchoolJournalButton, &QPushButton::clicked, this, &SheetsDialog::SchoolJournalClick);
  // The same series continued past the range's last card, one card for each student.
  connect(AddCards, &QPushButton::clicked, this, [this] {
    // Raising the last card runs Refresh, which plans the class again over the wider range. For 30
    // new students and the range 1 to 25, it becomes 1 to 30 and no card is missing.
    if (plan_) ToCard->setValue(plan_->Last());
  });
  connect(SavePdf, &QPushButton::clicked, this, &SheetsDialog::SavePdfClick);
  connect(PrintSheetsButton, &QPushButton::clicked, this, &SheetsDialog::PrintClick);
  connect(MoodleExport, &QPushButton::clicked, this, &SheetsDialog::MoodleExportClick);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Signals are blocked until the function returns. Otherwise the first control set would run
// Refresh, and its ReadOptions would overwrite the options not shown yet: a stored font size, for
// one, would be replaced by the 0 of a box still on «авто». The class is not set here, as
// FillClasses has selected it already.
void SheetsDialog::ShowOptions() {
  const QSignalBlocker blockers[] = {
      QSignalBlocker(CardsPerSheet), QSignalBlocker(FontSize),    QSignalBlocker(AnswerBlanks),
      QSignalBlocker(NameLine),      QSignalBlocker(CutLines),    QSignalBlocker(MarkingTable),
      QSignalBlocker(PaperChoice),   QSignalBlocker(Orientation), QSignalBlocker(TitleLine),
      QSignalBlocker(DateLine),      QSignalBlocker(ScoreBox),    QSignalBlocker(QrCode)};
  CardsPerSheet->setCurrentIndex(CardsPerSheet->findData(options_.cardsPerSheet));
  // A stored size that the list doesn't hold gives -1, which becomes index 0, «авто».
  FontSize->setCurrentIndex(std::max(0, FontSize->findData(options_.fontSize)));
  AnswerBlanks->setChecked(options_.answerBlanks);
  NameLine->setChecked(options_.nameLine);
  CutLines->setChecked(options_.cutLines);
  MarkingTable->setChecked(options_.markingTable);
  TitleLine->setChecked(options_.titleLine);
  DateLine->setChecked(options_.dateLine);
  ScoreBox->setChecked(options_.scoreBox);
  QrCode->setChecked(options_.qrCode);
  PaperChoice->setCurrentIndex(PaperIndex(options_.paper));
  Orientation->setCurrentIndex(options_.landscape ? 1 : 0);
}

// Writes straight into the window's options through the reference, so a choice outlives the
// dialog. Refresh calls this before anything that can throw, and the options are therefore kept
// even when the series code or the range is refused.
void SheetsDialog::ReadOptions() {
  options_.cardsPerSheet = CardsPerSheet->currentData().toInt();
  options_.fontSize = FontSize->currentData().toInt();
  options_.answerBlanks = AnswerBlanks->isChecked();
  options_.nameLine = NameLine->isChecked();
  options_.cutLines = CutLines->isChecked();
  options_.markingTable = MarkingTable->isChecked();
  options_.titleLine = TitleLine->isChecked();
  options_.dateLine = DateLine->isChecked();
  options_.scoreBox = ScoreBox->isChecked();
  options_.qrCode = QrCode->isChecked();
  options_.classId = ChosenClass(*ClassChoice);
  options_.paper = PaperAt(PaperChoice->currentIndex());
  options_.landscape = Orientation->currentIndex() == 1;
}

// The run's own cards, and any other series typed, drawn once for all the dialog's changes
// of options; a range the wrong way round is refused in the replay's words.
std::vector<Card> SheetsDialog::CardsFor(const Series& series, std::int32_t from,
                                         std::int32_t to) const {
  return SharedSeriesLibrary().Cards(series, from, to);
}

void SheetsDialog::TakeCards(const Series& series, std::int32_t from, std::int32_t to) {
  const auto wanted = std::make_tuple(series, from, to);
  // A change of font or paper leaves series and range equal, and the cards already in the document
  // are used again.
  if (cardsOf_ == wanted) return;
  // Forgotten before the cards are fetched: if that throws, the next call must not take the
  // document's old cards for the wanted ones.
  cardsOf_.reset();
  document_.cards = CardsFor(series, from, to);
  cardsOf_ = wanted;
}

// Rebuilds the document from the controls and is the one place where ready_ becomes true. The
// order matters: cards first, then names, then the narrowing to absent students, which needs the
// plan made with the names, and the measuring last, because it must see the final cards and names.
// An exception from a step inside the try empties the document and shows its message in place of
// the preview.
void SheetsDialog::Refresh() {
  ReadOptions();
  ready_ = false;
  bool previewed = false;
  TakeFittingSize->hide();
  document_.options = options_;
  try {
    const Series series = DecodeSeries(SeriesCode->text().toStdString());
    TakeCards(series, FromCard->value(), ToCard->value());
    // The code as the teacher gave it: a sheet printed again carries its classmates' code.
    document_.seriesCode =
        QString::fromStdString(PrintedSeriesCode(SeriesCode->text().toStdString()));
    document_.maxNumber = series.maxNumber;
    document_.title = SheetsTitle(series.kind, series.maxNumber, FromCard->value(), ToCard->value(),
                                  series.numberType);
    NameTheCards();
    KeepAbsentCards(series);
    preview_ = PreviewOf(document_, previewMeasure_, kPreviewMeasuredSheets);
    // A change may leave fewer sheets than before: with the preview starting at index 8 and only 5
    // sheets left, it moves to index 4, the last one. The inner max covers zero sheets, where the
    // upper bound would be -1, below the lower one, which std::clamp does not allow.
    firstPreviewed_ = std::clamp(firstPreviewed_, 0, std::max(0, preview_.layout.SheetCount() - 1));
    const SheetsLayout& layout = preview_.layout;
    fittingChoice_ = LargestChoiceUpTo(layout.fittingFontSize);
    OfferFittingSizes(layout.fittingFontSize);
    previewed = layout.fits;
    SmallText->setText(preview_.smallTextNote);
    if (layout.fits) {
      Message->clear();
      ready_ = true;
    } else {
      // Cards too big for the paper are no error: they stay in the document, so the Moodle export
      // remains possible while saving and printing are off.
      Message->setText(FitMessage(layout));
      TakeFittingSize->setText(fittingChoice_ > 0
                                   ? QStringLiteral("Взять %1 пт").arg(fittingChoice_)
                                   : QStringLiteral("Взять «авто»"));
      TakeFittingSize->show();
    }
  } catch (const std::exception& error) {
    SmallText->clear();
    // Must go together with the cards: if the key stayed, TakeCards would find the same series and
    // range next time, return early and leave the document empty.
    cardsOf_.reset();
    document_.cards.clear();
    document_.pupilNames.clear();
    preview_ = {};
    Message->setText(UserMessageOf(error));
  }
  SavePdf->setEnabled(ready_);
  PrintSheetsButton->setEnabled(ready_);
  // The export takes the cards whatever their size on paper.
  MoodleExport->setEnabled(!document_.cards.empty());
  ShowPreview(previewed);
}

// Rebuilds the list with the sizes not above the fitting one, and keeps the chosen size even if it
// is too big, so that the box still shows what the teacher picked. With 12.5 fitting and 16
// chosen, a choice of 12 is offered, 14 is left out and 16 stays.
void SheetsDialog::OfferFittingSizes(double fittingSize) {
  // Clearing and refilling the box changes its index, and without the blocker that would call
  // Refresh again from inside Refresh.
  const QSignalBlocker blocker(FontSize);
  const int chosen = FontSize->currentData().toInt();
  FontSize->clear();
  FontSize->addItem(QStringLiteral("авто"), 0);
  for (const int choice : kFontSizeChoices)
    if (choice <= fittingSize || choice == chosen)
      FontSize->addItem(QString::number(choice), choice);
  FontSize->setCurrentIndex(std::max(0, FontSize->findData(chosen)));
}

void SheetsDialog::ShowPreview(bool shown) {
  // Before it is shown: a preview shown for the first time draws itself.
  if (shown) Preview->updatePreview();
  for (QWidget* widget : std::initializer_list<QWidget*>{Preview, ZoomOut, ZoomIn, FitWidth,
                                                         PreviousSheet, SheetNumber, NextSheet})
    widget->setVisible(shown);
}

// Everything about the class is cleared first, so each early return leaves plain sheets without
// names. Journal and class errors are caught here and not in Refresh: the cards can still be
// printed without the class, and with plan_ empty no work is recorded.
void SheetsDialog::NameTheCards() {
  plan_.reset();
  document_.pupilNames.clear();
  document_.className.clear();
  AddCards->hide();
  ClassMessage->setText(journalError_);
  const std::int64_t classId = options_.classId;
  // Class 0 is «нет».
  if (classId == 0 || !journal_) return;
  const std::int32_t from = FromCard->value();
  const std::int32_t to = ToCard->value();
  try {
    // A class's work of this series gives the cards it holds to the same students again.
    plan_ = PlanClassCards(from, to, journal_->StudentsOf(classId),
                           HeldCardsOf(*journal_, classId, document_.seriesCode));
  } catch (const JournalError& error) {
    ClassMessage->setText(QString::fromUtf8(error.what()));
    return;
  } catch (const ClassCardsError& error) {
    ClassMessage->setText(QString::fromUtf8(error.what()));
    return;
  }
  document_.pupilNames = NamesOfCards(*plan_, from, to);
  document_.className = ClassChoice->currentText();
  if (plan_->missing == 0) return;
  ClassMessage->setText(MissingCardsMessage(*plan_));
  AddCards->setText(AddCardsText(plan_->missing));
  AddCards->show();
}

void SheetsDialog::KeepAbsentCards(const Series& series) {
  AbsentOnly->setEnabled(plan_.has_value());
  // A plan exists only when NameTheCards had an open journal and a chosen class, so journal_ can
  // be used below without another check.
  if (!AbsentOnly->isChecked() || !plan_) return;
  // Their cards are the work's already: nothing is recorded.
  plan_.reset();
  AddCards->hide();
  ClassMessage->clear();
  // Ordered by card number, which puts the cards on the sheets in order and makes the first and
  // last keys the range to fetch. The cards come from the whole recorded work, not just from the
  // range in the number boxes.
  std::map<std::int32_t, QString> absent;  // card → name
  if (const auto workId = journal_->ClassWork(options_.classId, document_.seriesCode)) {
    std::map<std::int64_t, QString> names;
    for (const StoredStudent& student : journal_->StudentsOf(options_.classId))
      names[student.id] = NameOnCard(student.student);
    // These are ids of assignments, not of students, so they are compared with card.id; the
    // student's name is then found through studentId.
    const std::vector<std::int64_t> ids = journal_->AbsentOf(*workId);
    for (const StoredAssignment& card : journal_->AssignmentsOf(*workId))
      if (std::find(ids.begin(), ids.end(), card.id) != ids.end())
        absent[card.card] = names[card.studentId];
  }
  // Reached both when the class has no work of this series and when nobody was absent from it.
  // Refresh catches the exception and shows its text instead of sheets.
  if (absent.empty())
    throw ClassCardsError("В работе класса по этой серии нет отсутствовавших учеников.");
  const std::int32_t first = absent.begin()->first, last = absent.rbegin()->first;
  const std::vector<Card> cards = CardsFor(series, first, last);
  cardsOf_.reset();  // the range's cards are drawn again once the absent ones are not wanted
  document_.cards.clear();
  document_.pupilNames.clear();
  for (const auto& [card, name] : absent) {
    // The fetched cards run without gaps from the first absent card, so the offset is the index:
    // with cards 4 and 9 wanted, 4 to 9 are fetched and card 9 is at index 5. Cards and names are
    // added in pairs, to keep each name at its card's position.
    document_.cards.push_back(cards[static_cast<std::size_t>(card - first)]);
    document_.pupilNames.push_back(name);
  }
  document_.title = SheetsTitle(series.kind, series.maxNumber, first, last, series.numberType);
}

void SheetsDialog::RecordWork() {
  if (!plan_ || !journal_) return;
  // Only the students whose cards are on the sheets.
  std::vector<Assignment> assignments;
  // The plan can reach past the range when cards are missing: with the range 1 to 25 and cards
  // planned up to 30, those from 26 on are not on the sheets and must not be recorded as handed
  // out.
  for (const Assignment& assignment : AssignmentsOf(*plan_))
    if (assignment.card <= ToCard->value()) assignments.push_back(assignment);
  RecordSheetsWork(*journal_, document_.seriesCode, document_.title, QDate::currentDate(),
                   options_.classId, assignments);
  TellWorkRecorded();
}

// The widget counts its pages from 1 and firstPreviewed_ counts from 0, so the sum is the sheet's
// number from 1: page 2 of a stretch starting at index 4 is sheet 6.
int SheetsDialog::ShownSheet() const { return firstPreviewed_ + Preview->currentPage(); }

void SheetsDialog::ShowSheet(int sheet) {
  if (sheet < 1 || sheet > preview_.layout.SheetCount()) return;
  const int page = sheet - firstPreviewed_;
  if (page < 1 || page > Preview->pageCount()) {
    // Forward the sheet comes first, backward last.
    firstPreviewed_ = page < 1 ? std::max(0, sheet - kPreviewSheetLimit) : sheet - 1;
    // The new stretch has to be painted before the page is chosen, since the page number below
    // counts within it.
    Preview->updatePreview();
  }
  Preview->setCurrentPage(sheet - firstPreviewed_);
  ShowSheetNumber();
}

void SheetsDialog::ShowSheetNumber() {
  SheetNumber->setText(
      QStringLiteral("лист %1 из %2").arg(ShownSheet()).arg(preview_.layout.SheetCount()));
}

SaveDialogs& SheetsDialog::Dialogs() {
  if (saveDialogs_) return *saveDialogs_;
  if (!pdfDialog_) pdfDialog_.emplace(this);
  return *pdfDialog_;
}

// Fills a SaveControls by hand so that FileStem builds the name. The series comes from the
// document's code, the card numbers from the boxes.
std::string SheetsDialog::ProposedStem() const {
  SaveControls controls;
  const Series series = DecodeSeries(document_.seriesCode.toStdString());
  controls.kind = series.kind;
  controls.numberType = series.numberType;
  controls.maxNumberText = IntToStr(series.maxNumber);
  controls.firstCard = FromCard->value();
  controls.lastCard = ToCard->value();
  return FileStem(controls);
}

std::string SheetsDialog::ProposedName() const {
  return ProposedStem() + kSheetsNameSuffix + ".pdf";
}

void SheetsDialog::SavePdfClick() {
  Guarded(this, [this] {
    // The button is disabled in this state, but the method is public and can be called without it.
    if (!ready_) return;
    SaveDialogs& dialogs = Dialogs();
    const auto path = dialogs.AskForFile(kSheetsSaveTitle, ProposedName(), kSheetsPdfFileType);
    if (!path) return;
    // The work is the file's last step: a journal that refuses it leaves no file.
    const std::string pdf = SheetsPdf(document_);
    WriteFilesAtomically({{*path, pdf}}, [this] { RecordWork(); });
  });
}

void SheetsDialog::MoodleExportClick() {
  Guarded(this, [this] {
    // Asks only for cards, not for ready_, because the layout on paper doesn't matter here. The
    // export takes the document's cards as they stand, so with «Карточки для отсутствующих» in
    // force it holds just those, and it records no work.
    if (document_.cards.empty()) return;
    const Series series = DecodeSeries(document_.seriesCode.toStdString());
    SeriesExport exported;
    exported.code = document_.seriesCode.toStdString();
    exported.kind = series.kind;
    exported.maxNumber = series.maxNumber;
    exported.numberType = series.numberType;
    exported.cards = document_.cards;
    exported.separateExamples = MoodleSeparate->isChecked();
    SaveDialogs& dialogs = Dialogs();
    ExportForMoodle(dialogs, ProposedStem(), exported);
  });
}

void SheetsDialog::PrintClick() {
  Guarded(this, [this] {
    if (!ready_) return;
    const bool chosen = choosePrinter_ ? choosePrinter_(printer_) : ShowPrintDialog(printer_, this);
    if (!chosen) return;
    // Printed inside the work's transaction: a journal that refuses the work stops the
    // printing before it starts, and a printing that fails records no work.
    if (!plan_ || !journal_) {
      // Without a plan there is nothing to record, as when no class is chosen or only absent
      // students' cards are printed, so no transaction is opened.
      PrintSheets(printer_, document_);
      return;
    }
    journal_->InOneTransaction([this] {
      RecordWork();
      PrintSheets(printer_, document_);
    });
  });
}

}  // namespace vertikon
