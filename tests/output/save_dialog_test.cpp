/*
 * Drives the save dialog as a user would, from inside its own event loop. Ask queues the user's
 * part on a timer and then opens the dialog, which blocks until that part accepts or rejects it. A
 * confirmation box opens a further loop inside accept(), so its answer has to be queued before
 * Accept is called. One dialog serves all the calls within a test, which lets the tests check what
 * a later call keeps, such as the folder, and what it sets anew, such as the filter and the
 * suffix.
 */
#include "save_dialog.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "file_faults.h"
#include "file_helpers.h"
#include "qt_application.h"

namespace vertikon {
namespace {

using testing::TempFolder;

class FileSaveDialogsTest : public ::testing::Test {
 protected:
  // Runs before the fixture is constructed, because its dialog member is a widget and needs the
  // QApplication first.
  static void SetUpTestSuite() { testing::EnsureApplication(); }
  void SetUp() override {
    // Qt's own dialog is made of widgets, so its name field can be found by object name and filled
    // in; a dialog of the platform would not offer that.
    Dialog().setOption(QFileDialog::DontUseNativeDialog);
    Dialog().setDirectory(QString::fromStdString(folder_.Path().string()));
  }

  QFileDialog& Dialog() { return dialogs_.Dialog(); }
  // What the dialog's Save button does (QFileDialog::accept, reached through QDialog).
  void Accept() { static_cast<QDialog&>(Dialog()).accept(); }
  QLineEdit* NameEdit() { return Dialog().findChild<QLineEdit*>("fileNameEdit"); }

  // Runs the user's part once the dialog is up.
  std::optional<std::string> Ask(const std::string& title, const std::string& proposedName,
                                 std::function<void()> user,
                                 const DocumentFormat& format = kRtfFormat) {
    // A zero timer fires once an event loop runs, and the next one to run is that of the dialog.
    // The user's part must finish by closing the dialog, or AskForFile does not return.
    QTimer::singleShot(0, [user = std::move(user)] { user(); });
    return dialogs_.AskForFile(title, proposedName, format);
  }

  // Answers the confirmation box that the dialog opens inside the next call.
  void AnswerConfirmation(QMessageBox::StandardButton answer) {
    // Call this before Accept: the box blocks inside accept(), and this timer fires in the loop of
    // the box.
    QTimer::singleShot(0, [this, answer] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // Leaves only this lambda; the rest of the user's part still runs and has to close the
      // dialog.
      ASSERT_NE(box, nullptr) << "no confirmation before replacing the file";
      confirmationText_ = box->text();
      // The click ends the loop of the box, and accept() goes on with the answer.
      box->button(answer)->click();
    });
  }

