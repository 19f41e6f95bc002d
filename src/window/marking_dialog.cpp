#include "marking_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "answer_parsing.h"
#include "atomic_file.h"
#include "card_notation.h"
#include "card_reference.h"
#include "error_report.h"
#include "follow_up.h"
#include "results_tab.h"
#include "settings_file.h"
#include "slot_names.h"
#include "student_tab.h"

namespace vertikon {

namespace {

// The journal's mark of an item; scoring.h's function Mark hides the type's plain name.
using JournalItemMark = StoredMark;

// How many of the journal's latest works have their series drawn as the window opens, so
// that a scanned card of them appears at once.
constexpr std::size_t kPreparedWorks = 3;

// The keys of the fast way, item 1 to 12: the top row of the keyboard.
constexpr std::array<int, kSlotCount> kItemKeys = {
    Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,     Qt::Key_6,
    Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0, Qt::Key_Minus, Qt::Key_Equal};

constexpr char kRightStyle[] = "color: #008000; font-weight: bold;";
constexpr char kWrongStyle[] = "color: #c00000; font-weight: bold;";

QString Qt8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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

JournalItemMark JournalMark(ItemMark mark) {
  switch (mark) {
    case ItemMark::Right:
    case ItemMark::NotOnCard:
      return JournalItemMark::Right;
    case ItemMark::Wrong:
    case ItemMark::Unreadable:
      return JournalItemMark::Wrong;
    case ItemMark::NotAnswered:
      return JournalItemMark::Unanswered;
  }
  return JournalItemMark::Unanswered;
}

bool SameItem(const std::optional<ItemResult>& saved, const ItemResult& now) {
  if (!saved) return now.answer.isEmpty() && now.mark == JournalItemMark::Unanswered;
  return saved->answer == now.answer && saved->mark == now.mark;
}

// A QR payload starts with a letter, and no answer does: the next card scanned while an
// answer or a tick has the focus goes to the code field.
bool StartsCardCode(const QString& typed) {
  return typed.size() == 1 && StartsQrPayload(typed[0].unicode());
}

// A work among those of one series: by its class, its date and its title.
QString HoldingTitle(const Holding& holding) {
  QString title = holding.className + QStringLiteral(" — ");
  if (holding.date.isValid()) title += holding.date.toString("dd.MM.yyyy") + QStringLiteral(", ");
  return title + (holding.title.isEmpty() ? QStringLiteral("Работа") : holding.title);
}

}  // namespace

MarkingDialog::MarkingDialog(QWidget* parent, SaveDialogs* saveDialogs) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(kMarkingDialogTitle));
  scale_ = ReadMarkScale(SettingsFilePath());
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
  PrepareRecentSeries();
  ClearItems();
  // Tab, like Enter, goes from an answer to the next.
  setTabOrder(CodeField, Answers[0]);
  for (std::size_t i = 0; i + 1 < Answers.size(); ++i) setTabOrder(Answers[i], Answers[i + 1]);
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
  holdingLabel->setBuddy(HoldingChoice);
  holdingLayout->addWidget(holdingLabel);
  holdingLayout->addWidget(HoldingChoice, 1);
  holdingRow_->hide();
  StudentName = new QLabel;
  JournalState = new QLabel;
  JournalState->setWordWrap(true);
  layout->addWidget(CardHeader);
  layout->addWidget(holdingRow_);
  layout->addWidget(StudentName);
  layout->addWidget(JournalState);

  FastWay = new QCheckBox(QStringLiteral("Отмечать только неверные (клавиши 1–9, 0, -, =)"));
  layout->addWidget(FastWay);

  auto* grid = new QGridLayout;
  for (int i = 0; i < kSlotCount; ++i) {
    const auto row = static_cast<std::size_t>(i);
    Examples[row] = new QLabel;
    Answers[row] = new QLineEdit;
    Answers[row]->setAccessibleName(QStringLiteral("Ответ %1").arg(i + 1));
    Answers[row]->setMaximumWidth(120);
    WrongItems[row] = new QCheckBox(QStringLiteral("неверно"));
    WrongItems[row]->setAccessibleName(QStringLiteral("Пример %1 неверно").arg(i + 1));
    ItemSigns[row] = new QLabel;
    ItemSigns[row]->setMinimumWidth(16);
    Reasons[row] = new QLabel;
    Reasons[row]->setStyleSheet(QString::fromLatin1(kWrongStyle));
    grid->addWidget(Examples[row], i, 0);
    grid->addWidget(Answers[row], i, 1);
    grid->addWidget(ItemSigns[row], i, 2);
    grid->addWidget(WrongItems[row], i, 3);
    grid->addWidget(Reasons[row], i, 4);
    connect(Answers[row], &QLineEdit::textChanged, this,
            [this] { Guarded(this, [this] { Rescore(); }); });
    connect(Answers[row], &QLineEdit::textEdited, this, [this, row](const QString& text) {
      if (!StartsCardCode(text)) return;
      Answers[row]->clear();
      TypeIntoCodeField(text);
    });
    connect(Answers[row], &QLineEdit::editingFinished, this,
            [this] { Guarded(this, [this] { SaveChangedItems(); }); });
    connect(Answers[row], &QLineEdit::returnPressed, this, [this, row] {
      if (row + 1 < Answers.size()) Answers[row + 1]->setFocus();
    });
    connect(WrongItems[row], &QCheckBox::toggled, this, [this] {
      Guarded(this, [this] {
        Rescore();
        SaveChangedItems();
      });
    });
  }
  grid->setColumnStretch(4, 1);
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
  scaleRow->addWidget(ScaleMessage, 1);
  layout->addLayout(scaleRow);
  layout->addStretch(1);

  connect(CodeField, &QLineEdit::textEdited, this,
          [this](const QString& text) { Guarded(this, [this, &text] { CodeEdited(text); }); });
  connect(CodeField, &QLineEdit::returnPressed, this,
          [this] { Guarded(this, [this] { OpenCode(); }); });
  connect(HoldingChoice, &QComboBox::activated, this,
          [this](int index) { Guarded(this, [this, index] { ChooseHolding(index); }); });
  connect(FastWay, &QCheckBox::toggled, this, [this] {
    Guarded(this, [this] {
      Rescore();
      SaveChangedItems();
    });
  });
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

