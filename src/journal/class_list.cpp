#include "class_list.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <array>
#include <string>
#include <system_error>

#include "delimited_text.h"
#include "file_access.h"
#include "text_encoding.h"

namespace vertikon {

namespace {

// A list of 200 names is a few KiB; anything this large is no class list.
constexpr std::size_t kMaxListBytes = std::size_t{1} << 20;

// Control characters other than line ends and tabs, and what stands for undecodable bytes,
// are in no list of names: such a file is something else.
bool LooksBinary(std::string_view text) {
  const std::optional<std::u32string> points = DecodeUtf8(text);
  if (!points) return true;
  return std::any_of(points->begin(), points->end(), [](char32_t code) {
    if (code == U'\t' || code == U'\n' || code == U'\r') return false;
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == kReplacementCharacter;
  });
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

// A line of a list that is not blank: its fields.
struct Row {
  QStringList fields;
  bool separated = false;  // a table's row: the line held a separator
};

// Tab, then ';', then ',': the first that a line holds separates its fields. A list whose
// lines hold none has one name a line, whose words are separated by blanks.
constexpr std::string_view kSeparators = "\t;,";

std::vector<Row> Rows(std::string_view text) {
  std::vector<Row> rows;
  DelimitedText lines(text, kSeparators);
  for (DelimitedLine line; lines.Next(line);) {
    Row row;
    row.separated = line.separator.has_value();
    for (const std::string& field : line.fields)
      row.fields << QString::fromStdString(field).simplified();
    if (std::all_of(row.fields.begin(), row.fields.end(),
                    [](const QString& field) { return field.isEmpty(); }))
      continue;
    if (line.unclosedQuote)
      throw Refusal(QStringLiteral("в строке %1 не закрыта кавычка").arg(line.number));
    rows.push_back(std::move(row));
  }
  return rows;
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

std::vector<Student> StudentsOfTable(const std::vector<Row>& rows, QString& className) {
  std::vector<Column> columns = {Column::Surname, Column::Name, Column::Patronymic, Column::Class};
  std::size_t first = 0;
  if (auto header = HeaderColumns(rows.front().fields)) {
    columns = std::move(*header);
    first = 1;
  }
  std::vector<Student> students;
  for (std::size_t at = first; at < rows.size(); ++at) {
    Student student = StudentOfRow(rows[at].fields, columns, className);
    if (student != Student{}) students.push_back(std::move(student));
  }
  return students;
}

std::vector<Student> StudentsOfLines(const std::vector<Row>& rows) {
  std::vector<Student> students;
  for (std::size_t at = IsHeadingLine(rows.front().fields.front()) ? 1 : 0; at < rows.size(); ++at)
    students.push_back(StudentOfLine(rows[at].fields.front()));
  return students;
}

// Text as UTF-8.
ClassList ParseText(std::string_view text) {
  if (LooksBinary(text)) throw Refusal(QStringLiteral("это не текст, а двоичные данные"));
  // Before the fields are split, so that a quote after such a character still opens one.
  QString visible = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  RemoveInvisibleCharacters(visible);
  const std::vector<Row> rows = Rows(visible.toStdString());
  ClassList list;
  if (!rows.empty()) {
    const bool table =
        std::any_of(rows.begin(), rows.end(), [](const Row& row) { return row.separated; });
    list.students = table ? StudentsOfTable(rows, list.className) : StudentsOfLines(rows);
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
  const DecodedText decoded = DecodeTextFile(bytes);
  ClassList list = ParseText(decoded.text);
  list.encoding = decoded.encoding;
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
  const std::string_view name = TextEncodingName(encoding);
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QString EncodingNote(const ClassList& list) {
  if (!list.encoding) return {};
  constexpr std::size_t kNamesShown = 3;
  QStringList names;
  for (std::size_t i = 0; i < list.students.size() && i < kNamesShown; ++i)
    names << FullName(list.students[i]);
  return QStringLiteral("Кодировка файла: %1; первые имена: %2%3")
      .arg(EncodingName(*list.encoding), names.join(QStringLiteral(", ")),
           list.students.size() > kNamesShown ? QStringLiteral(", …") : QString());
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
  return Taken([&] { return ParseText(text.toStdString()); });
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
