// The desktop the window starts on: Qt's own dialogs speak Russian once the translations are
// installed, and without a graphical session the program says so in Russian and stops.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <array>
#include <map>
#include <optional>

#include "desktop_session.h"
#include "save_dialog.h"

namespace vertikon {
namespace {

// The translations are installed once, before the first dialog of the suite is built. The tests
// read texts from the dialogs' own child widgets through the two helpers, so what they compare is
// what Qt put there and not what a translation table holds.
class QtTranslationsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(InstallQtTranslations()); }

  // Searches the whole widget tree by object name. A missing label gives a text such as "<no
  // lookInLabel>", so the comparison fails with the name in its message instead of reading through
  // a null pointer.
  static QString ChildText(const QWidget& parent, const char* name) {
    const auto* label = parent.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
  }
  // Collects push buttons only, hidden ones included, in the order Qt finds the children. Tool
  // buttons, such as those for moving between folders, are another class and stay out of the list.
  static QStringList ButtonTexts(const QWidget& parent) {
    QStringList texts;
    for (const QPushButton* button : parent.findChildren<QPushButton*>()) texts << button->text();
    return texts;
  }
};

TEST_F(QtTranslationsTest, TheSaveDialogSpeaksRussian) {
  FileSaveDialogs dialogs;
  QFileDialog& dialog = dialogs.Dialog();
  dialog.show();
  EXPECT_EQ(ButtonTexts(dialog),
            (QStringList{QStringLiteral("&Сохранить"), QStringLiteral("Отмена")}));
  // These are the object names Qt gives to the parts of its own widget dialog. A native dialog has
  // no such children, and each check would then get the "<no ...>" text.
  EXPECT_EQ(ChildText(dialog, "lookInLabel"), QStringLiteral("Перейти к:"));
  EXPECT_EQ(ChildText(dialog, "fileNameLabel"), QStringLiteral("&Имя файла:"));
  EXPECT_EQ(ChildText(dialog, "fileTypeLabel"), QStringLiteral("Типы файлов:"));
  dialog.reject();
}

TEST_F(QtTranslationsTest, ReplacingAFileIsAskedInRussian) {
  // The file has to exist on disk before Save is pressed, because the question is asked only about
  // an existing file. Its content does not matter, so it stays empty.
  QTemporaryDir folder;
  QFile old(folder.filePath(QStringLiteral("old.rtf")));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.close();
  FileSaveDialogs dialogs;
  QFileDialog& dialog = dialogs.Dialog();
  // The folder comes before the name: a bare "old.rtf" has to mean the file made above and not one
  // in the current directory.
  dialog.setDirectory(folder.path());
  dialog.selectFile(QStringLiteral("old.rtf"));
  dialog.show();

  // Empty until a message box was really seen, which keeps "no question came" apart from a
  // question with an empty text.
  std::optional<QString> question;
  QStringList answers;
  // The question is modal: read it from inside its own event loop, then answer No.
  QTimer::singleShot(0, [&] {
    // The zero timer cannot fire before an event loop runs, and the first one to run is that of
    // the question opened by Save below. If something other than a message box is active, nothing
    // is recorded and the check after the click reports it.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    question = box->text();
    for (const QAbstractButton* button : box->buttons()) answers << button->text();
    // Ends the question's event loop. Without this click the call that pressed Save would not
    // return, and the texts have to be read before it while the box still exists.
    box->button(QMessageBox::No)->click();
  });
  // Returns only after the question has been answered, so the locals the timer's handler captured
  // by reference are still alive and already filled when the checks read them.
  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();

  ASSERT_TRUE(question.has_value()) << "no question before replacing old.rtf";
  EXPECT_EQ(*question, QStringLiteral("old.rtf уже существует.\nЗаменить его?"));
  EXPECT_EQ(answers, (QStringList{QStringLiteral("&Да"), QStringLiteral("&Нет")}));
  EXPECT_TRUE(dialog.isVisible()) << "No keeps the dialog open";
  dialog.reject();
}

TEST_F(QtTranslationsTest, ThePrintDialogSpeaksRussian) {
  QPrinter printer;
  QPrintDialog dialog(&printer);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Печать"));
  // The list follows the order of the child widgets, not their places on the screen. A Qt release
  // that arranges the dialog differently can change the order while each text is still right.
  EXPECT_EQ(ButtonTexts(dialog),
            (QStringList{QStringLiteral("С&войства"), QStringLiteral("&Печать"),
                         QStringLiteral("Отмена"), QStringLiteral("&Параметры >>")}));
  dialog.reject();
}