void MarkingDialog::OpenCode() {
  CodeMessage->clear();
  try {
    const CardReference reference = ParseCardReference(CodeField->text().toStdString());
    const Card card = seriesCards_.CardOf(reference.series, reference.card);
    // A follow-up card is made of the student's card it names, and its work holds it by code.
    followUpCode_ = reference.followUp ? QString::fromStdString(reference.seriesCode) : QString();
    ShowCard(reference.followUp ? FollowUpCard(*reference.followUp, card) : card, reference.series);
  } catch (const SeriesCodeError& error) {
    CodeMessage->setText(QString::fromUtf8(error.what()));
  }
}

void MarkingDialog::ShowCard(const Card& card, const Series& series) {
  card_ = card;
  CardHeader->setText(Qt8(vertikon::CardHeader(card)));
  const std::array<ExampleLine, kSlotCount> lines = ExampleLines(card);
  // Each item named by its special case, as the results count them.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Examples[i]->setText(ExampleHtml(lines[i]));
    Examples[i]->setToolTip(Qt8(SpecialCaseName(card, card.examples[i])));
  }
  loading_ = true;
  ClearItems();
  ShowHolding(series, card.number);
  LoadSaved();
  loading_ = false;
  Rescore();
  if (FastWay->isChecked())
    WrongItems[0]->setFocus();
  else
    Answers[0]->setFocus();
}

// A work names its series by the code printed on its sheets, of whichever form that was:
// the journal finds them all by the series' key.
std::vector<Holding> MarkingDialog::HoldingsOf(const Series& series, std::int32_t card) const {
  if (!followUpCode_.isEmpty()) return journal_->FollowUpHoldings(followUpCode_);
  return journal_->WorkHoldings(QString::fromStdString(EncodeSeries(series)), card);
}

