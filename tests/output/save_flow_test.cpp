/*
 * Runs the save of cards and answers against scripted dialogs and checks the files on disk, the
 * dialogs shown and the error text. The fixture generates a pair of panes and a temporary folder,
 * and a test hands both panes to SaveCardsAndAnswers with a ScriptedDialogs whose answers are the
 * paths, or a cancel, for the cards first and the answers second. Faults are made either before
 * the call or from the whileShown hook, which runs between the proposal of a name and its
 * confirmation. Tables of cases cover the abbreviations and file stems that the proposed names are
 * built from.
 */
#include "save_flow.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "file_faults.h"
#include "file_helpers.h"
#include "generated_cards.h"
#include "rtf_reader.h"
#include "rtf_writer.h"

namespace vertikon {
namespace {

using testing::ReadFile;
using testing::ReadRtf;
using testing::TempFolder;
using testing::WriteFile;

struct AbbreviationCase {
  int kind;
  const char* integers;
  const char* decimalFractions;
};

TEST(KindAbbreviation, NamesEveryKindUnderBothNumberTypes) {
  const std::vector<AbbreviationCase> table = {
      {1, "СЦЧ", "СДД"}, {2, "ВЦЧ", "ВДД"},   {3, "СВЦЧ", "СВДД"},   {4, "УЦЧ", "УДД"},
      {5, "ДЦЧ", "ДДД"}, {6, "УДЦЧ", "УДДД"}, {7, "АДсЦЧ", "АДсДД"},
  };
  for (const auto& row : table) {
    EXPECT_EQ(KindAbbreviation(row.kind, NumberType::Integers), row.integers) << row.kind;
    EXPECT_EQ(KindAbbreviation(row.kind, NumberType::DecimalFractions), row.decimalFractions)
        << row.kind;
  }
  // 0 and 8 lie just outside the table's 1 to 7 and must give an empty string, which is what
  // FileStem's cases without an operation build on.
  EXPECT_EQ(KindAbbreviation(0, NumberType::Integers), "");
  EXPECT_EQ(KindAbbreviation(8, NumberType::Integers), "");
}

struct StemCase {
  const char* name;
  SaveControls controls;
  const char* stem;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure;
  // without it the struct would be shown as raw bytes.
  friend void PrintTo(const StemCase& c, std::ostream* os) { *os << c.name; }
};

class FileStemOf : public ::testing::TestWithParam<StemCase> {};

TEST_P(FileStemOf, Controls) { EXPECT_EQ(FileStem(GetParam().controls), GetParam().stem); }

constexpr auto kIntegers = NumberType::Integers;

// A stem is the abbreviation, the maximum and the card range, joined as "СЦЧ_1000_1-30". A part
// not chosen becomes empty but its underscore stays, so kind 4 without a number type gives
// "_100_1-1". Card numbers are neither clamped nor reordered: 12345 and -3 give "12345--3", where
// the second hyphen is the minus sign. The names end up in the test names, so they must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileStemOf,
    ::testing::Values(
        StemCase{"AdditionIntegers1000Cards1To30", {1, kIntegers, "1000", 1, 30}, "СЦЧ_1000_1-30"},
        StemCase{"AllOperationsDecimalFractions",
                 {7, NumberType::DecimalFractions, "1000000", 125, 9999},
                 "АДсДД_1000000_125-9999"},
        StemCase{"NoOperationChosen", {0, kIntegers, "100", 1, 1}, "_100_1-1"},
        StemCase{"NoNumberTypeChosen", {4, std::nullopt, "100", 1, 1}, "_100_1-1"},
        StemCase{"NoMaxNumberChosen", {5, kIntegers, "", 3, 4}, "ДЦЧ__3-4"},
        StemCase{"CardNumbersOutsideTheRangeAsTheFieldsGiveThem",
                 {3, kIntegers, "100", 12345, -3},
                 "СВЦЧ_100_12345--3"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Plays the user's part: answers each dialog from a script and remembers what it saw.
class ScriptedDialogs final : public SaveDialogs {
 public:
  // The defaulted comparison lets a test check the whole sequence of dialogs at once. The suffix
  // is a view and owns nothing, so the characters it points at must outlive the record.
  struct Shown {
    std::string title;
    std::string proposedName;
    std::string_view suffix;  // of the format offered
    friend bool operator==(const Shown&, const Shown&) = default;
  };

  explicit ScriptedDialogs(std::deque<std::optional<std::string>> answers)
      : answers_(std::move(answers)) {}

  // The dialog is recorded before the script is checked, so an unexpected one still appears in
  // shown. Running out of answers throws std::logic_error, which the handlers for FileWriteError
  // in these tests do not catch, so the test fails instead of taking it for a failed save. An
  // answer of nullopt stands for Cancel.
  std::optional<std::string> AskForFile(const std::string& title, const std::string& proposedName,
                                        const FileType& format) override {
    shown.push_back({title, proposedName, format.suffix});
    if (answers_.empty()) throw std::logic_error("an unexpected dialog");
    // The record was pushed above, so the size is already this dialog's number: 1 for the first.
    // The hook is optional, and calling an empty std::function would throw.
    if (whileShown) whileShown(shown.size());
    // A copy, because pop_front destroys the element that front refers to.
    auto answer = answers_.front();
    answers_.pop_front();
    return answer;
  }

  std::vector<Shown> shown;
  // What happens while the n-th dialog (from 1) is open, before the user confirms.
  std::function<void(std::size_t)> whileShown;

 private:
  std::deque<std::optional<std::string>> answers_;
};

// These must agree with what SetUp generates, kind 1, cards 1 to 30, maximum 1000, or the proposed
// names would describe other cards.
const SaveControls kControls{1, kIntegers, "1000", 1, 30};
// The proposed name is the stem of kControls plus a word for the pane; the extension is not part
// of it and reaches the dialog as the format's suffix.
const ScriptedDialogs::Shown kCardsDialog{"Сохранение карточек", "СЦЧ_1000_1-30_примеры", "rtf"};
const ScriptedDialogs::Shown kAnswersDialog{"Сохранение ответов", "СЦЧ_1000_1-30_ответы", "rtf"};

class SaveCardsAndAnswersTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so no test sees panes or files left by another.
  void SetUp() override { testing::Generate(run_, 1, 1, 30, "1000"); }
  PaneContent Cards() const { return run_.cards.Content(); }
  PaneContent Answers() const { return run_.answers.Content(); }

  testing::GeneratedCards run_;
  TempFolder folder_;
};

TEST_F(SaveCardsAndAnswersTest, WritesBothPanesAsRtfThatReadsBackAsThePanes) {
  const std::string cardsPath = folder_ / "СЦЧ_1000_1-30_примеры.rtf";
  const std::string answersPath = folder_ / "СЦЧ_1000_1-30_ответы.rtf";
  ScriptedDialogs dialogs({cardsPath, answersPath});
  SaveCardsAndAnswers(dialogs, kControls, Cards(), Answers(), kRtfFormat);

  EXPECT_EQ(dialogs.shown, (std::vector{kCardsDialog, kAnswersDialog}));
  // The Cyrillic names are UTF-8 on disk.
  EXPECT_TRUE(
      std::filesystem::exists(folder_.Path() /
                              "\xD0\xA1\xD0\xA6\xD0\xA7_1000_1-30_\xD0\xBE\xD1\x82\xD0\xB2\xD0\xB5"
                              "\xD1\x82\xD1\x8B.rtf"));
  // Comparing with WriteRtf shows that the bytes reach the disk unchanged, but a fault in the
  // writer would be on both sides; reading the file back and comparing it with the pane covers
  // that.
  EXPECT_EQ(ReadFile(cardsPath), WriteRtf(Cards()));
  EXPECT_EQ(ReadRtf(ReadFile(cardsPath)).Content(), Cards());
  EXPECT_EQ(ReadRtf(ReadFile(answersPath)).Content(), Answers());
}

TEST_F(SaveCardsAndAnswersTest, CancellingTheCardsStillAsksForTheAnswers) {
  const std::string answersPath = folder_ / "a.rtf";
  ScriptedDialogs dialogs({std::nullopt, answersPath});
  SaveCardsAndAnswers(dialogs, kControls, Cards(), Answers(), kRtfFormat);
  EXPECT_EQ(dialogs.shown, (std::vector{kCardsDialog, kAnswersDialog}));
  EXPECT_EQ(ReadFile(answersPath), WriteRtf(Answers()));
  // The default-constructed iterator is the end, so the distance counts the folder's entries: the
  // answers file alone, nothing for the cancelled cards.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1);
}

TEST_F(SaveCardsAndAnswersTest, CancellingBothWritesNothing) {
  ScriptedDialogs dialogs({std::nullopt, std::nullopt});
  SaveCardsAndAnswers(dialogs, kControls, Cards(), Answers(), kRtfFormat);
  EXPECT_EQ(dialogs.shown.size(), 2u);
  EXPECT_TRUE(std::filesystem::is_empty(folder_.Path()));
}

TEST_F(SaveCardsAndAnswersTest, AnotherFormatIsOfferedByBothDialogsAndWritesBothFiles) {
  ScriptedDialogs dialogs({folder_ / "c.txt", folder_ / "a.txt"});
  SaveCardsAndAnswers(dialogs, kControls, Cards(), Answers(), kPlainTextFormat);
  // The title and the proposed name stay as for RTF; the suffix alone follows the format.
  EXPECT_EQ(dialogs.shown, (std::vector<ScriptedDialogs::Shown>{
                               {kCardsDialog.title, kCardsDialog.proposedName, "txt"},
                               {kAnswersDialog.title, kAnswersDialog.proposedName, "txt"}}));
  EXPECT_EQ(ReadFile(folder_ / "c.txt"), run_.cards.Text());
  EXPECT_EQ(ReadFile(folder_ / "a.txt"), run_.answers.Text());
}

TEST_F(SaveCardsAndAnswersTest, EmptyPanesGiveDocumentsWithoutText) {
  ScriptedDialogs dialogs({folder_ / "c.rtf", folder_ / "a.rtf"});
  // An empty pane is no reason to skip a dialog or a file: both documents are written and must be
  // readable as RTF.
  SaveCardsAndAnswers(dialogs, kControls, PaneContent{}, PaneContent{}, kRtfFormat);
  for (const char* name : {"c.rtf", "a.rtf"}) {
    const auto read = ReadRtf(ReadFile(folder_ / name));
    EXPECT_TRUE(read.paragraphs.empty());
    EXPECT_EQ(read.trailingText, "");
  }
}

TEST_F(SaveCardsAndAnswersTest, ConfirmedReplaceOverwritesTheWholeFile) {
  const std::string cardsPath = folder_ / "c.rtf";
  // 1 << 20 is 1,048,576 bytes. A write that went over the old file without cutting it would leave
  // a tail of x after the document, and the comparison below would fail.
  WriteFile(cardsPath, std::string(1 << 20, 'x'));  // longer than the new document
  ScriptedDialogs dialogs({cardsPath, std::nullopt});
  SaveCardsAndAnswers(dialogs, kControls, Cards(), Answers(), kRtfFormat);
  EXPECT_EQ(ReadFile(cardsPath), WriteRtf(Cards()));
}

// The message names the file, so the user knows which of the two failed.
void ExpectFailureNaming(const std::function<void()>& save, const std::string& path) {
  // ADD_FAILURE records the failure without throwing, so the handler is not entered for it.
  // Exceptions of other types pass through and fail the test in GoogleTest itself.
  try {
    save();
    ADD_FAILURE() << "the save did not fail";
  } catch (const FileWriteError& error) {
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
  }
}

TEST_F(SaveCardsAndAnswersTest, FolderOfTheCardsNameFailsAndSkipsTheAnswersDialog) {
  const std::string cardsPath = folder_ / "c.rtf";
  std::filesystem::create_directory(cardsPath);
  // The file inside shows afterwards that the folder was neither replaced nor emptied to make room
  // for the document.
  WriteFile(folder_ / "c.rtf/inside", "kept");
  ScriptedDialogs dialogs({cardsPath});
  ExpectFailureNaming(
      [&] { SaveCardsAndAnswers(dialogs, kControls, Cards(), Answers(), kRtfFormat); }, cardsPath);
  EXPECT_EQ(dialogs.shown, (std::vector{kCardsDialog}));
  EXPECT_TRUE(std::filesystem::is_directory(cardsPath));
  EXPECT_EQ(ReadFile(folder_ / "c.rtf/inside"), "kept");
}

TEST_F(SaveCardsAndAnswersTest, UnwritableFolderLeavesTheOldFileByteForByte) {
  const std::filesystem::path locked = folder_.Path() / "locked";
  std::filesystem::create_directory(locked);
  const std::string cardsPath = (locked / "c.rtf").string();
  const std::string old = "{\\rtf1 old cards}\n";
  // Written before the folder is locked, since creating it would fail afterwards.
  WriteFile(cardsPath, old);
  chmod(cardsPath.c_str(), 0666);  // the file itself may be written, its folder not
  chmod(locked.c_str(), 0555);
  ScriptedDialogs dialogs({cardsPath});
  {
    // Root is not bound by permission bits, so the save runs as an ordinary user for this block;
    // where that can't be arranged the test is skipped, because the save would succeed.
    testing::UnprivilegedUser unprivileged;
    if (!unprivileged.PermissionsApply()) GTEST_SKIP() << testing::kStillRoot;
    ExpectFailureNaming(
        [&] { SaveCardsAndAnswers(dialogs, kControls, Cards(), Answers(), kRtfFormat); },
        cardsPath);
  }
  // Gives the folder its write permission back, without which its entries can't be deleted.
  chmod(locked.c_str(), 0755);
  EXPECT_EQ(dialogs.shown, (std::vector{kCardsDialog}));
  EXPECT_EQ(ReadFile(cardsPath), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(locked), {}), 1)
      << "a temporary file was left behind";
}

TEST_F(SaveCardsAndAnswersTest, FailedAnswersKeepTheSavedCards) {
  const std::string cardsPath = folder_ / "c.rtf";
  // The folder is never created, so the second write fails after the first has finished; the saved
  // cards must not be rolled back.
  const std::string answersPath = folder_ / "missing-folder/a.rtf";
  ScriptedDialogs dialogs({cardsPath, answersPath});
  ExpectFailureNaming(
      [&] { SaveCardsAndAnswers(dialogs, kControls, Cards(), Answers(), kRtfFormat); },
      answersPath);
  EXPECT_EQ(ReadFile(cardsPath), WriteRtf(Cards()));
}

// The file system fails between a dialog and its write: the error names the file, every
// file stays byte for byte as it was, no temporary file is left, and after the cards the
// answers dialog is not shown.
struct SaveFaultCase {
  testing::WriteFaultCase fault;
  bool inTheAnswers;  // the fault strikes in the answers dialog, after the cards were saved
  friend void PrintTo(const SaveFaultCase& c, std::ostream* os) {
    *os << c.fault.name << (c.inTheAnswers ? " in the answers" : " in the cards");
  }
};

// The base already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SaveFault : public SaveCardsAndAnswersTest,
                  public ::testing::WithParamInterface<SaveFaultCase> {};

TEST_P(SaveFault, NamesTheFileAndLeavesEveryFileAsItWas) {
  const SaveFaultCase& c = GetParam();
  const std::string cardsPath = folder_ / "c.rtf";
  testing::FaultyFolder folder(c.fault.fault, "target.rtf", "{\\rtf1 old}\n");
  if (!folder.Unavailable().empty()) GTEST_SKIP() << folder.Unavailable();
  std::map<std::string, std::string> before;
  // For a fault in the answers the cards go to the healthy folder_ and the target is the second
  // answer. For a fault in the cards the target is the first answer, and the second must stay
  // unused.
  ScriptedDialogs dialogs({c.inTheAnswers ? cardsPath : folder.Target(), folder.Target()});
  dialogs.whileShown = [&](std::size_t dialog) {
    if (dialog != (c.inTheAnswers ? 2u : 1u)) return;
    folder.Strike();
    // Taken after the strike, so that what the fault itself did to the folder counts as the state
    // to be kept.
    before = testing::FilesUnder(folder.Root());
  };
  // Stays in place if nothing is thrown, so a save that wrongly succeeds shows up as a mismatch of
  // messages.
  std::string message = "<no error>";
  try {
    SaveCardsAndAnswers(dialogs, kControls, Cards(), Answers(), kRtfFormat);
  } catch (const FileWriteError& error) {
    message = error.what();
  }
  // The fault is lifted before the folder is listed again for the comparison.
  folder.Heal();
  EXPECT_EQ(message, testing::WriteFailure(folder.Target(), c.fault.reason));
  EXPECT_EQ(testing::FilesUnder(folder.Root()), before);
  EXPECT_EQ(dialogs.shown.size(), c.inTheAnswers ? 2u : 1u);
  if (c.inTheAnswers) {
    EXPECT_EQ(ReadFile(cardsPath), WriteRtf(Cards()));
  }
}

// Pairs each fault with both dialogs, so n faults give 2n cases.
std::vector<SaveFaultCase> SaveFaultCases() {
  std::vector<SaveFaultCase> cases;
  for (const testing::WriteFaultCase& fault : testing::kWriteFaults)
    for (const bool inTheAnswers : {false, true}) cases.push_back({fault, inTheAnswers});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFault, ::testing::ValuesIn(SaveFaultCases()),
                         [](const auto& testInfo) {
                           return std::string(testInfo.param.fault.name) +
                                  (testInfo.param.inTheAnswers ? "InTheAnswers" : "InTheCards");
                         });

TEST_F(SaveCardsAndAnswersTest, AFileThatVanishedWhileTheDialogWasOpenIsWrittenWhole) {
  const std::string cardsPath = folder_ / "c.rtf";
  WriteFile(cardsPath, "{\\rtf1 old}\n");
  ScriptedDialogs dialogs({cardsPath, std::nullopt});
  dialogs.whileShown = [&](std::size_t dialog) {
    // The old file exists when the dialog opens and is gone when the write starts, so the save
    // must not depend on finding it.
    if (dialog == 1) std::filesystem::remove(cardsPath);
  };
  SaveCardsAndAnswers(dialogs, kControls, Cards(), Answers(), kRtfFormat);
  EXPECT_EQ(ReadFile(cardsPath), WriteRtf(Cards()));
}

// A name typed in the dialog for the program's open stream is written into where the stream
// stands, and the file it is open on is not replaced; a FIFO that nobody reads from is
// refused at once rather than freezing the window (should it wait, a reader is let in after
// 20 s, so that the test fails rather than hangs).
TEST_F(SaveCardsAndAnswersTest, AnOpenStreamIsWrittenIntoAndAFifoWithoutAReaderRefused) {
  const std::string log = folder_ / "log";
  WriteFile(log, "old\n");
  // O_APPEND sends each write to the end of the log, which is why "old\n" must still precede the
  // document below.
  const int descriptor = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  const std::string fifo = folder_ / "fifo";
  if (const std::string unavailable = testing::MakeFifo(fifo); !unavailable.empty())
    GTEST_SKIP() << unavailable;
  // /proc/self names the process, not the thread, so the worker started below reaches the same
  // descriptor.
  ScriptedDialogs dialogs({"/proc/self/fd/" + std::to_string(descriptor), fifo});
  // launch::async forces a separate thread; a deferred task would run inside get() and the time
  // limit could not work.
  auto save = std::async(std::launch::async, [&]() -> std::string {
    try {
      SaveCardsAndAnswers(dialogs, kControls, Cards(), Answers(), kRtfFormat);
      return "<no error>";
    } catch (const FileWriteError& error) {
      return error.what();
    }
  });
  if (save.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
    ADD_FAILURE() << "waited for a reader";
    // Opening the FIFO for reading releases a writer blocked on it, so that get() below can
    // return.
    ReadFile(fifo);
  }
  // get() waits for the worker to end, so it must come before the descriptor is closed.
  EXPECT_EQ(save.get(), testing::WriteFailure(fifo, "из канала никто не читает"));
  ::close(descriptor);
  EXPECT_EQ(ReadFile(log), "old\n" + WriteRtf(Cards()));
  EXPECT_EQ(testing::FilesUnder(folder_.Path()).size(), 1u);  // the log alone, no file beside
}

}  // namespace
}  // namespace vertikon
