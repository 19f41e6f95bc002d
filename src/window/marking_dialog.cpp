#include "marking_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "answer_parsing.h"
#include "atomic_file.h"
#include "card_notation.h"
#include "card_reference.h"
#include "error_report.h"
#include "journal_source.h"
#include "results_tab.h"
#include "scan_dialog.h"
#include "settings_file.h"
#include "slot_names.h"
#include "student_tab.h"

namespace vertikon {

namespace {

// How many of the journal's latest works have their series drawn as the window opens, so
// that a scanned card of them appears at once.
constexpr std::size_t kPreparedWorks = 3;

// The keys of the fast way, item 1 to 12: the top row of the keyboard.
constexpr std::array<int, kSlotCount> kItemKeys = {
    Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,     Qt::Key_6,
    Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0, Qt::Key_Minus, Qt::Key_Equal};

// An answer or a tick is saved this long after the teacher's last key or click (one write
// for what was marked meanwhile), or at once on moving on to the next card, choosing another
// work, switching the way of marking, showing the results and closing the window.
constexpr int kTypingPauseMs = 400;
// How often a school's journal whose server is away is tried again.
constexpr int kServerRetryMs = 3000;

// A word of a message longer than this (a pasted text quoted in a refusal) is cut in its
// middle: a label would otherwise be as wide as the word, and the window with it.
constexpr qsizetype kLongestShownWord = 72;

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

}  // namespace

MarkingDialog::MarkingDialog(QWidget* parent, SaveDialogs* saveDialogs) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(kMarkingDialogTitle));
  scale_ = ReadMarkScale(SettingsFilePath());
  saveTimer_ = new QTimer(this);
  saveTimer_->setSingleShot(true);
  saveTimer_->setInterval(kTypingPauseMs);
  connect(saveTimer_, &QTimer::timeout, this,
          [this] { Guarded(this, [this] { SaveChangedItems(); }); });
  serverRetry_ = new QTimer(this);
  serverRetry_->setSingleShot(true);
  serverRetry_->setInterval(kServerRetryMs);
  connect(serverRetry_, &QTimer::timeout, this,
          [this] { Guarded(this, [this] { TryServerAgain(); }); });
  Tabs = new QTabWidget(this);
  auto* cardTab = new QWidget;
  BuildCardTab(cardTab);
  Results = new ResultsTab(seriesCards_, scale_, saveDialogs);
  Tabs->addTab(cardTab, QStringLiteral("Карточка"));
  Tabs->addTab(Results, QStringLiteral("Результаты работы"));
  StudentResults = new StudentTab(seriesCards_, scale_);
  Tabs->addTab(StudentResults, QStringLiteral("Ученик"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Tabs);
  connect(Tabs, &QTabWidget::currentChanged, this, [this](int index) {
    if (index == 1)
      Guarded(this, [this] {
        SaveChangedItems();
        Results->Refresh();
      });
    if (index == 2)
      Guarded(this, [this] {
        SaveChangedItems();
        StudentResults->Refresh();
      });
  });
  OpenJournal();
  Results->SetJournal(journal_ ? &*journal_ : nullptr);
  StudentResults->SetJournal(journal_ ? &*journal_ : nullptr);
  session_.emplace(journal_ ? &*journal_ : nullptr, seriesCards_.Library(), scale_);
  {
    const QSignalBlocker quiet(FastWay);
    FastWay->setChecked(ReadWrongOnly(SettingsFilePath()));
  }
  session_->SetWay(FastWay->isChecked() ? MarkingWay::Ticked : MarkingWay::Typed);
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
  OpenScan = new QPushButton(QStringLiteral("Открыть скан…"));
  // Enter in the code field opens the card, not the scan.
  OpenScan->setAutoDefault(false);
  connect(OpenScan, &QPushButton::clicked, this, [this] {
    Guarded(this, [this] { OpenScanWindow(this, journal_ ? &*journal_ : nullptr); });
  });
  codeRow->addWidget(OpenScan);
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
  Absent = new QCheckBox(QStringLiteral("Отсутствовал (F3)"));
  Absent->setToolTip(QStringLiteral("Ученик не писал работу: карточка не идёт в оценку"));
  Absent->setEnabled(false);
  connect(Absent, &QCheckBox::clicked, this,
          [this](bool checked) { Guarded(this, [this, checked] { AbsentClicked(checked); }); });
  JournalState = new QLabel;
  JournalState->setWordWrap(true);
  layout->addWidget(CardHeader);
  layout->addWidget(holdingRow_);
  auto* studentRow = new QHBoxLayout;
  studentRow->addWidget(StudentName, 1);
  studentRow->addWidget(Absent);
  layout->addLayout(studentRow);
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
    connect(Answers[row], &QLineEdit::editingFinished, saveTimer_,
            static_cast<void (QTimer::*)()>(&QTimer::start));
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

// A journal that cannot be written may still be read: its students and results are
// shown, and saving says it is off.
void MarkingDialog::OpenJournal() {
  QString refusal;
  try {
    journal_ = OpenCurrentJournal();
  } catch (const JournalError& error) {
    journal_.reset();
    refusal = QString::fromUtf8(error.what());
    try {
      journal_ = OpenCurrentJournal(JournalAccess::ReadOnly);
    } catch (const JournalError&) {
      JournalState->setText(
          ShortWords(QStringLiteral("Журнал недоступен, результаты не сохраняются: ") + refusal));
      return;
    }
  }
  JournalState->setText(ShortWords(JournalText()));
}

void MarkingDialog::PrepareRecentSeries() {
  if (!journal_) return;
  std::vector<StoredWork> works;
  try {
    works = journal_->LatestWorks(kPreparedWorks);
  } catch (const JournalError&) {
    return;
  }
  std::size_t prepared = 0;
  for (auto it = works.begin(); it != works.end() && prepared < kPreparedWorks; ++it) {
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
  // Each item named by its special case, as the results count them.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Examples[i]->setText(ExampleHtml(lines[i]));
    Examples[i]->setToolTip(Qt8(SpecialCaseName(card, card.examples[i])));
  }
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
    for (std::size_t i = 0; i < holdings.size(); ++i) {
      HoldingChoice->addItem(HoldingTitle(holdings[i], session_->CardsOf(i)));
      if (holdings[i].assignmentId == session_->Marking()->assignmentId)
        HoldingChoice->setCurrentIndex(static_cast<int>(i));
    }
  }
  holdingRow_->setVisible(holdings.size() > 1);
  ShowStudent();
}

