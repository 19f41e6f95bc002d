/*
 * Shows one student's works as table rows, with the cases missed over all of them below. The class
 * choice fills the student choice, and the chosen student's works are gathered from the journal,
 * tallied by TallyWork and laid out by ShowTable. The tally is built for one work with many
 * students; here it gets one student with many works, so each "student" in the result is a work.
 * The dates, cards and scan ids are kept beside it, and the table row ties them together.
 */
#include "student_tab.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "error_report.h"
#include "results_tab.h"
#include "scan_dialog.h"
#include "slot_names.h"

namespace vertikon {

namespace {

// The length is passed on because a string_view need not end in a null character.
QString Qt8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An item with no mark equals neither value, so it counts as not right.
bool CountedRight(const std::optional<ItemMark>& mark) {
  return mark == ItemMark::Right || mark == ItemMark::NotOnCard;
}

// The special cases of the card's items not counted right, each once, in print order.
QString MissedCases(const Card* card, const StudentResult& result) {
  // A work not yet marked is left blank here; its missing marks would otherwise list the cases of
  // the whole card as missed.
  if (card == nullptr || !result.marked) return {};
  QStringList names;
  // Card positions count from 1 and the items array from 0, hence the shift by one.
  for (int position = 1; position <= kSlotCount; ++position)
    if (!CountedRight(result.items[static_cast<std::size_t>(position - 1)])) {
      const QString name = Qt8(SpecialCaseName(*card, card->At(position)));
      if (!names.contains(name)) names << name;
    }
  return names.join(QStringLiteral("; "));
}

}  // namespace

StudentTab::StudentTab(SeriesCards& seriesCards, const MarkScale& scale, QWidget* parent)
    : QWidget(parent), seriesCards_(seriesCards), scale_(scale) {
  BuildControls();
}

StudentTab::~StudentTab() = default;

void StudentTab::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* classLabel = new QLabel(QStringLiteral("Класс:"));
  ClassChoice = new QComboBox;
  ClassChoice->setAccessibleName(QStringLiteral("Класс"));
  classLabel->setBuddy(ClassChoice);
  auto* studentLabel = new QLabel(QStringLiteral("Ученик:"));
  StudentChoice = new QComboBox;
  StudentChoice->setAccessibleName(QStringLiteral("Ученик"));
  studentLabel->setBuddy(StudentChoice);
  row->addWidget(classLabel);
  row->addWidget(ClassChoice, 1);
  row->addWidget(studentLabel);
  row->addWidget(StudentChoice, 2);
  layout->addLayout(row);
  WorksTable = new QTableWidget;
  WorksTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  WorksTable->verticalHeader()->setVisible(false);
  WorksTable->setWordWrap(true);
  layout->addWidget(WorksTable, 3);
  Cases = new QLabel;
  Cases->setWordWrap(true);
  Cases->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Cases->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(Cases, 1);
  Message = new QLabel;
  Message->setWordWrap(true);
  ScanButton = new QPushButton(QStringLiteral("Скан…"));
  ScanButton->setToolTip(QStringLiteral("Ответы выбранной работы со скана, рядом с верными"));
  // Keeps Enter in a surrounding dialog from pressing this button.
  ScanButton->setAutoDefault(false);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Message, 1);
  bottom->addWidget(ScanButton);
  layout->addLayout(bottom);
  connect(ScanButton, &QPushButton::clicked, this,
          [this] { Guarded(this, [this] { ShowScanOf(WorksTable->currentRow()); }); });
  // activated is sent for a choice by the user, not for setCurrentIndex, so refilling the lists
  // and selecting in ShowStudent do not come back into these handlers.
  connect(ClassChoice, &QComboBox::activated, this, [this] {
    Guarded(this, [this] {
      FillStudents();
      ShowStudent(StudentChoice->currentData().toLongLong());
    });
  });
  connect(StudentChoice, &QComboBox::activated, this, [this] {
    Guarded(this, [this] { ShowStudent(StudentChoice->currentData().toLongLong()); });
  });
}

