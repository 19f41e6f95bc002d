// A class list on arbitrary bytes, as a teacher's file could hold them: every list taken is
// one a class can hold (1 to 200 students, a duplicate flag for each, names without
// surrounding blanks and never empty), and every refusal is a ClassListError; nothing
// else may escape. The same text pasted as a QString is read to the same students.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "class_list.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void RequireTrimmed(const QString& part) { Require(part == part.trimmed()); }

void CheckList(const vertikon::ClassList& list) {
  Require(!list.students.empty() && list.students.size() <= vertikon::kMaxStudents);
  Require(list.duplicates.size() == list.students.size());
  Require(list.duplicates == vertikon::DuplicateNames(list.students));
  for (const vertikon::Student& student : list.students) {
    Require(!vertikon::FullName(student).isEmpty());
    RequireTrimmed(student.surname);
    RequireTrimmed(student.name);
    RequireTrimmed(student.patronymic);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const vertikon::ClassList list = vertikon::ParseClassList(bytes);
    CheckList(list);
    Require(list.encoding.has_value());
    if (*list.encoding == vertikon::TextEncoding::Utf8) {
      QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
      if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
      const vertikon::ClassList pasted = vertikon::ParseClassListText(text);
      Require(pasted.students == list.students);
    }
  } catch (const vertikon::ClassListError&) {
  }
  return 0;
}
