// vertikon-cards --mark: a class's answers, typed from the printed cards, marked against
// the cards their codes name.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "journal.h"
#include "tool_fixture.h"

namespace vertikon {
namespace {

namespace fs = std::filesystem;
using testing::Outcome;
using testing::ReadFile;

// text with every KEY replaced by its value.
std::string Filled(std::string text, const std::vector<std::pair<std::string, std::string>>& keys) {
  for (const auto& [key, value] : keys)
    for (std::size_t at = 0; (at = text.find(key, at)) != std::string::npos; at += value.size())
      text.replace(at, key.size(), value);
  return text;
}

class ToolMarkingTest : public testing::ToolTest {
 protected:
  // Cards 1 and 2 of a series of decimal fractions: its code, and each card's answers
  // joined by ';' as the answers pane prints them ("-11,39;-462;...").
  void SetUp() override {
    ToolTest::SetUp();
    const Outcome run =
        Script("TOOL --kind 7 --numbers decimals --max 1000 --seed 3 --last 2 --answers DIR/a.txt");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string mark = "Серия: ";
    code = run.err.substr(mark.size(), run.err.find('\n') - mark.size());
    const std::string number = ")\u00A0";  // "1)\u00A0-11,39; 2)\u00A0...; 12)\u00A00."
    std::istringstream pane(ReadFile(dir / "a.txt"));
    for (std::string line; std::getline(pane, line);) {
      if (line.find(number) == std::string::npos) continue;
      line.pop_back();
      std::string answers;
      for (std::size_t at = 0; (at = line.find(number, at)) != std::string::npos;) {
        at += number.size();
        answers += (answers.empty() ? "" : ";") + line.substr(at, line.find(';', at) - at);
      }
      cards.push_back(answers);
    }
    ASSERT_EQ(cards.size(), 2U);
  }

  // The answers file, CODE and its card's ANSWERS1/ANSWERS2 filled in, marked by the tool.
  Outcome Mark(const std::string& file, const std::string& how = "--mark DIR/answers.csv") {
    std::ofstream(dir / "answers.csv", std::ios::binary) << Keys(file);
    return Script("TOOL " + how);
  }

  std::string Keys(const std::string& text) const {
    std::string wrongCheck = code;
    wrongCheck.back() = wrongCheck.back() == 'X' ? 'Y' : 'X';
    return Filled(text, {{"WRONGCHECK", wrongCheck},
                         {"CODE", code},
                         {"ANSWERS1", cards[0]},
                         {"ANSWERS2", cards[1]}});
  }

