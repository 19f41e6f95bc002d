/*
 * Runs the command-line tool as a separate process and compares its exit code, its two streams and
 * the files it leaves with what is expected; the argument parser, the usage text and the manual
 * page are tested without a run. Most tests go from a command line through Run or Script to an
 * Outcome, with the fixture's folder dir as the place for files. The tables of cases are written
 * with the marks DIR, CARDS and ANSWERS, which InFolder and WithCards fill in. Across the tests,
 * exit code 2 is a refused command line and 1 is a run that could not write its output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "card_notation.h"
#include "file_faults.h"
#include "tool_fixture.h"
#include "tool_options.h"

namespace vertikon {
namespace {

namespace fs = std::filesystem;
using testing::Outcome;
using testing::ReadFile;

// Standard error without the series code that every run prints first.
std::string WithoutSeriesLine(const std::string& err) {
  // Text that does not begin with the mark comes back whole, as for --help, which prints no
  // series.
  const std::string mark = "Серия: ";
  if (err.compare(0, mark.size(), mark) != 0) return err;
  // If the line has no end, find gives npos, npos + 1 wraps to 0 and the whole text comes back.
  return err.substr(err.find('\n') + 1);
}

// Adds nothing of its own; SpecialOutput and OpenStream derive from it to add their parameters.
class VertikonCardsTest : public testing::ToolTest {};

TEST_F(VertikonCardsTest, TheSameSeedPrintsTheSameCardsAndAnswers) {
  const Outcome first = Run("--kind 1 --first 1 --last 3 --max 100 --seed 7");
  const Outcome second = Run("--kind 1 --first 1 --last 3 --max 100 --seed 7");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out, second.out);
  // The series code is all that goes to standard error.
  EXPECT_EQ(first.err, "Серия: " + EncodeSeries({1, 100, 1, 7}) + "\n");
  // Three cards of 14 lines, then three answer blocks of 3 lines.
  std::vector<std::string> lines;
  std::istringstream in(first.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u * 14 + 3u * 3);
  EXPECT_EQ(lines[0], "Вариант 1.1.");
  EXPECT_EQ(lines[28], "Вариант 1.3.");
  EXPECT_EQ(lines[42], "1.1.");
  EXPECT_EQ(lines[13], "");
  // A tool that ignored the seed would pass all the checks above, but not this one.
  EXPECT_NE(first.out, Run("--kind 1 --first 1 --last 3 --max 100 --seed 8").out);
}

TEST_F(VertikonCardsTest, WritesCardsAndAnswersToFiles) {
  const Outcome outcome =
      Run("--kind 3 --first 5 --last 6 --max 1000 --seed 1 --cards " +
          (dir / "cards.txt").string() + " --answers " + (dir / "answers.txt").string());
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "");
  // The heading is the kind and the card's number, so --first 5 of kind 3 is 3.5.
  EXPECT_TRUE(ReadFile(dir / "cards.txt").starts_with("Вариант 3.5.\n1) "));
  // The answers have a no-break space after the number, where the cards have a plain one.
  EXPECT_TRUE(ReadFile(dir / "answers.txt").starts_with("3.5.\n1)\u00A0"));
}

TEST_F(VertikonCardsTest, SlotsPrintsEachCardsOperandTable) {
  const Outcome outcome = Run("--kind 2 --first 1 --last 2 --max 100 --seed 3 --slots");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  std::istringstream in(outcome.out);
  std::string line;
  for (const char* prefix : {"1: ", "2: "}) {
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_TRUE(line.starts_with(prefix)) << line;
    // Twelve slots on a line have eleven separators between them and none at the end.
    int separators = 0;
    for (char c : line) separators += c == ';';
    EXPECT_EQ(separators, 11) << line;
  }
  // No third line: the tables come without cards or answers after them.
  EXPECT_FALSE(std::getline(in, line));
}

// The pairs a card's examples print, "a b" each, sorted: a card prints its slots shuffled.
std::multiset<std::string> PrintedPairs(const Card& card) {
  // A multiset, so that a pair printed twice on a card must also stand twice in its table.
  std::multiset<std::string> pairs;
  for (const CardExample& example : card.examples)
    pairs.insert(ValueText(example.first) + " " + ValueText(example.second));
  return pairs;
}

// The tables are checked against cards replayed in this process from the printed series code, not
// against a second run of the tool.
TEST_F(VertikonCardsTest, SlotsWriteDecimalsAsTheCardsPrintThem) {
  const std::string run = "--kind 2 --numbers decimals --first 4 --last 5 --max 1000 --seed 9";
  const Outcome slots = Run(run + " --slots");
  ASSERT_EQ(slots.exitCode, 0) << slots.err;
  // The first space is the one after the mark, so the code runs from there to the end of the line.
  const std::size_t at = slots.err.find(' ') + 1;
  const std::vector<Card> printed =
      ReplayCards(DecodeSeries(slots.err.substr(at, slots.err.find('\n') - at)), 4, 5);
  std::istringstream in(slots.out);
  std::size_t card = 0;
  for (std::string line; std::getline(in, line); ++card) {
    EXPECT_TRUE(line.starts_with(std::to_string(4 + card) + ": ")) << line;
    // Besides digits, only the comma, the minus and the separators of the table may occur; a
    // decimal point would fail here.
    EXPECT_EQ(line.find_first_not_of("0123456789,-:; "), std::string::npos) << line;
    std::multiset<std::string> pairs;
    // Skips the card's number: "4: 1,5 2; 3 0,7" leaves "1,5 2; 3 0,7", which is split into "1,5
    // 2" and "3 0,7". Each pair after the first brings along the space that follows the semicolon.
    std::istringstream slotsOfCard(line.substr(line.find(": ") + 2));
    for (std::string pair; std::getline(slotsOfCard, pair, ';');)
      pairs.insert(pair.starts_with(' ') ? pair.substr(1) : pair);
    // at() throws if the tool printed more lines than there are cards, where [] would read past
    // the end.
    EXPECT_EQ(pairs, PrintedPairs(printed.at(card))) << line;
  }
  // The loop also passes on empty output, so the number of lines is checked by itself.
  EXPECT_EQ(card, 2u);
  // At least one number must have a decimal part, or whole numbers alone would pass as decimals.
  EXPECT_NE(slots.out.find(','), std::string::npos);
}

// No seed is given, so only the printed code can bring the cards back. The second run gives --last
// but not --first: the code itself must carry the starting card 3.
TEST_F(VertikonCardsTest, ASeriesOfDecimalCardsPrintsThemAgain) {
  const Outcome first = Run("--kind 6 --numbers decimals --first 3 --last 8 --max 10000");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::size_t at = first.err.find(' ') + 1;
  const std::string code = first.err.substr(at, first.err.find('\n') - at);
  EXPECT_EQ(DecodeSeries(code).numberType, NumberType::DecimalFractions) << code;
  const Outcome again = Run("--series " + code + " --last 8");
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out, first.out);
}

TEST_F(VertikonCardsTest, AnUnwritableFileFailsWithoutLeavingAnything) {
  // Paths that cannot be written even by root: a folder of that name, a file as folder.
  fs::create_directories(dir / "folder.txt");
  // A plain file, used below as if it were a folder: no path through it can be created, whatever
  // the rights of the user.
  std::ofstream(dir / "plain") << "x";
  for (const fs::path& target : {dir / "folder.txt", dir / "plain" / "cards.txt"}) {
    // The cards file would be fine; it is not written either when the answers cannot be.
    const Outcome outcome =
        Run("--kind 1 --cards " + (dir / "cards.txt").string() + " --answers " + target.string());
    EXPECT_EQ(outcome.exitCode, 1);
    // Checked on each round, since the cards have the same good name both times.
    EXPECT_FALSE(fs::exists(dir / "cards.txt"));
    EXPECT_NE(outcome.err.find(target.string()), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "");
  }
  // A temporary file left inside the folder would show here.
  EXPECT_TRUE(fs::is_empty(dir / "folder.txt"));
  EXPECT_EQ(ReadFile(dir / "plain"), "x");
  // Counts everything in dir, so a leftover under any name changes it. The folder and the plain
  // file made above are two of the four; a test that puts more into dir must change the number.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 4);
}

// Text in which "DIR" stands for the test's folder.
std::string InFolder(std::string text, const fs::path& dir) {
  // The search starts again from the beginning after each replacement, so the folder's own path
  // must not contain DIR: the loop would never end.
  for (std::size_t at; (at = text.find("DIR")) != std::string::npos;)
    text.replace(at, 3, dir.string());
  return text;
}

using Make = std::function<std::string(const fs::path& dir)>;  // why it cannot be, or ""

// One row is one run: make prepares DIR/cards, before and arguments form the command, and the
// other fields say what must be true afterwards.
struct SpecialOutputCase {
  const char* name;
  Make make;  // what stands at DIR/cards
  // Shell text put ahead of the command: a reader started in the background or a time limit, or ""
  // for neither.
  const char* before;
  const char* arguments;
  int exitCode;
  const char* err;
  fs::file_type cardsAfter;  // links not followed
  const char* readBack;      // a file that must hold the cards, if any
  // GoogleTest finds this by the type of its argument and prints the case's name instead of the
  // bytes of the struct.
  friend void PrintTo(const SpecialOutputCase& c, std::ostream* os) { *os << c.name; }
};

// The time limits keep a blocked case from hanging the tests. With no reader, a tool that waited
// would be stopped after 20 seconds and timeout would return 124, not the expected 1. With a
// reader, cat gives up after 10 seconds if nobody opens the other end.
const SpecialOutputCase kSpecialOutputs[] = {
    {"NullDevice", [](const fs::path& d) { return testing::MakeNullDevice(d / "cards"); }, "",
     "--cards DIR/cards", 0, "", fs::file_type::character, nullptr},
    {"BothIntoOneNullDevice",
     [](const fs::path& d) { return testing::MakeNullDevice(d / "cards"); }, "",
     "--cards DIR/cards --answers DIR/cards", 0, "", fs::file_type::character, nullptr},
    {"FullDevice", [](const fs::path& d) { return testing::MakeFullDevice(d / "cards"); }, "",
     "--cards DIR/cards", 1,
     "vertikon-cards: Не удалось записать файл \"DIR/cards\": на диске нет места\n",
     fs::file_type::character, nullptr},
    {"FifoWithAReader", [](const fs::path& d) { return testing::MakeFifo(d / "cards"); },
     "timeout 10 cat DIR/cards >DIR/read & ", "--cards DIR/cards", 0, "", fs::file_type::fifo,
     "read"},
    // Waits for no reader: today's programs that block here hang for ever.
    {"FifoWithNoReader", [](const fs::path& d) { return testing::MakeFifo(d / "cards"); },
     "timeout 20 ", "--cards DIR/cards", 1,
     "vertikon-cards: Не удалось записать файл \"DIR/cards\": из канала никто не читает\n",
     fs::file_type::fifo, nullptr},
    {"LinkInACircle",
     [](const fs::path& d) {
       // The link names itself, so following it never arrives at a file.
       fs::create_symlink("cards", d / "cards");
       return std::string();
     },
     "", "--cards DIR/cards", 1,
     "vertikon-cards: Не удалось записать файл \"DIR/cards\": символические ссылки замкнуты в "
     "кольцо\n",
     fs::file_type::symlink, nullptr},
};

class SpecialOutput : public VertikonCardsTest,
                      public ::testing::WithParamInterface<SpecialOutputCase> {};

// A device or FIFO is written into, as by any command-line program, never replaced by a
// file; a chain of links that never ends is an error.
TEST_P(SpecialOutput, IsWrittenIntoOrRefusedAndStaysWhatItWas) {
  const SpecialOutputCase& c = GetParam();
  // make returns the reason when the system does not let it create the file; the case is then
  // skipped, not failed.
  if (const std::string unavailable = c.make(dir); !unavailable.empty())
    GTEST_SKIP() << unavailable;
  const Outcome outcome = Run(InFolder(c.arguments, dir), InFolder(c.before, dir));
  EXPECT_EQ(outcome.exitCode, c.exitCode);
  EXPECT_EQ(WithoutSeriesLine(outcome.err), InFolder(c.err, dir));
  // symlink_status looks at the link itself. Following the links in a circle would give an error
  // and not a type.
  EXPECT_EQ(fs::symlink_status(dir / "cards").type(), c.cardsAfter);
  if (c.readBack) {
    EXPECT_TRUE(ReadFile(dir / c.readBack).starts_with("Вариант 1.1.\n"))
        << ReadFile(dir / c.readBack);
  }
}

// The names become parts of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, SpecialOutput, ::testing::ValuesIn(kSpecialOutputs),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The names of what is in the folder.
std::set<std::string> NamesIn(const fs::path& folder) {
  // A set, because a folder is listed in no fixed order. The names are kept as the bytes the file
  // system has, which the test of a name that is not UTF-8 depends on; folders inside are not
  // entered.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// One pair of spellings for one file: cards is the value of --cards, second is the option beside
// it and other is that option's value. before can change the folder, so that relative names are
// read from DIR.
struct OneFileCase {
  const char* name;
  Make make;  // in DIR
  const char* before;
  const char* cards;
  const char* second;  // the other option
  const char* other;
};

// Both outputs in one file would leave only the last: the command line is refused before
// anything is written, whatever the spellings, and whether the file is there yet or not.
TEST_F(VertikonCardsTest, TwoOutputsNamingOneFileAreRefused) {
  const auto nothing = [](const fs::path&) { return std::string(); };
  const auto file = [](const fs::path& d) {
    std::ofstream(d / "s.rtf") << "old";
    return std::string();
  };
  const OneFileCase cases[] = {
      {"the same name, new", nothing, "", "DIR/s.rtf", "--answers", "DIR/s.rtf"},
      {"./ before the name", file, "cd DIR && ", "s.rtf", "--answers", "./s.rtf"},
      {"./ before a new name", nothing, "cd DIR && ", "s.rtf", "--answers", "./s.rtf"},
      {"a relative and an absolute new name", nothing, "cd DIR && ", "s.rtf", "--answers",
       "DIR/s.rtf"},
      {"a new name and its folder's ..", nothing, "", "DIR/s.rtf", "--answers",
       "DIR/../place/s.rtf"},
      {"a new name in one folder under two names",
       [](const fs::path& d) {
         // Two folder names for one folder, and no s.rtf in it yet: there is no file to compare,
         // so the folders have to be.
         fs::create_directory(d / "real");
         fs::create_symlink("real", d / "link");
         return std::string();
       },
       "", "DIR/real/s.rtf", "--answers", "DIR/link/s.rtf"},
      {"the cards and the sheets, a relative and an absolute new name", nothing, "cd DIR && ",
       "s.pdf", "--sheets", "DIR/s.pdf"},
      {"a hard link",
       [&](const fs::path& d) {
         // Two full names that no resolving of links makes equal; only the identity of the file
         // shows that they are one.
         file(d);
         fs::create_hard_link(d / "s.rtf", d / "h.rtf");
         return std::string();
       },
       "", "DIR/s.rtf", "--answers", "DIR/h.rtf"},
      {"a symbolic link",
       [&](const fs::path& d) {
         // Here the file exists, so following the link leads to it. The next case has the same
         // link with nothing behind it.
         file(d);
         fs::create_symlink("s.rtf", d / "l.rtf");
         return std::string();
       },
       "", "DIR/l.rtf", "--answers", "DIR/s.rtf"},
      {"a symbolic link to a file not there yet",
       [](const fs::path& d) {
         // The link exists but its target does not: writing through it would create s.rtf, the
         // very name given to --cards.
         fs::create_symlink("s.rtf", d / "l.rtf");
         return std::string();
       },
       "", "DIR/s.rtf", "--answers", "DIR/l.rtf"},
  };
  for (const OneFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty folder. Its name is fixed, because one of the cases spells it
    // out in DIR/../place/s.rtf.
    const fs::path place = dir / "place";
    fs::remove_all(place);
    fs::create_directory(place);
    c.make(place);
    // Taken after make, so what the case itself prepared counts as the state to be kept.
    const auto before = testing::FilesUnder(place);
    const auto names = NamesIn(place);
    // The message is expected to quote both names as they were typed, not as they were resolved.
    const std::string cards = InFolder(c.cards, place), other = InFolder(c.other, place);
    const Outcome outcome =
        Run("--cards " + cards + " " + c.second + " " + other, InFolder(c.before, place));
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.err,
              "vertikon-cards: --cards \"" + cards + "\" и " + c.second + " \"" + other +
                  "\" называют один и тот же файл\n(vertikon-cards --help: справка)\n");
    EXPECT_EQ(testing::FilesUnder(place), before);
    EXPECT_EQ(NamesIn(place), names);
  }
}

// Text in which CARDS and ANSWERS stand for the cards and the answers of the seed 5.
struct StreamCase {
  const char* name;
  const char* script;  // see Script
  int exitCode;
  const char* err;                                         // after the series line
  std::vector<std::pair<const char*, const char*>> files;  // in DIR, what each holds after
  friend void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }
};

// The hard link made by ln shows how a file was written: put in place of the old one, the new file
// would leave link with the old bytes. >( ) runs beside the tool, so its script waits for cat
// before it ends and still returns the tool's own code, kept in s. 7>&- closes descriptor 7.
// Unlike two names of one file, which are refused, two names of one stream are accepted.
const StreamCase kStreamCases[] = {
    {"DevStdoutIntoAPipe",
     "TOOL --seed 5 --cards /dev/stdout --answers DIR/a | cat >DIR/read",
     0,
     "",
     {{"read", "CARDS"}, {"a", "ANSWERS"}}},
    // The file that standard output is open on gets the cards where the stream stands: it is
    // not replaced (another name of it still sees them) and what it held stays.
    {"DevStdoutAppendingToAFile",
     "echo old >DIR/read; ln DIR/read DIR/link; TOOL --seed 5 --cards /dev/stdout --answers DIR/a "
     ">>DIR/read",
     0,
     "",
     {{"read", "old\nCARDS"}, {"link", "old\nCARDS"}}},
    {"DevFdOneIntoATruncatedFile",
     "echo older >DIR/read; ln DIR/read DIR/link; TOOL --seed 5 --cards /dev/fd/1 --answers DIR/a "
     ">DIR/read",
     0,
     "",
     {{"read", "CARDS"}, {"link", "CARDS"}}},
    {"ProcessSubstitution",
     "TOOL --seed 5 --cards DIR/c --answers >(cat >DIR/read); s=$?; wait $!; exit $s",
     0,
     "",
     {{"read", "ANSWERS"}, {"c", "CARDS"}}},
    {"ProcSelfFdOfAnotherDescriptor",
     "echo old >DIR/read; TOOL --seed 5 --cards /proc/self/fd/3 --answers DIR/a 3>>DIR/read",
     0,
     "",
     {{"read", "old\nCARDS"}}},
    // One stream takes both, one after the other, as standard output does.
    {"BothIntoOneStream",
     "TOOL --seed 5 --cards /dev/stdout --answers /dev/fd/1 | cat >DIR/read",
     0,
     "",
     {{"read", "CARDSANSWERS"}}},
    {"ClosedDescriptor",
     "TOOL --seed 5 --cards /dev/fd/7 --answers DIR/a 7>&-",
     1,
     "vertikon-cards: Не удалось записать файл \"/dev/fd/7\": поток не открыт для записи\n",
     {{"a", ""}}},
    {"DescriptorOpenForReading",
     "echo old >DIR/read; TOOL --seed 5 --cards /dev/fd/3 --answers DIR/a 3<DIR/read",
     1,
     "vertikon-cards: Не удалось записать файл \"/dev/fd/3\": поток не открыт для записи\n",
     {{"read", "old\n"}, {"a", ""}}},
};

// Replaces the marks in turn: "old\nCARDS" becomes the old line followed by the cards. The search
// goes on behind the inserted bytes, so they are not searched for the same mark again.
std::string WithCards(std::string text, const std::string& cards, const std::string& answers) {
  for (const auto& [mark, bytes] : {std::pair{"CARDS", cards}, std::pair{"ANSWERS", answers}})
    for (std::size_t at = 0; (at = text.find(mark, at)) != std::string::npos; at += bytes.size())
      text.replace(at, std::string_view(mark).size(), bytes);
  return text;
}

class OpenStream : public VertikonCardsTest, public ::testing::WithParamInterface<StreamCase> {};

// A name of the caller's open descriptor is that stream: the tool writes into it, as into
// standard output for "-", and never replaces or looks beside what it points to.
TEST_P(OpenStream, IsWrittenIntoWhateverItIsOpenOn) {
  const StreamCase& c = GetParam();
  // A run into ordinary files gives the bytes to expect. It has the scripts' seed and, like them,
  // leaves all else at its defaults; its files have names that no script uses.
  ASSERT_EQ(Run("--seed 5 --cards " + (dir / "cards").string() + " --answers " +
                (dir / "answers").string())
                .exitCode,
            0);
  const std::string cards = ReadFile(dir / "cards"), answers = ReadFile(dir / "answers");
  const Outcome outcome = Script(c.script);
  EXPECT_EQ(outcome.exitCode, c.exitCode);
  EXPECT_EQ(WithoutSeriesLine(outcome.err), c.err);
  // The expected bytes are compared whole, so text added before or after the cards fails as well.
  for (const auto& [name, bytes] : c.files) {
    EXPECT_EQ(ReadFile(dir / name), WithCards(bytes, cards, answers)) << name;
  }
}

// These names, too, become parts of the test names and keep to letters and digits.
INSTANTIATE_TEST_SUITE_P(Names, OpenStream, ::testing::ValuesIn(kStreamCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A write that is killed halfway (here by the limit of a file's size) leaves no temporary
// file beside its targets, and the targets as they were.
TEST_F(VertikonCardsTest, AKilledWriteLeavesNothingBehind) {
  // A folder of its own, so that the list of names below holds only what the tool could have
  // touched.
  fs::create_directory(dir / "place");
  std::ofstream(dir / "place" / "c.txt") << "old cards";
  std::ofstream(dir / "place" / "a.txt") << "old answers";
  const auto before = testing::FilesUnder(dir / "place");
  // A file to replace, a new file, and two files to replace together. They can share one folder,
  // since no run may change it.
  for (const char* outputs : {"--cards DIR/place/c.txt", "--cards DIR/place/new.txt",
                              "--cards DIR/place/c.txt --answers DIR/place/a.txt"}) {
    SCOPED_TRACE(outputs);
    // 500 cards of 14 lines are 7000 lines, more than the 16 blocks a file may have, so the write
    // is cut off by SIGXFSZ. That signal can also leave a core file, which ulimit -c 0 prevents.
    const Outcome outcome =
        Script(std::string("ulimit -c 0; ulimit -f 16; TOOL --kind 1 --last 500 ") + outputs);
    // The shell reports a process ended by signal n as 128 + n. Any other code means that the
    // limit was not what stopped the run.
    EXPECT_EQ(outcome.exitCode, 128 + SIGXFSZ);
    EXPECT_EQ(testing::FilesUnder(dir / "place"), before);
    // The exact list excludes a temporary file and a half-written new.txt alike.
    EXPECT_EQ(NamesIn(dir / "place"), (std::set<std::string>{"a.txt", "c.txt"}));
  }
}

// The series code is what prints the cards again: without it on standard error the run
// fails before it writes anything.
TEST_F(VertikonCardsTest, ASeriesLineThatCannotBeWrittenFailsTheRun) {
  // Each write to the full device fails for lack of space, so the message with the series code
  // cannot be delivered.
  if (const std::string unavailable = testing::MakeFullDevice(dir / "full"); !unavailable.empty())
    GTEST_SKIP() << unavailable;
  // Only standard error is redirected to the device; DIR/c.txt itself could be written.
  const Outcome outcome = Script("TOOL --cards DIR/c.txt 2>DIR/full");
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_FALSE(fs::exists(dir / "c.txt"));
}

// A name is the bytes given, UTF-8 or not: written under another name, it could replace
// another file.
TEST_F(VertikonCardsTest, ANameThatIsNotUtf8IsWrittenUnderItsOwnBytes) {
  // The bytes ff and fe occur nowhere in UTF-8, so a conversion to text and back would not return
  // this name.
  const std::string name = "\xff\xfe.rtf";
  fs::create_directory(dir / "place");
  // The quotes keep the shell from reading the bytes as anything but a name.
  const Outcome outcome = Run("--cards '" + (dir / "place" / name).string() + "'");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  // The exact set: a file under a converted name would fail, alone or beside the right one.
  EXPECT_EQ(NamesIn(dir / "place"), std::set<std::string>{name});
  // The ending .rtf still chooses the format, though the rest of the name is not text.
  EXPECT_TRUE(ReadFile(dir / "place" / name).starts_with("{\\rtf1"));
}

TEST_F(VertikonCardsTest, AFullStandardOutputFailsAndSaysSo) {
  struct Case {
    const char* name;
    const char* arguments;
  };
  // The sizes differ on purpose in the first two: a long output can fail in the middle, while a
  // short one can stay in a buffer, so that its failure shows only when the buffer is flushed at
  // the end.
  const Case cases[] = {
      {"cards and answers", "--kind 4 --first 1 --last 500"},
      {"one short card", "--kind 1"},
      {"slot tables", "--kind 2 --slots"},
      {"help", "--help"},
  };
  const fs::path err = dir / "stderr";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Calls the program directly, because here its standard output must be the full device. Its
    // errors go to a file, to be read afterwards.
    const std::string command =
        std::string(VERTIKON_CARDS) + " " + c.arguments + " >/dev/full 2>" + err.string();
    const int status = std::system(command.c_str());
    // system returns a wait status, not the exit code; WEXITSTATUS takes the code out of it.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // One message for all four cases. The help prints no series line, and WithoutSeriesLine leaves
    // its text as it is.
    EXPECT_EQ(WithoutSeriesLine(ReadFile(err)),
              "vertikon-cards: Не удалось записать стандартный вывод\n");
  }
}

// A reader that closes its end of the pipe early (head) ends the run with a word and exit
// code 1, not by a signal, and the files of the run stay as they were: the streams are
// written before any file replaces its own.
TEST_F(VertikonCardsTest, AReaderThatClosesThePipeLeavesTheFilesAsTheyWere) {
  struct Case {
    const char* name;
    const char* arguments;
    const char* err;  // after the series line; "" for any message naming the stream
  };
  const Case cases[] = {
      {"cards on standard output", "--cards - --answers DIR/a.txt",
       "vertikon-cards: Не удалось записать стандартный вывод: читающая сторона канала "
       "закрыта\n"},
      {"cards on /dev/stdout", "--cards /dev/stdout --answers DIR/a.txt", ""},
      {"slot tables", "--slots", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, so that one case cannot spoil the start of the next.
    std::ofstream(dir / "a.txt") << "old answers";
    // The output must be far larger than a pipe can hold: a short one would fit in completely and
    // succeed before head closes its end after 100 bytes.
    const Outcome outcome = Script(std::string("TOOL --kind 4 --last 9999 ") + c.arguments +
                                   " | head -c 100 >/dev/null");
    // This is the tool's code and not that of head, which succeeds, so the test relies on Script
    // reporting a failure on the left side of a pipe. A tool ended by SIGPIPE would give 128 + 13
    // = 141.
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    const std::string err = WithoutSeriesLine(outcome.err);
    if (*c.err != '\0')
      EXPECT_EQ(err, c.err);
    else
      EXPECT_TRUE(err.starts_with("vertikon-cards: ") && err.ends_with("\n")) << err;
    EXPECT_EQ(ReadFile(dir / "a.txt"), "old answers");
  }
}

TEST_F(VertikonCardsTest, BadInputIsOneLineOnStandardErrorAndANonZeroExit) {
  const Outcome outcome = Run("--kind 9");
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_NE(outcome.err.find("вид действия 9"), std::string::npos) << outcome.err;
  // Help that was asked for goes to standard output, not to standard error.
  EXPECT_NE(Run("--help").out.find("--kind"), std::string::npos);
}

// The kinds and the maxima in the help come from the generator's tables.
TEST(ToolUsage, ListsEveryKindAndEveryMaximum) {
  // The expected lines are written out with their wrapping and the defaults in brackets, so a new
  // kind or maximum in the tables has to be entered here as well.
  const std::string usage = ToolUsage();
  for (const char* line : {
           "  --kind K       вид действия: 1 сложение, 2 вычитание, 3 сложение и вычитание,\n"
           "                 4 умножение, 5 деление, 6 умножение и деление, 7 все действия (1)\n",
           "  --max M        максимальное число: 100, 1000, 10000, 100000 или 1000000 (100)\n",
       })
    EXPECT_NE(usage.find(line), std::string::npos) << usage;
}

// --list gives scripts the kinds and the maxima without a run: the tables, not a message.
TEST_F(VertikonCardsTest, ListGivesTheKindsAndTheMaximaOfTheTables) {
  // Builds the two lines from the same tables: the kinds from 1 to kKindCount and then the maxima,
  // each separated by single spaces with none at the end.
  std::string kinds, maxima;
  for (int kind = 1; kind <= kKindCount; ++kind)
    kinds += (kinds.empty() ? "" : " ") + std::to_string(kind);
  for (const std::string_view maximum : kMaxNumberTexts)
    maxima += (maxima.empty() ? "" : " ") + std::string(maximum);
  const Outcome outcome = Run("--list");
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.out, kinds + "\n" + maxima + "\n");
  // No series line either: nothing is generated.
  EXPECT_EQ(outcome.err, "");
}

// The manual page lists the kinds and the maxima of the tables, words split over lines as
// the page wraps them.
TEST(ManualPage, ListsEveryKindAndEveryMaximum) {
  std::string page = ReadFile(VERTIKON_MANUAL_PAGE);
  // Each line end becomes a space, so a sentence is found wherever the page breaks it.
  std::replace(page.begin(), page.end(), '\n', ' ');
  // The whole sentence is built from the table, commas and final full stop included, so a missing,
  // renamed or surplus kind on the page fails.
  std::string kinds = "Вид действия:";
  for (int kind = 1; kind <= kKindCount; ++kind)
    kinds += " " + std::to_string(kind) + " " + std::string(FactsOf(kind)->nameInSentence) +
             (kind < kKindCount ? "," : ".");
  EXPECT_NE(page.find(kinds), std::string::npos) << kinds;
  std::string maxima = "Максимальное число:";
  // The first maximum follows a space, those in the middle a comma, and the last one "или", as in
  // "100, 1000, 10000, 100000 или 1000000".
  for (std::size_t i = 0; i < kMaxNumberTexts.size(); ++i)
    maxima += std::string(i == 0                           ? " "
                          : i + 1 < kMaxNumberTexts.size() ? ", "
                                                           : " или ") +
              std::string(kMaxNumberTexts[i]);
  EXPECT_NE(page.find(maxima + "."), std::string::npos) << maxima;
}

// name only labels a failure; message is the complete text of the error, not a part of it.
struct BadArguments {
  const char* name;
  std::vector<std::string> arguments;
  std::string message;
};

TEST(ParseToolArguments, RefusesBadInputNamingTheValue) {
  // The texts have no line end and no pointer to the help, which are not part of the exception.
  // Options that exclude each other are given in both orders across the cases, so a check made as
  // soon as one option is read would miss some of them.
  const BadArguments cases[] = {
      {"unknown option", {"--colour"}, "vertikon-cards: неизвестный параметр \"--colour\""},
      {"kind out of range",
       {"--kind", "0"},
       "vertikon-cards: вид действия 0 вне диапазона 1.." + std::to_string(kKindCount)},
      {"kind not a number",
       {"--kind", "x1"},
       "vertikon-cards: значение \"x1\" параметра --kind не является целым числом"},
      {"card too large",
       {"--first", "10000"},
       "vertikon-cards: номер карточки 10000 в параметре --first вне диапазона 1..9999"},
      {"card zero",
       {"--last", "0"},
       "vertikon-cards: номер карточки 0 в параметре --last вне диапазона 1..9999"},
      {"card with a fraction",
       {"--first", "1.5"},
       "vertikon-cards: значение \"1.5\" параметра --first не является целым числом"},
      {"maximum not in the list",
       {"--max", "500"},
       "vertikon-cards: максимальное число \"500\" не из списка 100, 1000, 10000, 100000, 1000000"},
      {"missing value", {"--seed"}, "vertikon-cards: у параметра --seed нет значения"},
      {"negative seed",
       {"--seed", "-1"},
       "vertikon-cards: значение \"-1\" параметра --seed не является целым числом"},
      {"answers beside slot tables",
       {"--slots", "--answers", "x.txt"},
       "vertikon-cards: параметр --answers не сочетается с --slots: ответов нет, таблица "
       "операндов пишется в --cards"},
      {"sheets beside slot tables",
       {"--sheets", "s.pdf", "--slots"},
       "vertikon-cards: параметр --sheets не сочетается с --slots: листов нет, таблица "
       "операндов пишется в --cards"},
      {"cards into no name",
       {"--cards", ""},
       "vertikon-cards: у параметра --cards пустое имя файла"},
      {"answers into no name",
       {"--answers", ""},
       "vertikon-cards: у параметра --answers пустое имя файла"},
      {"sheets into no name",
       {"--sheets", ""},
       "vertikon-cards: у параметра --sheets пустое имя файла"},
      {"last before first",
       {"--first", "5", "--last", "4"},
       "vertikon-cards: конечный номер 4 меньше начального 5"},
      {"numbers of no type",
       {"--numbers", "fractions"},
       "vertikon-cards: числа \"fractions\" - не integers и не decimals"},
      {"numbers beside a series",
       {"--series", EncodeSeries({1, 100, 1, 7}), "--numbers", "integers"},
       "vertikon-cards: --series заменяет --kind, --max, --numbers и --seed"},
      {"Moodle XML beside slot tables",
       {"--slots", "--moodle", "q.xml"},
       "vertikon-cards: параметр --moodle не сочетается с --slots: вопросов нет, таблица "
       "операндов пишется в --cards"},
      {"GIFT beside slot tables",
       {"--gift", "q.gift", "--slots"},
       "vertikon-cards: параметр --gift не сочетается с --slots: вопросов нет, таблица "
       "операндов пишется в --cards"},
      {"separate questions without Moodle XML",
       {"--gift", "q.gift", "--moodle-separate"},
       "vertikon-cards: параметр --moodle-separate действует только вместе с --moodle"},
      {"Moodle XML into no name",
       {"--moodle", ""},
       "vertikon-cards: у параметра --moodle пустое имя файла"},
      {"GIFT without a name", {"--gift"}, "vertikon-cards: у параметра --gift нет значения"},
      {"marking no file", {"--mark", ""}, "vertikon-cards: у параметра --mark пустое имя файла"},
      // --mark takes the cards from its file: an option of a run or of its outputs is
      // refused, the first one given named.
      {"marking beside a run",
       {"--first", "2", "--mark", "a.csv", "--kind", "3"},
       "vertikon-cards: параметр --first не сочетается с --mark: карточки берутся по кодам из "
       "файла ответов, а результаты выводятся на стандартный вывод"},
      {"marking beside an output",
       {"--mark", "a.csv", "--cards", "c.txt"},
       "vertikon-cards: параметр --cards не сочетается с --mark: карточки берутся по кодам из "
       "файла ответов, а результаты выводятся на стандартный вывод"},
      {"marking beside a series",
       {"--series", EncodeSeries({1, 100, 1, 7}), "--mark", "a.csv"},
       "vertikon-cards: параметр --series не сочетается с --mark: карточки берутся по кодам из "
       "файла ответов, а результаты выводятся на стандартный вывод"},
      {"marking beside a sheet option",
       {"--mark", "a.csv", "--no-blanks"},
       "vertikon-cards: параметр --no-blanks не сочетается с --mark: карточки берутся по кодам "
       "из файла ответов, а результаты выводятся на стандартный вывод"},
  };
  for (const auto& c : cases) {
    try {
      ParseToolArguments(c.arguments);
      // Reached only if nothing was thrown. It records the failure and goes on, so one accepted
      // case does not hide the others; an exception of another type is not caught here.
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const UsageError& error) {
      EXPECT_EQ(error.what(), c.message) << c.name;
    }
  }
}

TEST(ParseToolArguments, DefaultsAndValues) {
  // An empty command line is valid: card 1 of kind 1 with whole numbers up to 100. The seed stays
  // unset, which differs from a seed of 0.
  const ToolOptions defaults = ParseToolArguments({});
  EXPECT_EQ(defaults.kind, 1);
  EXPECT_EQ(defaults.first, 1);
  EXPECT_EQ(defaults.last, 1);
  EXPECT_EQ(defaults.maxNumber, "100");
  EXPECT_FALSE(defaults.seed.has_value());
  EXPECT_EQ(defaults.numberType, NumberType::Integers);
  // The seed is 2^64 - 1, the largest value of 64 bits, which a signed type could not hold.
  const ToolOptions options =
      ParseToolArguments({"--kind", "7", "--first", "12", "--max", "1000000", "--seed",
                          "18446744073709551615", "--slots", "--numbers", "decimals"});
  EXPECT_EQ(options.kind, 7);
  EXPECT_EQ(options.first, 12);
  EXPECT_EQ(options.last, 12);  // the first card alone
  EXPECT_EQ(options.maxNumber, "1000000");
  EXPECT_EQ(options.seed, 18446744073709551615ULL);
  EXPECT_TRUE(options.slots);
  EXPECT_EQ(options.numberType, NumberType::DecimalFractions);
  EXPECT_EQ(ParseToolArguments({"--numbers", "integers"}).numberType, NumberType::Integers);
  // "-" is taken as the value of --mark although it begins like an option, and --help beside it is
  // not refused as an option of a run would be.
  EXPECT_EQ(ParseToolArguments({"--mark", "-", "--help"}).markPath, "-");
}

TEST(ParseToolArguments, AClassAndItsJournalGoWithTheSheets) {
  // The QR code is on unless --no-qr turns it off, and a class and a journal are optional.
  const ToolOptions plain = ParseToolArguments({"--sheets", "s.pdf"});
  EXPECT_TRUE(plain.sheetOptions.qrCode);
  EXPECT_EQ(plain.classPath, "");
  // last is 1 both by default and after --last 1; only this flag tells the two apart.
  EXPECT_FALSE(plain.lastGiven);
  const ToolOptions options = ParseToolArguments(
      {"--sheets", "s.pdf", "--no-qr", "--class", "5б.csv", "--data", "j.sqlite", "--last", "9"});
  EXPECT_FALSE(options.sheetOptions.qrCode);
  EXPECT_EQ(options.classPath, "5б.csv");
  EXPECT_EQ(options.dataPath, "j.sqlite");
  EXPECT_TRUE(options.lastGiven);
  // The first element names its type, and the braces of the second take theirs from it. The cases
  // are an option that needs --sheets and an empty name beside a valid --sheets.
  for (const auto& [arguments, message] :
       {std::pair<std::vector<std::string>, std::string>{
            {"--no-qr"}, "vertikon-cards: параметр --no-qr действует только вместе с --sheets"},
        {{"--sheets", "s.pdf", "--class", ""},
         "vertikon-cards: у параметра --class пустое имя файла"}}) {
    try {
      ParseToolArguments(arguments);
      // There is no name in these cases, so the expected message says which of them was accepted.
      ADD_FAILURE() << message << ": accepted";
    } catch (const UsageError& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
}

}  // namespace
}  // namespace vertikon