  TempFolder folder_;
  FileSaveDialogs dialogs_;
  QString confirmationText_;
};

TEST_F(FileSaveDialogsTest, IsASaveDialogThatConfirmsReplacing) {
  EXPECT_EQ(Dialog().acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(Dialog().fileMode(), QFileDialog::AnyFile);
  EXPECT_FALSE(Dialog().testOption(QFileDialog::DontConfirmOverwrite));
  EXPECT_FALSE(Dialog().testOption(QFileDialog::ReadOnly));
  EXPECT_TRUE(Dialog().isSizeGripEnabled());
}

TEST_F(FileSaveDialogsTest, ShowsTitleAndProposedNameWithTheRtfFilterSelected) {
  Dialog().setNameFilters(SaveNameFilters(kRtfFormat));
  // Leaves "all files" selected, so that the check of the selected filter below shows that a new
  // call goes back to the RTF one.
  Dialog().selectNameFilter(Dialog().nameFilters().back());  // as a previous user left it
  const auto chosen = Ask("Сохранение карточек", "СЦЧ_1000_1-30_примеры", [this] {
    EXPECT_TRUE(Dialog().isVisible());
    EXPECT_EQ(Dialog().windowTitle(), "Сохранение карточек");
    EXPECT_EQ(NameEdit()->text(), "СЦЧ_1000_1-30_примеры");
    EXPECT_EQ(Dialog().nameFilters(),
              QStringList({"Текст в формате RTF (*.rtf)", "Все файлы (*)"}));
    EXPECT_EQ(Dialog().selectedNameFilter(), "Текст в формате RTF (*.rtf)");
    EXPECT_EQ(Dialog().defaultSuffix(), "rtf");
    Dialog().reject();
  });
  EXPECT_EQ(chosen, std::nullopt);
}

TEST_F(FileSaveDialogsTest, NameWithoutExtensionGetsRtf) {
  const auto chosen = Ask("Сохранение ответов", "СЦЧ_1000_1-30_ответы", [this] {
    NameEdit()->setText("имя");
    Accept();
  });
  EXPECT_EQ(chosen, folder_ / "имя.rtf");
}

TEST_F(FileSaveDialogsTest, ExistingFileIsReplacedOnlyAfterConfirmation) {
  testing::WriteFile(folder_ / "старый.rtf", "old");
  const auto declined = Ask("Сохранение карточек", "старый", [this] {
    AnswerConfirmation(QMessageBox::No);
    Accept();
    // A declined replacement returns from accept() with the dialog still up, which is why the
    // explicit reject() is needed to end the call.
    EXPECT_TRUE(Dialog().isVisible()) << "declining must keep the dialog open";
    Dialog().reject();
  });
  EXPECT_EQ(declined, std::nullopt);
  EXPECT_TRUE(confirmationText_.contains("старый.rtf")) << confirmationText_.toStdString();

  const auto confirmed = Ask("Сохранение карточек", "старый", [this] {
    AnswerConfirmation(QMessageBox::Yes);
    Accept();
  });
  EXPECT_EQ(confirmed, folder_ / "старый.rtf");
  EXPECT_EQ(testing::ReadFile(folder_ / "старый.rtf"), "old") << "the dialog only chooses";
}

TEST_F(FileSaveDialogsTest, EachDialogOffersTheFormatItIsAskedFor) {
  // Used inside both calls below: the filter selected must be the first of the list, and the name
  // is typed without an extension so that the suffix shows the format.
  const auto typeName = [this] {
    EXPECT_EQ(Dialog().selectedNameFilter(), Dialog().nameFilters().front());
    NameEdit()->setText("имя");
    Accept();
  };
  const auto text = Ask(
      "Сохранение ответов", "a",
      [&] {
        EXPECT_EQ(Dialog().nameFilters(), QStringList({"Текст (*.txt)", "Все файлы (*)"}));
        typeName();
      },
      kPlainTextFormat);
  EXPECT_EQ(text, folder_ / "имя.txt");
  // No format is passed, so the default RTF applies; the same dialog has to give up the text
  // filters and the .txt suffix of the call before.
  const auto rtf = Ask("Сохранение ответов", "a", [&] {
    EXPECT_EQ(Dialog().nameFilters(), SaveNameFilters(kRtfFormat));
    typeName();
  });
  EXPECT_EQ(rtf, folder_ / "имя.rtf");
}

TEST_F(FileSaveDialogsTest, SecondDialogStartsInTheFolderOfTheFirst) {
  TempFolder other;
  const QString otherPath = QString::fromStdString(other.Path().string());
  // The dialog is rejected here, yet the folder the user went to must still be kept for the next
  // call.
  Ask("Сохранение карточек", "a", [&] {
    Dialog().setDirectory(otherPath);
    Dialog().reject();
  });
  Ask("Сохранение ответов", "b", [&] {
    EXPECT_EQ(Dialog().directory().absolutePath(), QDir(otherPath).absolutePath());
    Dialog().reject();
  });
}

TEST_F(FileSaveDialogsTest, SecondDialogStartsInTheFolderOfAFullPathTypedInTheFirst) {
  TempFolder other;
  const std::string typed = other / "карточки.rtf";
  const auto chosen = Ask("Сохранение карточек", "a", [&] {
    // A full path goes into the name field; accepting it must move the dialog to that folder, not
    // just return the file.
    NameEdit()->setText(QString::fromStdString(typed));
    Accept();
  });
  EXPECT_EQ(chosen, typed);
  Ask("Сохранение ответов", "b", [&] {
    EXPECT_EQ(Dialog().directory().absolutePath().toStdString(),
              std::filesystem::canonical(other.Path()).string());
    Dialog().reject();
  });
}

// A FIFO, a device or the name of an open stream is what is written into, not a file to
// replace: the dialog gives it as it is typed, without the format's suffix.
TEST_F(FileSaveDialogsTest, ANameOfWhatIsWrittenIntoGetsNoSuffix) {
  const std::string fifo = folder_ / "канал";
  // MakeFifo returns the reason why it could not make the FIFO, or an empty string on success.
  if (const std::string unavailable = testing::MakeFifo(fifo); !unavailable.empty())
    GTEST_SKIP() << unavailable;
  // Kept open throughout the loop, as /proc/self/fd/N exists only while descriptor N is open.
  const int descriptor = ::open((folder_ / "log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(descriptor, 0);
  const std::string stream = "/proc/self/fd/" + std::to_string(descriptor);
  // The same FIFO by bare name and by full path, then the open stream.
  for (const std::string& typed : {std::string("канал"), fifo, stream}) {
    SCOPED_TRACE(typed);
    const auto chosen = Ask("Сохранение карточек", "a", [&] {
      NameEdit()->setText(QString::fromStdString(typed));
      AnswerConfirmation(QMessageBox::Yes);  // it is there already
      Accept();
    });
    // The bare name is resolved against the folder of the dialog and so gives the full path of the
    // FIFO; the stream comes back as typed, not as the log file behind it.
    EXPECT_EQ(chosen, typed == stream ? stream : fifo);
    // Leaving the suffix off applies to that one name; afterwards the dialog has it again for the
    // next.
    EXPECT_EQ(Dialog().defaultSuffix(), "rtf");
  }
  ::close(descriptor);
  // Anything else keeps the suffix.
  Dialog().setDirectory(QString::fromStdString(folder_.Path().string()));
  // The last path typed lay under /proc/self/fd, hence the return to the test's folder first.
  // Nothing is called "канал2" there, so it counts as a new file.
  const auto plain = Ask("Сохранение карточек", "a", [this] {
    NameEdit()->setText("канал2");
    Accept();
  });
  EXPECT_EQ(plain, folder_ / "канал2.rtf");
}

}  // namespace
}  // namespace vertikon