  std::string code;
  std::vector<std::string> cards;
};

// Every line marked in the order of the file, the lines that cannot be read among them, and
// reported on standard error by their numbers.
TEST_F(ToolMarkingTest, MarksEveryLineItCanReadAndReportsTheOthersByNumber) {
  std::string secondWrong = cards[1];
  secondWrong.replace(0, secondWrong.find(';'), "-307");  // the first answer, -308, off by one
  const Outcome outcome = Mark(
      "Ученик;Код;1;2;3;4;5;6;7;8;9;10;11;12\r\n"
      "VK1:CODE:1;ANSWERS1\r\n"
      "\r\n"
      "CODE;2;" +
      secondWrong +
      "\r\n"
      "\"CODE 1;ANSWERS1\r\n"
      "WRONGCHECK 2;ANSWERS2\r\n"
      "CODE:2;-308;;abc\r\n"
      "CODE 1;ANSWERS1;1;2\r\n");
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.out,
            Keys("Строка;Код серии;Карточка;Верно (из 12);Оценка;Неверно;Без ответа;Замечание\r\n"
                 "2;CODE;1;12;5;;;\r\n"
                 "4;CODE;2;11;5;1;;\r\n"
                 "5;;;;;;;Кавычка не закрыта\r\n"
                 "6;;;;;;;\"Код серии \"\"WRONGCHECK\"\" не принят: он набран с ошибкой (не "
                 "сходится проверочный знак).\"\r\n"
                 "7;CODE;2;1;2;3;2, 4, 5, 6, 7, 8, 9, 10, 11, 12;ответ 3 «abc»: Буква «a» в "
                 "числе\r\n"
                 "8;;;;;;;Ответов в строке: 14, а на карточке их 12\r\n"));
  EXPECT_EQ(outcome.err,
            Keys("Строка 5: Кавычка не закрыта\n"
                 "Строка 6: Код серии \"WRONGCHECK\" не принят: он набран с ошибкой (не сходится "
                 "проверочный знак).\n"
                 "Строка 8: Ответов в строке: 14, а на карточке их 12\n"));
}

// A file whose every line was read exits with 0, whether it is named or comes on standard
// input; the header alone marks nobody.
TEST_F(ToolMarkingTest, AFileReadToTheEndExitsWithZero) {
  const std::string file = "CODE 2;ANSWERS2\nCODE 1;ANSWERS1\n";
  const std::string csv = Keys(
      "Строка;Код серии;Карточка;Верно (из 12);Оценка;Неверно;Без ответа;Замечание\r\n"
      "1;CODE;2;12;5;;;\r\n"
      "2;CODE;1;12;5;;;\r\n");
  for (const char* how : {"--mark DIR/answers.csv", "--mark - <DIR/answers.csv"}) {
    SCOPED_TRACE(how);
    const Outcome outcome = Mark(file, how);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, csv);
    EXPECT_EQ(outcome.err, "");
  }
  const Outcome header = Mark("Код;1;2;3;4;5;6;7;8;9;10;11;12\n");
  EXPECT_EQ(header.exitCode, 0) << header.err;
  EXPECT_EQ(header.out,
            "Строка;Код серии;Карточка;Верно (из 12);Оценка;Неверно;Без ответа;Замечание\r\n");
}

// Lines end in LF, CRLF or CR alone, as editors on any system write them; with a header and
// without, every student is a line of their own.
TEST_F(ToolMarkingTest, EveryKindOfLineEndEndsALine) {
  const std::string csv = Keys(
      "Строка;Код серии;Карточка;Верно (из 12);Оценка;Неверно;Без ответа;Замечание\r\n"
      "2;CODE;2;12;5;;;\r\n"
      "3;CODE;1;12;5;;;\r\n");
  for (const char* end : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(end)));
    const std::string lines = std::string("CODE 2;ANSWERS2") + end + "CODE 1;ANSWERS1" + end;
    const Outcome withHeader = Mark(std::string("Код;1;2") + end + lines);
    EXPECT_EQ(withHeader.exitCode, 0) << withHeader.err;
    EXPECT_EQ(withHeader.out, csv);
    const Outcome bare = Mark(std::string(end) + lines);
    EXPECT_EQ(bare.out, csv);
    EXPECT_EQ(bare.err, "");
  }
}

