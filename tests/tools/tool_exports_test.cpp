// vertikon-cards --moodle and --gift: the run's cards for the question bank, read back and
// set against the answers pane of the same run.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "output/moodle_reader.h"
#include "series_code.h"
#include "tool_fixture.h"
#include "tool_options.h"

namespace vertikon {
namespace {

namespace fs = std::filesystem;
using testing::Outcome;
using testing::ReadFile;

using CardAnswers = std::vector<std::string>;  // the 12 answers of a card, "-3.25"

// Each card's answers as the answers pane prints them ("1)\u00A0-3,25; 2)\u00A0..."), with
// the decimal point that the question bank's files use.
std::vector<CardAnswers> PaneAnswers(const std::string& pane) {
  const std::string mark = ")\u00A0";
  std::vector<CardAnswers> cards;
  std::istringstream in(pane);
  for (std::string line; std::getline(in, line);) {
    if (line.find(mark) == std::string::npos) continue;
    cards.emplace_back();
    for (std::size_t at = 0; (at = line.find(mark, at)) != std::string::npos;) {
      at += mark.size();
      const std::size_t end = line.find_first_not_of("-0123456789,", at);
      std::string answer = line.substr(at, end - at);
      std::replace(answer.begin(), answer.end(), ',', '.');
      cards.back().push_back(answer);
    }
  }
  return cards;
}

// Every card's blanks, read as Moodle's import reads the file: a cloze question per card, or
// a numerical question per example.
std::vector<CardAnswers> MoodleAnswers(const std::string& xml) {
  const testing::ReadQuiz quiz = testing::ReadMoodleXml(xml);
  EXPECT_EQ(quiz.error, "");
  std::vector<CardAnswers> cards;
  for (const testing::ReadQuestion& question : quiz.questions) {
    if (question.type == "cloze") {
      std::string rest;
      cards.emplace_back();
      for (const testing::NumericalBlank& blank : testing::NumericalBlanks(question.text, rest)) {
        EXPECT_EQ(blank.tolerance, "0") << question.name;
        cards.back().push_back(blank.answer);
      }
    } else if (question.type == "numerical") {
      if (question.name.ends_with(", пример 1")) cards.emplace_back();
      EXPECT_EQ(question.tolerance, "0") << question.name;
      cards.back().push_back(question.answer);
    } else {
      EXPECT_EQ(question.type, "category");
    }
  }
  return cards;
}

// GIFT's numerical answers "{#-3.25:0}", twelve questions a card.
std::vector<CardAnswers> GiftAnswers(const std::string& gift) {
  static const QRegularExpression answer(R"(\{#(-?[0-9]+(?:\.[0-9]+)?):0\})");
  std::vector<CardAnswers> cards;
  for (auto it = answer.globalMatch(QString::fromStdString(gift)); it.hasNext();) {
    if (cards.empty() || cards.back().size() == 12) cards.emplace_back();
    cards.back().push_back(it.next().captured(1).toStdString());
  }
  return cards;
}

// xmllint's complaints about the file, well-formed and valid against our schema of the
// subset; "" when there are none.
std::string XmllintErrors(const fs::path& file) {
  const fs::path errors = file.string() + ".errors";
  const int status = std::system(("xmllint --noout --schema " VERTIKON_MOODLE_XSD " " +
                                  file.string() + " 2>" + errors.string())
                                     .c_str());
  return WEXITSTATUS(status) == 0 ? "" : ReadFile(errors);
}

// The code of "Серия: CODE\n", the line every run starts standard error with.
std::string SeriesCodeOf(const std::string& err) {
  const std::string mark = "Серия: ";
  EXPECT_TRUE(err.starts_with(mark)) << err;
  return err.substr(mark.size(), err.find('\n') - mark.size());
}

class ToolExportsTest : public testing::ToolTest {
 protected:
  // The tool with these arguments, DIR standing for the test's folder.
  Outcome Tool(const std::string& arguments) { return Script("TOOL " + arguments); }
};

struct RunCase {
  const char* name;
  const char* run;
};

const RunCase kRuns[] = {
    {"all operations on integers", "--kind 7 --max 1000 --seed 3 --first 4 --last 6"},
    {"all operations on decimals", "--kind 7 --numbers decimals --max 100000 --seed 5 --last 3"},
    {"division up to a million", "--kind 5 --max 1000000 --seed 11 --first 9998 --last 9999"},
};

// Moodle marks each blank against the answer it holds: the answers pane's, card by card.
TEST_F(ToolExportsTest, EveryFileHoldsTheAnswersOfTheAnswersPane) {
  if (QStandardPaths::findExecutable("xmllint").isEmpty())
    GTEST_SKIP() << "xmllint is missing (Debian package libxml2-utils)";
  for (const RunCase& c : kRuns) {
    SCOPED_TRACE(c.name);
    const Outcome outcome =
        Tool(std::string(c.run) + " --answers DIR/a.txt --moodle DIR/m.xml --gift DIR/g.gift");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "");  // no cards without --cards
    ASSERT_EQ(Tool(std::string(c.run) + " --moodle DIR/s.xml --moodle-separate").exitCode, 0);
    const std::vector<CardAnswers> pane = PaneAnswers(ReadFile(dir / "a.txt"));
    ASSERT_FALSE(pane.empty());
    EXPECT_EQ(MoodleAnswers(ReadFile(dir / "m.xml")), pane);
    EXPECT_EQ(MoodleAnswers(ReadFile(dir / "s.xml")), pane);
    EXPECT_EQ(GiftAnswers(ReadFile(dir / "g.gift")), pane);
    EXPECT_EQ(XmllintErrors(dir / "m.xml"), "");
    EXPECT_EQ(XmllintErrors(dir / "s.xml"), "");
  }
}

// The series code gives the cards again: from a later card on, the questions are those of
// the first run, under the same category.
TEST_F(ToolExportsTest, ASeriesReplayedFromALaterCardHoldsTheSameQuestions) {
  const Outcome first = Tool("--kind 6 --max 10000 --first 2 --last 6 --moodle DIR/all.xml");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::string code = SeriesCodeOf(first.err);
  const Outcome again = Tool("--series " + code + " --first 4 --last 5 --moodle DIR/part.xml");
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.err, first.err);
  const auto all = testing::ReadMoodleXml(ReadFile(dir / "all.xml")).questions;
  const auto part = testing::ReadMoodleXml(ReadFile(dir / "part.xml")).questions;
  ASSERT_EQ(all.size(), 1U + 5U);
  ASSERT_EQ(part.size(), 1U + 2U);
  EXPECT_EQ(part[0].category, all[0].category);
  for (std::size_t i = 1; i < part.size(); ++i) {
    EXPECT_EQ(part[i].name, all[i + 2].name);
    EXPECT_EQ(part[i].text, all[i + 2].text);
  }
  EXPECT_EQ(part[1].name, "Вариант 6.4");
}

