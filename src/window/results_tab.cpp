/*
 * Shows how the students did in one work from the journal, and saves or prints that picture.
 * ShowResults tallies the work's cards, keeps the tally, the cards and a part of the file name as
 * members, and redraws the table and the list of cases. The save, print and analysis buttons work
 * from those members, so they give out what was last shown and do nothing while it has no
 * students. The follow-up and grade windows start from the entry chosen in the combo box instead.
 * The controls have to be built before a journal is set, because filling the choice writes to
 * them.
 */
#include "results_tab.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "analysis_pdf.h"
#include "atomic_file.h"
#include "error_report.h"
#include "follow_up.h"
#include "follow_up_dialog.h"
#include "grade_results_dialog.h"
#include "marking_csv.h"
#include "marking_pdf.h"
#include "marking_session.h"
#include "operation_kinds.h"
#include "scan_dialog.h"
#include "work_records.h"

namespace vertikon {

namespace {

// The length goes along with the pointer because a string_view need not end in a zero byte.
QString Qt8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The class of the work, also when it has been removed since: then the name its
// students' cards were handed out under.
QString ClassNameOf(const Journal& journal, const Work& work, std::int64_t workId) {
  // A class still in the journal wins, so a renamed class shows its present name.
  for (const StoredClass& each : journal.Classes())
    if (each.id == work.classId) return each.name;
  // The same card of a series may be held under several works, so a holding counts only when its
  // workId is the one asked for. Without a match the name stays empty and the callers leave it
  // out.
  for (const Assignment& assignment : work.assignments)
    for (const Holding& holding : journal.WorkHoldings(work.seriesCode, assignment.card))
      if (holding.workId == workId) return holding.className;
  return {};
}

// Letters a file name cannot hold on one system or another become blanks.
QString FileNameSafe(QString text) {
  // Blanks rather than nothing keep the neighbours apart, and simplified() then trims the ends and
  // joins runs of blanks: "6/Б: тест" becomes "6 Б  тест" and then "6 Б тест".
  for (QChar& c : text)
    if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = QLatin1Char(' ');
  return text.simplified();
}

// «6Б деление 26.12.2026»: the class, the kind of its series and the work's date.
QString FileNamePart(const QString& className, const Work& work,
                     const std::optional<Series>& series) {
  // An empty class name does no harm here: the blank that join() puts after it is trimmed by
  // FileNameSafe.
  QStringList parts = {className};
  // Both a work without a decoded series and a kind without facts end with a null pointer, and the
  // work's title then stands in for the kind.
  const KindFacts* facts = series ? FactsOf(series->kind) : nullptr;
  if (facts != nullptr)
    parts << QString::fromUtf8(facts->nameInSentence.data(),
                               static_cast<qsizetype>(facts->nameInSentence.size()));
  else
    parts << work.title;
  if (work.date.isValid()) parts << WorkDateText(work.date);
  return FileNameSafe(parts.join(QLatin1Char(' ')));
}

}  // namespace

ResultsTab::ResultsTab(SeriesCards& seriesCards, const MarkScale& scale, SaveDialogs* saveDialogs,
                       QWidget* parent)
    : QWidget(parent), seriesCards_(seriesCards), scale_(scale), saveDialogs_(saveDialogs) {
  BuildControls();
  HearWorkRecords(this, [this] { Guarded(this, [this] { FillWorkChoice(); }); });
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
  // The grade's picture beside the one work's: the same kind over all classes of the grade.
  GradeButton = new QPushButton(QStringLiteral("Результаты параллели…"));
  GradeButton->setAutoDefault(false);
  workRow->addWidget(GradeButton);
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
  // The label takes the width of the scroll area, so that its lines wrap there and only the height
  // has to scroll.
  casesArea->setWidgetResizable(true);
  casesArea->setFrameShape(QFrame::NoFrame);
  layout->addWidget(casesArea, 2);
  auto* buttons = new QHBoxLayout;
  SaveCsv = new QPushButton(QStringLiteral("Сохранить CSV…"));
  SaveCasesCsv = new QPushButton(QStringLiteral("Особые случаи CSV…"));
  SavePdf = new QPushButton(QStringLiteral("Сохранить PDF…"));
  PrintResults = new QPushButton(QStringLiteral("Печать…"));
  SaveCasesCsv->setToolTip(QStringLiteral("Особые случаи, которые не решили, отдельной таблицей"));
  ResultsMessage = new QLabel;
  ResultsMessage->setWordWrap(true);
  SaveAnalysis = new QPushButton(QStringLiteral("Разбор PDF…"));
  FollowUpButton = new QPushButton(QStringLiteral("Работа над ошибками…"));
  ScanButton = new QPushButton(QStringLiteral("Скан…"));
  ScanButton->setToolTip(QStringLiteral("Ответы выбранного ученика со скана, рядом с верными"));
  for (QPushButton* button :
       {SaveCsv, SaveCasesCsv, SavePdf, PrintResults, SaveAnalysis, FollowUpButton, ScanButton}) {
    buttons->addWidget(button);
    // Enter belongs to the code and answer fields, never to a button.
    button->setAutoDefault(false);
  }
  buttons->addWidget(ResultsMessage, 1);
  layout->addLayout(buttons);
  connect(FollowUpButton, &QPushButton::clicked, this,
          [this] { Guarded(this, [this] { OpenFollowUp(); }); });
  connect(ScanButton, &QPushButton::clicked, this,
          [this] { Guarded(this, [this] { ShowScanOf(ResultsTable->currentRow()); }); });
  connect(GradeButton, &QPushButton::clicked, this,
          [this] { Guarded(this, [this] { OpenGradeResults(); }); });
  // The activated signal comes only from the user's choice. FillWorkChoice and ChooseWork move the
  // index in code, and that must not start a tally by itself.
  connect(WorkChoice, &QComboBox::activated, this,
          [this] { Guarded(this, [this] { ShowResults(ShownWork()); }); });
  connect(SaveCsv, &QPushButton::clicked, this, &ResultsTab::SaveCsvClick);
  connect(SaveCasesCsv, &QPushButton::clicked, this, &ResultsTab::SaveCasesCsvClick);
  connect(SavePdf, &QPushButton::clicked, this, &ResultsTab::SavePdfClick);
  connect(PrintResults, &QPushButton::clicked, this, &ResultsTab::PrintClick);
  connect(SaveAnalysis, &QPushButton::clicked, this, &ResultsTab::SaveAnalysisClick);
}

void ResultsTab::SetJournal(const Journal* journal) {
  journal_ = journal;
  FillWorkChoice();
}

// Rebuilds the list without touching the table. The chosen id is read first, since clear() loses
// it, and is chosen again at the end; if that work is gone, the combo box stays on its first
// entry.
void ResultsTab::FillWorkChoice() {
  const std::int64_t chosen = ShownWork();
  WorkChoice->clear();
  if (!journal_) {
    ResultsMessage->setText(QStringLiteral("Журнал недоступен"));
    return;
  }
  try {
    const std::vector<StoredWork> works = journal_->Works();
    // Walked backwards, so the last work the journal returns stands first and is the one chosen
    // when nothing was chosen before.
    for (auto it = works.rbegin(); it != works.rend(); ++it)
      WorkChoice->addItem(WorkTitle(it->work), QVariant::fromValue<qlonglong>(it->id));
  } catch (const JournalError& error) {
    ResultsMessage->setText(QString::fromUtf8(error.what()));
  }
  // The text doubles as a mark: once there are works, only this very message is taken away, and
  // any other, such as that of a finished save, stays.
  const QString noWorks = QStringLiteral("В журнале нет работ");
  if (WorkChoice->count() == 0)
    ResultsMessage->setText(noWorks);
  else if (ResultsMessage->text() == noWorks)
    ResultsMessage->clear();
  if (chosen != 0) ChooseWork(chosen);
}

// Returns 0 when nothing is chosen; the callers take 0 as "no work".
std::int64_t ResultsTab::ShownWork() const {
  return WorkChoice->currentIndex() < 0 ? 0 : WorkChoice->currentData().toLongLong();
}

// An id that is not in the list leaves the choice as it was.
void ResultsTab::ChooseWork(std::int64_t workId) {
  const int index = WorkChoice->findData(QVariant::fromValue<qlonglong>(workId));
  if (index >= 0) WorkChoice->setCurrentIndex(index);
}

void ResultsTab::Refresh() {
  FillWorkChoice();
  if (ShownWork() != 0) ShowResults(ShownWork());
}

// Without a journal, or when it has no such work, this returns before any member changes, and the
// former results stay on show and can still be saved.
void ResultsTab::ShowResults(std::int64_t workId) {
  if (!journal_) return;
  ChooseWork(workId);
  const std::optional<StoredWork> shown = journal_->WorkOf(workId);
  if (!shown) return;
  // Cleared before the tally, because TallyOf may put a problem of its own here.
  ResultsMessage->clear();
  resultCards_.clear();
  results_ = TallyOf(*shown, resultCards_);
  shownWork_ = shown;
  // ShowScanOf uses a table row as an index into this list, so it has to keep the order of
  // results_.students.
  shownCards_ = journal_->AssignmentsOf(workId);
  const QString className = ClassNameOf(*journal_, shown->work, workId);
  // Put before the tally's own title, so "Деление" of class 6Б becomes "6Б — Деление"; printing
  // and saving take the title from here.
  if (!className.isEmpty())
    results_.title = (className + QStringLiteral(" — ")).toStdString() + results_.title;
  std::optional<Series> series;
  try {
    if (!shown->work.seriesCode.isEmpty())
      series = DecodeSeries(shown->work.seriesCode.toStdString());
  } catch (const SeriesCodeError&) {
    // Said by the tally: the name then takes the work's title.
  }
  fileNamePart_ = FileNamePart(className, shown->work, series).toStdString();
  comparedCases_.clear();
  // A follow-up work's cases beside those of the work it follows; it has no follow-up of
  // its own.
  const std::optional<std::int64_t> follows = journal_->FollowedWork(workId);
  FollowUpButton->setEnabled(!follows);
  if (const std::optional<StoredWork> followed =
          follows ? journal_->WorkOf(*follows) : std::nullopt) {
    // These cards are needed only until the lines are made, unlike resultCards_, which has to live
    // as long as results_ points into it.
    std::vector<Card> followedCards;
    comparedCases_ = ComparedCaseLines(TallyOf(*followed, followedCards).cases, results_.cases);
  }
  ShowTable();
}

// The work's cards drawn again into cards, which the tally's cards point into.
WorkResults ResultsTab::TallyOf(const StoredWork& shown, std::vector<Card>& cards) {
  std::vector<QString> problems;
  WorkResults results = TallyJournalWork(
      *journal_, shown,
      [this](const Series& series, std::int32_t number) {
        return seriesCards_.CardOf(series, number);
      },
      scale_, cards, problems);
  // The message has room for one problem, so the last one is shown. The results are returned all
  // the same.
  if (!problems.empty()) ResultsMessage->setText(problems.back());
  return results;
}

void ResultsTab::ShowTable() {
  // With n for kSlotCount, the columns are 0 for the student, 1 for the card, 2 to n + 1 for the
  // items, n + 2 for the score and n + 3 for the mark. The cells below are placed by the same
  // sums, so a new column has to be added in both places.
  const QStringList header = [] {
    QStringList h = {QStringLiteral("Ученик"), QStringLiteral("Карточка")};
    for (int item = 1; item <= kSlotCount; ++item) h << QString::number(item);
    return h << QStringLiteral("Верно") << QStringLiteral("Оценка");
  }();
  ResultsTable->setUpdatesEnabled(false);
  // Drops the old items and headings but not the row and column counts, which are set anew below.
  // It also keeps an old score from showing in a row that gets none.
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
    // A student not yet marked has an empty score cell rather than a zero; the mark cell is filled
    // in either case.
    if (student.marked)
      ResultsTable->setItem(
          row, 2 + kSlotCount,
          new QTableWidgetItem(QStringLiteral("%1/%2").arg(student.score).arg(kSlotCount)));
    ResultsTable->setItem(row, 3 + kSlotCount, new QTableWidgetItem(Qt8(MarkCell(student))));
  }
  ResultsTable->resizeColumnsToContents();
  ResultsTable->setUpdatesEnabled(true);
  QStringList lines;
  // Compared lines replace the plain ones. They are empty for an ordinary work, which then lists
  // its own cases.
  if (!comparedCases_.empty())
    for (const std::string& line : comparedCases_) lines << Qt8(line);
  else
    for (const CaseTally& tally : results_.cases) lines << Qt8(CaseLine(tally));
  Cases->setText(lines.isEmpty()
                     ? QStringLiteral("Проверенных карточек пока нет")
                     : QStringLiteral("Не решили, из проверенных:\n") + lines.join('\n'));
}

