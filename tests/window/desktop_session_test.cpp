// The desktop the window starts on: Qt's own dialogs speak Russian once the translations are
// installed, and without a graphical session the program says so in Russian and stops.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <array>
#include <optional>

#include "desktop_session.h"
#include "save_dialog.h"

namespace vertikon {
namespace {

class QtTranslationsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(InstallQtTranslations()); }

  static QString ChildText(const QWidget& parent, const char* name) {
    const auto* label = parent.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
  }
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
  EXPECT_EQ(ChildText(dialog, "lookInLabel"), QStringLiteral("Перейти к:"));
  EXPECT_EQ(ChildText(dialog, "fileNameLabel"), QStringLiteral("&Имя файла:"));
  EXPECT_EQ(ChildText(dialog, "fileTypeLabel"), QStringLiteral("Типы файлов:"));
  dialog.reject();
}

TEST_F(QtTranslationsTest, ReplacingAFileIsAskedInRussian) {
  QTemporaryDir folder;
  QFile old(folder.filePath(QStringLiteral("old.rtf")));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.close();
  FileSaveDialogs dialogs;
  QFileDialog& dialog = dialogs.Dialog();
  dialog.setDirectory(folder.path());
  dialog.selectFile(QStringLiteral("old.rtf"));
  dialog.show();

  std::optional<QString> question;
  QStringList answers;
  // The question is modal: read it from inside its own event loop, then answer No.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    question = box->text();
    for (const QAbstractButton* button : box->buttons()) answers << button->text();
    box->button(QMessageBox::No)->click();
  });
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
  EXPECT_EQ(ButtonTexts(dialog),
            (QStringList{QStringLiteral("С&войства"), QStringLiteral("&Печать"),
                         QStringLiteral("Отмена"), QStringLiteral("&Параметры >>")}));
  dialog.reject();
}

// The variables that tell a graphical session, set for one scope and restored after it.
class SessionEnvironment {
 public:
  static constexpr std::array<const char*, 3> kVariables = {"QT_QPA_PLATFORM", "DISPLAY",
                                                            "WAYLAND_DISPLAY"};
  explicit SessionEnvironment(const std::array<const char*, 3>& values) {
    for (std::size_t i = 0; i < kVariables.size(); ++i) {
      saved_[i] = qEnvironmentVariableIsSet(kVariables[i])
                      ? std::optional<QByteArray>(qgetenv(kVariables[i]))
                      : std::nullopt;
      Set(kVariables[i], values[i] ? std::optional<QByteArray>(values[i]) : std::nullopt);
    }
  }
  ~SessionEnvironment() {
    for (std::size_t i = 0; i < kVariables.size(); ++i) Set(kVariables[i], saved_[i]);
  }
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
    const SessionEnvironment environment(c.values);
    EXPECT_EQ(GraphicalSessionAvailable(), c.available) << c.name;
  }
}

TEST(GraphicalSessionTest, WithoutOneTheWindowSaysSoInRussianAndStops) {
#if !defined(Q_OS_UNIX) || defined(Q_OS_DARWIN)
  GTEST_SKIP() << "here the window always has a screen";
#endif
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* variable : SessionEnvironment::kVariables)
    environment.remove(QString::fromLatin1(variable));
  QProcess window;
  window.setProcessEnvironment(environment);
  window.start(QStringLiteral(VERTIKON_WINDOW_PROGRAM), {});
  ASSERT_TRUE(window.waitForFinished(10000));
  EXPECT_EQ(window.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(window.exitCode(), 1);
  EXPECT_EQ(QString::fromUtf8(window.readAllStandardError()),
            QString::fromUtf8(NoGraphicalSessionMessage()));
  EXPECT_EQ(window.readAllStandardOutput(), QByteArray());
}

}  // namespace
}  // namespace vertikon
