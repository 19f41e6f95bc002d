#pragma once
// A class list as a teacher has it: a file or pasted text of one name a line, or a table
// (CSV or TSV) of Фамилия, Имя and optionally Отчество and Класс, read as delimited_text.h
// reads text files: UTF-8 (with or without a BOM) or, when its bytes are not UTF-8,
// Windows-1251.

#include <QString>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>
#include "delimited_text.h"
#include "user_error.h"

namespace vertikon {

// A class holds at most this many students.
inline constexpr std::size_t kMaxStudents = 200;

struct Student {
  QString surname;
  QString name;
  QString patronymic;
  friend bool operator==(const Student&, const Student&) = default;
};

// "Фамилия Имя Отчество", without the parts that are empty.
QString FullName(const Student& student);

// «UTF-8», «Windows-1251».
QString EncodingName(TextEncoding encoding);

struct ClassList {
  std::vector<Student> students;
  // One flag for each student: another student of the list has the same name.
  std::vector<bool> duplicates;
  // The Класс column's value when it has one value for the whole list; empty when the list
  // has no such column, or names several classes in it.
  QString className;
  // How a file's bytes were read; none for pasted text.
  std::optional<TextEncoding> encoding;
};

// A list that cannot be taken: the message is Russian and names the file, if any.
class ClassListError : public UserError {
 public:
  using UserError::UserError;
};

// The bytes of a file, decoded as UTF-8 or Windows-1251. Throws ClassListError.
ClassList ParseClassList(std::string_view bytes);
// Pasted text. Throws ClassListError.
ClassList ParseClassListText(const QString& text);
// Throws ClassListError naming the file when it cannot be read, is no text or no list, or
// leaves a quote open (naming its line).
ClassList ReadClassListFile(const QString& path);

// How a file's bytes were read, with the first names as they came out, for the teacher to
// see a wrong guess of the encoding before printing: «Кодировка файла: Windows-1251;
// первые имена: Иванов Иван, Петрова Алёна, …». "" for pasted text.
QString EncodingNote(const ClassList& list);

// Which students share their name with another (case and surrounding blanks aside).
std::vector<bool> DuplicateNames(const std::vector<Student>& students);

}  // namespace vertikon
