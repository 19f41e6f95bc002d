/*
 * Shows how often each special case was missed, for the whole grade and for each class beside it.
 * Both choice controls lead to ShowGrade, which reads the journal again, keeps the answer in
 * results_ and rebuilds the table from it. The constructor sets the starting choices, connects the
 * controls and then calls ShowGrade itself for the first view.
 */
#include "grade_results_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "error_report.h"
#include "operation_kinds.h"

namespace vertikon {

namespace {

QString Qt8(std::string_view text) {
  // The length is passed because a string_view need not end in a null.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Figure(const CaseTally& tally) {
  // Nothing checked gives a dash, not «0 из 0», which would look like a perfect result; 3 wrong of
  // 12 gives «3 из 12».
  if (tally.of == 0) return QStringLiteral("—");
  return QStringLiteral("%1 из %2").arg(tally.wrong).arg(tally.of);
}

}  // namespace

GradeResultsDialog::GradeResultsDialog(const Journal& journal, CardSource cardSource, int kind,
                                       int grade, QWidget* parent)
    : QDialog(parent), journal_(journal), cardSource_(std::move(cardSource)) {
  setWindowTitle(QString::fromUtf8(kGradeResultsTitle));
  auto* layout = new QVBoxLayout(this);
  auto* choices = new QHBoxLayout;
  auto* kindLabel = new QLabel(QStringLiteral("Действие:"));
  KindChoice = new QComboBox;
  KindChoice->setAccessibleName(QStringLiteral("Действие"));
  // Kinds count from 1 and combo rows from 0; the kind is stored as the row's data, which
  // ShowGrade reads instead of the row number.
  for (int each = 1; each <= kKindCount; ++each)
    KindChoice->addItem(Qt8(FactsOf(each)->name), each);
  // Kind 3 selects row 2; a kind below 1 selects the first row, and one above kKindCount the last.
  KindChoice->setCurrentIndex(std::clamp(kind, 1, kKindCount) - 1);
  kindLabel->setBuddy(KindChoice);
  auto* gradeLabel = new QLabel(QStringLiteral("Параллель:"));
  GradeChoice = new QSpinBox;
  GradeChoice->setAccessibleName(QStringLiteral("Параллель"));
  GradeChoice->setRange(1, 99);
  GradeChoice->setValue(std::clamp(grade, 1, 99));
  gradeLabel->setBuddy(GradeChoice);
  choices->addWidget(kindLabel);
  choices->addWidget(KindChoice, 1);
  choices->addWidget(gradeLabel);
  choices->addWidget(GradeChoice);
  layout->addLayout(choices);
  CasesTable = new QTableWidget;
  CasesTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  CasesTable->verticalHeader()->setVisible(false);
  layout->addWidget(CasesTable, 1);
  GradeMessage = new QLabel;
  GradeMessage->setWordWrap(true);
  layout->addWidget(GradeMessage);
  connect(KindChoice, &QComboBox::activated, this,
          [this] { Guarded(this, [this] { ShowGrade(); }); });
  // Unlike activated, valueChanged also fires when code sets the value. Connected before setValue,
  // it could run ShowGrade before the table exists.
  connect(GradeChoice, &QSpinBox::valueChanged, this,
          [this] { Guarded(this, [this] { ShowGrade(); }); });
  resize(720, 480);
  ShowGrade();
}

void GradeResultsDialog::ShowGrade() {
  // Emptied before the read, so a failure leaves no figures of the previous choice under the error
  // text.
  CasesTable->clear();
  CasesTable->setRowCount(0);
  try {
    results_ = GradeResultsOf(journal_, KindChoice->currentData().toInt(), GradeChoice->value(),
                              cardSource_);
  } catch (const JournalError& error) {
    // Keeps Results() in step with the emptied table.
    results_ = {};
    GradeMessage->setText(QString::fromUtf8(error.what()));
    return;
  }
  QStringList header = {QStringLiteral("Особый случай"), QStringLiteral("Параллель")};
  for (const std::string& name : results_.classes) header << Qt8(name);
  CasesTable->setColumnCount(static_cast<int>(header.size()));
  CasesTable->setHorizontalHeaderLabels(header);
  // Both counts must be set before the cells are filled: an item placed outside them does not
  // appear.
  CasesTable->setRowCount(static_cast<int>(results_.cases.size()));
  for (int row = 0; row < CasesTable->rowCount(); ++row) {
    const GradeCase& grade = results_.cases[static_cast<std::size_t>(row)];
    CasesTable->setItem(row, 0, new QTableWidgetItem(Qt8(grade.total.name)));
    CasesTable->setItem(row, 1, new QTableWidgetItem(Figure(grade.total)));
    // Class figures start after the two fixed columns, so byClass[0] goes to column 2. byClass
    // must follow the order of results_.classes, which gave the headers.
    for (std::size_t column = 0; column < grade.byClass.size(); ++column)
      CasesTable->setItem(row, static_cast<int>(2 + column),
                          new QTableWidgetItem(Figure(grade.byClass[column])));
  }
  CasesTable->resizeColumnsToContents();
  GradeMessage->setText(
      results_.cases.empty()
          ? QStringLiteral("В классах этой параллели нет проверенных работ этого действия")
          : QStringLiteral("Не решили, из проверенных; классов: %1").arg(results_.classes.size()));
}

}  // namespace vertikon