// "-" is standard output, byte for byte what the file gets; the cards and the answers go
// there only when asked for, and before nothing else.
TEST_F(ToolExportsTest, StandardOutputTakesAFileOfEitherFormat) {
  const std::string run = "--kind 3 --max 100 --seed 9 --last 2";
  for (const char* option : {"--moodle", "--gift"}) {
    SCOPED_TRACE(option);
    ASSERT_EQ(Tool(run + " " + option + " DIR/file").exitCode, 0);
    const Outcome outcome = Tool(run + " " + option + " -");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, ReadFile(dir / "file"));
    EXPECT_EQ(outcome.err, "Серия: " + EncodeSeries({3, 100, 1, 9}) + "\n");
  }
}

struct OneFileCase {
  const char* name;
  const char* arguments;  // DIR: the test's folder
  const char* err;        // the refusal's first line
};

// A question bank's file shares its file, or standard output, with no other output: the
// command line is refused before anything is written.
TEST_F(ToolExportsTest, AnOutputBesideAQuestionBankFileInOneFileIsRefused) {
  std::ofstream(dir / "old.xml") << "old";
  std::filesystem::create_symlink("old.xml", dir / "link.gift");
  const OneFileCase cases[] = {
      {"both formats in one new file", "--moodle DIR/q --gift DIR/q",
       "--moodle \"DIR/q\" и --gift \"DIR/q\""},
      {"the cards and the Moodle XML", "--cards DIR/old.xml --moodle DIR/./old.xml",
       "--cards \"DIR/old.xml\" и --moodle \"DIR/./old.xml\""},
      {"the Moodle XML and GIFT through a link", "--moodle DIR/old.xml --gift DIR/link.gift",
       "--moodle \"DIR/old.xml\" и --gift \"DIR/link.gift\""},
      {"the sheets and GIFT", "--sheets DIR/s.pdf --gift DIR/s.pdf",
       "--sheets \"DIR/s.pdf\" и --gift \"DIR/s.pdf\""},
      {"the answers and the Moodle XML on standard output", "--answers - --moodle -",
       "--answers \"-\" и --moodle \"-\""},
      {"both formats on standard output", "--gift - --moodle -", "--moodle \"-\" и --gift \"-\""},
      {"the sheets in place of the journal",
       "--class DIR/c.txt --data DIR/old.xml --sheets DIR/old.xml",
       "--sheets \"DIR/old.xml\" и --data \"DIR/old.xml\""},
  };
  for (const OneFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = Tool(c.arguments);
    EXPECT_EQ(outcome.exitCode, 2);
    std::string err = std::string("vertikon-cards: ") + c.err +
                      " называют один и тот же файл\n(vertikon-cards --help: справка)\n";
    for (std::size_t at; (at = err.find("DIR")) != std::string::npos;)
      err.replace(at, 3, dir.string());
    EXPECT_EQ(outcome.err, err);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(ReadFile(dir / "old.xml"), "old");
    EXPECT_EQ(fs::symlink_status(dir / "link.gift").type(), fs::file_type::symlink);
    EXPECT_FALSE(fs::exists(dir / "q"));
    EXPECT_FALSE(fs::exists(dir / "s.pdf"));
  }
}

// The files of a run are replaced together or not at all.
TEST_F(ToolExportsTest, AFileThatCannotBeWrittenLeavesTheOthersAsTheyWere) {
  fs::create_directory(dir / "folder.gift");
  std::ofstream(dir / "q.xml") << "old";
  const Outcome outcome =
      Tool("--cards DIR/c.txt --moodle DIR/q.xml --gift DIR/folder.gift --moodle-separate");
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(ReadFile(dir / "q.xml"), "old");
  EXPECT_FALSE(fs::exists(dir / "c.txt"));
  EXPECT_TRUE(fs::is_empty(dir / "folder.gift"));
  EXPECT_NE(outcome.err.find("Не удалось записать файл \"" + (dir / "folder.gift").string() + "\""),
            std::string::npos)
      << outcome.err;
}

}  // namespace
}  // namespace vertikon