// The pointer is kept, not owned, so the journal must outlive its use here or be replaced by
// another call. The lists are filled, but the table waits for Refresh or ShowStudent.
void StudentTab::SetJournal(const Journal* journal) {
  journal_ = journal;
  FillClasses();
}

void StudentTab::FillClasses() {
  // Read before clear() drops it. The choice is found again by id, not by position; if that id is
  // gone, findData gives -1 and max turns it into 0, the first entry.
  const QVariant chosen = ClassChoice->currentData();
  ClassChoice->clear();
  if (!journal_) {
    Message->setText(QStringLiteral("Журнал недоступен"));
    return;
  }
  try {
    for (const StoredClass& each : journal_->Classes())
      ClassChoice->addItem(each.name, QVariant::fromValue<qlonglong>(each.id));
  } catch (const JournalError& error) {
    Message->setText(QString::fromUtf8(error.what()));
  }
  if (ClassChoice->count() == 0) Message->setText(QStringLiteral("В журнале нет классов"));
  ClassChoice->setCurrentIndex(std::max(0, ClassChoice->findData(chosen)));
  FillStudents();
}

void StudentTab::FillStudents() {
  const QVariant chosen = StudentChoice->currentData();
  StudentChoice->clear();
  if (!journal_ || ClassChoice->currentIndex() < 0) return;
  for (const StoredStudent& student : journal_->StudentsOf(ClassChoice->currentData().toLongLong()))
    StudentChoice->addItem(FullName(student.student), QVariant::fromValue<qlonglong>(student.id));
  StudentChoice->setCurrentIndex(std::max(0, StudentChoice->findData(chosen)));
}

void StudentTab::Refresh() {
  FillClasses();
  // The index is -1 when the class has no students, and there is nobody to show.
  if (StudentChoice->currentIndex() >= 0) ShowStudent(StudentChoice->currentData().toLongLong());
}

// The student's works are those of their class: a student of the journal belongs to one
// class, and each work names the card each of its students had.
void StudentTab::ShowStudent(std::int64_t studentId) {
  if (!journal_) return;
  const int index = StudentChoice->findData(QVariant::fromValue<qlonglong>(studentId));
  if (index >= 0) StudentChoice->setCurrentIndex(index);
  // The class comes from the list, not from studentId, so the student's class must already be the
  // one chosen.
  const std::int64_t classId = ClassChoice->currentData().toLongLong();
  std::vector<WorkCard> works;
  cards_.clear();
  dates_.clear();
  rowCards_.clear();
  const std::vector<StoredWork> all = journal_->Works();
  // The works hold pointers into cards_. At most one card is added per stored work, so this
  // reserve keeps the vector from reallocating and leaving those pointers dangling.
  cards_.reserve(all.size());
  for (const StoredWork& stored : all) {
    if (stored.work.classId != classId) continue;
    const auto held = std::find_if(stored.work.assignments.begin(), stored.work.assignments.end(),
                                   [&](const Assignment& a) { return a.studentId == studentId; });
    if (held == stored.work.assignments.end()) continue;
    WorkCard card;
    card.student = WorkTitle(stored.work).toStdString();
    card.cardNumber = held->card;
    try {
      const Series series = DecodeSeries(stored.work.seriesCode.toStdString());
      // A card number below the first of its series is not asked for; card.card then stays unset,
      // and the row names no missed cases.
      if (held->card >= series.first) {
        cards_.push_back(seriesCards_.CardOf(series, held->card));
        card.card = &cards_.back();
      }
    } catch (const SeriesCodeError&) {
      // A code this program cannot draw: the work is shown without its special cases.
    }
    // Absences and results refer to the assignment's id, not to the student's, so it is looked up
    // first.
    std::int64_t assignmentId = 0;
    for (const StoredAssignment& assignment : journal_->AssignmentsOf(stored.id))
      if (assignment.studentId == studentId) assignmentId = assignment.id;
    const std::vector<std::int64_t> absent = journal_->AbsentOf(stored.id);
    card.absent = std::find(absent.begin(), absent.end(), assignmentId) != absent.end();
    // The results cover the whole work, so those of other assignments are skipped. The item is
    // checked against 1 to kSlotCount before it becomes an index: item 1 goes to saved[0].
    for (const StoredResult& result : journal_->ResultsOf(stored.id))
      if (result.assignmentId == assignmentId && result.result.item >= 1 &&
          result.result.item <= kSlotCount)
        card.saved[static_cast<std::size_t>(result.result.item - 1)] =
            ItemMarkOf(result.result.mark);
    // dates_, rowCards_ and works grow together, once per work that passed the checks above, so
    // one index serves all three as the table row.
    dates_.push_back(stored.work.date.isValid() ? WorkDateText(stored.work.date) : QString());
    rowCards_.emplace_back(stored.id, assignmentId);
    works.push_back(std::move(card));
  }
  // The student's name goes where a work's title would. The code below relies on one result per
  // work, in the order of works.
  history_ = TallyWork(StudentChoice->currentText().toStdString(), works, scale_);
  // ShowTable clears the table and sets its row count, so the last column can be filled only after
  // it.
  ShowTable();
  // Which card each row is, to name its missed cases.
  for (int row = 0; row < WorksTable->rowCount(); ++row)
    WorksTable->setItem(
        row, 5,
        new QTableWidgetItem(MissedCases(works[static_cast<std::size_t>(row)].card,
                                         history_.students[static_cast<std::size_t>(row)])));
  WorksTable->resizeColumnsToContents();
  Message->setText(works.empty() ? QStringLiteral("У ученика пока нет работ") : QString());
}