void MarkingDialog::ShowHolding(const Series& series, std::int32_t card) {
  holdings_.clear();
  holding_.reset();
  saved_ = {};
  HoldingChoice->clear();
  holdingRow_->hide();
  if (!journal_) {
    StudentName->setText(QStringLiteral("Ученик неизвестен: журнал недоступен"));
    return;
  }
  try {
    holdings_ = HoldingsOf(series, card);
  } catch (const JournalError& error) {
    JournalState->setText(QStringLiteral("Журнал недоступен: ") + QString::fromUtf8(error.what()));
  }
  if (!holdings_.empty()) holding_ = holdings_.front();
  if (holdings_.size() > 1) {
    for (const Holding& holding : holdings_) HoldingChoice->addItem(HoldingTitle(holding));
    HoldingChoice->setCurrentIndex(0);
    holdingRow_->show();
  }
  ShowStudent();
}

void MarkingDialog::ShowStudent() {
  if (holding_)
    StudentName->setText(QStringLiteral("Ученик: ") + FullName(holding_->student));
  else
    StudentName->setText(QStringLiteral("Этой карточки нет ни в одной работе журнала"));
}

// The card marked for another work of its series: what was typed so far stays with the
// work it was typed for, and the other work's saved results are shown.
void MarkingDialog::ChooseHolding(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= holdings_.size() || !card_) return;
  const Holding& chosen = holdings_[static_cast<std::size_t>(index)];
  if (holding_ && holding_->assignmentId == chosen.assignmentId) return;
  SaveChangedItems();
  holding_ = chosen;
  saved_ = {};
  loading_ = true;
  ClearItems();
  JournalState->clear();
  ShowStudent();
  LoadSaved();
  loading_ = false;
  Rescore();
}

// What the journal holds for the card, into the fields: typed answers, or the fast way's
// marks when only marks were saved.
void MarkingDialog::LoadSaved() {
  if (!holding_) return;
  std::vector<StoredResult> stored;
  try {
    stored = journal_->ResultsOf(holding_->workId);
  } catch (const JournalError& error) {
    JournalState->setText(QStringLiteral("Журнал недоступен: ") + QString::fromUtf8(error.what()));
    return;
  }
  bool marksOnly = false;
  bool anySaved = false;
  for (const StoredResult& result : stored) {
    if (result.assignmentId != holding_->assignmentId) continue;
    const int item = result.result.item;
    if (item < 1 || item > kSlotCount) continue;
    saved_[static_cast<std::size_t>(item - 1)] = result.result;
    anySaved = true;
    if (result.result.answer.isEmpty() && result.result.mark != JournalItemMark::Unanswered)
      marksOnly = true;
  }
  FastWay->setChecked(marksOnly);
  for (std::size_t i = 0; i < saved_.size(); ++i) {
    if (!saved_[i]) continue;
    Answers[i]->setText(saved_[i]->answer);
    WrongItems[i]->setChecked(marksOnly && saved_[i]->mark == JournalItemMark::Wrong);
  }
  if (anySaved) JournalState->setText(QStringLiteral("Результат этой карточки уже в журнале"));
}

void MarkingDialog::ClearItems() {
  for (std::size_t i = 0; i < Answers.size(); ++i) {
    Answers[i]->clear();
    WrongItems[i]->setChecked(false);
    ItemSigns[i]->clear();
    Reasons[i]->clear();
  }
  FastWay->setChecked(false);
}

