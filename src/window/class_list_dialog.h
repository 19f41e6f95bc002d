#pragma once
// «Список класса»: a class list imported from a file or pasted text, edited (students
// added, removed, renamed, reordered) and stored in the journal as a new class or in place
// of one of its classes. What is stored changes only when «Сохранить» succeeds; a list that
// cannot be read or a journal that refuses the change is reported in the dialog, and both
// the stored class and the list being edited stay as they were.

#include <QDialog>
#include <QFileDialog>
#include <cstdint>
#include <functional>
#include <vector>

#include "class_list.h"
#include "class_roster.h"
#include "journal.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace vertikon {

inline constexpr char kClassListDialogTitle[] = "Список класса";
inline constexpr char kNewClassChoice[] = "новый класс";
inline constexpr char kNoClassChoice[] = "нет";
// The table's columns.
inline constexpr int kSurnameColumn = 0;
inline constexpr int kNameColumn = 1;
inline constexpr int kPatronymicColumn = 2;

class ClassListDialog : public QDialog {
 public:
  // classId: the class to edit, 0 for a new one.
  ClassListDialog(Journal& journal, std::int64_t classId, QWidget* parent);

  QComboBox* ClassChoice;  // «новый класс» and the journal's classes
  QLineEdit* ClassName;
  QPushButton* OpenFile;
  QLabel* Encoding;
  QPlainTextEdit* PastedText;
  QPushButton* PasteButton;
  QPushButton* ParseButton;
  QTableWidget* Students;
  QPushButton* AddButton;
  QPushButton* RemoveButton;
  QPushButton* UpButton;
  QPushButton* DownButton;
  QLabel* Duplicates;
  QLabel* Message;
  QPushButton* SaveButton;
  QPushButton* CancelButton;

  // The dialog «Открыть файл…» shows; tests make it non-native and answer it.
  QFileDialog& FileDialog() { return fileDialog_; }

  void ImportFile(const QString& path);
  void ImportText(const QString& text);
  void AddStudentClick();
  void RemoveStudentClick();
  void MoveStudent(int step);
  // Stores the class and accepts the dialog; on a refusal it says why and stays open.
  void SaveClick();

  // The rows as they are now, blank rows left out.
  std::vector<RosterEntry> Rows() const;
  // The class stored by the last «Сохранить», else the class the dialog was opened on.
  std::int64_t ChosenClassId() const { return chosenClassId_; }

 private:
  void BuildControls();
  void FillClassChoice();
  void LoadClass(std::int64_t classId);
  // The list read takes the rows' place; a list that cannot be read leaves them as they are.
  void TakeList(const std::function<ClassList()>& read);
  void ShowRows(const std::vector<RosterEntry>& rows);
  void InsertRow(int row, const RosterEntry& entry);
  void MarkDuplicates();
  void ShowMessage(const QString& text);
  void ShowButtons();

  Journal& journal_;
  std::int64_t classId_ = 0;  // the class being edited; 0 for a new one
  std::int64_t chosenClassId_ = 0;
  QFileDialog fileDialog_;
  bool marking_ = false;  // the duplicates' marks are being set: no edit of the user's
};

// The choices «Класс» of the sheets: «нет» (data 0) and the journal's classes (data their
// id), the class classId chosen, or «нет» when it is not among them. Without a journal, «нет»
// alone. Sends no signal of the box. Throws JournalError, leaving «нет» alone in the box.
void FillClassChoices(QComboBox& box, const Journal* journal, std::int64_t classId);
// The chosen class's id; 0 for «нет».
std::int64_t ChosenClass(const QComboBox& box);

}  // namespace vertikon