void StudentTab::ShowTable() {
  // clear() removes the headers as well as the items, so both are set anew.
  WorksTable->clear();
  WorksTable->setColumnCount(6);
  WorksTable->setHorizontalHeaderLabels({QStringLiteral("Дата"), QStringLiteral("Работа"),
                                         QStringLiteral("Карточка"), QStringLiteral("Верно"),
                                         QStringLiteral("Оценка"), QStringLiteral("Не решил(а)")});
  WorksTable->setRowCount(static_cast<int>(history_.students.size()));
  for (int row = 0; row < WorksTable->rowCount(); ++row) {
    const StudentResult& work = history_.students[static_cast<std::size_t>(row)];
    WorksTable->setItem(row, 0, new QTableWidgetItem(dates_[static_cast<std::size_t>(row)]));
    WorksTable->setItem(row, 1, new QTableWidgetItem(Qt8(work.student)));
    WorksTable->setItem(row, 2, new QTableWidgetItem(QString::number(work.cardNumber)));
    // Three outcomes: a marked work shows its score out of kSlotCount, an absent student an empty
    // cell, and anything else the words for not checked.
    WorksTable->setItem(
        row, 3,
        new QTableWidgetItem(work.marked   ? QStringLiteral("%1/%2").arg(work.score).arg(kSlotCount)
                             : work.absent ? QString()
                                           : QStringLiteral("не проверена")));
    WorksTable->setItem(row, 4, new QTableWidgetItem(Qt8(MarkCell(work))));
  }
  QStringList lines;
  for (const CaseTally& tally : history_.cases)
    if (tally.wrong > 0) lines << Qt8(CaseLine(tally));
  Cases->setText(lines.isEmpty()
                     ? QString()
                     : QStringLiteral("Не решает, из проверенных работ:\n") + lines.join('\n'));
}

QDialog* StudentTab::ShowScanOf(int row) {
  // The row is -1 when no cell is current, as when the scan button is pressed with nothing chosen.
  if (!journal_ || row < 0 || row >= static_cast<int>(rowCards_.size())) {
    Message->setText(QStringLiteral("Выберите работу в таблице"));
    return nullptr;
  }
  // The ids stored with the row are used, so the journal is not searched for the work again.
  const auto& [workId, assignmentId] = rowCards_[static_cast<std::size_t>(row)];
  QString why;
  QDialog* shown = ShowAssignmentScan(this, *journal_, workId, assignmentId, why);
  if (!shown) Message->setText(why);
  return shown;
}

}  // namespace vertikon
