#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>

#include "file_faults.h"
#include "settings_file.h"
#include "spin_edit.h"
#include "window_fixture.h"

namespace vertikon {
namespace {

using SettingsFileTest = WindowTest;

constexpr char kSettingsNotSaved[] =
    ". Программа начинает с обычных настроек и при закрытии не сохранит их.";

TEST_F(SettingsFileTest, FirstStartWithoutAFileWritesTheFourSectionsInOrder) {
  TForm1& w = Window();
  EXPECT_EQ(w.CurrentParameters(), Parameters{});
  w.close();
  EXPECT_EQ(ReadSettings(),
            std::string("[MaxNumber]\nMNumber=1\n[BegNumber]\nBNumber=1\n[EndNumber]\nENumber=1\n"
                        "[TypNumber]\nTNumber=1\n") +
                kDefaultSheetsSection);
}

TEST_F(SettingsFileTest, StoredValuesFillTheControlsAndTheUsersChoicesAreWrittenBack) {
  WriteSettings("[MaxNumber]\nMNumber=3\n[BegNumber]\nBNumber=20\n[EndNumber]\nENumber=30\n");
  TForm1& w = Window();
  EXPECT_EQ(w.ComboBox1->currentText().toStdString(), "100000");
  EXPECT_EQ(w.SpinEdit1->text().toStdString(), "20");
  EXPECT_EQ(w.SpinEdit2->text().toStdString(), "30");
  w.ComboBox1->setFocus();
  QTest::keyClick(w.ComboBox1, Qt::Key_Up);  // the user picks "10000"
  w.SpinEdit2->setText(QStringLiteral("45"));
  w.close();
  EXPECT_EQ(ReadSettings(),
            std::string("[MaxNumber]\nMNumber=2\n[BegNumber]\nBNumber=20\n[EndNumber]\nENumber=45\n"
                        "[TypNumber]\nTNumber=1\n") +
                kDefaultSheetsSection);
}

TEST_F(SettingsFileTest, AMaximumIndexOutsideTheListLeavesItEmptyAndIsWrittenBackUnchanged) {
  for (const char* stored : {"5", "-1", "2147483647"}) {
    SCOPED_TRACE(stored);
    WriteSettings(std::string("[MaxNumber]\nMNumber=") + stored + "\n");
    window_.reset();
    TForm1& w = Window();
    EXPECT_EQ(w.ComboBox1->currentIndex(), -1);
    EXPECT_EQ(w.ComboBox1->currentText().toStdString(), "");
    w.close();
    EXPECT_EQ(IniText(ReadSettings()).ReadInteger("MaxNumber", "MNumber", 77), std::stoi(stored));
  }
}

TEST_F(SettingsFileTest, ANumberTypeOtherThanOneSelectsFractionsAndIsRememberedAsTwo) {
  for (const char* stored : {"0", "2", "7", "-1"}) {
    SCOPED_TRACE(stored);
    WriteSettings(std::string("[TypNumber]\nTNumber=") + stored + "\n");
    window_.reset();
    TForm1& w = Window();
    EXPECT_TRUE(w.RadioButton9->isChecked());
    EXPECT_FALSE(w.RadioButton8->isChecked());
    EXPECT_EQ(w.CurrentParameters().TypNumber, 2);
  }
  // The user can go back to integers, and return.
  ClickRadio(window_->RadioButton8);
  EXPECT_EQ(window_->CurrentParameters().TypNumber, 1);
  ClickRadio(window_->RadioButton9);
  EXPECT_TRUE(window_->RadioButton9->isChecked());
  EXPECT_EQ(window_->CurrentParameters().TypNumber, 2);
}

TEST_F(SettingsFileTest, CardNumbersOutOfRangeShowAsStoredUntilTheFieldCorrectsThem) {
  WriteSettings("[BegNumber]\nBNumber=0\n[EndNumber]\nENumber=123456\n");
  TForm1& w = Window();
  EXPECT_EQ(w.SpinEdit1->text().toStdString(), "0");
  EXPECT_EQ(w.SpinEdit2->text().toStdString(), "123456");
  w.activateWindow();
  w.SpinEdit1->setFocus();
  w.SpinEdit2->setFocus();  // the first field loses the focus and is corrected
  QApplication::processEvents();
  EXPECT_EQ(w.SpinEdit1->text().toStdString(), "1");
  // Closing while the second still has the focus writes its uncorrected number.
  w.close();
  const IniText ini(ReadSettings());
  EXPECT_EQ(ini.ReadInteger("BegNumber", "BNumber", 0), 1);
  EXPECT_EQ(ini.ReadInteger("EndNumber", "ENumber", 0), 123456);
}

TEST_F(SettingsFileTest, NonNumbersReadAsTheDefaults) {
  WriteSettings(
      "[MaxNumber]\nMNumber=x\n[BegNumber]\nBNumber=\n[EndNumber]\nENumber=2.5\n"
      "[TypNumber]\nTNumber=один\n");
  EXPECT_EQ(ReadParameters(SettingsPath()), Parameters{});
}

TEST_F(SettingsFileTest, AnEmptiedFieldKeepsTheLastNumberRemembered) {
  TForm1& w = Window();
  w.SpinEdit1->setText(QStringLiteral("17"));
  w.SpinEdit1->clear();
  EXPECT_EQ(w.CurrentParameters().BegNumber, 17);
  w.close();
  EXPECT_EQ(IniText(ReadSettings()).ReadInteger("BegNumber", "BNumber", 0), 17);
}

TEST_F(SettingsFileTest, OtherSectionsKeysAndCommentsSurviveByteForByte) {
  const std::string before =
      "; settings of Вертикон\r\n[Window]\r\nLeft=10\r\n\r\n[MaxNumber]\r\nMNumber=0\r\n"
      "Extra = keep me\r\n[TypNumber]\r\n; why: integers only\r\nTNumber=1\r\n";
  WriteSettings(before);
  TForm1& w = Window();
  w.SpinEdit1->setText(QStringLiteral("3"));
  w.close();
  EXPECT_EQ(ReadSettings(),
            "; settings of Вертикон\r\n[Window]\r\nLeft=10\r\n\r\n[MaxNumber]\r\nMNumber=0\r\n"
            "Extra = keep me\r\n[TypNumber]\r\n; why: integers only\r\nTNumber=1\r\n"
            "[BegNumber]\r\nBNumber=3\r\n[EndNumber]\r\nENumber=1\r\n" +
                WithLineEnds(kDefaultSheetsSection, "\r\n"));
}

TEST_F(SettingsFileTest, AFailedWriteNamesTheFileLeavesItIntactAndTheWindowCloses) {
  // A folder where the file should be: it can be neither replaced nor created, even by root.
  ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("vertikon.INI")));
  TForm1& w = Window();
  w.close();
  // Reported as the write it is, not as a file that could not be read.
  EXPECT_EQ(errors_,
            (std::vector<std::string>{"Не удалось записать файл \"" +
                                      QDir::toNativeSeparators(SettingsPath()).toStdString() +
                                      "\": это папка"}));
  EXPECT_TRUE(QFileInfo(SettingsPath()).isDir());
  EXPECT_FALSE(w.isVisible());
}