TEST(RussianDataSizeTest, SizesReadAsRussianWithTheRightFormOfTheWord) {
  // The last two digits decide first: 11 to 14 take "байт", so 112 does too. Otherwise a last
  // digit of 2 to 4 takes "байта", as in 22 and 1023, and the rest take "байт". From 1024 on the
  // unit is binary with two decimals: 2000 / 1024 = 1.953, shown as 1,95. The shifts start from
  // qint64 because 5 << 30 does not fit in 32 bits.
  const std::pair<qint64, const char*> cases[] = {
      {0, "0 байт"},
      {1, "1 байт"},
      {2, "2 байта"},
      {4, "4 байта"},
      {5, "5 байт"},
      {11, "11 байт"},
      {12, "12 байт"},
      {14, "14 байт"},
      {21, "21 байт"},
      {22, "22 байта"},
      {112, "112 байт"},
      {1023, "1\u00A0023 байта"},
      {1024, "1,00 КиБ"},
      {2000, "1,95 КиБ"},
      {qint64{3} << 20, "3,00 МиБ"},
      {qint64{5} << 30, "5,00 ГиБ"},
  };
  for (const auto& [bytes, text] : cases)
    EXPECT_EQ(RussianDataSize(bytes).toStdString(), text) << bytes;
}

// Whatever the environment's locale (the tests run under LC_ALL=C.UTF-8), the file
// dialog's columns read in Russian once the program has made Russian its locale.
class RussianFileDialogTest : public QtTranslationsTest {
 protected:
  // A static function of this name hides the one in the base class, and the framework calls only
  // this one. The base's has to be called by hand or the translations would be missing.
  static void SetUpTestSuite() {
    QtTranslationsTest::SetUpTestSuite();
    UseRussianLocale();
  }
  // The other tests of this binary pin the C locale.
  static void TearDownTestSuite() { QLocale::setDefault(QLocale::c()); }
};

TEST_F(RussianFileDialogTest, SizesTypesAndDatesOfTheFileDialogReadInRussian) {
  QTemporaryDir folder;
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder")));
  // A fixed time with a one-digit day makes the expected text exact and shows the leading zero: 3
  // December becomes "03.12.2026".
  const QDateTime changed(QDate(2026, 12, 3), QTime(14, 5));
  // The sizes 1, 3 and 21 try the forms of the word, and 2000 tries the step to a larger unit.
  for (const int size : {1, 3, 21, 2000}) {
    QFile file(folder.filePath(QStringLiteral("f%1.txt").arg(size)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
    file.close();
    // The time is set through a second, read-only opening. Setting it needs an open file, and
    // bytes still being written out afterwards would replace it with the current time.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(file.setFileTime(changed, QFileDevice::FileModificationTime));
  }
  FileSaveDialogs dialogs;
  QFileDialog& dialog = dialogs.Dialog();
  dialog.setDirectory(folder.path());
  dialog.setViewMode(QFileDialog::Detail);
  dialog.show();
  EXPECT_NE(dialog.proxyModel(), nullptr);
  // With a proxy set, the view works on the proxy's model. Rows are therefore read through the
  // view's own model and root index, since an index of the file system model would not belong to
  // it.
  const auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  ASSERT_NE(view, nullptr);
  std::map<QString, QStringList> rows;
  // The dialog reads the folder in the background, so the rows come late. The loop looks up to 100
  // times, 50 ms apart, about five seconds in all, and stops at five rows: four files and one
  // folder.
  for (int tries = 0; tries < 100 && rows.size() < 5; ++tries) {
    QTest::qWait(50);
    // Each try starts afresh, so texts read while the folder was half loaded do not survive into
    // the comparison.
    rows.clear();
    const QAbstractItemModel& model = *view->model();
    for (int row = 0; row < model.rowCount(view->rootIndex()); ++row) {
      QStringList cells;
      for (int column = 1; column < 4; ++column)
        cells << model.index(row, column, view->rootIndex()).data().toString();
      // Keyed by the name in column 0, which makes the comparison independent of how the view
      // sorts its rows.
      rows[model.index(row, 0, view->rootIndex()).data().toString()] = cells;
    }
  }
  const QString date = QStringLiteral("03.12.2026 14:05");
  const QString text = QStringLiteral("Текстовый документ");
  EXPECT_EQ(
      rows,
      (std::map<QString, QStringList>{
          {QStringLiteral("f1.txt"), {QStringLiteral("1 байт"), text, date}},
          {QStringLiteral("f3.txt"), {QStringLiteral("3 байта"), text, date}},
          {QStringLiteral("f21.txt"), {QStringLiteral("21 байт"), text, date}},
          {QStringLiteral("f2000.txt"), {QStringLiteral("1,95 КиБ"), text, date}},
          {QStringLiteral("folder"),
           {QString(), QStringLiteral("Папка"),
            QLocale().toString(QFileInfo(folder.filePath(QStringLiteral("folder"))).lastModified(),
                               QLocale::ShortFormat)}},
      }));
  // No size, type or date is cut in its column.
  for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
    for (int column = 1; column < 4; ++column) {
      const QModelIndex cell = view->model()->index(row, column, view->rootIndex());
      // The font's own measure of the text is the lower bound. The folder's empty size needs no
      // width and passes.
      EXPECT_GE(view->columnWidth(column),
                view->fontMetrics().horizontalAdvance(cell.data().toString()))
          << cell.data().toString().toStdString();
    }
  // With its columns replaced the dialog still answers with the name typed.
  dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("new.txt"));
  // No file new.txt exists, so no question comes up and the dialog closes within the click.
  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.selectedFiles(), QStringList{folder.filePath(QStringLiteral("new.txt"))});
}