// The one path for both tables and the PDF, which differ only in the name, the file type and the
// function that turns the results into bytes.
void ResultsTab::SaveResultsAs(const std::string& name, const FileType& format,
                               std::string (*write)(const WorkResults&)) {
  Guarded(this, [&] {
    if (results_.students.empty()) return;
    SaveDialogs& dialogs = saveDialogs_ ? *saveDialogs_ : fileDialog_;
    const auto path =
        dialogs.AskForFile("Сохранение результатов",
                           name + ' ' + fileNamePart_ + '.' + std::string(format.suffix), format);
    // No path means that no file was chosen: nothing is written and the message stays.
    if (!path) return;
    // The contents are complete before the writing starts, so a failure while making them leaves
    // the file at that path alone. The message below is reached only after the write.
    WriteFileAtomically(*path, write(results_));
    ResultsMessage->setText(QStringLiteral("Сохранено: ") + QString::fromStdString(*path));
  });
}

// Returns null when no scan is shown, with the reason in the message. The row is -1 when the table
// has no current cell, and that is answered like a row past the end.
QDialog* ResultsTab::ShowScanOf(int row) {
  if (!journal_ || !shownWork_ || row < 0 || row >= static_cast<int>(shownCards_.size())) {
    ResultsMessage->setText(QStringLiteral("Выберите ученика в таблице"));
    return nullptr;
  }
  QString why;
  QDialog* shown = ShowAssignmentScan(this, *journal_, shownWork_->id,
                                      shownCards_[static_cast<std::size_t>(row)].id, why);
  if (!shown) ResultsMessage->setText(why);
  return shown;
}

