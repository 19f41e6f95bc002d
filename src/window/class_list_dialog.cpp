/*
 * Edits one class list in a table and stores it in the journal. Lists from the journal, a file or
 * pasted text reach the table through ShowRows, which replaces the rows, marks repeated names and
 * sets the buttons. The table itself holds the working list, with the student's id kept in the
 * surname cell, and Rows reads it back for SaveClick. Filling the table blocks its signals, so
 * marks and buttons are refreshed by explicit calls afterwards. The last two functions fill and
 * read a class choice box that belongs to the caller.
 */
#include "class_list_dialog.h"

#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "class_list.h"

namespace vertikon {

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

QPushButton* Button(const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  // A QDialog makes its push buttons auto-default, so Enter in the class name field would press
  // one of them.
  button->setAutoDefault(false);
  return button;
}

const QColor kDuplicateColor(0xff, 0xe8, 0xa0);

bool IsBlank(const Student& student) {
  return student.surname.trimmed().isEmpty() && student.name.trimmed().isEmpty() &&
         student.patronymic.trimmed().isEmpty();
}

Student Trimmed(const Student& student) {
  return {student.surname.trimmed(), student.name.trimmed(), student.patronymic.trimmed()};
}

}  // namespace

// The order matters: the controls must exist before the choice is filled, and the choice must be
// filled before a class is loaded. The class loaded is the one the box settled on, which is 0 when
// classId is not in it.
ClassListDialog::ClassListDialog(Journal& journal, std::int64_t classId, QWidget* parent)
    : QDialog(parent),
      journal_(journal),
      classId_(classId),
      chosenClassId_(classId),
      fileDialog_(this) {
  setWindowTitle(Utf8(kClassListDialogTitle));
  BuildControls();
  FillClassChoice();
  LoadClass(ClassChoice->currentData().toLongLong());
}

