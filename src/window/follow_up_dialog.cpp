/*
 * Plans the follow-up of one work twice: the constructor's plan fills the checkable list, and
 * saving makes a new plan for the students still ticked. The student ids kept in the list items
 * carry the choice from the first plan to the second. The journal is opened anew for each plan and
 * again for the record, so no Journal object is held in between. The second plan goes both to the
 * PDF sheets and to the journal.
 */
#include "follow_up_dialog.h"

#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <set>

#include "atomic_file.h"
#include "class_cards.h"
#include "error_report.h"
#include "journal_source.h"
#include "save_dialog.h"
#include "settings_file.h"
#include "sheets_painter.h"
#include "work_records.h"

namespace vertikon {

namespace {

QString Qt8(const std::string& text) { return QString::fromStdString(text); }

// Laid out by the sheet options the teacher last chose, as a class's sheets are.
SheetsDocument SheetsOf(const FollowUpWork& work) {
  SheetsDocument document;
  document.options = ReadSheetOptions(SettingsFilePath());
  // Whatever class id the options arrive with, the work's own class replaces it.
  document.options.classId = work.classId;
  document.maxNumber = work.series.maxNumber;
  document.title = Qt8(work.title);
  document.cardTitle =
      Qt8(FollowUpTitle(work.series.kind, work.series.maxNumber, work.series.numberType, "\u00A0"));
  // The four lists run in parallel: index i is the same student in each, so an entry left out of
  // one would put names, notes or codes on the wrong cards.
  for (const FollowUpStudentCard& card : work.cards) {
    document.cards.push_back(card.card);
    document.pupilNames.push_back(NameOnCard(card.student));
    document.cardNotes.push_back(Qt8(FollowUpCasesNote(card.card, card.followUp.wrongSlots)));
    document.cardCodes.push_back(Qt8(card.code));
  }
  return document;
}

}  // namespace

FollowUpDialog::FollowUpDialog(const QString& journalPath, std::int64_t workId,
                               SaveDialogs* saveDialogs, QWidget* parent)
    : QDialog(parent), journalPath_(journalPath), workId_(workId), saveDialogs_(saveDialogs) {
  setWindowTitle(QStringLiteral("Работа над ошибками"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Ученики с неверными или нерешёнными примерами:")));
  Students = new QListWidget;
  Students->setAccessibleName(QStringLiteral("Ученики"));
  layout->addWidget(Students, 1);
  Review = new QCheckBox(QStringLiteral("и повторение"));
  layout->addWidget(Review);
  auto* buttons = new QHBoxLayout;
  SaveSheets = new QPushButton(QStringLiteral("Сохранить листы PDF…"));
  // Enter pressed elsewhere in the dialog must not start a save, as it could with a dialog
  // button's default setting.
  SaveSheets->setAutoDefault(false);
  Message = new QLabel;
  Message->setWordWrap(true);
  buttons->addWidget(SaveSheets);
  buttons->addWidget(Message, 1);
  layout->addLayout(buttons);
  connect(SaveSheets, &QPushButton::clicked, this, &FollowUpDialog::SaveSheetsClick);

  // On a UserError candidates_ stays empty, so the dialog still opens, with the reason shown, no
  // rows and saving disabled. Other exceptions leave the constructor.
  try {
    candidates_ = PlanFollowUpWork(OpenJournalShownAs(journalPath_), workId_, false);
  } catch (const UserError& error) {
    Message->setText(QString::fromUtf8(error.what()));
  }
  for (const FollowUpStudentCard& card : candidates_.cards) {
    auto* item = new QListWidgetItem(NameOnCard(card.student) + QStringLiteral(" — ") +
                                     Qt8(FollowUpCasesNote(card.card, card.followUp.wrongSlots)));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    // Chosen() reads the id back from here, so students of the same name stay distinct.
    item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(card.studentId));
    Students->addItem(item);
  }
  // A message already set by a failed plan is kept; otherwise the failure would read as everything
  // solved correctly.
  if (candidates_.cards.empty() && Message->text().isEmpty())
    Message->setText(QStringLiteral("Все проверенные карточки решены верно"));
  SaveSheets->setEnabled(!candidates_.cards.empty());
}

FollowUpWork FollowUpDialog::Chosen() const {
  std::set<std::int64_t> ticked;
  for (int row = 0; row < Students->count(); ++row)
    if (Students->item(row)->checkState() == Qt::Checked)
      ticked.insert(Students->item(row)->data(Qt::UserRole).toLongLong());
  return PlanFollowUpWork(OpenJournalShownAs(journalPath_), workId_, Review->isChecked(), ticked);
}

void FollowUpDialog::SaveSheetsClick() {
  Guarded(this, [&] {
    // Planned once per click, so the sheets and the journal record describe the same cards even if
    // a tick changes later.
    const FollowUpWork work = Chosen();
    if (work.cards.empty()) {
      Message->setText(QStringLiteral("Не отмечен ни один ученик"));
      return;
    }
    FileSaveDialogs fileDialog(this);
    SaveDialogs& dialogs = saveDialogs_ ? *saveDialogs_ : fileDialog;
    const auto path = dialogs.AskForFile("Сохранение листов", work.title, kSheetsPdfFileType);
    if (!path) return;
    // SheetsPdf runs while the arguments are evaluated, so a layout error leaves before any file
    // writing starts.
    WriteFilesAtomically({{*path, SheetsPdf(SheetsOf(work))}}, [&] {
      Journal journal = OpenJournalShownAs(journalPath_);
      RecordFollowUp(journal, work, QDate::currentDate());
    });
    // Reached only when both the file and the record succeeded; an exception goes to Guarded and
    // skips the success message.
    TellWorkRecorded();
    Message->setText(QStringLiteral("Сохранено: ") + QString::fromStdString(*path) +
                     QStringLiteral("; работа записана в журнал"));
  });
}

}  // namespace vertikon
