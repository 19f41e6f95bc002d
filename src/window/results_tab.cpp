#include "results_tab.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <map>

#include "atomic_file.h"
#include "error_report.h"
#include "marking_csv.h"
#include "marking_pdf.h"

namespace vertikon {

namespace {

QString Qt8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

ItemMark ItemMarkOf(StoredMark mark) {
  switch (mark) {
    case StoredMark::Right:
      return ItemMark::Right;
    case StoredMark::Wrong:
      return ItemMark::Wrong;
    case StoredMark::Unanswered:
      return ItemMark::NotAnswered;
  }
  return ItemMark::NotAnswered;
}

QString WorkTitle(const Work& work) {
  QString title = work.title.isEmpty() ? QStringLiteral("Работа") : work.title;
  if (work.date.isValid()) title += QStringLiteral(", ") + work.date.toString("dd.MM.yyyy");
  return title + QStringLiteral(" (") + work.seriesCode + QStringLiteral(")");
}

}  // namespace

ResultsTab::ResultsTab(SeriesCards& seriesCards, const MarkScale& scale, SaveDialogs* saveDialogs,
                       QWidget* parent)
    : QWidget(parent), seriesCards_(seriesCards), scale_(scale), saveDialogs_(saveDialogs) {
  BuildControls();
}

ResultsTab::~ResultsTab() = default;

void ResultsTab::BuildControls() {
  auto* layout = new QVBoxLayout(this);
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
          [this] { Guarded(this, [this] { ShowResults(ShownWork()); }); });
  connect(SaveCsv, &QPushButton::clicked, this, &ResultsTab::SaveCsvClick);
  connect(SavePdf, &QPushButton::clicked, this, &ResultsTab::SavePdfClick);
}

void ResultsTab::SetJournal(const Journal* journal) {
  journal_ = journal;
  FillWorkChoice();
}

void ResultsTab::FillWorkChoice() {
  const std::int64_t chosen = ShownWork();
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
  if (chosen != 0) ChooseWork(chosen);
}

std::int64_t ResultsTab::ShownWork() const {
  return WorkChoice->currentIndex() < 0 ? 0 : WorkChoice->currentData().toLongLong();
}

void ResultsTab::ChooseWork(std::int64_t workId) {
  const int index = WorkChoice->findData(QVariant::fromValue<qlonglong>(workId));
  if (index >= 0) WorkChoice->setCurrentIndex(index);
}

void ResultsTab::Refresh() {
  FillWorkChoice();
  if (ShownWork() != 0) ShowResults(ShownWork());
}

void ResultsTab::ShowResults(std::int64_t workId) {
  if (!journal_) return;
  ChooseWork(workId);
  const std::optional<StoredWork> shown = journal_->WorkOf(workId);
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
  ShowTable();
  ResultsMessage->clear();
}

void ResultsTab::ShowTable() {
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
}

std::string ResultsTab::ResultsFileName() const {
  return "Результаты " + results_.title.substr(0, results_.title.find(" ("));
}

void ResultsTab::SaveResultsAs(const FileType& format, std::string (*write)(const WorkResults&)) {
  Guarded(this, [&] {
    if (results_.students.empty()) return;
    SaveDialogs& dialogs = saveDialogs_ ? *saveDialogs_ : fileDialog_;
    const auto path = dialogs.AskForFile("Сохранение результатов", ResultsFileName(), format);
    if (!path) return;
    WriteFileAtomically(*path, write(results_));
    ResultsMessage->setText(QStringLiteral("Сохранено: ") + QString::fromStdString(*path));
  });
}

void ResultsTab::SaveCsvClick() { SaveResultsAs(kMarkingCsvFileType, MarkingCsv); }

void ResultsTab::SavePdfClick() { SaveResultsAs(kMarkingPdfFileType, MarkingPdf); }

}  // namespace vertikon