// The window does not block the tab and deletes itself when closed, so the returned pointer must
// not be kept beyond that.
FollowUpDialog* ResultsTab::OpenFollowUp() {
  if (!journal_ || ShownWork() == 0) return nullptr;
  auto* dialog = new FollowUpDialog(journal_->Path(), ShownWork(), saveDialogs_, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
  return dialog;
}

// Opens with the kind and grade of the chosen work. Each stays at 1 where it cannot be found: no
// work chosen, a code that does not decode, a class no longer in the journal or a name without a
// grade.
GradeResultsDialog* ResultsTab::OpenGradeResults() {
  if (!journal_) return nullptr;
  int kind = 1;
  int grade = 1;
  if (const std::optional<StoredWork> shown =
          ShownWork() != 0 ? journal_->WorkOf(ShownWork()) : std::nullopt) {
    try {
      kind = DecodeSeries(shown->work.seriesCode.toStdString()).kind;
    } catch (const SeriesCodeError&) {
      // a follow-up work: the kind stays the first
    }
    for (const StoredClass& stored : journal_->Classes())
      if (stored.id == shown->work.classId)
        grade = GradeOfClass(stored.name.toStdString()).value_or(grade);
  }
  auto* dialog = new GradeResultsDialog(
      *journal_,
      [this](const Series& series, std::int32_t number) {
        return seriesCards_.CardOf(series, number);
      },
      kind, grade, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
  return dialog;
}

void ResultsTab::SaveCsvClick() { SaveResultsAs("Результаты", kMarkingCsvFileType, MarkingCsv); }

void ResultsTab::SaveCasesCsvClick() {
  SaveResultsAs("Особые случаи", kMarkingCsvFileType, MarkingCasesCsv);
}

void ResultsTab::SavePdfClick() { SaveResultsAs("Результаты", kMarkingPdfFileType, MarkingPdf); }

void ResultsTab::PrintClick() {
  Guarded(this, [this] {
    if (results_.students.empty()) return;
    // A choosePrinter_ that is set takes the place of the print dialog. Either one fills in
    // printer_, a member, so its settings last from one print to the next.
    const bool chosen = choosePrinter_ ? choosePrinter_(printer_) : ShowPrintDialog(printer_, this);
    if (!chosen) return;
    PrintMarkingResults(printer_, results_);
    ResultsMessage->setText(QStringLiteral("Отправлено на печать"));
  });
}

void ResultsTab::SaveAnalysisClick() {
  Guarded(this, [&] {
    if (results_.students.empty()) return;
    SaveDialogs& dialogs = saveDialogs_ ? *saveDialogs_ : fileDialog_;
    // Keeps the title up to its first " (": "6Б — Деление (20)" gives "6Б — Деление". Without one,
    // find() returns npos and substr() keeps the whole title.
    const std::string title = results_.title.substr(0, results_.title.find(" ("));
    const auto path = dialogs.AskForFile("Сохранение разбора", "Разбор " + fileNamePart_ + ".pdf",
                                         kMarkingPdfFileType);
    if (!path) return;
    WriteFileAtomically(*path, AnalysisPdf(title, WorstCases(results_, resultCards_)));
    ResultsMessage->setText(QStringLiteral("Сохранено: ") + QString::fromStdString(*path));
  });
}

}  // namespace vertikon
