// «Список класса» under the offscreen platform, a fresh dialog per test on a real SQLite file
// in a temporary folder: a list pasted or opened, edited, refused, and stored.

#include "class_list_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

#include "written_file.h"

namespace vertikon {
namespace {

// Arguments go in the order surname, name, patronymic; leaving out the last gives an empty
// patronymic, as in the lists pasted here.
Student S(const char* surname, const char* name, const char* patronymic = "") {
  return {QString::fromUtf8(surname), QString::fromUtf8(name), QString::fromUtf8(patronymic)};
}

// Strips each table row to its student, so lists can be compared without whatever else a row
// carries.
std::vector<Student> StudentsOfRows(const std::vector<RosterEntry>& rows) {
  std::vector<Student> students;
  for (const RosterEntry& row : rows) students.push_back(row.student);
  return students;
}

// Does the same for records read from the journal. A test that cares about the whole record
// compares StoredStudent values directly instead.
std::vector<Student> StudentsOf(const std::vector<StoredStudent>& stored) {
  std::vector<Student> students;
  for (const StoredStudent& student : stored) students.push_back(student.student);
  return students;
}

class ClassListDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ASSERT leaves SetUp at once, so no journal is opened in a folder that could not be made.
    ASSERT_TRUE(folder_.isValid());
    journal_.emplace(Journal::Open(folder_.filePath(QStringLiteral("vertikon.sqlite"))));
  }
  // The dialog was built on the journal, so it goes first, while the journal is still open.
  void TearDown() override { dialog_.reset(); }

  // Creates the dialog on the first call and returns the same one afterwards, so classId counts
  // only on that first call. A test about a stored class must call Dialog(classId) before Paste,
  // SelectRow or OpenThroughTheDialog, which call it with 0.
  ClassListDialog& Dialog(std::int64_t classId = 0) {
    if (!dialog_) {
      dialog_ = std::make_unique<ClassListDialog>(*journal_, classId, nullptr);
      // Qt's own file dialog is made of widgets, which OpenThroughTheDialog needs in order to find
      // the name field and the Open button among its children.
      dialog_->FileDialog().setOption(QFileDialog::DontUseNativeDialog);
      dialog_->show();
      // ASSERT cannot stand here, since it returns void and this method returns a reference.
      EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    }
    return *dialog_;
  }

  QString WriteFile(const char* name, const QByteArray& bytes) const {
    return testing::WriteFileIn(folder_, name, bytes);
  }

  // «Открыть файл…» clicked and the file's path typed in its dialog.
  void OpenThroughTheDialog(const QString& path) {
    ClassListDialog& dialog = Dialog();
    // Queued before the click because the file dialog is served while the click is still being
    // handled: the timer fires in that event loop. Set after the click, it would come too late to
    // fill in the dialog.
    QTimer::singleShot(0, [&] {
      // Typed into the name field, as a user does.
      auto* name = dialog.FileDialog().findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (!name) {
        ADD_FAILURE() << "the file dialog has no name field";
        // Without closing it, the click that opened the dialog would go on waiting and the test
        // would hang instead of failing.
        dialog.FileDialog().close();
        return;
      }
      name->setText(path);
      dialog.FileDialog().findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
    });
    QTest::mouseClick(dialog.OpenFile, Qt::LeftButton);
  }

  void Paste(const char* text) {
    // Replaces the whole pasted text, so a second Paste does not add to the first.
    Dialog().PastedText->setPlainText(QString::fromUtf8(text));
    QTest::mouseClick(Dialog().ParseButton, Qt::LeftButton);
  }

  void SelectRow(int row) { Dialog().Students->setCurrentCell(row, kSurnameColumn); }

  // Reads dialog_ directly, because a const method cannot create it: call Dialog() or Paste()
  // first. The row must exist. An item that was never given a background has the NoBrush style,
  // which counts as unmarked.
  bool Marked(int row) const {
    return dialog_->Students->item(row, kNameColumn)->background().style() != Qt::NoBrush;
  }