// Closing never leaves a file that the next start could not read.
TEST_F(SettingsFileTest, AFileTheCloseWouldTakePastTheLimitIsKeptAndReadAgain) {
  const std::string keys = "[MaxNumber]\nMNumber=3\n";
  const std::string before =
      ";" + std::string(kSettingsFileLimit - keys.size() - 10, 'x') + "\n" + keys;
  WriteSettings(before);
  ASSERT_EQ(Window().ComboBox1->currentIndex(), 3);
  Window().close();
  EXPECT_EQ(errors_,
            (std::vector<std::string>{
                "Не удалось записать файл \"" + SettingsPath().toStdString() +
                "\": он стал бы больше 4 МиБ, а такой файл настроек программа не читает"}));
  EXPECT_TRUE(ReadSettings() == before);  // 4 MiB: no printing
  window_.reset();
  EXPECT_EQ(Window().ComboBox1->currentIndex(), 3);
}

TEST_F(SettingsFileTest, AFileInAnUnwritableFolderIsReportedAndKeepsItsBytes) {
  const std::string before = "; mine\n[MaxNumber]\nMNumber=4\n";
  WriteSettings(before);
  TForm1& w = Window();
  w.SpinEdit1->setText(QStringLiteral("9"));
  // Readable by everyone, writable by no one but root.
  QFile::setPermissions(SettingsPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
  QFile::setPermissions(folder_.path(),
                        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
  {
    testing::UnprivilegedUser unprivileged;
    if (!unprivileged.PermissionsApply()) GTEST_SKIP() << testing::kStillRoot;
    w.close();
  }
  QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(errors_,
            (std::vector<std::string>{"Не удалось записать файл \"" + SettingsPath().toStdString() +
                                      "\": нет прав доступа"}));
  EXPECT_EQ(ReadSettings(), before);
  EXPECT_FALSE(w.isVisible());
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadIsNotReplacedByTheFourKeys) {
  const std::string before = "; mine\n[Other]\nK=1\n";
  WriteSettings(before);
  TForm1& w = Window();
  // Anyone may write the file and its folder, no one but root may read the file.
  QFile::setPermissions(SettingsPath(), QFile::WriteOwner | QFile::WriteOther);
  QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
  {
    testing::UnprivilegedUser unprivileged;
    if (!unprivileged.PermissionsApply()) GTEST_SKIP() << testing::kStillRoot;
    w.close();
  }
  QFile::setPermissions(SettingsPath(), QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_EQ(errors_,
            (std::vector<std::string>{"Не удалось прочитать файл \"" +
                                      SettingsPath().toStdString() + "\": нет прав доступа"}));
  EXPECT_EQ(ReadSettings(), before);
}

// Opening a FIFO in the usual way waits for a writer: the window would never appear.
TEST_F(SettingsFileTest, AFifoInThePlaceOfTheFileIsNeitherWaitedForNorReplaced) {
  const std::string fifo = SettingsPath().toStdString();
  if (const std::string unavailable = testing::MakeFifo(fifo); !unavailable.empty())
    GTEST_SKIP() << unavailable;
  TForm1& w = Window();
  EXPECT_EQ(w.CurrentParameters(), Parameters{});
  // Said as the window opens; the close says nothing more.
  const std::vector<std::string> said{"Не удалось прочитать файл \"" + fifo +
                                      "\": это именованный канал, а не обычный файл" +
                                      kSettingsNotSaved};
  EXPECT_EQ(errors_, said);
  w.close();
  EXPECT_EQ(errors_, said);
  EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);
  EXPECT_FALSE(w.isVisible());
}

// A file too large to read is said as the window opens, with the settings that will not be
// saved, and is left as it is.
TEST_F(SettingsFileTest, AFileTooLargeToReadIsSaidAtTheStartAndKept) {
  const std::string keys = "[MaxNumber]\nMNumber=3\n";
  const std::string before = ";" + std::string(kSettingsFileLimit, 'x') + "\n" + keys;
  WriteSettings(before);
  TForm1& w = Window();
  const std::vector<std::string> said{"Не удалось прочитать файл \"" +
                                      SettingsPath().toStdString() + "\": файл слишком велик" +
                                      kSettingsNotSaved};
  EXPECT_EQ(errors_, said);
  EXPECT_EQ(w.CurrentParameters(), Parameters{});
  w.SpinEdit1->setText(QStringLiteral("9"));
  w.close();
  EXPECT_EQ(errors_, said);
  EXPECT_TRUE(ReadSettings() == before);  // 4 MiB: no printing
  EXPECT_FALSE(w.isVisible());
}

class SettingsFaultOnClose : public WindowTest,
                             public ::testing::WithParamInterface<testing::WriteFaultCase> {};

// The file system fails between the start and the close: the close reports it naming the
// file, every file stays as it was, and the window closes all the same.
TEST_P(SettingsFaultOnClose, IsReportedAndLeavesEveryFileAsItWas) {
  testing::FaultyFolder folder(GetParam().fault, "vertikon.INI",
                               "; mine\n[MaxNumber]\nMNumber=3\n[Other]\nK=1\n");
  if (!folder.Unavailable().empty()) GTEST_SKIP() << folder.Unavailable();
  qputenv("VERTIKON_SETTINGS", QByteArray::fromStdString(folder.Target()));
  TForm1& w = Window();
  w.SpinEdit1->setText(QStringLiteral("5"));
  folder.Strike();
  const auto before = testing::FilesUnder(folder.Root());
  w.close();
  folder.Heal();
  EXPECT_EQ(errors_,
            (std::vector<std::string>{testing::WriteFailure(folder.Target(), GetParam().reason)}));
  EXPECT_EQ(testing::FilesUnder(folder.Root()), before);
  EXPECT_FALSE(w.isVisible());
}

// A vanished folder is made again, as on a first start (settings_file_test).
INSTANTIATE_TEST_SUITE_P(Faults, SettingsFaultOnClose,
                         ::testing::ValuesIn(std::begin(testing::kWriteFaults),
                                             std::end(testing::kWriteFaults) - 1),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace vertikon