void MarkingDialog::ShowStudent() {
  if (!journal_)
    StudentName->setText(QStringLiteral("Ученик неизвестен: журнал недоступен"));
  else if (session_->Marking())
    StudentName->setText(
        ShortWords(QStringLiteral("Ученик: ") + FullName(session_->Marking()->student)));
  else
    StudentName->setText(QStringLiteral("Этой карточки нет ни в одной работе журнала"));
  Absent->setEnabled(session_->Marking() && !journal_->ReadOnly());
  Absent->setChecked(session_->Absent());
}

void MarkingDialog::AbsentClicked(bool absent) {
  SaveChangedItems();
  session_->SetAbsent(absent);
  Absent->setChecked(session_->Absent());
  ShowMarks();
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
  // Nothing is marked that could not be saved: while the server is away, only shown.
  const bool away = journal_ && journal_->ServerAway();
  for (std::size_t i = 0; i < Answers.size(); ++i) {
    const ItemMark mark = session_->MarkOf(i);
    Answers[i]->setEnabled(card && !ticked && !away);
    WrongItems[i]->setEnabled(card && ticked && !away);
    WrongItems[i]->setChecked(ticked && session_->IsTickedWrong(i));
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
  if (session_->Absent()) {
    Score->clear();
    MarkLabel->setText(QStringLiteral("Ученик отсутствовал, оценки нет"));
  } else if (const std::optional<MarkedCard> marked = session_->Marked()) {
    Score->setText(QStringLiteral("Верно: %1 из %2").arg(marked->score).arg(kSlotCount));
    MarkLabel->setText(QStringLiteral("Оценка: %1").arg(marked->mark));
  } else {
    Score->clear();
    MarkLabel->clear();
  }
  ShowJournalState();
}

QString MarkingDialog::JournalText() const {
  if (journal_->ReadOnly())
    return QStringLiteral("Журнал открыт только для чтения, сохранение отключено: ") +
           journal_->Path();
  return QStringLiteral("Журнал: ") + journal_->Path();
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
  else if (!session_->ShownCard() || journal_->ReadOnly())
    state = JournalText();
  if (journal_->ServerAway()) {
    state = QStringLiteral(
                "Нет связи с сервером журнала школы: карточка только для просмотра, пока "
                "связь не вернётся. ") +
            state;
    serverRetry_->start();
  }
  JournalState->setText(ShortWords(state));
  if (session_->SavedAt() && session_->Marking()) Results->ChooseWork(session_->Marking()->workId);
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
    saveTimer_->start();
    Answers[item + 1]->setFocus();
    return;
  }
  MoveOn();
}

void MarkingDialog::TickClicked(std::size_t item, bool wrong) {
  session_->TickWrong(item, wrong);
  ShowMarks();
  saveTimer_->start();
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

// The server tried again by a read; once it answers, what was marked is saved and the card
// can be marked again.
void MarkingDialog::TryServerAgain() {
  if (!journal_ || !journal_->ServerAway()) return;
  try {
    journal_->Classes();
  } catch (const JournalError&) {
    // still away: said again, and tried again later
  }
  if (journal_->ServerAway())
    ShowMarks();
  else
    SaveChangedItems();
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
  if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
    if (Absent->isEnabled() && Tabs->currentIndex() == 0) Absent->click();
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

}  // namespace vertikon