  // Members are destroyed from last to first, so the database file's folder outlives the journal.
  // Keep this order.
  QTemporaryDir folder_;
  // Optional because the journal can be opened only in SetUp, once the folder is known to exist.
  std::optional<Journal> journal_;
  std::unique_ptr<ClassListDialog> dialog_;
};

TEST_F(ClassListDialogTest, APastedListIsShownEditedAndStoredAsANewClass) {
  // One input covers several rules: the heading row is no student, the class column supplies the
  // class name, the blank line is dropped, and spaces around the fields are trimmed.
  Paste("Фамилия;Имя;Класс\nИванов;Иван;7А\nПетрова;Алёна;7А\n\n  Ёлкин ; Пётр ;7А\n");
  ClassListDialog& dialog = Dialog();
  EXPECT_EQ(StudentsOfRows(dialog.Rows()),
            (std::vector<Student>{S("Иванов", "Иван"), S("Петрова", "Алёна"), S("Ёлкин", "Пётр")}));
  EXPECT_EQ(dialog.ClassName->text(), QStringLiteral("7А"));
  EXPECT_EQ(dialog.Encoding->text(), QString());

  // Renamed in its cell, moved up twice, and a student added at the end.
  dialog.Students->item(1, kNameColumn)->setText(QStringLiteral("Алина"));
  SelectRow(2);
  QTest::mouseClick(dialog.UpButton, Qt::LeftButton);
  // No row is selected again between the clicks, so the selection has to travel with the moved
  // student.
  QTest::mouseClick(dialog.UpButton, Qt::LeftButton);
  EXPECT_FALSE(dialog.UpButton->isEnabled()) << "the first row goes no higher";
  QTest::mouseClick(dialog.AddButton, Qt::LeftButton);
  dialog.Students->item(3, kSurnameColumn)->setText(QStringLiteral("Сидоров"));
  dialog.Students->item(3, kNameColumn)->setText(QStringLiteral("Олег"));
  // A row added and left blank is no student.
  QTest::mouseClick(dialog.AddButton, Qt::LeftButton);
  // The second row removed.
  SelectRow(1);
  QTest::mouseClick(dialog.RemoveButton, Qt::LeftButton);
  // The rows were Иванов, Петрова, Ёлкин. Two moves up give Ёлкин, Иванов, Петрова; Сидоров and a
  // blank row follow; removing row 1 takes out Иванов. The blank row is left out of the result.
  const std::vector<Student> expected{S("Ёлкин", "Пётр"), S("Петрова", "Алина"),
                                      S("Сидоров", "Олег")};
  EXPECT_EQ(StudentsOfRows(dialog.Rows()), expected);

  QTest::mouseClick(dialog.SaveButton, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted) << dialog.Message->text().toStdString();
  const std::vector<StoredClass> classes = journal_->Classes();
  // Stops the test here if the count is wrong, since classes[0] is read next.
  ASSERT_EQ(classes.size(), 1u);
  EXPECT_EQ(classes[0].name, QStringLiteral("7А"));
  EXPECT_EQ(dialog.ChosenClassId(), classes[0].id);
  EXPECT_EQ(StudentsOf(journal_->StudentsOf(classes[0].id)), expected);
}

TEST_F(ClassListDialogTest, TheClipboardsListIsPastedAndRead) {
  QApplication::clipboard()->setText(QStringLiteral("Иванов Иван\r\nПетрова Алёна\r\n"));
  QTest::mouseClick(Dialog().PasteButton, Qt::LeftButton);
  // The button both fills the field and reads the list, with no click on ParseButton. The text
  // field turns each CR LF into a single line feed.
  EXPECT_EQ(Dialog().PastedText->toPlainText(), QStringLiteral("Иванов Иван\nПетрова Алёна\n"));
  EXPECT_EQ(StudentsOfRows(Dialog().Rows()),
            (std::vector<Student>{S("Иванов", "Иван"), S("Петрова", "Алёна")}));
}

