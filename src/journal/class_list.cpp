#include "class_list.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <array>
#include <string>
#include <system_error>

#include "file_access.h"

namespace vertikon {

namespace {

// A list of 200 names is a few KiB; anything this large is no class list.
constexpr std::size_t kMaxListBytes = std::size_t{1} << 20;

// Windows-1251 from 0x80 to 0xBF; 0xC0..0xFF are А..я in order. 0x98 is unassigned.
constexpr std::array<char16_t, 64> kWindows1251From80 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  //
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  //
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  //
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  //
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  //
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  //
};

QString DecodeWindows1251(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x80)
      text += QChar(static_cast<char16_t>(code));
    else if (code >= 0xC0)
      text += QChar(static_cast<char16_t>(0x0410 + (code - 0xC0)));
    else
      text += QChar(kWindows1251From80[code - 0x80]);
  }
  return text;
}

std::optional<QString> DecodeUtf8(std::string_view bytes) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (bytes.starts_with(kBom)) bytes.remove_prefix(kBom.size());
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                     QStringConverter::Flag::ConvertInitialBom);
  QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (decoder.hasError()) return std::nullopt;
  return text;
}

// Control characters other than line ends and tabs, and what stands for undecodable bytes,
// are in no list of names: such a file is something else.
bool LooksBinary(const QString& text) {
  for (const QChar c : text) {
    const char16_t code = c.unicode();
    if (code == u'\t' || code == u'\n' || code == u'\r') continue;
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0xFFFD) return true;
  }
  return false;
}

class Refusal {
 public:
  explicit Refusal(QString reason) : reason_(std::move(reason)) {}
  const QString& Reason() const { return reason_; }

 private:
  QString reason_;
};

enum class Column { Surname, Name, Patronymic, Class, Other };

Column ColumnOfHeading(const QString& heading) {
  QString key = heading.toLower();
  key.replace(u'ё', u'е');
  if (key == u"фамилия") return Column::Surname;
  if (key == u"имя") return Column::Name;
  if (key == u"отчество") return Column::Patronymic;
  if (key == u"класс") return Column::Class;
  return Column::Other;
}

// Invisible characters (byte order marks, zero-width spaces and joiners) that lists copied
// from spreadsheets and web pages carry: no part of a name, and no name on their own.
void RemoveInvisibleCharacters(QString& text) {
  text.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
}

QStringList Lines(QString text) {
  RemoveInvisibleCharacters(text);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  QStringList lines;
  for (const QString& line : text.split(u'\n')) {
    const QString kept = line.trimmed();
    if (!kept.isEmpty()) lines << kept;
  }
  return lines;
}

// Tab, then ';', then ',': the first that some line has. None for one name a line, whose
// words are then separated by blanks.
std::optional<QChar> SeparatorOf(const QStringList& lines) {
  for (const QChar separator : {QChar(u'\t'), QChar(u';'), QChar(u',')})
    for (const QString& line : lines)
      if (line.contains(separator)) return separator;
  return std::nullopt;
}

// The fields of a line, a field in double quotes as spreadsheets write it ("" for a quote).
QStringList Fields(const QString& line, QChar separator) {
  QStringList fields;
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (quoted) {
      if (c != u'"')
        field += c;
      else if (i + 1 < line.size() && line[i + 1] == u'"')
        field += line[++i];
      else
        quoted = false;
    } else if (c == u'"' && field.trimmed().isEmpty()) {
      quoted = true;
      field.clear();
    } else if (c == separator) {
      fields << field.simplified();
      field.clear();
    } else {
      field += c;
    }
  }
  fields << field.simplified();
  return fields;
}

// The first row of a table is a header when one of its fields names a column; columns of
// other headings (a number, a note) are passed over.
std::optional<std::vector<Column>> HeaderColumns(const QStringList& fields) {
  std::vector<Column> columns;
  for (const QString& field : fields) columns.push_back(ColumnOfHeading(field));
  if (std::all_of(columns.begin(), columns.end(), [](Column c) { return c == Column::Other; }))
    return std::nullopt;
  for (const auto& [needed, heading] :
       {std::pair{Column::Surname, u"Фамилия"}, std::pair{Column::Name, u"Имя"}})
    if (std::find(columns.begin(), columns.end(), needed) == columns.end())
      throw Refusal(QStringLiteral("в заголовке нет столбца «%1»").arg(heading));
  return columns;
}

// One name a line: the first word is the surname, the rest the name.
Student StudentOfLine(const QString& line) {
  const QString words = line.simplified();
  const qsizetype blank = words.indexOf(u' ');
  if (blank < 0) return {words, {}, {}};
  return {words.left(blank), words.mid(blank + 1), {}};
}

// A line of headings alone ("Фамилия Имя") heads a list of one name a line.
bool IsHeadingLine(const QString& line) {
  const QStringList words = line.simplified().split(u' ');
  return std::all_of(words.begin(), words.end(),
                     [](const QString& word) { return ColumnOfHeading(word) != Column::Other; });
}

// The column names the class only when it holds one value: a list of several classes
// names none. className stays null until a value is seen and becomes empty, though not
// null, once a second value is.
void NoteClassName(QString& className, const QString& field) {
  const QString value = field.trimmed();
  if (value.isEmpty()) return;
  if (className.isNull())
    className = value;
  else if (className != value)
    className = QStringLiteral("");
}

