// Save and Print from the window: the buttons reach the output floor with the controls as
// they are at that moment and the panes as they are.

#include <QComboBox>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "generation_run.h"
#include "rtf_writer.h"
#include "save_flow.h"
#include "spin_edit.h"
#include "window_fixture.h"

namespace vertikon {
namespace {

std::string ReadBytes(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Answers each dialog with the next path ("" cancels) and records what it was asked.
class ScriptedDialogs final : public SaveDialogs {
 public:
  explicit ScriptedDialogs(std::vector<std::string> answers) : answers_(std::move(answers)) {}
  std::optional<std::string> AskForFile(const std::string& title,
                                        const std::string& proposedName) override {
    asked.push_back(title + " | " + proposedName);
    const std::string answer = asked.size() <= answers_.size() ? answers_[asked.size() - 1] : "";
    if (answer.empty()) return std::nullopt;
    return answer;
  }
  std::vector<std::string> asked;

 private:
  std::vector<std::string> answers_;
};

class SavePrintTest : public WindowTest {
 protected:
  // Addition, maximum 1000, cards 1 to 30, generated with the window's fixed seed.
  void GenerateAdditionCards() {
    TForm1& window = Window();
    window.ComboBox1->setCurrentIndex(1);
    window.SpinEdit1->setText(QStringLiteral("1"));
    window.SpinEdit2->setText(QStringLiteral("30"));
    ClickRadio(window.RadioButton1);
    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    ASSERT_TRUE(window.BitBtn2->isEnabled());
  }

  QString Path(const char* name) const { return files_.filePath(QString::fromUtf8(name)); }

  QTemporaryDir files_;
};

TEST_F(SavePrintTest, SaveWritesBothPanesAsTheToolWouldUnderTheProposedNames) {
  GenerateAdditionCards();
  ScriptedDialogs dialogs({Path("карточки.rtf").toStdString(), Path("ответы.rtf").toStdString()});
  Window().SetSaveDialogs(&dialogs);
  QTest::mouseClick(Window().BitBtn2, Qt::LeftButton);

  EXPECT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_EQ(dialogs.asked, (std::vector<std::string>{
                               "Сохранение карточек | СЦЧ_1000_1-30_примеры",
                               "Сохранение ответов | СЦЧ_1000_1-30_ответы",
                           }));
  // The same cards in memory panes, as the headless tool makes them.
  SeededRandom random;
  CardModel model(random);
  MemoryPane cards, answers;
  MemoryProgress progress;
  GenerationRun({kAddition, 1, 30, "1000", NumberType::Integers, 7}, model, cards, answers,
                progress);
  EXPECT_EQ(ReadBytes(Path("карточки.rtf")), WriteRtf(cards.Content()));
  EXPECT_EQ(ReadBytes(Path("ответы.rtf")), WriteRtf(answers.Content()));
}

TEST_F(SavePrintTest, TheNamesFollowTheControlsAtTheMomentOfSaving) {
  GenerateAdditionCards();
  Window().ComboBox1->setCurrentIndex(4);
  Window().SpinEdit1->setText(QStringLiteral("-"));
  ScriptedDialogs dialogs({});
  Window().SetSaveDialogs(&dialogs);
  QTest::mouseClick(Window().BitBtn2, Qt::LeftButton);
  EXPECT_EQ(dialogs.asked, (std::vector<std::string>{
                               "Сохранение карточек | СЦЧ_1000000_1-30_примеры",
                               "Сохранение ответов | СЦЧ_1000000_1-30_ответы",
                           }));
  // Typing the lone sign was reported by the field's change handler, not by the save.
  EXPECT_EQ(errors_, (std::vector<std::string>{"'-' is not a valid integer value"}));
}

TEST_F(SavePrintTest, AFailedSaveOfTheCardsIsShownAndSkipsTheAnswers) {
  GenerateAdditionCards();
  ASSERT_TRUE(QDir(files_.path()).mkdir(QStringLiteral("папка.rtf")));
  const std::vector<std::string> before = ParagraphTexts(*Window().RichEdit1);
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

TEST_F(SavePrintTest, PrintSendsThePanesToTheChosenPrinterAndCancelPrintsNothing) {
  GenerateAdditionCards();
  int asked = 0;
  Window().SetPrinterChoice([&](QPrinter&) {
    ++asked;
    return false;
  });
  QTest::mouseClick(Window().BitBtn3, Qt::LeftButton);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(errors_.empty());

  const QString pdf = Path("задание.pdf");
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