TEST_F(ClassListDialogTest, EqualNamesAreBothKeptAndMarkedUntilOneIsRenamed) {
  // The third line differs from the first in case and in a doubled space, yet counts as the same
  // name. Rows 0 and 2 are marked and the row between them is not.
  Paste("Иванов Иван\nПетрова Алёна\nиванов  иван\n");
  ClassListDialog& dialog = Dialog();
  ASSERT_EQ(dialog.Rows().size(), 3u);
  EXPECT_TRUE(Marked(0));
  EXPECT_FALSE(Marked(1));
  EXPECT_TRUE(Marked(2));
  EXPECT_EQ(dialog.Students->item(2, kSurnameColumn)->toolTip(),
            QStringLiteral("Это имя в списке не одно"));
  EXPECT_EQ(
      dialog.Duplicates->text(),
      QStringLiteral(
          "Одинаковые имена отмечены цветом; в списке остаются все ученики с этими именами."));

  // Marks follow the rows when they move.
  SelectRow(2);
  // Row 2 changes places with Петрова, so the equal names now stand in rows 0 and 1.
  QTest::mouseClick(dialog.UpButton, Qt::LeftButton);
  EXPECT_TRUE(Marked(0));
  EXPECT_TRUE(Marked(1));
  EXPECT_FALSE(Marked(2));

  // Renaming one of the pair clears the mark on the other as well, so marks are worked out over
  // the whole list, not just for the edited row.
  dialog.Students->item(1, kNameColumn)->setText(QStringLiteral("Илья"));
  EXPECT_FALSE(Marked(0));
  EXPECT_FALSE(Marked(1));
  EXPECT_EQ(dialog.Duplicates->text(), QString());
}

TEST_F(ClassListDialogTest, AFileSaysItsEncoding) {
  // «Иванов Иван» and «Петрова Аня» in Windows-1251; the files are there before the file
  // dialog first lists their folder.
  const QString windows1251 =
      WriteFile("5Б.txt", QByteArray("\xC8\xE2\xE0\xED\xEE\xE2 \xC8\xE2\xE0\xED\r\n"
                                     "\xCF\xE5\xF2\xF0\xEE\xE2\xE0 \xC0\xED\xFF\r\n"));
  // The first three bytes are the UTF-8 byte order mark; it must not end up in the first surname.
  const QString utf8 = WriteFile("5В.txt", QByteArray("\xEF\xBB\xBFЁлкин Пётр\n"));
  OpenThroughTheDialog(windows1251);
  ClassListDialog& dialog = Dialog();
  EXPECT_EQ(dialog.Message->text().toStdString(), "");
  EXPECT_EQ(dialog.Encoding->text().toStdString(),
            "Кодировка файла: Windows-1251; первые имена: Иванов Иван, Петрова Аня");
  EXPECT_EQ(StudentsOfRows(dialog.Rows()),
            (std::vector<Student>{S("Иванов", "Иван"), S("Петрова", "Аня")}));

  // The second file goes through the same dialog and replaces the first list: one student remains,
  // not three.
  OpenThroughTheDialog(utf8);
  EXPECT_EQ(dialog.Encoding->text().toStdString(),
            "Кодировка файла: UTF-8; первые имена: Ёлкин Пётр");
  EXPECT_EQ(StudentsOfRows(dialog.Rows()), std::vector<Student>{S("Ёлкин", "Пётр")});
  Paste("Сидоров Олег");
  EXPECT_EQ(dialog.Encoding->text().toStdString(), "") << "pasted text has no encoding";
}

