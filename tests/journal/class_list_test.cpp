// Class lists from real bytes and real files: every separator, header, encoding and line end,
// the one-name-a-line form, and what is refused with which message.

#include "class_list.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "file_faults.h"

namespace vertikon {
namespace {

// The default patronymic gives an empty QString. Qt compares empty and null strings as equal, so
// such a student can be compared with one whose patronymic was cleared or not read at all.
Student S(const char* surname, const char* name, const char* patronymic = "") {
  return {QString::fromUtf8(surname), QString::fromUtf8(name), QString::fromUtf8(patronymic)};
}

// Windows-1251 for the letters these tests use: А..я, Ё, ё, and ASCII.
std::string ToWindows1251(const std::string& utf8) {
  std::string bytes;
  for (const QChar c : QString::fromStdString(utf8)) {
    // The letters А..я are one unbroken run in both encodings, U+0410..U+044F and 0xC0..0xFF, so
    // the offset from А carries over: я is 0x3F after А and becomes 0xFF. Ё (U+0401) and ё
    // (U+0451) lie outside that run and need their own branches.
    const char16_t code = c.unicode();
    if (code < 0x80)
      bytes += static_cast<char>(code);
    else if (code == u'Ё')
      bytes += '\xA8';
    else if (code == u'ё')
      bytes += '\xB8';
    else if (code >= u'А' && code <= u'я')
      bytes += static_cast<char>(0xC0 + (code - u'А'));
    else
      ADD_FAILURE() << "no Windows-1251 byte in the test for U+" << std::hex << int{code};
  }
  // A character without a byte marks the test as failed but does not stop the loop, so the result
  // then lacks that character.
  return bytes;
}

// The names put Ё and ё into the input, the two letters outside the А..я run, and the last student
// has no patronymic, so a table with that column has an empty field in it.
const std::vector<Student> kThree = {S("Иванов", "Иван", "Иванович"),
                                     S("Петрова", "Алёна", "Сергеевна"), S("Ёлкин", "Пётр")};

// The numbers in order index the headings array and are the column argument of Field, so the three
// must keep the same numbering. Without a header the reader has only positions to go by, which is
// why the layout with header false lists the columns as 0, 1, 2, 3.
struct Layout {
  const char* name;
  std::vector<int> order;  // of Фамилия, Имя, Отчество, Класс (0..3) in the file's columns
  bool header;
};

// Anything but 0..2 is the class column. It gives the same text for each student, so the list
// agrees on one class name.
std::string Field(const Student& student, int column) {
  switch (column) {
    case 0:
      return student.surname.toStdString();
    case 1:
      return student.name.toStdString();
    case 2:
      return student.patronymic.toStdString();
    default:
      return "5А";
  }
}

// Four layouts, three separators, three line ends and three encodings make 108 texts, all built
// from kThree. What is expected of each follows from its layout and encoding alone.
TEST(ClassListTest, EveryTableLayoutEncodingAndLineEndReadsTheSameStudents) {
  const char* headings[] = {"Фамилия", "Имя", "Отчество", "Класс"};
  const Layout layouts[] = {{"positional", {0, 1, 2, 3}, false},
                            {"header in order", {0, 1, 2, 3}, true},
                            {"header in another order", {1, 3, 0, 2}, true},
                            {"header without patronymic and class", {1, 0}, true}};
  for (const Layout& layout : layouts)
    for (const char* separator : {"\t", ";", ","})
      for (const char* lineEnd : {"\n", "\r\n", "\r"})
        for (const int encoding : {0, 1, 2}) {  // UTF-8, UTF-8 with a BOM, Windows-1251
          // The line end is shown as the code of its first character, since a raw control
          // character would garble the message: 10 for "\n", 13 for the two that begin with "\r".
          SCOPED_TRACE(std::string(layout.name) + ", separator '" + separator + "', encoding " +
                       std::to_string(encoding) + ", line end " + std::to_string(*lineEnd));
          // One of these lines is empty and the other holds two blanks. Neither may be taken for
          // the header or for a student.
          std::string text = std::string(lineEnd) + "  " + lineEnd;  // blank lines first
          // Each field gets a blank on both sides, which the reader has to trim. With order {1, 0}
          // and ";" the first student's row is " Иван ;Иванов ". The parameter is auto because the
          // heading row and the student rows pass lambdas of different types.
          const auto row = [&](auto field) {
            std::string line = " ";
            for (std::size_t i = 0; i < layout.order.size(); ++i)
              line += (i ? separator : "") + field(layout.order[i]) + " ";
            text += line + lineEnd;
          };
          if (layout.header) row([&](int column) { return std::string(headings[column]); });
          for (const Student& student : kThree) {
            row([&](int column) { return Field(student, column); });
            // A second line end leaves a blank line after each student, so blank lines between
            // rows are covered as well as those at the top.
            text += lineEnd;
          }
          // The mark has to go on last, in front of the leading blank lines, because it counts
          // only at the very start of the bytes. The recoding likewise waits for the finished
          // text; separators and line ends are ASCII and pass through it unchanged.
          if (encoding == 1) text = "\xEF\xBB\xBF" + text;
          if (encoding == 2) text = ToWindows1251(text);
          const ClassList list = ParseClassList(text);
          // A column that the layout leaves out must come back empty rather than shift its
          // neighbours: for {1, 0} the patronymics are cleared here and the class name expected
          // below is "".
          std::vector<Student> expected = kThree;
          const bool hasPatronymic =
              std::find(layout.order.begin(), layout.order.end(), 2) != layout.order.end();
          if (!hasPatronymic)
            for (Student& student : expected) student.patronymic.clear();
          EXPECT_EQ(list.students, expected);
          // The flags run parallel to students, one for each, and these three names all differ.
          EXPECT_EQ(list.duplicates, std::vector<bool>(3, false));
          const bool hasClass =
              std::find(layout.order.begin(), layout.order.end(), 3) != layout.order.end();
          EXPECT_EQ(list.className.toStdString(), hasClass ? "5А" : "");
          EXPECT_EQ(list.encoding, encoding == 2 ? TextEncoding::Windows1251 : TextEncoding::Utf8);
        }
}

// The Класс column names the class only when the whole list agrees on it.
TEST(ClassListTest, TheClassColumnNamesTheClassWhenItHoldsOneValue) {
  struct Case {
    const char* name;
    const char* text;
    const char* className;
  };
  // Blanks around a value do not make it a different one, so "6Б" and " 6Б " agree. An empty cell
  // does not count against the others, while 6А beside 6Б leaves the name empty instead of picking
  // one.
  const Case cases[] = {
      {"one value", "Фамилия;Имя;Класс\nИванов;Иван;6Б\nПетров;Пётр; 6Б \n", "6Б"},
      {"one value, some rows without", "Фамилия;Имя;Класс\nИванов;Иван;\nПетров;Пётр;6Б\n", "6Б"},
      {"two classes", "Фамилия;Имя;Класс\nИванов;Иван;6А\nПетров;Пётр;6Б\n", ""},
      {"no class column", "Фамилия;Имя\nИванов;Иван\n", ""},
      {"names a line", "Иванов Иван\nПетров Пётр\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseClassList(c.text).className.toStdString(), c.className);
  }
}

TEST(ClassListTest, EveryWindows1251LetterReadsAsItsCyrillicLetter) {
  std::string bytes;
  // The counter is an int so that it can reach 0x100 and end the loop; an unsigned char would wrap
  // from 0xFF to 0.
  for (int code = 0xC0; code <= 0xFF; ++code) bytes += static_cast<char>(code);
  // The only blank in the line stands between ё and «, so the 66 letters become the surname and
  // the three signs the name.
  bytes += "\xA8\xB8 \xAB\xB9\xBB";
  // The bytes 0xC0 and 0xFF never occur in valid UTF-8, so this text can't be read as UTF-8.
  const ClassList list = ParseClassList(bytes);
  ASSERT_EQ(list.students.size(), 1u);
  EXPECT_EQ(list.students[0].surname.toStdString(),
            "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяЁё");
  EXPECT_EQ(list.students[0].name.toStdString(), "«№»");
  EXPECT_EQ(list.encoding, TextEncoding::Windows1251);
  EXPECT_EQ(EncodingName(*list.encoding).toStdString(), "Windows-1251");
  EXPECT_EQ(EncodingName(TextEncoding::Utf8).toStdString(), "UTF-8");
}

// The text is valid UTF-8, because the test also turns it into a QString and parses it as pasted
// text. The duplicates run parallel to students.
struct ListCase {
  const char* name;
  std::string text;
  std::vector<Student> students;
  std::vector<bool> duplicates;
};

TEST(ClassListTest, NamesALineQuotesAndDuplicates) {
  // In "Иванов Иван;" the second field is empty, so the first is split at its blank as a line of a
  // name would be. Among the duplicates, "Петров Пётр Ильич" reads as the name "Пётр Ильич" and so
  // does not match "Петров Пётр", while "иванов   ИВАН" matches the first line and keeps its own
  // spelling. The no-break space in the invisible characters case separates words like a blank,
  // and the line of U+200B and U+2060 counts as empty. The last text ends without a line end and
  // still gives its final row.
  const ListCase cases[] = {
      {"one name a line: first word the surname, the rest the name",
       "Иванов Иван\n  Петров   Пётр  Ильич \nСидоров\n",
       {S("Иванов", "Иван"), S("Петров", "Пётр Ильич"), S("Сидоров", "")},
       {false, false, false}},
      {"a header of words over names a line",
       "Фамилия Имя\nИванов Иван\n",
       {S("Иванов", "Иван")},
       {false}},
      {"quoted fields as spreadsheets write them",
       "\"Фамилия\";\"Имя\"\n\"Иванов\";\"Иван \"\"Ваня\"\"\"\n\"Петров; младший\";Пётр\n",
       {S("Иванов", "Иван \"Ваня\""), S("Петров; младший", "Пётр")},
       {false, false}},
      {"columns of other headings passed over",
       "№;Фамилия;Имя;Примечание\n1;Иванов;Иван;болел\n2;Петров;Пётр;\n",
       {S("Иванов", "Иван"), S("Петров", "Пётр")},
       {false, false}},
      {"a table row of surname and name in one field",
       "Иванов Иван;\nПетров;Пётр\n",
       {S("Иванов", "Иван"), S("Петров", "Пётр")},
       {false, false}},
      {"equal names both kept and both marked, case and blanks aside",
       "Иванов Иван\nПетров Пётр\nиванов   ИВАН\nПетров Пётр Ильич\n",
       {S("Иванов", "Иван"), S("Петров", "Пётр"), S("иванов", "ИВАН"), S("Петров", "Пётр Ильич")},
       {true, false, true, false}},
      {"invisible characters copied with the names are dropped",
       "\xEF\xBB\xBF\xEF\xBB\xBF\nИва\u200Bнов\u00A0Иван\uFEFF\n\u200B\u2060\n",
       {S("Иванов", "Иван")},
       {false}},
      {"empty rows of a table are blank lines",
       "Иванов;Иван\n;;\n ; \nПетров;Пётр",
       {S("Иванов", "Иван"), S("Петров", "Пётр")},
       {false, false}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ClassList list = ParseClassList(c.text);
    EXPECT_EQ(list.students, c.students);
    EXPECT_EQ(list.duplicates, c.duplicates);
    EXPECT_EQ(list.encoding, TextEncoding::Utf8);
    // Pasted text arrives already decoded. It must give the same students as the bytes, but there
    // is no encoding to report.
    const ClassList pasted = ParseClassListText(QString::fromStdString(c.text));
    EXPECT_EQ(pasted.students, c.students);
    EXPECT_EQ(pasted.encoding, std::nullopt);
  }
}

// The number makes each surname different, so the list reaches the wanted length without
// duplicates: Names(2) is "Ученик1 Имя" and "Ученик2 Имя", a line each.
std::string Names(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "Ученик" + std::to_string(i) + " Имя\n";
  return text;
}

// The reason is only the tail of the message. Parsing bytes and reading a file put different
// beginnings before it, so both tests can share the table.
struct RefusedCase {
  const char* name;
  std::string bytes;
  const char* reason;
};

const RefusedCase kRefused[] = {
    {"201 names", Names(201), "в классе может быть не больше 200 учеников, а в списке их 201"},
    {"NUL bytes", std::string("Иванов\0Иван\n", 19), "это не текст, а двоичные данные"},
    {"control characters", "Иванов\x01\x02 Иван\n", "это не текст, а двоичные данные"},
    {"a byte that Windows-1251 does not have", "\xC8\xE2\x98\n", "это не текст, а двоичные данные"},
    {"nothing", "", "в нём нет ни одного имени"},
    {"blanks only", " \r\n\t\n;;\n", "в нём нет ни одного имени"},
    {"byte order marks only", "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF", "в нём нет ни одного имени"},
    {"a header without surnames", "Имя;Класс\nИван;5А\n", "в заголовке нет столбца «Фамилия»"},
    {"a header of other columns without names", "№,Фамилия,Примечание\n1,Иванов,\n",
     "в заголовке нет столбца «Имя»"},
    {"a header without names", "Фамилия\tОтчество\nИванов\tИванович\n",
     "в заголовке нет столбца «Имя»"},
    {"a quote left open in a table", "Фамилия;Имя\r\n\r\nИванов;Иван\r\n\"Петров;Пётр\r\n",
     "в строке 4 не закрыта кавычка"},
    {"a quote left open in a line of a name", "Иванов Иван\rПетров \"Петя\r\"Сидоров Олег\r",
     "в строке 3 не закрыта кавычка"},
};

TEST(ClassListTest, RefusedBytesAndTextSayWhy) {
  // The limit is inclusive: 200 names are read, and the 201 in the table are refused.
  EXPECT_EQ(ParseClassList(Names(200)).students.size(), 200u);
  for (const RefusedCase& c : kRefused) {
    SCOPED_TRACE(c.name);
    const std::string expected = std::string("Не удалось загрузить список класса: ") + c.reason;
    try {
      ParseClassList(c.bytes);
      // Reached only when nothing was thrown. The failure is recorded and the loop goes on, so one
      // run shows all the cases that were wrongly taken.
      ADD_FAILURE() << "taken";
    } catch (const ClassListError& error) {
      EXPECT_EQ(error.what(), expected);
    }
  }
}

// The marker returned for a file that was read equals no expected message, so the caller's
// comparison fails and shows it. An exception of another type is not caught here and fails the
// test by itself.
std::string FileRefusal(const std::string& path) {
  try {
    ReadClassListFile(QString::fromStdString(path));
  } catch (const ClassListError& error) {
    return error.what();
  }
  return "<taken>";
}

std::string FileMessage(const std::string& path, const char* reason) {
  return "Не удалось загрузить список класса из файла \"" + path + "\": " + reason;
}

// A quote opens a field only at its start: anywhere else it is part of the name.
TEST(ClassListTest, AQuoteInsideANameIsPartOfIt) {
  // The blank before "О'Нил" does not stop its quote from opening the field. Text after a closing
  // quote still belongs to the field, so "Шон" followed by Пол gives Шон Пол.
  const ClassList list = ParseClassList("Фамилия;Имя\nД\"Арк;Жанна\n \"О'Нил\";\"Шон\" Пол\n");
  EXPECT_EQ(list.students, (std::vector<Student>{S("Д\"Арк", "Жанна"), S("О'Нил", "Шон Пол")}));
  // Invisible characters copied along (a zero-width space, a byte order mark) stand before
  // no field: the quote after them still opens one.
  EXPECT_EQ(ParseClassList("\u200B\"Петров; младший\";Пётр\n\uFEFF\"Ким\";Ли\n").students,
            (std::vector<Student>{S("Петров; младший", "Пётр"), S("Ким", "Ли")}));
}

// The encoding a file was read in, with the first names as they came out: an 8-bit list of
// another code page reads as Windows-1251, and the names show it.
TEST(ClassListTest, TheEncodingNoteShowsTheFirstNames) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string note;
  };
  // The Latin-1 byte 0xFC (ü) is ь in Windows-1251 and 0xF6 (ö) is ц, hence Mьller and Gцtze. Two
  // names are shown without an ellipsis; of four, three are shown and the ellipsis stands for the
  // rest.
  const Case cases[] = {
      {"Latin-1 read as Windows-1251", "M\xfcller Hans\nG\xf6tze Ute\n",
       "Кодировка файла: Windows-1251; первые имена: Mьller Hans, Gцtze Ute"},
      {"UTF-8, more than three names", "Иванов Иван\nПетров Пётр\nСидоров Олег\nЁлкин Пётр\n",
       "Кодировка файла: UTF-8; первые имена: Иванов Иван, Петров Пётр, Сидоров Олег, …"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EncodingNote(ParseClassList(c.bytes)).toStdString(), c.note) << c.name;
  // Text that was not decoded from bytes has no encoding, and the note is then empty.
  EXPECT_EQ(EncodingNote(ParseClassListText(QStringLiteral("Иванов Иван"))), QString());
}

TEST(ClassListFileTest, ReadsAFileAndRefusesWhatIsNoListNamingIt) {
  const QTemporaryDir folder;
  const std::filesystem::path root = folder.path().toStdString();
  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file before it is read. Binary mode keeps the line ends as written.
  std::ofstream(root / "5а.csv", std::ios::binary) << ToWindows1251("Фамилия;Имя\nЁлкин;Пётр\n");
  const ClassList list = ReadClassListFile(QString::fromStdString((root / "5а.csv").string()));
  EXPECT_EQ(list.students, std::vector<Student>{S("Ёлкин", "Пётр")});
  EXPECT_EQ(list.encoding, TextEncoding::Windows1251);

  for (const RefusedCase& c : kRefused) {
    SCOPED_TRACE(c.name);
    const std::string path = (root / "list.txt").string();
    // One path serves all the cases, so the file is truncated each time and no bytes of the case
    // before remain.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(FileRefusal(path), FileMessage(path, c.reason));
  }
  EXPECT_EQ(FileRefusal((root / "missing.txt").string()),
            FileMessage((root / "missing.txt").string(), "нет такого файла"));
  EXPECT_EQ(FileRefusal(root.string()), FileMessage(root.string(), "это папка"));
  const std::string fifo = (root / "fifo").string();
  // MakeFifo returns an empty string on success, and without a pipe this check is left out.
  // Nothing writes to the pipe, so an ordinary blocking open for reading would wait forever; the
  // refusal has to come without one.
  if (const std::string unavailable = testing::MakeFifo(fifo); unavailable.empty()) {
    EXPECT_EQ(FileRefusal(fifo), FileMessage(fifo, "это именованный канал, а не обычный файл"));
  }
}

TEST(ClassListFileTest, AnUnreadableFileIsRefusedNamingIt) {
  const QTemporaryDir folder;
  // QTemporaryDir makes a folder for its owner alone. Opening it to all leaves the mode of the
  // file as the only thing that can deny the reading.
  std::filesystem::permissions(folder.path().toStdString(), std::filesystem::perms::all);
  const std::string path = folder.filePath(QStringLiteral("5а.txt")).toStdString();
  std::ofstream(path) << "Иванов Иван\n";
  // This replaces the whole mode, so even the owner may not read. It has to come after the text is
  // written.
  std::filesystem::permissions(path, std::filesystem::perms::owner_write);
  // Root reads a file whatever its mode, so the refusal can be tested only where permissions
  // apply, and the test is skipped elsewhere. Being declared after folder, this object is
  // destroyed before the folder is removed.
  testing::UnprivilegedUser nobody;
  if (!nobody.PermissionsApply()) GTEST_SKIP() << testing::kStillRoot;
  EXPECT_EQ(FileRefusal(path), FileMessage(path, "нет прав доступа"));
}

}  // namespace
}  // namespace vertikon