void MarkingDialog::Rescore() {
  const bool fast = FastWay->isChecked();
  for (std::size_t i = 0; i < Answers.size(); ++i) {
    Answers[i]->setEnabled(card_ && !fast);
    WrongItems[i]->setEnabled(card_ && fast);
  }
  if (!card_) {
    Score->clear();
    MarkLabel->clear();
    return;
  }
  ItemMarks items{};
  for (std::size_t i = 0; i < items.size(); ++i) {
    const CardExample& example = card_->examples[i];
    const ParsedAnswer answer = ParseAnswer(Answers[i]->text().toStdString());
    if (!example.sound)
      items[i] = ItemMark::NotOnCard;
    else if (fast)
      items[i] = WrongItems[i]->isChecked() ? ItemMark::Wrong : ItemMark::Right;
    else
      items[i] = MarkItem(example, answer);
    const std::string symbol =
        ItemSymbol(items[i] == ItemMark::NotAnswered ? std::optional<ItemMark>{}
                                                     : std::optional<ItemMark>{items[i]});
    const bool unreadable = items[i] == ItemMark::Unreadable;
    ItemSigns[i]->setText(unreadable ? QStringLiteral("?") : Qt8(symbol));
    ItemSigns[i]->setStyleSheet(QString::fromLatin1(
        items[i] == ItemMark::Right || items[i] == ItemMark::NotOnCard ? kRightStyle
                                                                       : kWrongStyle));
    Reasons[i]->setText(unreadable && !fast ? Qt8(answer.reason) : QString());
  }
  marked_ = Tally(items, scale_);
  Score->setText(QStringLiteral("Верно: %1 из %2").arg(marked_.score).arg(kSlotCount));
  MarkLabel->setText(QStringLiteral("Оценка: %1").arg(marked_.mark));
}

std::vector<ItemResult> MarkingDialog::CurrentItems() const {
  const bool fast = FastWay->isChecked();
  std::vector<ItemResult> items;
  for (std::size_t i = 0; i < marked_.items.size(); ++i)
    items.push_back({static_cast<int>(i) + 1,
                     fast ? QString() : Answers[i]->text().trimmed(),
                     JournalMark(marked_.items[i]),
                     {}});
  return items;
}

// Only the items that changed are written, each with the time it was marked.
void MarkingDialog::SaveChangedItems() {
  if (loading_ || !card_ || !holding_ || !journal_) return;
  const QDateTime now = QDateTime::currentDateTimeUtc();
  std::vector<ItemResult> changed;
  for (ItemResult& item : CurrentItems())
    if (!SameItem(saved_[static_cast<std::size_t>(item.item - 1)], item)) {
      item.markedAt = now;
      changed.push_back(item);
    }
  if (changed.empty()) return;
  try {
    journal_->SaveResults(holding_->assignmentId, changed);
  } catch (const JournalError& error) {
    JournalState->setText(QStringLiteral("Результат не сохранён: ") +
                          QString::fromUtf8(error.what()));
    return;
  }
  for (const ItemResult& item : changed) saved_[static_cast<std::size_t>(item.item - 1)] = item;
  JournalState->setText(QStringLiteral("Сохранено в журнале в ") +
                        now.toLocalTime().toString(QStringLiteral("HH:mm:ss")));
  Results->ChooseWork(holding_->workId);
}

void MarkingDialog::ScaleEdited() {
  const MarkScale scale{Scale[0]->value(), Scale[1]->value(), Scale[2]->value()};
  if (const std::optional<std::string> problem = ScaleProblem(scale)) {
    ScaleMessage->setText(Qt8(*problem));
    return;
  }
  ScaleMessage->clear();
  scale_ = scale;
  Rescore();
  try {
    WriteMarkScale(SettingsFilePath(), scale_);
  } catch (const FileWriteError& error) {
    ScaleMessage->setText(QStringLiteral("Оценки не сохранены: ") +
                          QString::fromUtf8(error.what()));
  }
}

// An answer still being typed when the window closes is kept like one finished with Enter.
void MarkingDialog::hideEvent(QHideEvent* event) {
  Guarded(this, [this] { SaveChangedItems(); });
  QDialog::hideEvent(event);
}

void MarkingDialog::TypeIntoCodeField(const QString& text) {
  CodeField->setText(text);
  CodeField->setFocus();
  CodeMessage->clear();
}

void MarkingDialog::keyPressEvent(QKeyEvent* event) {
  if (StartsCardCode(event->text())) {
    TypeIntoCodeField(event->text());
    return;
  }
  if (FastWay->isChecked() && card_ && event->modifiers() == Qt::NoModifier)
    for (std::size_t i = 0; i < kItemKeys.size(); ++i)
      if (event->key() == kItemKeys[i]) {
        WrongItems[i]->toggle();
        WrongItems[i]->setFocus();
        return;
      }
  QDialog::keyPressEvent(event);
}

}  // namespace vertikon