// The variables that tell a graphical session, set for one scope and restored after it.
class SessionEnvironment {
 public:
  // The order is shared with the values passed to the constructor and with the table of cases:
  // entry i of one belongs to entry i of the other.
  static constexpr std::array<const char*, 3> kVariables = {"QT_QPA_PLATFORM", "DISPLAY",
                                                            "WAYLAND_DISPLAY"};
  explicit SessionEnvironment(const std::array<const char*, 3>& values) {
    for (std::size_t i = 0; i < kVariables.size(); ++i) {
      // The old value is saved before it is overwritten. Asking whether the variable is set
      // matters because qgetenv returns an empty array both for an unset variable and for an empty
      // one.
      saved_[i] = qEnvironmentVariableIsSet(kVariables[i])
                      ? std::optional<QByteArray>(qgetenv(kVariables[i]))
                      : std::nullopt;
      // A null pointer removes the variable, while "" leaves it set with an empty value. The cases
      // below need both.
      Set(kVariables[i], values[i] ? std::optional<QByteArray>(values[i]) : std::nullopt);
    }
  }
  ~SessionEnvironment() {
    for (std::size_t i = 0; i < kVariables.size(); ++i) Set(kVariables[i], saved_[i]);
  }
  // A copy would write the saved values back a second time, at a moment nobody chose.
  SessionEnvironment(const SessionEnvironment&) = delete;
  SessionEnvironment& operator=(const SessionEnvironment&) = delete;

 private:
  static void Set(const char* name, const std::optional<QByteArray>& value) {
    if (value)
      qputenv(name, *value);
    else
      qunsetenv(name);
  }
  std::array<std::optional<QByteArray>, 3> saved_;
};

struct SessionCase {
  const char* name;
  std::array<const char*, 3> values;  // QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY; null: unset
  bool available;
};

TEST(GraphicalSessionTest, AnyOfTheSessionVariablesMakesOne) {
#if !defined(Q_OS_UNIX) || defined(Q_OS_DARWIN)
  // The skip leaves the test at once, so on these systems the rest is compiled but not run.
  GTEST_SKIP() << "here the window always has a screen";
#endif
  const SessionCase cases[] = {
      {"nothing set", {nullptr, nullptr, nullptr}, false},
      {"all set but empty", {"", "", ""}, false},
      {"an X display", {nullptr, ":0", nullptr}, true},
      {"a Wayland compositor", {nullptr, nullptr, "wayland-0"}, true},
      {"a platform chosen by hand", {"offscreen", nullptr, nullptr}, true},
  };
  for (const SessionCase& c : cases) {
    // Built inside the loop, so each case's variables are put back before the next case sets its
    // own.
    const SessionEnvironment environment(c.values);
    EXPECT_EQ(GraphicalSessionAvailable(), c.available) << c.name;
  }
}

TEST(GraphicalSessionTest, WithoutOneTheWindowSaysSoInRussianAndStops) {
#if !defined(Q_OS_UNIX) || defined(Q_OS_DARWIN)
  GTEST_SKIP() << "here the window always has a screen";
#endif
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Only the child's copy of the environment changes. Left in, a QT_QPA_PLATFORM such as the
  // "offscreen" that main sets for the tests would count as a session, and the window would open
  // and stay.
  for (const char* variable : SessionEnvironment::kVariables)
    environment.remove(QString::fromLatin1(variable));
  QProcess window;
  window.setProcessEnvironment(environment);
  window.start(QStringLiteral(VERTIKON_WINDOW_PROGRAM), {});
  // Also false when the program could not be started at all, so the checks below see only a
  // process that ran and ended within ten seconds.
  ASSERT_TRUE(window.waitForFinished(10000));
  // Checked before the exit code, which has a meaning only after a normal exit. Qt itself aborts
  // when it finds no display, and that would count as a crash here.
  EXPECT_EQ(window.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(window.exitCode(), 1);
  // The whole stream is compared, so even one extra warning from Qt before or after the message
  // fails the test.
  EXPECT_EQ(QString::fromUtf8(window.readAllStandardError()),
            QString::fromUtf8(NoGraphicalSessionMessage()));
  EXPECT_EQ(window.readAllStandardOutput(), QByteArray());
}

}  // namespace
}  // namespace vertikon
