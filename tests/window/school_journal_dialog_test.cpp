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

#include "journal/postgres_server.h"
#include "journal_source.h"
#include "marking_dialog.h"
#include "school_server.h"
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

}  // namespace
}  // namespace vertikon
