// «Журнал школы…» on a PostgreSQL server of the test's own: the journal opened by server,
// database and user, the address kept in the settings without the password, the window's
// dialogs working on it, a journal that cannot be opened said in Russian and not chosen,
// and the file on this computer chosen again.

#include "school_journal_dialog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "card_reference.h"
#include "journal/postgres_server.h"
#include "journal_source.h"
#include "marking_dialog.h"
#include "school_server.h"
#include "series_code.h"
#include "settings_file.h"

namespace vertikon {
namespace {

using testing::PostgresServer;

class SchoolJournalDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server_.Started())
      GTEST_SKIP() << "no PostgreSQL server: " << server_.Output().toStdString();
    ASSERT_TRUE(folder_.isValid());
    qputenv("VERTIKON_SETTINGS", folder_.filePath(QStringLiteral("vertikon.INI")).toUtf8());
    server_.Psql(QStringLiteral("postgres"), QStringLiteral("postgres"),
                 QStringLiteral("CREATE DATABASE school"));
    InitSchoolJournal(server_.Address(QStringLiteral("school"), QStringLiteral("postgres")));
    server_.Psql(QStringLiteral("school"), QStringLiteral("postgres"),
                 QStringLiteral("CREATE ROLE anna LOGIN PASSWORD 'pw-of-anna' IN ROLE "
                                "vertikon_teacher"));
  }
  void TearDown() override {
    ChooseJournal({}, {});
    qunsetenv("VERTIKON_SETTINGS");
  }

  QString SettingsText() const {
    QFile file(SettingsFilePath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
  }

  // The dialog filled in and «Подключиться» pressed; whether it was accepted.
  bool ConnectAs(const QString& database, const QString& user, SchoolJournalDialog& dialog) {
    dialog.Server->setText(server_.SocketFolder());
    dialog.Database->setText(database);
    dialog.User->setText(user);
    dialog.Password->setText(QStringLiteral("pw-of-anna"));
    dialog.ConnectClick();
    return dialog.result() == QDialog::Accepted;
  }

  PostgresServer server_;
  QTemporaryDir folder_;
};

TEST_F(SchoolJournalDialogTest, ChoosesTheSchoolsJournalKeepsNoPasswordAndGoesBackToTheFile) {
  const QString file = CurrentJournalAddress();
  ASSERT_FALSE(IsServerAddress(file));

  {  // a database without the journal: said in Russian, nothing chosen or kept
    SchoolJournalDialog dialog;
    EXPECT_FALSE(ConnectAs(QStringLiteral("postgres"), QStringLiteral("anna"), dialog));
    EXPECT_TRUE(dialog.Message->text().contains(QStringLiteral("нет журнала школы")))
        << dialog.Message->text().toStdString();
    EXPECT_EQ(CurrentJournalAddress(), file);
    EXPECT_FALSE(SettingsText().contains(QStringLiteral("postgresql")));
  }
  {
    SchoolJournalDialog dialog;
    ASSERT_TRUE(ConnectAs(QStringLiteral("school"), QStringLiteral("anna"), dialog))
        << dialog.Message->text().toStdString();
    EXPECT_TRUE(dialog.Password->text().isEmpty());
  }
  const QString address = CurrentJournalAddress();
  EXPECT_TRUE(IsServerAddress(address)) << address.toStdString();
  EXPECT_EQ(ParseServerAddress(address).user, QStringLiteral("anna"));
  EXPECT_EQ(ParseServerAddress(address).host, server_.SocketFolder());
  // The settings keep the address, never the password.
  EXPECT_TRUE(SettingsText().contains(address)) << SettingsText().toStdString();
  EXPECT_FALSE(SettingsText().contains(QStringLiteral("pw-of-anna")));
  // The window's dialogs work on it; the dialog opened again shows it.
  OpenCurrentJournal().SaveClass(QStringLiteral("6Б"), {});
  EXPECT_EQ(server_
                .Psql(QStringLiteral("school"), QStringLiteral("postgres"),
                      QStringLiteral("SELECT made_by FROM classes"))
                .output,
            "anna");
  // The follow-up dialog, given the journal by the path it shows, opens the same one.
  EXPECT_EQ(OpenJournalShownAs(OpenCurrentJournal().Path()).Classes().size(), 1u);
  {
    MarkingDialog marking;
    ASSERT_TRUE(marking.HasJournal());
    EXPECT_TRUE(marking.JournalState->text().contains(QStringLiteral("база school")))
        << marking.JournalState->text().toStdString();
  }
  SchoolJournalDialog again;
  EXPECT_EQ(again.Database->text(), QStringLiteral("school"));
  EXPECT_EQ(again.User->text(), QStringLiteral("anna"));
  EXPECT_TRUE(again.Password->text().isEmpty());
  again.LocalFileClick();
  EXPECT_EQ(CurrentJournalAddress(), file);
  EXPECT_FALSE(SettingsText().contains(QStringLiteral("postgresql")));
}