Student StudentOfRow(const QStringList& fields, const std::vector<Column>& columns,
                     QString& className) {
  Student student;
  for (std::size_t i = 0; i < columns.size() && i < static_cast<std::size_t>(fields.size()); ++i) {
    const QString& field = fields[static_cast<qsizetype>(i)];
    switch (columns[i]) {
      case Column::Surname:
        student.surname = field;
        break;
      case Column::Name:
        student.name = field;
        break;
      case Column::Patronymic:
        student.patronymic = field;
        break;
      case Column::Class:
        NoteClassName(className, field);
        break;
      case Column::Other:
        break;
    }
  }
  // "Иванов Иван" in the surname's field, the name's left empty.
  if (student.name.isEmpty() && student.surname.contains(u' ')) {
    const Student split = StudentOfLine(student.surname);
    student.surname = split.surname;
    student.name = split.name;
  }
  return student;
}

std::vector<Student> StudentsOfTable(const QStringList& lines, QChar separator,
                                     QString& className) {
  std::vector<Column> columns = {Column::Surname, Column::Name, Column::Patronymic, Column::Class};
  qsizetype first = 0;
  if (auto header = HeaderColumns(Fields(lines.front(), separator))) {
    columns = std::move(*header);
    first = 1;
  }
  std::vector<Student> students;
  for (qsizetype at = first; at < lines.size(); ++at) {
    Student student = StudentOfRow(Fields(lines[at], separator), columns, className);
    if (student != Student{}) students.push_back(std::move(student));
  }
  return students;
}

std::vector<Student> StudentsOfLines(const QStringList& lines) {
  std::vector<Student> students;
  for (qsizetype at = IsHeadingLine(lines.front()) ? 1 : 0; at < lines.size(); ++at)
    students.push_back(StudentOfLine(lines[at]));
  return students;
}

ClassList ParseText(const QString& text) {
  if (LooksBinary(text)) throw Refusal(QStringLiteral("это не текст, а двоичные данные"));
  const QStringList lines = Lines(text);
  ClassList list;
  if (!lines.isEmpty()) {
    const std::optional<QChar> separator = SeparatorOf(lines);
    list.students =
        separator ? StudentsOfTable(lines, *separator, list.className) : StudentsOfLines(lines);
  }
  if (list.students.empty()) throw Refusal(QStringLiteral("в нём нет ни одного имени"));
  if (list.students.size() > kMaxStudents)
    throw Refusal(QStringLiteral("в классе может быть не больше %1 учеников, а в списке их %2")
                      .arg(kMaxStudents)
                      .arg(list.students.size()));
  list.duplicates = DuplicateNames(list.students);
  return list;
}

ClassList DecodeAndParse(std::string_view bytes) {
  if (std::optional<QString> text = DecodeUtf8(bytes)) {
    ClassList list = ParseText(*text);
    list.encoding = TextEncoding::Utf8;
    return list;
  }
  ClassList list = ParseText(DecodeWindows1251(bytes));
  list.encoding = TextEncoding::Windows1251;
  return list;
}

[[noreturn]] void ThrowForFile(const QString& path, const QString& reason) {
  throw ClassListError(QStringLiteral("Не удалось загрузить список класса из файла \"%1\": %2")
                           .arg(path, reason)
                           .toStdString());
}

// A list without a file to name.
template <class Parse>
ClassList Taken(Parse parse) {
  try {
    return parse();
  } catch (const Refusal& refusal) {
    throw ClassListError(QStringLiteral("Не удалось загрузить список класса: %1")
                             .arg(refusal.Reason())
                             .toStdString());
  }
}

}  // namespace

QString FullName(const Student& student) {
  QStringList parts;
  for (const QString* part : {&student.surname, &student.name, &student.patronymic})
    if (!part->isEmpty()) parts << *part;
  return parts.join(u' ');
}

QString EncodingName(TextEncoding encoding) {
  return encoding == TextEncoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1251");
}

std::vector<bool> DuplicateNames(const std::vector<Student>& students) {
  QHash<QString, int> counts;
  std::vector<QString> keys;
  keys.reserve(students.size());
  for (const Student& student : students) {
    keys.push_back(FullName(student).simplified().toCaseFolded());
    ++counts[keys.back()];
  }
  std::vector<bool> duplicates;
  duplicates.reserve(students.size());
  for (const QString& key : keys) duplicates.push_back(counts.value(key) > 1);
  return duplicates;
}

ClassList ParseClassList(std::string_view bytes) {
  return Taken([&] { return DecodeAndParse(bytes); });
}

ClassList ParseClassListText(const QString& text) {
  return Taken([&] { return ParseText(text); });
}

ClassList ReadClassListFile(const QString& path) {
  std::error_code error;
  const std::optional<std::string> bytes =
      ReadSmallRegularFile(PathOfBytes(path.toStdString()), kMaxListBytes, error);
  if (error) ThrowForFile(path, QString::fromStdString(FileErrorReason(error)));
  if (!bytes) ThrowForFile(path, QStringLiteral("нет такого файла"));
  try {
    return DecodeAndParse(*bytes);
  } catch (const Refusal& refusal) {
    ThrowForFile(path, refusal.Reason());
  }
}

}  // namespace vertikon
