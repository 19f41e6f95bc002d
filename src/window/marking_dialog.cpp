#include "marking_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "answer_parsing.h"
#include "atomic_file.h"
#include "card_notation.h"
#include "card_reference.h"
#include "error_report.h"
#include "marking_csv.h"
#include "marking_pdf.h"
#include "settings_file.h"

namespace vertikon {

namespace {

// How many of the journal's latest works have their series drawn as the window opens, so
// that a scanned card of them appears at once.
constexpr std::size_t kPreparedWorks = 3;

// The keys of the fast way, item 1 to 12: the top row of the keyboard.
constexpr std::array<int, kSlotCount> kItemKeys = {
    Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,     Qt::Key_6,
    Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0, Qt::Key_Minus, Qt::Key_Equal};

// An answer is saved this long after the last key typed into it, or at once on Enter, on
// leaving the field, on the next card and on closing the window.
constexpr int kTypingPauseMs = 400;

// A word of a message longer than this (a pasted text quoted in a refusal) is cut in its
// middle: a label would otherwise be as wide as the word, and the window with it.
constexpr qsizetype kLongestShownWord = 40;

constexpr char kRightStyle[] = "color: #008000; font-weight: bold;";
constexpr char kWrongStyle[] = "color: #c00000; font-weight: bold;";
constexpr char kKeyStyle[] = "color: #303080;";

QString Qt8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString ShortWords(const QString& message) {
  QStringList words = message.split(QLatin1Char(' '));
  for (QString& word : words)
    if (word.size() > kLongestShownWord)
      word = word.left(kLongestShownWord / 2) + QStringLiteral("…") +
             word.right(kLongestShownWord / 2);
  return words.join(QLatin1Char(' '));
}

// The example as the cards pane writes it, without its closing, followed by " =".
QString ExampleHtml(const ExampleLine& line) {
  QString html;
  for (const TextRun& run : line.runs) {
    const QString text = Qt8(run.text).toHtmlEscaped();
    html += run.style.bold ? QStringLiteral("<b>") + text + QStringLiteral("</b>") : text;
  }
  return line.sound ? html + QStringLiteral(" =") : html;
}

QString WorkTitle(const Work& work) {
  QString title = work.title.isEmpty() ? QStringLiteral("Работа") : work.title;
  if (work.date.isValid()) title += QStringLiteral(", ") + WorkDateText(work.date);
  return title + QStringLiteral(" (") + work.seriesCode + QStringLiteral(")");
}

}  // namespace

MarkingDialog::MarkingDialog(QWidget* parent, SaveDialogs* saveDialogs)
    : QDialog(parent), saveDialogs_(saveDialogs) {
  setWindowTitle(QString::fromUtf8(kMarkingDialogTitle));
  scale_ = ReadMarkScale(SettingsFilePath());
  saveTimer_ = new QTimer(this);
  saveTimer_->setSingleShot(true);
  saveTimer_->setInterval(kTypingPauseMs);
  connect(saveTimer_, &QTimer::timeout, this,
          [this] { Guarded(this, [this] { SaveChangedItems(); }); });
  Tabs = new QTabWidget(this);
  auto* cardTab = new QWidget;
  auto* resultsTab = new QWidget;
  BuildCardTab(cardTab);
  BuildResultsTab(resultsTab);
  Tabs->addTab(cardTab, QStringLiteral("Карточка"));
  Tabs->addTab(resultsTab, QStringLiteral("Результаты работы"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Tabs);
  connect(Tabs, &QTabWidget::currentChanged, this, [this](int index) {
    if (index == 1)
      Guarded(this, [this] {
        SaveChangedItems();
        RefreshResults();
      });
  });
  OpenJournal();
  session_.emplace(journal_ ? &*journal_ : nullptr, seriesCards_.Library(), scale_);
  {
    const QSignalBlocker quiet(FastWay);
    FastWay->setChecked(ReadWrongOnly(SettingsFilePath()));
  }
  session_->SetWay(FastWay->isChecked() ? MarkingWay::Ticked : MarkingWay::Typed);
  FillWorkChoice();
  PrepareRecentSeries();
  FillItems();
  // Tab, like Enter, goes from an answer to the next.
  setTabOrder(CodeField, Answers[0]);
  for (std::size_t i = 0; i + 1 < Answers.size(); ++i) setTabOrder(Answers[i], Answers[i + 1]);
  scannerKeys_ = new ScannerKeys(this, [this](const QString& typed, bool entered) {
    Guarded(this, [this, &typed, entered] { Scanned(typed, entered); });
  });
  scannerKeys_->WatchFields({CodeField});
  CodeField->installEventFilter(this);
  CodeField->setFocus();
}

MarkingDialog::~MarkingDialog() = default;

void MarkingDialog::BuildCardTab(QWidget* tab) {
  auto* layout = new QVBoxLayout(tab);
  auto* codeRow = new QHBoxLayout;
  auto* codeLabel = new QLabel(QStringLiteral("Код карточки:"));
  CodeField = new QLineEdit;
  CodeField->setAccessibleName(QStringLiteral("Код карточки"));
  CodeField->setToolTip(
      QStringLiteral("QR-код карточки или код серии и номер карточки через пробел, затем Enter"));
  codeLabel->setBuddy(CodeField);
  CodeMessage = new QLabel;
  CodeMessage->setStyleSheet(QString::fromLatin1(kWrongStyle));
  CodeMessage->setWordWrap(true);
  codeRow->addWidget(codeLabel);
  codeRow->addWidget(CodeField, 1);
  codeRow->addWidget(CodeMessage, 2);
  layout->addLayout(codeRow);

  CardHeader = new QLabel;
  CardHeader->setStyleSheet(QStringLiteral("font-weight: bold; font-style: italic;"));
  holdingRow_ = new QWidget;
  auto* holdingLayout = new QHBoxLayout(holdingRow_);
  holdingLayout->setContentsMargins(0, 0, 0, 0);
  auto* holdingLabel = new QLabel(QStringLiteral("Работа:"));
  HoldingChoice = new QComboBox;
  HoldingChoice->setAccessibleName(QStringLiteral("Работа"));
  // A long title of a work widens the list, not the window.
  HoldingChoice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  HoldingChoice->setMinimumContentsLength(30);
  holdingLabel->setBuddy(HoldingChoice);
  holdingLayout->addWidget(holdingLabel);
  holdingLayout->addWidget(HoldingChoice, 1);
  holdingRow_->hide();
  StudentName = new QLabel;
  StudentName->setWordWrap(true);
  JournalState = new QLabel;
  JournalState->setWordWrap(true);
  layout->addWidget(CardHeader);
  layout->addWidget(holdingRow_);
  layout->addWidget(StudentName);
  layout->addWidget(JournalState);

  FastWay = new QCheckBox(QStringLiteral("Отмечать только неверные (F2; клавиши 1–9, 0, -, =)"));
  layout->addWidget(FastWay);

  auto* grid = new QGridLayout;
  for (int i = 0; i < kSlotCount; ++i) {
    const auto row = static_cast<std::size_t>(i);
    Examples[row] = new QLabel;
    Keys[row] = new QLabel;
    Keys[row]->setStyleSheet(QString::fromLatin1(kKeyStyle));
    Keys[row]->setAccessibleName(QStringLiteral("Верный ответ %1").arg(i + 1));
    Answers[row] = new QLineEdit;
    Answers[row]->setAccessibleName(QStringLiteral("Ответ %1").arg(i + 1));
    Answers[row]->setMaximumWidth(120);
    WrongItems[row] = new QCheckBox(QStringLiteral("неверно"));
    WrongItems[row]->setAccessibleName(QStringLiteral("Пример %1 неверно").arg(i + 1));
    ItemSigns[row] = new QLabel;
    ItemSigns[row]->setMinimumWidth(16);
    Reasons[row] = new QLabel;
    Reasons[row]->setStyleSheet(QString::fromLatin1(kWrongStyle));
    Reasons[row]->setWordWrap(true);
    grid->addWidget(Examples[row], i, 0);
    grid->addWidget(Keys[row], i, 1);
    grid->addWidget(Answers[row], i, 2);
    grid->addWidget(ItemSigns[row], i, 3);
    grid->addWidget(WrongItems[row], i, 4);
    grid->addWidget(Reasons[row], i, 5);
    connect(Answers[row], &QLineEdit::textEdited, this, [this, row](const QString& text) {
      Guarded(this, [this, row, &text] { AnswerEdited(row, text); });
    });
    connect(Answers[row], &QLineEdit::editingFinished, this,
            [this] { Guarded(this, [this] { SaveChangedItems(); }); });
    connect(Answers[row], &QLineEdit::returnPressed, this,
            [this, row] { Guarded(this, [this, row] { AnswerEntered(row); }); });
    connect(WrongItems[row], &QCheckBox::clicked, this, [this, row](bool checked) {
      Guarded(this, [this, row, checked] { TickClicked(row, checked); });
    });
  }
  grid->setColumnMinimumWidth(1, 60);
  grid->setColumnStretch(5, 1);
  layout->addLayout(grid);

  auto* resultRow = new QHBoxLayout;
  Score = new QLabel;
  MarkLabel = new QLabel;
  for (QLabel* label : {Score, MarkLabel})
    label->setStyleSheet(QStringLiteral("font-weight: bold;"));
  resultRow->addWidget(Score);
  resultRow->addSpacing(24);
  resultRow->addWidget(MarkLabel);
  resultRow->addStretch(1);
  layout->addLayout(resultRow);

  auto* scaleRow = new QHBoxLayout;
  scaleRow->addWidget(new QLabel(QStringLiteral("Оценки, наименьшее число верных:")));
  const std::array<std::pair<const char*, int>, 3> marks = {{{"«5» от", scale_.lowestForFive},
                                                             {"«4» от", scale_.lowestForFour},
                                                             {"«3» от", scale_.lowestForThree}}};
  for (std::size_t i = 0; i < Scale.size(); ++i) {
    auto* label = new QLabel(QString::fromUtf8(marks[i].first));
    Scale[i] = new QSpinBox;
    Scale[i]->setRange(0, kSlotCount);
    Scale[i]->setValue(marks[i].second);
    Scale[i]->setAccessibleName(QString::fromUtf8(marks[i].first));
    label->setBuddy(Scale[i]);
    scaleRow->addWidget(label);
    scaleRow->addWidget(Scale[i]);
    connect(Scale[i], &QSpinBox::valueChanged, this,
            [this] { Guarded(this, [this] { ScaleEdited(); }); });
  }
  ScaleMessage = new QLabel;
  ScaleMessage->setStyleSheet(QString::fromLatin1(kWrongStyle));
  ScaleMessage->setWordWrap(true);
  scaleRow->addWidget(ScaleMessage, 1);
  layout->addLayout(scaleRow);
  layout->addStretch(1);

  connect(CodeField, &QLineEdit::textEdited, this,
          [this](const QString& text) { Guarded(this, [this, &text] { CodeEdited(text); }); });
  connect(HoldingChoice, &QComboBox::activated, this,
          [this](int index) { Guarded(this, [this, index] { ChooseHolding(index); }); });
  connect(FastWay, &QCheckBox::toggled, this,
          [this](bool checked) { Guarded(this, [this, checked] { WayToggled(checked); }); });
}

void MarkingDialog::BuildResultsTab(QWidget* tab) {
  auto* layout = new QVBoxLayout(tab);
  auto* workRow = new QHBoxLayout;
  auto* workLabel = new QLabel(QStringLiteral("Работа:"));
  WorkChoice = new QComboBox;
  WorkChoice->setAccessibleName(QStringLiteral("Работа"));
  workLabel->setBuddy(WorkChoice);
  workRow->addWidget(workLabel);
  workRow->addWidget(WorkChoice, 1);
  layout->addLayout(workRow);
  ResultsTable = new QTableWidget;
  ResultsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ResultsTable->verticalHeader()->setVisible(false);
  layout->addWidget(ResultsTable, 3);
  Cases = new QLabel;
  Cases->setWordWrap(true);
  Cases->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Cases->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* casesArea = new QScrollArea;
  casesArea->setWidget(Cases);
  casesArea->setWidgetResizable(true);
  casesArea->setFrameShape(QFrame::NoFrame);
  layout->addWidget(casesArea, 2);
  auto* buttons = new QHBoxLayout;
  SaveCsv = new QPushButton(QStringLiteral("Сохранить CSV…"));
  SavePdf = new QPushButton(QStringLiteral("Сохранить PDF…"));
  ResultsMessage = new QLabel;
  ResultsMessage->setWordWrap(true);
  buttons->addWidget(SaveCsv);
  buttons->addWidget(SavePdf);
  buttons->addWidget(ResultsMessage, 1);
  layout->addLayout(buttons);
  // Enter belongs to the code and answer fields, never to a button.
  for (QPushButton* button : {SaveCsv, SavePdf}) button->setAutoDefault(false);
  connect(WorkChoice, &QComboBox::activated, this,
          [this] { Guarded(this, [this] { RefreshResults(); }); });
  connect(SaveCsv, &QPushButton::clicked, this, &MarkingDialog::SaveCsvClick);
  connect(SavePdf, &QPushButton::clicked, this, &MarkingDialog::SavePdfClick);
}

void MarkingDialog::OpenJournal() {
  try {
    journal_ = Journal::Open(DefaultJournalPath());
    JournalState->setText(QStringLiteral("Журнал: ") + journal_->Path());
  } catch (const JournalError& error) {
    journal_.reset();
    JournalState->setText(QStringLiteral("Журнал недоступен, результаты не сохраняются: ") +
                          QString::fromUtf8(error.what()));
  }
}

void MarkingDialog::PrepareRecentSeries() {
  if (!journal_) return;
  std::vector<StoredWork> works;
  try {
    works = journal_->Works();
  } catch (const JournalError&) {
    return;
  }
  std::size_t prepared = 0;
  for (auto it = works.rbegin(); it != works.rend() && prepared < kPreparedWorks; ++it) {
    try {
      seriesCards_.Prepare(DecodeSeries(it->work.seriesCode.toStdString()));
      ++prepared;
    } catch (const SeriesCodeError&) {
      // A work of a code this program cannot draw: its cards are refused when typed.
    }
  }
}

// Once the series code part is complete (a separator typed after it), its cards are drawn
// in the background while the card number is still being typed.
void MarkingDialog::CodeEdited(const QString& text) {
  CodeMessage->clear();
  if (text.isEmpty() || !(text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char(' '))))
    return;
  try {
    const CardReference reference =
        ParseCardReference((text + QString::number(kHighestCardNumber)).toStdString());
    seriesCards_.Prepare(reference.series);
  } catch (const SeriesCodeError&) {
    // Not a complete series code yet: Enter tells what is wrong with it.
  }
}

// The next card: the one shown counts as marked so far (ticked: right but the ticks).
void MarkingDialog::OpenCode() {
  CodeMessage->clear();
  saveTimer_->stop();
  CardReference reference;
  try {
    reference = ParseCardReference(CodeField->text().toStdString());
  } catch (const SeriesCodeError& error) {
    CodeMessage->setText(ShortWords(QString::fromUtf8(error.what())));
    FocusCodeField();
    return;
  }
  session_->Open(reference);
  ShowCard();
}

// A scan taken from another field: into the code field, opened when Enter ended it.
void MarkingDialog::Scanned(const QString& typed, bool entered) {
  Tabs->setCurrentIndex(0);
  CodeField->setText(typed);
  CodeMessage->clear();
  if (entered) {
    OpenCode();
    return;
  }
  CodeField->setFocus();
  CodeField->deselect();
  CodeField->end(false);
}

void MarkingDialog::ShowCard() {
  const Card& card = *session_->ShownCard();
  CardHeader->setText(Qt8(vertikon::CardHeader(card)));
  const std::array<ExampleLine, kSlotCount> lines = ExampleLines(card);
  for (std::size_t i = 0; i < lines.size(); ++i) Examples[i]->setText(ExampleHtml(lines[i]));
  ShowHoldings();
  FillItems();
  if (session_->Way() == MarkingWay::Ticked)
    WrongItems[0]->setFocus();
  else
    Answers[0]->setFocus();
}

void MarkingDialog::ShowHoldings() {
  HoldingChoice->clear();
  const std::vector<Holding>& holdings = session_->Holdings();
  if (holdings.size() > 1) {
    for (const Holding& holding : holdings) HoldingChoice->addItem(HoldingTitle(holding));
    HoldingChoice->setCurrentIndex(0);
  }
  holdingRow_->setVisible(holdings.size() > 1);
  ShowStudent();
}

void MarkingDialog::ShowStudent() {
  if (!journal_)
    StudentName->setText(QStringLiteral("Ученик неизвестен: журнал недоступен"));
  else if (session_->Marking())
    StudentName->setText(QStringLiteral("Ученик: ") + FullName(session_->Marking()->student));
  else
    StudentName->setText(QStringLiteral("Этой карточки нет ни в одной работе журнала"));
}

// The card marked for another work of its series: what was marked so far stays with the
// work it was marked for, and the other work's saved results are shown.
void MarkingDialog::ChooseHolding(int index) {
  if (index < 0) return;
  saveTimer_->stop();
  session_->ChooseHolding(static_cast<std::size_t>(index));
  ShowStudent();
  FillItems();
}

// The fields as the session holds them: on a new card, another work, or the other way of
// marking. While the teacher types, the fields are theirs and only the marks follow.
void MarkingDialog::FillItems() {
  for (std::size_t i = 0; i < Answers.size(); ++i) {
    Answers[i]->setText(session_->Answer(i));
    Reasons[i]->clear();
  }
  ShowMarks();
}

void MarkingDialog::ShowMarks() {
  const std::optional<Card>& card = session_->ShownCard();
  const bool ticked = session_->Way() == MarkingWay::Ticked;
  for (std::size_t i = 0; i < Answers.size(); ++i) {
    const ItemMark mark = session_->MarkOf(i);
    Answers[i]->setEnabled(card && !ticked);
    WrongItems[i]->setEnabled(card && ticked);
    WrongItems[i]->setChecked(session_->IsTickedWrong(i));
    const bool unreadable = mark == ItemMark::Unreadable;
    ItemSigns[i]->setText(unreadable ? QStringLiteral("?")
                                     : Qt8(ItemSymbol(mark == ItemMark::NotAnswered
                                                          ? std::optional<ItemMark>{}
                                                          : std::optional<ItemMark>{mark})));
    ItemSigns[i]->setStyleSheet(QString::fromLatin1(
        mark == ItemMark::Right || mark == ItemMark::NotOnCard ? kRightStyle : kWrongStyle));
    if (!ticked && unreadable)
      Reasons[i]->setText(ShortWords(Qt8(session_->Reason(i))));
    else if (mark != ItemMark::NotAnswered)
      Reasons[i]->clear();
    // The key: always when ticking, after an answer when typing.
    const bool keyShown =
        card && card->examples[i].sound && (ticked || mark != ItemMark::NotAnswered);
    Keys[i]->setText(keyShown ? Qt8(AnswerText(card->examples[i])) : QString());
  }
  if (const std::optional<MarkedCard> marked = session_->Marked()) {
    Score->setText(QStringLiteral("Верно: %1 из %2").arg(marked->score).arg(kSlotCount));
    MarkLabel->setText(QStringLiteral("Оценка: %1").arg(marked->mark));
  } else {
    Score->clear();
    MarkLabel->clear();
  }
  ShowJournalState();
}

// What the journal holds of the card shown; without a journal, why there is none.
void MarkingDialog::ShowJournalState() {
  if (!journal_) return;
  QString state;
  if (!session_->JournalProblem().isEmpty())
    state = session_->JournalProblem();
  else if (session_->SavedAt())
    state = QStringLiteral("Сохранено в журнале в ") +
            session_->SavedAt()->toLocalTime().toString(QStringLiteral("HH:mm:ss"));
  else if (session_->HeldSaved())
    state = QStringLiteral("Результат этой карточки уже в журнале");
  else if (!session_->ShownCard())
    state = QStringLiteral("Журнал: ") + journal_->Path();
  JournalState->setText(ShortWords(state));
  if (session_->SavedAt() && session_->Marking())
    for (int i = 0; i < WorkChoice->count(); ++i)
      if (WorkChoice->itemData(i).toLongLong() == session_->Marking()->workId)
        WorkChoice->setCurrentIndex(i);
}

// Typed or pasted. A paste that is no answer (a text of a megabyte, a page of words) is
// refused whole rather than cut to the field's length and saved.
void MarkingDialog::AnswerEdited(std::size_t item, const QString& text) {
  const QString& before = session_->Answer(item);
  qsizetype same = 0;
  while (same < before.size() && same < text.size() && before[same] == text[same]) ++same;
  qsizetype sameEnd = 0;
  while (sameEnd < before.size() - same && sameEnd < text.size() - same &&
         before[before.size() - 1 - sameEnd] == text[text.size() - 1 - sameEnd])
    ++sameEnd;
  const bool pasted = text.size() - same - sameEnd > 1;
  if (pasted) {
    const ParsedAnswer answer = ParseAnswer(text.toStdString());
    if (answer.kind == ParsedAnswer::Kind::Unreadable) {
      Answers[item]->setText(before);
      Reasons[item]->setText(QStringLiteral("Вставка не принята, это не ответ: ") +
                             ShortWords(Qt8(answer.reason)));
      return;
    }
  }
  session_->SetAnswer(item, text);
  Reasons[item]->clear();
  ShowMarks();
  saveTimer_->start();
}

// Enter goes to the next answer; after the last, the code field waits for the next card.
void MarkingDialog::AnswerEntered(std::size_t item) {
  if (item + 1 < Answers.size()) {
    SaveChangedItems();
    Answers[item + 1]->setFocus();
    return;
  }
  MoveOn();
}

void MarkingDialog::TickClicked(std::size_t item, bool wrong) {
  session_->TickWrong(item, wrong);
  ShowMarks();
}

// Nothing is marked by switching: the card shown keeps its marks, the ticked way counts
// the others right only when the teacher moves on.
void MarkingDialog::WayToggled(bool ticked) {
  SaveChangedItems();
  session_->SetWay(ticked ? MarkingWay::Ticked : MarkingWay::Typed);
  FillItems();
  if (session_->ShownCard()) {
    if (ticked)
      WrongItems[0]->setFocus();
    else
      Answers[0]->setFocus();
  }
  try {
    WriteWrongOnly(SettingsFilePath(), ticked);
  } catch (const FileWriteError& error) {
    ScaleMessage->setText(ShortWords(QStringLiteral("Способ проверки не сохранён: ") +
                                     QString::fromUtf8(error.what())));
  }
}

void MarkingDialog::MoveOn() {
  saveTimer_->stop();
  session_->Commit();
  ShowMarks();
  FocusCodeField();
}

void MarkingDialog::SaveChangedItems() {
  saveTimer_->stop();
  session_->Save();
  ShowMarks();
}

void MarkingDialog::FocusCodeField() {
  CodeField->setFocus();
  CodeField->selectAll();
}

void MarkingDialog::ScaleEdited() {
  const MarkScale scale{Scale[0]->value(), Scale[1]->value(), Scale[2]->value()};
  if (const std::optional<std::string> problem = ScaleProblem(scale)) {
    ScaleMessage->setText(Qt8(*problem));
    return;
  }
  ScaleMessage->clear();
  scale_ = scale;
  session_->SetScale(scale_);
  ShowMarks();
  try {
    WriteMarkScale(SettingsFilePath(), scale_);
  } catch (const FileWriteError& error) {
    ScaleMessage->setText(
        ShortWords(QStringLiteral("Оценки не сохранены: ") + QString::fromUtf8(error.what())));
  }
}

// An answer still being typed when the window closes (Esc included) is kept like one
// finished with Enter.
void MarkingDialog::hideEvent(QHideEvent* event) {
  Guarded(this, [this] { SaveChangedItems(); });
  QDialog::hideEvent(event);
}

// The code field: Enter opens the card, and its text is selected whenever it takes the
// focus, so that the next code typed or scanned replaces the last.
bool MarkingDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == CodeField && event->type() == QEvent::FocusIn) {
    CodeField->selectAll();
    // A click places the cursor after the focus came.
    if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
      QTimer::singleShot(0, CodeField, &QLineEdit::selectAll);
  }
  if (watched == CodeField && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Guarded(this, [this] { OpenCode(); });
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void MarkingDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
    FastWay->toggle();
    return;
  }
  const bool ticking = session_->Way() == MarkingWay::Ticked && session_->ShownCard() &&
                       Tabs->currentIndex() == 0 && event->modifiers() == Qt::NoModifier;
  if (ticking) {
    for (std::size_t i = 0; i < kItemKeys.size(); ++i)
      if (event->key() == kItemKeys[i]) {
        Guarded(this, [this, i] { TickClicked(i, !session_->IsTickedWrong(i)); });
        WrongItems[i]->setFocus();
        return;
      }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      Guarded(this, [this] { MoveOn(); });
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

// ---- the results of a work ---------------------------------------------------------------

void MarkingDialog::FillWorkChoice() {
  WorkChoice->clear();
  if (!journal_) {
    ResultsMessage->setText(QStringLiteral("Журнал недоступен"));
    return;
  }
  try {
    const std::vector<StoredWork> works = journal_->Works();
    for (auto it = works.rbegin(); it != works.rend(); ++it)
      WorkChoice->addItem(WorkTitle(it->work), QVariant::fromValue<qlonglong>(it->id));
  } catch (const JournalError& error) {
    ResultsMessage->setText(QString::fromUtf8(error.what()));
  }
  if (WorkChoice->count() == 0) ResultsMessage->setText(QStringLiteral("В журнале нет работ"));
}

std::int64_t MarkingDialog::ShownWork() const {
  return WorkChoice->currentIndex() < 0 ? 0 : WorkChoice->currentData().toLongLong();
}

void MarkingDialog::RefreshResults() {
  if (ShownWork() != 0) ShowResults(ShownWork());
}

void MarkingDialog::ShowResults(std::int64_t workId) {
  if (!journal_) return;
  for (int i = 0; i < WorkChoice->count(); ++i)
    if (WorkChoice->itemData(i).toLongLong() == workId) WorkChoice->setCurrentIndex(i);
  std::optional<StoredWork> shown;
  for (StoredWork& work : journal_->Works())
    if (work.id == workId) shown = std::move(work);
  if (!shown) return;
  const Work& work = shown->work;
  std::map<std::int64_t, QString> names;
  for (const StoredStudent& student : journal_->StudentsOf(work.classId))
    names[student.id] = FullName(student.student);
  std::map<std::int64_t, std::array<std::optional<ItemMark>, kSlotCount>> saved;
  for (const StoredResult& result : journal_->ResultsOf(workId))
    if (result.result.item >= 1 && result.result.item <= kSlotCount)
      saved[result.assignmentId][static_cast<std::size_t>(result.result.item - 1)] =
          ItemMarkOf(result.result.mark);

  std::optional<Series> series;
  try {
    series = DecodeSeries(work.seriesCode.toStdString());
  } catch (const SeriesCodeError& error) {
    ResultsMessage->setText(QString::fromUtf8(error.what()));
  }
  resultCards_.clear();
  const std::vector<StoredAssignment> assignments = journal_->AssignmentsOf(workId);
  resultCards_.reserve(assignments.size());
  std::vector<WorkCard> cards;
  for (const StoredAssignment& assignment : assignments) {
    WorkCard card;
    const auto name = names.find(assignment.studentId);
    card.student = (name != names.end() ? name->second : QStringLiteral("—")).toStdString();
    card.cardNumber = assignment.card;
    if (series && assignment.card >= series->first) {
      resultCards_.push_back(seriesCards_.CardOf(*series, assignment.card));
      card.card = &resultCards_.back();
    }
    if (const auto found = saved.find(assignment.id); found != saved.end())
      card.saved = found->second;
    cards.push_back(std::move(card));
  }
  results_ = TallyWork(WorkTitle(work).toStdString(), cards, scale_);

  const QStringList header = [] {
    QStringList h = {QStringLiteral("Ученик"), QStringLiteral("Карточка")};
    for (int item = 1; item <= kSlotCount; ++item) h << QString::number(item);
    return h << QStringLiteral("Верно") << QStringLiteral("Оценка");
  }();
  ResultsTable->setUpdatesEnabled(false);
  ResultsTable->clear();
  ResultsTable->setColumnCount(static_cast<int>(header.size()));
  ResultsTable->setHorizontalHeaderLabels(header);
  ResultsTable->setRowCount(static_cast<int>(results_.students.size()));
  for (int row = 0; row < ResultsTable->rowCount(); ++row) {
    const StudentResult& student = results_.students[static_cast<std::size_t>(row)];
    ResultsTable->setItem(row, 0, new QTableWidgetItem(Qt8(student.student)));
    ResultsTable->setItem(row, 1, new QTableWidgetItem(QString::number(student.cardNumber)));
    for (int item = 0; item < kSlotCount; ++item)
      ResultsTable->setItem(
          row, 2 + item,
          new QTableWidgetItem(Qt8(ItemSymbol(student.items[static_cast<std::size_t>(item)]))));
    if (student.marked) {
      ResultsTable->setItem(
          row, 2 + kSlotCount,
          new QTableWidgetItem(QStringLiteral("%1/%2").arg(student.score).arg(kSlotCount)));
      ResultsTable->setItem(row, 3 + kSlotCount,
                            new QTableWidgetItem(QString::number(student.mark)));
    }
  }
  ResultsTable->resizeColumnsToContents();
  ResultsTable->setUpdatesEnabled(true);
  QStringList lines;
  for (const CaseTally& tally : results_.cases) lines << Qt8(CaseLine(tally));
  Cases->setText(lines.isEmpty()
                     ? QStringLiteral("Проверенных карточек пока нет")
                     : QStringLiteral("Не решили, из проверенных:\n") + lines.join('\n'));
  ResultsMessage->clear();
}

std::string MarkingDialog::ResultsFileName() const {
  return "Результаты " + results_.title.substr(0, results_.title.find(" ("));
}

void MarkingDialog::SaveResultsAs(const FileType& format,
                                  std::string (*write)(const WorkResults&)) {
  Guarded(this, [&] {
    if (results_.students.empty()) return;
    SaveDialogs& dialogs = saveDialogs_ ? *saveDialogs_ : fileDialog_;
    const auto path = dialogs.AskForFile("Сохранение результатов", ResultsFileName(), format);
    if (!path) return;
    WriteFileAtomically(*path, write(results_));
    ResultsMessage->setText(QStringLiteral("Сохранено: ") + QString::fromStdString(*path));
  });
}

void MarkingDialog::SaveCsvClick() { SaveResultsAs(kMarkingCsvFileType, MarkingCsv); }

void MarkingDialog::SavePdfClick() { SaveResultsAs(kMarkingPdfFileType, MarkingPdf); }

}  // namespace vertikon