// Control characters of what was typed reach neither the table nor the terminal raw.
TEST_F(ToolMarkingTest, ControlCharactersOfAnswersAreShownEscaped) {
  std::string answers = cards[0];
  answers.replace(0, answers.find(';'), std::string("1\x1B[2J\x07\x00", 7));
  const Outcome outcome = Mark("CODE 1;" + answers + "\nCODE\x1B 2;ANSWERS2\n");
  EXPECT_EQ(outcome.exitCode, 1);
  for (const std::string* stream : {&outcome.out, &outcome.err})
    EXPECT_EQ(stream->find_first_of(std::string("\x1B\x07\x00", 3)), std::string::npos) << *stream;
  EXPECT_NE(outcome.out.find("«1\\x1B[2J\\x07\\x00»"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.err.find("Строка 2: Код серии \"" + code + "\\x1B\""), std::string::npos)
      << outcome.err;
}

// The tool marks by the teacher's scale, kept by the window in its settings file.
TEST_F(ToolMarkingTest, MarksByTheScaleOfTheSettingsFile) {
  std::string twoWrong = cards[0];
  for (int i = 0; i < 2; ++i) {
    const std::size_t end = twoWrong.find(';', i == 0 ? 0 : twoWrong.find(';') + 1);
    const std::size_t start = i == 0 ? 0 : twoWrong.find(';') + 1;
    twoWrong.replace(start, end - start, "999999");
  }
  std::ofstream(dir / "answers.csv", std::ios::binary) << Keys("CODE 1;" + twoWrong + "\n");
  struct Case {
    const char* name;
    const char* settings;  // nullptr: no settings file
    const char* line;
  };
  const Case cases[] = {
      {"no settings file: the default scale", nullptr, "1;CODE;1;10;4;1, 2;;\r\n"},
      {"a five from 10", "[Marking]\nFive=10\nFour=8\nThree=6\n", "1;CODE;1;10;5;1, 2;;\r\n"},
      {"a three at most", "[Marking]\nFive=12\nFour=11\nThree=10\n", "1;CODE;1;10;3;1, 2;;\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir / "vertikon.INI");
    if (c.settings != nullptr) std::ofstream(dir / "vertikon.INI") << c.settings;
    const Outcome outcome =
        Script("VERTIKON_SETTINGS=DIR/vertikon.INI TOOL --mark DIR/answers.csv");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    const std::string out = Keys(outcome.out);
    EXPECT_EQ(out.substr(out.find("\r\n") + 2), Keys(c.line));
  }
}

// With a journal, each line's items go to the student whose card it is, all lines in one
// transaction: a line the journal cannot take saves nothing of the others.
class ToolMarkingJournalTest : public ToolMarkingTest {
 protected:
  void SetUp() override {
    ToolMarkingTest::SetUp();
    Journal journal = Journal::Open(Data());
    const std::int64_t classId = journal.SaveClass(
        "6Б", {{"Иванова", "Анна", {}}, {"Петров", "Борис", {}}, {"Сидоров", "Виктор", {}}});
    Work work{QString::fromStdString(code), "Деление", QDate(2026, 12, 26), classId, {}};
    std::int32_t card = 1;
    for (const StoredStudent& student : journal.StudentsOf(classId))
      work.assignments.push_back({student.id, card++});
    workId_ = journal.RecordWork(work);
  }
  QString Data() const { return QString::fromStdString((dir / "j.sqlite").string()); }

  // The items saved for each card of the work.
  std::map<std::int32_t, std::vector<ItemResult>> Saved() const {
    const Journal journal = Journal::Open(Data());
    std::map<std::int64_t, std::int32_t> cardOf;
    for (const StoredAssignment& assignment : journal.AssignmentsOf(workId_))
      cardOf[assignment.id] = assignment.card;
    std::map<std::int32_t, std::vector<ItemResult>> saved;
    for (const StoredResult& result : journal.ResultsOf(workId_))
      saved[cardOf[result.assignmentId]].push_back(result.result);
    return saved;
  }

  std::int64_t workId_ = 0;
};

TEST_F(ToolMarkingJournalTest, EveryLineIsSavedUnderItsStudentAndNamedInTheOutput) {
  std::string firstWrong = cards[0];
  firstWrong.replace(0, firstWrong.find(';'), "777");
  const Outcome outcome = Mark("CODE 2;ANSWERS2\nCODE 1;" + firstWrong + "\n",
                               "--mark DIR/answers.csv --data DIR/j.sqlite");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(outcome.out, Keys("Строка;Код серии;Карточка;Ученик;Верно (из 12);Оценка;Неверно;Без "
                              "ответа;Замечание\r\n"
                              "1;CODE;2;Петров Борис;12;5;;;\r\n"
                              "2;CODE;1;Иванова Анна;11;5;1;;\r\n"));
  const auto saved = Saved();
  ASSERT_EQ(saved.size(), 2U);
  for (const auto& [card, items] : saved) {
    SCOPED_TRACE(card);
    ASSERT_EQ(items.size(), 12U);
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].item, static_cast<int>(i) + 1);
      EXPECT_EQ(items[i].mark, card == 1 && i == 0 ? StoredMark::Wrong : StoredMark::Right);
    }
  }
  EXPECT_EQ(saved.at(1)[0].answer.toStdString(), "777");
}

