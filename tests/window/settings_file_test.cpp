/*
 * Checks integer settings kept as INI text, first on strings in memory and then through the main
 * window and a real file. A window test stores a file, opens the window so that its controls take
 * the values, changes some of them, closes the window and compares what the file then holds. The
 * order matters: the settings are read as the window is made and written as it closes. Failures
 * reach the tests as messages in errors_, while the window closes all the same.
 */
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>

#include "settings_file.h"
#include "spin_edit.h"
#include "window_fixture.h"

namespace vertikon {
namespace {

TEST(IniTextTest, ReadsIntegersAndFallsBackToTheDefault) {
  const IniText ini(
      "; a comment\n"
      "[MaxNumber]\nMNumber=3\n"
      "[begnumber]\n  bnumber =  -17  \n"
      "[EndNumber]\nENumber=abc\nENumber=5\n"
      "[TypNumber]\nTNumber=\n"
      "[Wide]\nValue=99999999999\nHalf=1.5\nHex=0x10\nPlus=+8\n"
      "[Empty]\n");
  struct Case {
    const char* section;
    const char* key;
    std::int32_t value;
  };
  // The default passed below is 42, so a row expecting 42 means the key is absent or its text was
  // refused. Names match in any case, and spaces around key and value are ignored. Of two ENumber
  // lines the first decides: "abc" gives 42 and the later 5 is not used. 99999999999 does not fit
  // 32 bits, and 1.5 and 0x10 are refused whole, not cut to 1 or 0.
  const Case cases[] = {
      {"MaxNumber", "MNumber", 3},  {"MAXNUMBER", "mnumber", 3},  {"BegNumber", "BNumber", -17},
      {"EndNumber", "ENumber", 42}, {"TypNumber", "TNumber", 42}, {"Wide", "Value", 42},
      {"Wide", "Half", 42},         {"Wide", "Hex", 42},          {"Wide", "Plus", 8},
      {"Empty", "Key", 42},         {"Missing", "MNumber", 42},   {"MaxNumber", "Other", 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(ini.ReadInteger(c.section, c.key, 42), c.value);
  }
}

TEST(IniTextTest, WritingChangesOnlyTheValueAndKeepsEverythingElse) {
  struct Case {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    std::int32_t value;
    std::string after;
  };
  // A replaced value takes the place of everything after the equals sign: "mnumber = 3" becomes
  // "mnumber =-4", with the key's spelling and the space before the sign kept. A new key goes
  // before the blank line that ends its section. An unterminated last line gains a line end only
  // when something has to follow it.
  const Case cases[] = {
      {"new file", "", "MaxNumber", "MNumber", 1, "[MaxNumber]\nMNumber=1\n"},
      {"value replaced, case kept", "; c\r\n[maxnumber]\r\nmnumber = 3\r\n[X]\r\nA=1\r\n",
       "MaxNumber", "MNumber", -4, "; c\r\n[maxnumber]\r\nmnumber =-4\r\n[X]\r\nA=1\r\n"},
      {"key added after the section's last line", "[BegNumber]\r\nOther=1\r\n\r\n[Next]\r\nK=2\r\n",
       "BegNumber", "BNumber", 7, "[BegNumber]\r\nOther=1\r\nBNumber=7\r\n\r\n[Next]\r\nK=2\r\n"},
      {"section appended in the file's line ends", "[Other]\r\nK=v ; kept\r\n", "TypNumber",
       "TNumber", 2, "[Other]\r\nK=v ; kept\r\n[TypNumber]\r\nTNumber=2\r\n"},
      {"file without a final line end", "[Other]\nK=v", "EndNumber", "ENumber", 5,
       "[Other]\nK=v\n[EndNumber]\nENumber=5\n"},
      {"key of an unterminated last line", "[EndNumber]\nENumber=1", "EndNumber", "ENumber", 12,
       "[EndNumber]\nENumber=12"},
      {"a commented-out key is not the key", "[MaxNumber]\n;MNumber=3\n", "MaxNumber", "MNumber", 0,
       "[MaxNumber]\n;MNumber=3\nMNumber=0\n"},
      {"bytes beyond ASCII kept", "[Заметки]\nТекст=привет\xA0\xFF\n", "MaxNumber", "MNumber", 1,
       "[Заметки]\nТекст=привет\xA0\xFF\n[MaxNumber]\nMNumber=1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IniText ini(c.before);
    ini.WriteInteger(c.section, c.key, c.value);
    EXPECT_EQ(ini.Bytes(), c.after);
    // No row writes 99, so a key that was written but cannot be found again fails here.
    EXPECT_EQ(ini.ReadInteger(c.section, c.key, 99), c.value);
  }
}

using SettingsFileTest = WindowTest;

TEST_F(SettingsFileTest, FirstStartWithoutAFileWritesTheFourSectionsInOrder) {
  TForm1& w = Window();
  EXPECT_EQ(w.CurrentParameters(), Parameters{});
  w.close();
  EXPECT_EQ(ReadSettings(),
            "[MaxNumber]\nMNumber=1\n[BegNumber]\nBNumber=1\n[EndNumber]\nENumber=1\n"
            "[TypNumber]\nTNumber=1\n");
}

TEST_F(SettingsFileTest, StoredValuesFillTheControlsAndTheUsersChoicesAreWrittenBack) {
  WriteSettings("[MaxNumber]\nMNumber=3\n[BegNumber]\nBNumber=20\n[EndNumber]\nENumber=30\n");
  TForm1& w = Window();
  // MNumber is a position in the list counted from 0, not the maximum itself: 3 shows 100000, and
  // one step up leaves 2 to be written.
  EXPECT_EQ(w.ComboBox1->currentText().toStdString(), "100000");
  EXPECT_EQ(w.SpinEdit1->text().toStdString(), "20");
  EXPECT_EQ(w.SpinEdit2->text().toStdString(), "30");
  w.ComboBox1->setFocus();
  QTest::keyClick(w.ComboBox1, Qt::Key_Up);  // the user picks "10000"
  w.SpinEdit2->setText(QStringLiteral("45"));
  w.close();
  EXPECT_EQ(ReadSettings(),
            "[MaxNumber]\nMNumber=2\n[BegNumber]\nBNumber=20\n[EndNumber]\nENumber=45\n"
            "[TypNumber]\nTNumber=1\n");
}

// With no entry selected the control has only -1 to offer, so 5 or 2147483647 can come back at the
// close only if the stored number is remembered apart from it.
TEST_F(SettingsFileTest, AMaximumIndexOutsideTheListLeavesItEmptyAndIsWrittenBackUnchanged) {
  for (const char* stored : {"5", "-1", "2147483647"}) {
    SCOPED_TRACE(stored);
    WriteSettings(std::string("[MaxNumber]\nMNumber=") + stored + "\n");
    // Drops the window of the previous round, so that the next one is built from the file just
    // written.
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
    // The stored number is not carried along: 0, 7 and -1 are all reported as 2.
    EXPECT_EQ(w.CurrentParameters().TypNumber, 2);
  }
  // The user can go back to integers, and not return.
  ClickRadio(window_->RadioButton8);
  EXPECT_EQ(window_->CurrentParameters().TypNumber, 1);
  ClickRadio(window_->RadioButton9);
  EXPECT_TRUE(window_->RadioButton8->isChecked());
}

TEST_F(SettingsFileTest, CardNumbersOutOfRangeShowAsStoredUntilTheFieldCorrectsThem) {
  WriteSettings("[BegNumber]\nBNumber=0\n[EndNumber]\nENumber=123456\n");
  TForm1& w = Window();
  EXPECT_EQ(w.SpinEdit1->text().toStdString(), "0");
  EXPECT_EQ(w.SpinEdit2->text().toStdString(), "123456");
  // Qt sends focus events only within the active window, and the correction depends on the first
  // field losing its focus.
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

// Each unreadable value falls back by itself to its key's default, so the result equals that of
// having no settings at all. 2.5 is not rounded.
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
  // The empty text holds no number, so the 17 set before it stays the current one and is what the
  // close writes.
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
  // The two keys already present get the values they had, so their lines do not change. The two
  // missing sections go to the end with the file's own \r\n: BNumber=3 from the field, ENumber=1
  // from the default.
  EXPECT_EQ(ReadSettings(),
            "; settings of Вертикон\r\n[Window]\r\nLeft=10\r\n\r\n[MaxNumber]\r\nMNumber=0\r\n"
            "Extra = keep me\r\n[TypNumber]\r\n; why: integers only\r\nTNumber=1\r\n"
            "[BegNumber]\r\nBNumber=3\r\n[EndNumber]\r\nENumber=1\r\n");
}

TEST_F(SettingsFileTest, AFailedWriteNamesTheFileLeavesItIntactAndTheWindowCloses) {
  // A folder where the file should be: it can be neither replaced nor created, even by root.
  ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("vertikon.INI")));
  TForm1& w = Window();
  w.close();
  // One message for the whole close, not one for each of the four keys.
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find(QDir::toNativeSeparators(SettingsPath()).toStdString()),
            std::string::npos)
      << errors_[0];
  EXPECT_FALSE(w.isVisible());
}

TEST_F(SettingsFileTest, AFileInAnUnwritableFolderIsReportedAndKeepsItsBytes) {
  const std::string before = "; mine\n[MaxNumber]\nMNumber=4\n";
  WriteSettings(before);
  // The file itself stays writable; only creating or replacing entries in its folder is forbidden,
  // and that alone must make the save fail.
  QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::ExeOwner);
  // Root is not bound by permission bits. If a file can be created here all the same, the failure
  // cannot be staged, so the rights are restored and the test is skipped.
  if (QFile probe(folder_.filePath(QStringLiteral("probe"))); probe.open(QIODevice::WriteOnly)) {
    probe.remove();
    QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    GTEST_SKIP() << "running with rights that ignore folder permissions";
  }
  TForm1& w = Window();
  w.SpinEdit1->setText(QStringLiteral("9"));
  w.close();
  // Restored before the first ASSERT, which would leave the test at once and with it a folder that
  // cannot be emptied.
  QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("vertikon.INI"), std::string::npos) << errors_[0];
  EXPECT_EQ(ReadSettings(), before);
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadIsNotReplacedByTheFourKeys) {
  const std::string before = "; mine\n[Other]\nK=1\n";
  WriteSettings(before);
  // Writable but not readable: a save that took the failed read for an empty file could overwrite
  // the user's lines with the four keys.
  QFile::setPermissions(SettingsPath(), QFile::WriteOwner);
  QFile probe(SettingsPath());
  if (probe.open(QIODevice::ReadOnly)) {
    QFile::setPermissions(SettingsPath(), QFile::ReadOwner | QFile::WriteOwner);
    GTEST_SKIP() << "running with rights that ignore file permissions";
  }
  TForm1& w = Window();
  w.close();
  // ReadSettings below needs the read permission back to compare the bytes.
  QFile::setPermissions(SettingsPath(), QFile::ReadOwner | QFile::WriteOwner);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(ReadSettings(), before);
}

TEST(SettingsPathTest, TheEnvironmentChoosesTheFileElseTheConfigurationFolder) {
  qputenv("VERTIKON_SETTINGS", "/somewhere/else.INI");
  EXPECT_EQ(SettingsFilePath().toStdString(), "/somewhere/else.INI");
  qunsetenv("VERTIKON_SETTINGS");
  // The variable is looked up on each call, so removing it takes effect at once. Only the file
  // name is compared, because the folder depends on the user and the system.
  const QFileInfo path(SettingsFilePath());
  EXPECT_EQ(path.fileName().toStdString(), "settings_file_test.INI");
}

}  // namespace
}  // namespace vertikon