void ClassListDialog::BuildControls() {
  ClassChoice = new QComboBox(this);
  ClassName = new QLineEdit(this);
  OpenFile = Button(QStringLiteral("Открыть файл…"), this);
  Encoding = new QLabel(this);
  Encoding->setWordWrap(true);
  PastedText = new QPlainTextEdit(this);
  PastedText->setPlaceholderText(
      QStringLiteral("Фамилия и имя на строке, или таблица: Фамилия; Имя; Отчество; Класс"));
  PastedText->setMaximumHeight(90);
  PasteButton = Button(QStringLiteral("Вставить"), this);
  PasteButton->setToolTip(QStringLiteral("Вставить список из буфера обмена и разобрать его"));
  ParseButton = Button(QStringLiteral("Разобрать"), this);
  ParseButton->setToolTip(QStringLiteral("Взять учеников из текста выше"));

  Students = new QTableWidget(0, 3, this);
  Students->setHorizontalHeaderLabels(
      {QStringLiteral("Фамилия"), QStringLiteral("Имя"), QStringLiteral("Отчество")});
  Students->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  Students->setSelectionBehavior(QAbstractItemView::SelectRows);
  Students->setSelectionMode(QAbstractItemView::SingleSelection);
  AddButton = Button(QStringLiteral("Добавить"), this);
  RemoveButton = Button(QStringLiteral("Удалить"), this);
  UpButton = Button(QStringLiteral("Выше"), this);
  DownButton = Button(QStringLiteral("Ниже"), this);
  Duplicates = new QLabel(this);
  Duplicates->setWordWrap(true);
  Message = new QLabel(this);
  Message->setWordWrap(true);
  Message->setStyleSheet(QStringLiteral("color: #a00000"));
  SaveButton = Button(QStringLiteral("Сохранить"), this);
  CancelButton = Button(QStringLiteral("Отмена"), this);

  fileDialog_.setWindowTitle(QStringLiteral("Открыть список класса"));
  fileDialog_.setFileMode(QFileDialog::ExistingFile);
  fileDialog_.setAcceptMode(QFileDialog::AcceptOpen);
  fileDialog_.setNameFilters(
      {QStringLiteral("Списки (*.txt *.csv *.tsv)"), QStringLiteral("Все файлы (*)")});

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Класс в журнале:"), ClassChoice);
  form->addRow(QStringLiteral("Название класса:"), ClassName);
  auto* file = new QHBoxLayout;
  file->addWidget(OpenFile);
  file->addWidget(Encoding, 1);
  auto* paste = new QHBoxLayout;
  paste->addStretch();
  paste->addWidget(PasteButton);
  paste->addWidget(ParseButton);
  auto* editing = new QVBoxLayout;
  for (QPushButton* button : {AddButton, RemoveButton, UpButton, DownButton})
    editing->addWidget(button);
  editing->addStretch();
  auto* table = new QHBoxLayout;
  table->addWidget(Students, 1);
  table->addLayout(editing);
  auto* closing = new QHBoxLayout;
  closing->addStretch();
  closing->addWidget(SaveButton);
  closing->addWidget(CancelButton);
  auto* whole = new QVBoxLayout(this);
  whole->addLayout(form);
  whole->addLayout(file);
  whole->addWidget(PastedText);
  whole->addLayout(paste);
  whole->addLayout(table, 1);
  whole->addWidget(Duplicates);
  whole->addWidget(Message);
  whole->addLayout(closing);
  resize(620, 640);

  // activated comes only from the user's own choice, so setCurrentIndex in FillClassChoice does
  // not load a class.
  connect(ClassChoice, &QComboBox::activated, this,
          [this] { LoadClass(ClassChoice->currentData().toLongLong()); });
  connect(OpenFile, &QPushButton::clicked, this, [this] {
    if (fileDialog_.exec() == QDialog::Accepted && !fileDialog_.selectedFiles().isEmpty())
      ImportFile(fileDialog_.selectedFiles().constFirst());
  });
  connect(PasteButton, &QPushButton::clicked, this, [this] {
    // The pasted text stays in the box, where it can be corrected and parsed again with
    // ParseButton.
    PastedText->setPlainText(QGuiApplication::clipboard()->text());
    ImportText(PastedText->toPlainText());
  });
  connect(ParseButton, &QPushButton::clicked, this,
          [this] { ImportText(PastedText->toPlainText()); });
  connect(Students, &QTableWidget::itemChanged, this, [this] {
    // Setting a cell's colour or tooltip emits itemChanged too; without this check MarkDuplicates
    // would set itself off again.
    if (!marking_) MarkDuplicates();
  });
  connect(Students, &QTableWidget::itemSelectionChanged, this, [this] { ShowButtons(); });
  connect(AddButton, &QPushButton::clicked, this, &ClassListDialog::AddStudentClick);
  connect(RemoveButton, &QPushButton::clicked, this, &ClassListDialog::RemoveStudentClick);
  connect(UpButton, &QPushButton::clicked, this, [this] { MoveStudent(-1); });
  connect(DownButton, &QPushButton::clicked, this, [this] { MoveStudent(1); });
  connect(SaveButton, &QPushButton::clicked, this, &ClassListDialog::SaveClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void ClassListDialog::FillClassChoice() {
  ClassChoice->clear();
  ClassChoice->addItem(Utf8(kNewClassChoice), QVariant::fromValue<qlonglong>(0));
  try {
    for (const StoredClass& stored : journal_.Classes())
      ClassChoice->addItem(stored.name, QVariant::fromValue<qlonglong>(stored.id));
  } catch (const JournalError& error) {
    ShowMessage(QString::fromStdString(error.what()));
  }
  // findData gives -1 for an id that is not in the box; that becomes row 0, the new class.
  ClassChoice->setCurrentIndex(
      std::max(0, ClassChoice->findData(QVariant::fromValue<qlonglong>(classId_))));
}

// StudentsOf runs before anything is changed, so if it throws, the rows, classId_ and the name
// field stay as they were. The name is taken from ClassChoice, which must therefore already stand
// on classId.
void ClassListDialog::LoadClass(std::int64_t classId) {
  try {
    ShowRows(classId == 0 ? std::vector<RosterEntry>{} : RosterOf(journal_.StudentsOf(classId)));
    classId_ = classId;
    ClassName->setText(classId == 0 ? QString() : ClassChoice->currentText());
    Encoding->clear();
    ShowMessage({});
  } catch (const JournalError& error) {
    ShowMessage(QString::fromStdString(error.what()));
  }
}

void ClassListDialog::ImportFile(const QString& path) {
  TakeList([&] { return ReadClassListFile(path); });
}

void ClassListDialog::ImportText(const QString& text) {
  TakeList([&] { return ParseClassListText(text); });
}

// read runs first, so a ClassListError leaves the table untouched. classId_ does not change
// either: an imported list, once saved, goes to the class already being edited. A name already in
// the field wins over the list's own.
void ClassListDialog::TakeList(const std::function<ClassList()>& read) {
  try {
    const ClassList list = read();
    ShowRows(RosterOf(list.students));
    if (ClassName->text().trimmed().isEmpty()) ClassName->setText(list.className);
    Encoding->setText(EncodingNote(list));
    ShowMessage({});
  } catch (const ClassListError& error) {
    ShowMessage(QString::fromStdString(error.what()));
  }
}

void ClassListDialog::ShowRows(const std::vector<RosterEntry>& rows) {
  {
    // Otherwise each setItem would emit itemChanged and mark duplicates in a half-filled table.
    const QSignalBlocker blocker(Students);
    Students->setRowCount(0);
    for (const RosterEntry& row : rows) InsertRow(Students->rowCount(), row);
  }
  MarkDuplicates();
  ShowButtons();
}

void ClassListDialog::InsertRow(int row, const RosterEntry& entry) {
  // Under ShowRows this blocker is nested; it restores the state it found, so the signals stay
  // blocked until the outer one ends.
  const QSignalBlocker blocker(Students);
  Students->insertRow(row);
  Students->setItem(row, kSurnameColumn, new QTableWidgetItem(entry.student.surname));
  Students->setItem(row, kNameColumn, new QTableWidgetItem(entry.student.name));
  Students->setItem(row, kPatronymicColumn, new QTableWidgetItem(entry.student.patronymic));
  // The id travels with the surname cell, so it survives renaming and moving, and Rows can hand it
  // on to StoreRoster.
  Students->item(row, kSurnameColumn)
      ->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(entry.studentId));
}

namespace {

// A cell without an item reads as empty text, and a row without a surname item has id 0. The text
// comes back as typed, untrimmed.
RosterEntry EntryAt(const QTableWidget& table, int row) {
  const auto text = [&](int column) {
    const QTableWidgetItem* item = table.item(row, column);
    return item ? item->text() : QString();
  };
  const QTableWidgetItem* surname = table.item(row, kSurnameColumn);
  return {surname ? surname->data(Qt::UserRole).toLongLong() : 0,
          {text(kSurnameColumn), text(kNameColumn), text(kPatronymicColumn)}};
}

}  // namespace

// Keeps the table's order. A row is blank only if all its names are empty after trimming, so one
// with just a patronymic is kept.
std::vector<RosterEntry> ClassListDialog::Rows() const {
  std::vector<RosterEntry> rows;
  for (int row = 0; row < Students->rowCount(); ++row) {
    const RosterEntry entry = EntryAt(*Students, row);
    if (!IsBlank(entry.student)) rows.push_back({entry.studentId, Trimmed(entry.student)});
  }
  return rows;
}

void ClassListDialog::MarkDuplicates() {
  std::vector<Student> students;
  // Blank rows go in as well, so that an index in the result is also a table row; the loop below
  // leaves them unmarked.
  for (int row = 0; row < Students->rowCount(); ++row)
    students.push_back(EntryAt(*Students, row).student);
  const std::vector<bool> duplicates = DuplicateNames(students);
  marking_ = true;
  bool any = false;
  for (int row = 0; row < Students->rowCount(); ++row) {
    const bool duplicate = duplicates[static_cast<std::size_t>(row)] &&
                           !IsBlank(students[static_cast<std::size_t>(row)]);
    any = any || duplicate;
    for (int column = 0; column < Students->columnCount(); ++column) {
      QTableWidgetItem* item = Students->item(row, column);
      if (!item) continue;
      // Cells that are not duplicates are reset too, since an earlier call may have coloured them.
      item->setBackground(duplicate ? QBrush(kDuplicateColor) : QBrush());
      item->setToolTip(duplicate ? QStringLiteral("Это имя в списке не одно") : QString());
    }
  }
  marking_ = false;
  Duplicates->setText(any ? QStringLiteral("Одинаковые имена отмечены цветом; в списке остаются "
                                           "все ученики с этими именами.")
                          : QString());
}

// Does nothing once the table holds kMaxStudents rows. A blank row gets no mark, so marking is
// left to the itemChanged that follows typing.
void ClassListDialog::AddStudentClick() {
  if (Students->rowCount() >= static_cast<int>(kMaxStudents)) return;
  const int row = Students->rowCount();
  InsertRow(row, {});
  Students->setCurrentCell(row, kSurnameColumn);
  Students->editItem(Students->item(row, kSurnameColumn));
  ShowButtons();
}

void ClassListDialog::RemoveStudentClick() {
  const int row = Students->currentRow();
  if (row < 0) return;
  Students->removeRow(row);
  if (Students->rowCount() > 0)
    Students->setCurrentCell(std::min(row, Students->rowCount() - 1), kSurnameColumn);
  MarkDuplicates();
  ShowButtons();
}

void ClassListDialog::MoveStudent(int step) {
  const int row = Students->currentRow();
  const int target = row + step;
  if (row < 0 || target < 0 || target >= Students->rowCount()) return;
  // Copied before removeRow, which deletes the row's items and the id with them.
  const RosterEntry moved = EntryAt(*Students, row);
  {
    const QSignalBlocker blocker(Students);
    Students->removeRow(row);
  }
  // target needs no correction for the removed row. Moving row 2 down, the old row 3 slides to 2
  // and the student goes in at 3, after it; moving up, row 1 has not shifted.
  InsertRow(target, moved);
  Students->setCurrentCell(
      target, Students->currentColumn() < 0 ? kSurnameColumn : Students->currentColumn());
  // The inserted cells are new and carry no colour, so the marks are set again.
  MarkDuplicates();
  ShowButtons();
}

void ClassListDialog::SaveClick() {
  const QString name = ClassName->text().trimmed();
  const std::vector<RosterEntry> rows = Rows();
  if (name.isEmpty()) return ShowMessage(QStringLiteral("Введите название класса."));
  if (rows.empty()) return ShowMessage(QStringLiteral("В списке нет ни одного ученика."));
  try {
    // Both ids change only after StoreRoster has returned. If it throws, the dialog stays open
    // with the ids it had, and another try is for the same class.
    classId_ = StoreRoster(journal_, classId_, name, rows);
    chosenClassId_ = classId_;
  } catch (const JournalError& error) {
    return ShowMessage(QString::fromStdString(error.what()));
  }
  accept();
}

void ClassListDialog::ShowMessage(const QString& text) { Message->setText(text); }

void ClassListDialog::ShowButtons() {
  const int row = Students->currentRow();
  // A row can be current without being selected, so both are checked. With a single row both moves
  // are off: 0 > 0 and 0 + 1 < 1 are false.
  const bool selected = row >= 0 && !Students->selectedItems().isEmpty();
  AddButton->setEnabled(Students->rowCount() < static_cast<int>(kMaxStudents));
  RemoveButton->setEnabled(selected);
  UpButton->setEnabled(selected && row > 0);
  DownButton->setEnabled(selected && row + 1 < Students->rowCount());
}

void FillClassChoices(QComboBox& box, const Journal* journal, std::int64_t classId) {
  const QSignalBlocker blocker(&box);
  box.clear();
  // Added before Classes() is called, so that it is already in the box if that throws.
  box.addItem(Utf8(kNoClassChoice), QVariant::fromValue<qlonglong>(0));
  if (journal)
    for (const StoredClass& stored : journal->Classes())
      box.addItem(stored.name, QVariant::fromValue<qlonglong>(stored.id));
  box.setCurrentIndex(std::max(0, box.findData(QVariant::fromValue<qlonglong>(classId))));
}

// An empty box has no current data, and an invalid QVariant converts to 0, the same as «нет».
std::int64_t ChosenClass(const QComboBox& box) { return box.currentData().toLongLong(); }

}  // namespace vertikon
