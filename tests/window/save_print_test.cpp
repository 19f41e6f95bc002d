// Save and Print from the window: the buttons reach the output floor with the controls as
// they are at that moment and the panes as they are.

#include <QComboBox>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "file_faults.h"
#include "generated_cards.h"
#include "rtf_writer.h"
#include "save_flow.h"
#include "spin_edit.h"
#include "window_fixture.h"

namespace vertikon {
namespace {

// Clicks the main window's Save and Print buttons and checks the files, dialog questions and error
// messages that follow. GenerateAdditionCards first sets the controls and fills the panes; a
// ScriptedDialogs or a printer callback, installed before the click, then plays the user's part.
// Saved files are compared byte for byte with WriteRtf's output for the same cards generated
// without a window. Messages the window shows gather in errors_, so a test also proves that
// nothing, or just the expected text, was reported. The failure tests check besides that panes,
// files and the Save button come through unchanged.
std::string ReadBytes(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Answers each dialog with the next path ("" cancels) and records what it was asked.
class ScriptedDialogs final : public SaveDialogs {
 public:
  // Answers are used in the order of the questions; when the list runs out, further dialogs are
  // cancelled, so an empty list cancels them all.
  explicit ScriptedDialogs(std::vector<std::string> answers) : answers_(std::move(answers)) {}
  std::optional<std::string> AskForFile(const std::string& title, const std::string& proposedName,
                                        const FileType& format) override {
    // Recorded before the answer is looked up, because the size of the list then gives the number
    // of this question: on the first call it is 1 and answers_[0] is taken.
    asked.push_back(title + " | " + proposedName + " | " + FileFilter(format));
    if (whileShown) whileShown();
    // With two answers, a third question makes the size 3, which is past the list, and gets the
    // empty string that means cancel.
    const std::string answer = asked.size() <= answers_.size() ? answers_[asked.size() - 1] : "";
    if (answer.empty()) return std::nullopt;
    return answer;
  }
  std::vector<std::string> asked;
  std::function<void()> whileShown;  // before the user confirms

 private:
  std::vector<std::string> answers_;
};

class SavePrintTest : public WindowTest {
 protected:
  // Addition, maximum 1000, cards 1 to 30, generated with the window's fixed seed.
  void GenerateAdditionCards(bool decimals = false) {
    TForm1& window = Window();
    if (decimals) ClickRadio(window.RadioButton9);
    // Entry 1 is the maximum of 1000 that appears in the proposed file names; entry 4, chosen in a
    // later test, appears there as 1000000.
    window.ComboBox1->setCurrentIndex(1);
    window.SpinEdit1->setText(QStringLiteral("1"));
    window.SpinEdit2->setText(QStringLiteral("30"));
    ClickRadio(window.RadioButton1);
    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    ASSERT_TRUE(window.BitBtn2->isEnabled());
  }

  QString Path(const char* name) const { return files_.filePath(QString::fromUtf8(name)); }

  // Each test gets its own folder, removed with the fixture, so a file found in it was written by
  // that test.
  QTemporaryDir files_;
};

TEST_F(SavePrintTest, SaveWritesBothPanesAsTheToolWouldUnderTheProposedNames) {
  GenerateAdditionCards();
  ScriptedDialogs dialogs({Path("карточки.rtf").toStdString(), Path("ответы.rtf").toStdString()});
  Window().SetSaveDialogs(&dialogs);
  QTest::mouseClick(Window().BitBtn2, Qt::LeftButton);

  // The streamed message is evaluated only when the check fails, that is when the list has a first
  // element, so front() is not called on an empty list.
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  // The names are built from the controls: maximum 1000 and cards 1 to 30 give 1000_1-30, and the
  // ending tells the cards from the answers. Comparing the whole list also fixes the order of the
  // dialogs.
  EXPECT_EQ(dialogs.asked,
            (std::vector<std::string>{
                "Сохранение карточек | СЦЧ_1000_1-30_примеры | Текст в формате RTF (*.rtf)",
                "Сохранение ответов | СЦЧ_1000_1-30_ответы | Текст в формате RTF (*.rtf)",
            }));
  // The same cards in memory panes, as the headless tool makes them.
  testing::GeneratedCards run;
  // These arguments must repeat what GenerateAdditionCards sets in the window; a difference in
  // range or maximum would make the byte comparison fail.
  testing::Generate(run, kAddition, 1, 30, "1000", 7);
  EXPECT_EQ(ReadBytes(Path("карточки.rtf")), WriteRtf(run.cards.Content()));
  EXPECT_EQ(ReadBytes(Path("ответы.rtf")), WriteRtf(run.answers.Content()));
}

TEST_F(SavePrintTest, DecimalCardsAreSavedUnderTheirOwnNames) {
  GenerateAdditionCards(true);
  ScriptedDialogs dialogs({Path("дроби.rtf").toStdString(), Path("ответы.rtf").toStdString()});
  Window().SetSaveDialogs(&dialogs);
  QTest::mouseClick(Window().BitBtn2, Qt::LeftButton);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  // Against the integer test just the prefix differs, СДД in place of СЦЧ; maximum and range are
  // the same.
  EXPECT_EQ(dialogs.asked,
            (std::vector<std::string>{
                "Сохранение карточек | СДД_1000_1-30_примеры | Текст в формате RTF (*.rtf)",
                "Сохранение ответов | СДД_1000_1-30_ответы | Текст в формате RTF (*.rtf)",
            }));
  testing::GeneratedCards run;
  // The number type here has to match the radio button clicked by GenerateAdditionCards(true).
  testing::Generate(run, kAddition, 1, 30, "1000", 7, NumberType::DecimalFractions);
  EXPECT_EQ(ReadBytes(Path("дроби.rtf")), WriteRtf(run.cards.Content()));
  EXPECT_EQ(ReadBytes(Path("ответы.rtf")), WriteRtf(run.answers.Content()));
}

TEST_F(SavePrintTest, TheNamesFollowTheControlsAtTheMomentOfSaving) {
  GenerateAdditionCards();
  // Changed after the cards were generated for 1000. The names below say 1000000, so they come
  // from the controls and not from the generated cards.
  Window().ComboBox1->setCurrentIndex(4);
  Window().SpinEdit1->setText(QStringLiteral("-"));
  // No answers, so both dialogs are cancelled. Two questions are still expected: cancelling the
  // cards does not stop the question about the answers, unlike a failed save.
  ScriptedDialogs dialogs({});
  Window().SetSaveDialogs(&dialogs);
  QTest::mouseClick(Window().BitBtn2, Qt::LeftButton);
  EXPECT_EQ(dialogs.asked,
            (std::vector<std::string>{
                "Сохранение карточек | СЦЧ_1000000_1-30_примеры | Текст в формате RTF (*.rtf)",
                "Сохранение ответов | СЦЧ_1000000_1-30_ответы | Текст в формате RTF (*.rtf)",
            }));
  // Typing the lone sign was reported by the field's change handler, not by the save.
  EXPECT_EQ(errors_, (std::vector<std::string>{"'-' is not a valid integer value"}));
}

TEST_F(SavePrintTest, AFailedSaveOfTheCardsIsShownAndSkipsTheAnswers) {
  GenerateAdditionCards();
  // A folder that already bears the target's name makes the write fail without touching
  // permissions or the disk.
  ASSERT_TRUE(QDir(files_.path()).mkdir(QStringLiteral("папка.rtf")));
  const std::vector<std::string> before = ParagraphTexts(*Window().RichEdit1);
  // The second path is supplied although it should not be asked for: if the save went on, the
  // answers file would appear and the checks below would catch it.
  ScriptedDialogs dialogs({Path("папка.rtf").toStdString(), Path("ответы.rtf").toStdString()});
  Window().SetSaveDialogs(&dialogs);
  QTest::mouseClick(Window().BitBtn2, Qt::LeftButton);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find(Path("папка.rtf").toStdString()), std::string::npos) << errors_[0];
  EXPECT_EQ(dialogs.asked.size(), 1u);
  EXPECT_FALSE(QFileInfo::exists(Path("ответы.rtf")));
  EXPECT_EQ(ParagraphTexts(*Window().RichEdit1), before);
  EXPECT_TRUE(Window().BitBtn2->isEnabled());
}

class SaveFaultInTheWindow : public SavePrintTest,
                             public ::testing::WithParamInterface<testing::WriteFaultCase> {};

// The file system fails while the cards dialog is open: the message names the file, every
// file stays as it was, and the window keeps its panes and its Save button.
TEST_P(SaveFaultInTheWindow, IsShownAndKeepsThePanesAndTheFiles) {
  GenerateAdditionCards();
  // The target exists beforehand with old content, so the test can see whether a failed save
  // damaged or replaced it.
  testing::FaultyFolder folder(GetParam().fault, "карточки.rtf", "{\\rtf1 old}\n");
  // Some faults cannot be produced on every machine; the test is then skipped with the reason
  // instead of failing.
  if (!folder.Unavailable().empty()) GTEST_SKIP() << folder.Unavailable();
  const std::vector<std::string> cards = ParagraphTexts(*Window().RichEdit1);
  const std::vector<std::string> answers = ParagraphTexts(*Window().RichEdit2);
  ScriptedDialogs dialogs({folder.Target(), Path("ответы.rtf").toStdString()});
  std::map<std::string, std::string> before;
  // The snapshot is taken after the fault strikes, so changes made by the fault itself are not
  // blamed on the save. The lambda holds references to folder and before, which must outlive the
  // click.
  dialogs.whileShown = [&] {
    folder.Strike();
    before = testing::FilesUnder(folder.Root());
  };
  Window().SetSaveDialogs(&dialogs);
  QTest::mouseClick(Window().BitBtn2, Qt::LeftButton);
  folder.Heal();
  EXPECT_EQ(errors_,
            (std::vector<std::string>{testing::WriteFailure(folder.Target(), GetParam().reason)}));
  EXPECT_EQ(testing::FilesUnder(folder.Root()), before);
  EXPECT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(ParagraphTexts(*Window().RichEdit1), cards);
  EXPECT_EQ(ParagraphTexts(*Window().RichEdit2), answers);
  EXPECT_TRUE(Window().BitBtn2->isEnabled());
}

// The case's name becomes part of the test's name, so it must be unique and made of characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Faults, SaveFaultInTheWindow, ::testing::ValuesIn(testing::kWriteFaults),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SavePrintTest, PrintSendsThePanesToTheChosenPrinterAndCancelPrintsNothing) {
  GenerateAdditionCards();
  int asked = 0;
  // Returning false stands for Cancel. The counter shows that the choice is offered once for a
  // click, not once for each pane.
  Window().SetPrinterChoice([&](QPrinter&) {
    ++asked;
    return false;
  });
  QTest::mouseClick(Window().BitBtn3, Qt::LeftButton);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(errors_.empty());

  const QString pdf = Path("задание.pdf");
  // The callback turns the printer it is given into a PDF writer, so the test needs no real
  // printer. It refers to pdf, which must live until the click is done.
  Window().SetPrinterChoice([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  });
  QTest::mouseClick(Window().BitBtn3, Qt::LeftButton);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  // Both jobs went to the one file; the answers job, printed last, is what it holds.
  EXPECT_GT(QFileInfo(pdf).size(), 0);
}

}  // namespace
}  // namespace vertikon