TEST_F(ClassListDialogTest, ABinaryFileIsRefusedByNameAndTheStoredClassStaysAsItWas) {
  const std::vector<Student> stored{S("Иванов", "Иван"), S("Петрова", "Алёна")};
  // Stored before the dialog is created, so that the dialog can open on this class.
  const std::int64_t classId = journal_->SaveClass(QStringLiteral("5А"), stored);
  ClassListDialog& dialog = Dialog(classId);
  EXPECT_EQ(dialog.ClassChoice->currentText(), QStringLiteral("5А"));
  EXPECT_EQ(dialog.ClassName->text(), QStringLiteral("5А"));
  EXPECT_EQ(StudentsOfRows(dialog.Rows()), stored);

  // The length is given because the data holds zero bytes: without it QByteArray would stop at the
  // first one and keep 8 bytes of the 16.
  const QString path = WriteFile("photo.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  OpenThroughTheDialog(path);
  EXPECT_EQ(dialog.Message->text(),
            QStringLiteral("Не удалось загрузить список класса из файла \"%1\": это не текст, а "
                           "двоичные данные")
                .arg(path));
  EXPECT_EQ(StudentsOfRows(dialog.Rows()), stored) << "the list being edited stays";
  EXPECT_EQ(StudentsOf(journal_->StudentsOf(classId)), stored);
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ClassListDialogTest, AnEditedClassReplacesTheStoredOneAndKeepsItsStudents) {
  const std::int64_t classId =
      journal_->SaveClass(QStringLiteral("5А"), {S("Иванов", "Иван"), S("Петрова", "Алёна")});
  // Whole stored records, kept to compare with those after the save.
  const std::vector<StoredStudent> before = journal_->StudentsOf(classId);
  ClassListDialog& dialog = Dialog(classId);
  dialog.ClassName->setText(QStringLiteral("6А"));
  SelectRow(0);
  QTest::mouseClick(dialog.DownButton, Qt::LeftButton);
  QTest::mouseClick(dialog.SaveButton, Qt::LeftButton);

  EXPECT_EQ(dialog.result(), QDialog::Accepted) << dialog.Message->text().toStdString();
  EXPECT_EQ(dialog.ChosenClassId(), classId);
  // The last field is the number of students. The list still has one class with the same id, so
  // the save renamed it and did not add another.
  EXPECT_EQ(journal_->Classes(), (std::vector<StoredClass>{{classId, QStringLiteral("6А"), 2}}));
  // Moving row 0 down swaps the two students. Comparing records and not just names shows that the
  // save reorders the stored students rather than replacing them with new ones.
  EXPECT_EQ(journal_->StudentsOf(classId), (std::vector<StoredStudent>{before[1], before[0]}));
}

TEST_F(ClassListDialogTest, CancelKeepsTheClassAndTheChoiceItWasOpenedOn) {
  const std::vector<Student> stored{S("Иванов", "Иван")};
  const std::int64_t classId = journal_->SaveClass(QStringLiteral("5А"), stored);
  ClassListDialog& dialog = Dialog(classId);
  dialog.ClassChoice->setCurrentIndex(0);
  // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test emits
  // it by hand.
  dialog.ClassChoice->activated(0);
  Paste("Петров Пётр");
  QTest::mouseClick(dialog.CancelButton, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // The choice had moved to entry 0 and another list was pasted, yet cancelling gives back the id
  // the dialog was opened on.
  EXPECT_EQ(dialog.ChosenClassId(), classId);
  EXPECT_EQ(journal_->Classes().size(), 1u);
  EXPECT_EQ(StudentsOf(journal_->StudentsOf(classId)), stored);
}

TEST_F(ClassListDialogTest, ARefusedSaveSaysWhyAndKeepsTheList) {
  const QString path = journal_->Path();
  const std::int64_t classId =
      journal_->SaveClass(QStringLiteral("5А"), {S("Иванов", "Иван"), S("Петрова", "Алёна")});
  ClassListDialog& dialog = Dialog(classId);
  // An unsaved edit, made so that the check after the refusal can tell the edited list from the
  // stored one.
  dialog.Students->item(0, kNameColumn)->setText(QStringLiteral("Илья"));
  // Another window removes the class meanwhile.
  Journal::Open(path).RemoveClass(classId);
  QTest::mouseClick(dialog.SaveButton, Qt::LeftButton);
  EXPECT_EQ(dialog.Message->text(),
            QStringLiteral("Не удалось записать в журнал \"%1\": нет такого класса").arg(path));
  EXPECT_TRUE(dialog.isVisible());
  // «Илья» is still there: the refused save neither closed the dialog nor read the list again from
  // the journal.
  EXPECT_EQ(StudentsOfRows(dialog.Rows()),
            (std::vector<Student>{S("Иванов", "Илья"), S("Петрова", "Алёна")}));

  dialog.ClassName->clear();
  QTest::mouseClick(dialog.SaveButton, Qt::LeftButton);
  // The class is still missing from the journal, but the message is about the empty name, so the
  // name is checked before anything is written.
  EXPECT_EQ(dialog.Message->text(), QStringLiteral("Введите название класса."));
  // As a new class it is stored.
  dialog.ClassChoice->setCurrentIndex(0);
  dialog.ClassChoice->activated(0);
  // Entry 0 starts a new class and empties the table, which sets up the next refusal: a name is
  // given but there are no students.
  EXPECT_TRUE(dialog.Rows().empty());
  dialog.ClassName->setText(QStringLiteral("5Б"));
  QTest::mouseClick(dialog.SaveButton, Qt::LeftButton);
  EXPECT_EQ(dialog.Message->text(), QStringLiteral("В списке нет ни одного ученика."));
  Paste("Ёлкин Пётр");
  QTest::mouseClick(dialog.SaveButton, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted) << dialog.Message->text().toStdString();
  // The removed class's id must not be given out again, although no class was left in the journal
  // when this one was stored.
  EXPECT_NE(dialog.ChosenClassId(), classId);
  EXPECT_EQ(StudentsOf(journal_->StudentsOf(dialog.ChosenClassId())),
            std::vector<Student>{S("Ёлкин", "Пётр")});
}

TEST_F(ClassListDialogTest, TheSheetsClassChoicesAreNoneAndTheJournalsClasses) {
  QComboBox box;
  // With no journal the box still offers «нет», whose id is 0, so callers need no separate case
  // for it.
  FillClassChoices(box, nullptr, 0);
  EXPECT_EQ(box.count(), 1);
  EXPECT_EQ(box.currentText(), QStringLiteral("нет"));
  EXPECT_EQ(ChosenClass(box), 0);

  const std::int64_t a = journal_->SaveClass(QStringLiteral("5А"), {S("Иванов", "Иван")});
  const std::int64_t b = journal_->SaveClass(QStringLiteral("5Б"), {S("Петров", "Пётр")});
  // &*journal_ turns the optional into the plain pointer the function takes; the last argument is
  // the id to select.
  FillClassChoices(box, &*journal_, b);
  QStringList texts;
  for (int i = 0; i < box.count(); ++i) texts << box.itemText(i);
  EXPECT_EQ(texts,
            (QStringList{QStringLiteral("нет"), QStringLiteral("5А"), QStringLiteral("5Б")}));
  EXPECT_EQ(ChosenClass(box), b);
  // Index 0 is «нет», so index 1 is the first class, 5А.
  box.setCurrentIndex(1);
  EXPECT_EQ(ChosenClass(box), a);
  // A class no longer in the journal: «нет».
  journal_->RemoveClass(a);
  FillClassChoices(box, &*journal_, a);
  EXPECT_EQ(ChosenClass(box), 0);
  // Filling again replaces the earlier entries: «нет» and 5Б remain out of the three.
  EXPECT_EQ(box.count(), 2);
}

}  // namespace
}  // namespace vertikon