// Waits for the window's timers until the condition holds; whether it did.
bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
  for (int waited = 0; !condition(); waited += 50) {
    if (waited >= milliseconds) return false;
    QTest::qWait(50);
  }
  return true;
}

// The server stopped in the middle of marking: the window says why and takes no more
// marks, every item it called saved is in the journal, and once the server is back the
// window saves what was typed and takes marks again.
TEST_F(SchoolJournalDialogTest, TheMarkingWindowIsReadOnlyWhileTheServerIsAway) {
  const QString address = server_.Address(QStringLiteral("school"), QStringLiteral("anna"));
  const Series series{kDivision, 1000, 1, 11, kDrawsVersion, NumberType::Integers};
  {
    Journal anna = Journal::OpenOnServer(address);
    const std::int64_t classId = anna.SaveClass(
        QStringLiteral("6Б"), {{QStringLiteral("Иванова"), QStringLiteral("Анна"), {}}});
    anna.RecordWork({QString::fromStdString(EncodeSeries(series)),
                     QStringLiteral("деление"),
                     QDate(2026, 12, 26),
                     classId,
                     {{anna.StudentsOf(classId).at(0).id, 1}}});
  }
  auto saved = [this] {
    return server_
        .Psql(QStringLiteral("school"), QStringLiteral("postgres"),
              QStringLiteral(
                  "SELECT string_agg(item || '=' || answer, ',' ORDER BY item) FROM results"))
        .output;
  };
  ChooseJournal(address, {});
  MarkingDialog dialog;
  dialog.show();
  dialog.CodeField->setText(QString::fromStdString(QrPayload(series, 1)));
  dialog.OpenCode();
  auto type = [&](std::size_t item, const char* answer) {
    QTest::keyClicks(dialog.Answers[item], QString::fromUtf8(answer));
    QTest::keyClick(dialog.Answers[item], Qt::Key_Return);
  };
  auto state = [&] { return dialog.JournalState->text(); };
  ASSERT_TRUE(dialog.Answers[0]->isEnabled());
  type(0, "1");
  type(1, "2");
  ASSERT_TRUE(WaitFor([&] { return state().startsWith(QStringLiteral("Сохранено")); }, 5000))
      << state().toStdString();
  EXPECT_EQ(saved(), "1=1,2=2");

  ASSERT_TRUE(server_.Stop());
  type(2, "3");
  ASSERT_TRUE(WaitFor(
      [&] { return state().startsWith(QStringLiteral("Нет связи с сервером журнала школы")); },
      5000))
      << state().toStdString();
  EXPECT_FALSE(state().contains(QStringLiteral("Сохранено")));
  for (QLineEdit* answer : dialog.Answers) EXPECT_FALSE(answer->isEnabled());

  ASSERT_TRUE(server_.Start());
  EXPECT_EQ(saved(), "1=1,2=2");  // all it called saved, before it knows the server is back
  ASSERT_TRUE(WaitFor([&] { return dialog.Answers[3]->isEnabled(); }, 10000))
      << state().toStdString();
  EXPECT_TRUE(state().startsWith(QStringLiteral("Сохранено"))) << state().toStdString();
  EXPECT_EQ(saved(), "1=1,2=2,3=3");
}

}  // namespace
}  // namespace vertikon