TEST_F(ToolMarkingJournalTest, ALineTheJournalCannotTakeSavesNoneOfTheOthers) {
  struct Case {
    const char* name;
    const char* data;
    const char* file;
    const char* err;
  };
  const Case cases[] = {
      {"a card of no work", "j.sqlite", "CODE 1;ANSWERS1\nCODE 5;ANSWERS1\n",
       "Строка 2: карточки 5 серии CODE нет ни в одной работе журнала\n"
       "Ничего не записано в журнал \"DIR/j.sqlite\": не все карточки в нём.\n"},
      {"a line not read", "j.sqlite", "CODE 1;ANSWERS1\nCODE 2;\"1\n",
       "Строка 2: Кавычка не закрыта\n"
       "Ничего не записано в журнал \"DIR/j.sqlite\": не все строки прочитаны.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome =
        Mark(c.file, std::string("--mark DIR/answers.csv --data DIR/") + c.data);
    EXPECT_EQ(outcome.exitCode, 1);
    std::string err = Keys(c.err);
    for (std::size_t at; (at = err.find("DIR")) != std::string::npos;)
      err.replace(at, 3, dir.string());
    EXPECT_EQ(outcome.err, err);
    EXPECT_TRUE(Saved().empty());
  }
  // A journal that is not there is not made, and nothing is marked.
  const Outcome none = Mark("CODE 1;ANSWERS1\n", "--mark DIR/answers.csv --data DIR/none.sqlite");
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "vertikon-cards: Не удалось открыть журнал \"" +
                          (dir / "none.sqlite").string() + "\": нет такого файла\n");
  EXPECT_FALSE(fs::exists(dir / "none.sqlite"));
}

// A file that cannot be read at all marks nothing: one line on standard error, exit code 1.
TEST_F(ToolMarkingTest, AFileThatCannotBeReadIsOneLineOfError) {
  fs::create_directory(dir / "folder.csv");
  struct Case {
    const char* name;
    const char* arguments;
    const char* err;
  };
  const Case cases[] = {
      {"no such file", "--mark DIR/none.csv",
       "vertikon-cards: Не удалось прочитать файл \"DIR/none.csv\": нет такого файла\n"},
      {"a folder", "--mark DIR/folder.csv",
       "vertikon-cards: Не удалось прочитать файл \"DIR/folder.csv\": это папка\n"},
      {"standard output full", "--mark DIR/answers.csv >/dev/full",
       "vertikon-cards: Не удалось записать стандартный вывод\n"},
      {"standard input closed", "--mark - <&-",
       "vertikon-cards: Не удалось прочитать стандартный ввод: он закрыт\n"},
      {"nothing on standard input", "--mark - </dev/null",
       "vertikon-cards: Не удалось прочитать стандартный ввод: в нём нет ни одной строки\n"},
      {"a file of NULs", "--mark DIR/zeros.csv",
       "vertikon-cards: Не удалось прочитать файл \"DIR/zeros.csv\": это не текст, а двоичные "
       "данные\n"},
      {"a file of blank lines", "--mark DIR/blank.csv",
       "vertikon-cards: Не удалось прочитать файл \"DIR/blank.csv\": в нём нет ни одной строки\n"},
  };
  std::ofstream(dir / "zeros.csv", std::ios::binary) << std::string(4096, '\0');
  std::ofstream(dir / "blank.csv", std::ios::binary) << "\xEF\xBB\xBF \r\n\t\r\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = Mark("CODE 1;ANSWERS1\n", c.arguments);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, Filled(c.err, {{"DIR", dir.string()}}));
  }
}

}  // namespace
}  // namespace vertikon
