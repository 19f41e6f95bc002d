/*
 * Lets the user choose between a journal on a PostgreSQL server and the one on this computer. The
 * constructor builds the form and fills it from the address now in use, if that is a server's.
 * Connecting turns the fields into one address, tries to open it, and only then makes it the
 * program's journal and writes it to the settings. The password travels beside the address, never
 * inside it.
 */
#include "school_journal_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "atomic_file.h"
#include "error_report.h"
#include "journal_source.h"
#include "school_server.h"
#include "settings_file.h"

namespace vertikon {

namespace {

// Trims first, then escapes, so a space, & or = inside a value cannot split the query: "7 б"
// becomes 7%20%D0%B1. The escaped bytes are plain ASCII, so fromLatin1 loses nothing.
QString Encoded(const QString& text) {
  return QString::fromLatin1(QUrl::toPercentEncoding(text.trimmed()));
}

QLineEdit* Field(const QString& name) {
  auto* field = new QLineEdit;
  field->setAccessibleName(name);
  return field;
}

}  // namespace

SchoolJournalDialog::SchoolJournalDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(kSchoolJournalTitle));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  Server = Field(QStringLiteral("Сервер"));
  Port = Field(QStringLiteral("Порт"));
  // Only a hint: a port left empty is omitted from the address, not sent as 5432.
  Port->setPlaceholderText(QStringLiteral("5432"));
  Database = Field(QStringLiteral("База"));
  User = Field(QStringLiteral("Пользователь"));
  Password = Field(QStringLiteral("Пароль"));
  Password->setEchoMode(QLineEdit::Password);
  Password->setToolTip(
      QStringLiteral("Пароль хранится только в памяти, пока программа открыта; пустой: из "
                     "~/.pgpass или файла служб"));
  form->addRow(QStringLiteral("Сервер:"), Server);
  form->addRow(QStringLiteral("Порт:"), Port);
  form->addRow(QStringLiteral("База:"), Database);
  form->addRow(QStringLiteral("Пользователь:"), User);
  form->addRow(QStringLiteral("Пароль:"), Password);
  layout->addLayout(form);
  Message = new QLabel;
  Message->setWordWrap(true);
  layout->addWidget(Message);
  auto* buttons = new QHBoxLayout;
  Connect = new QPushButton(QStringLiteral("Подключиться"));
  LocalFile = new QPushButton(QStringLiteral("Журнал на этом компьютере"));
  auto* cancel = new QPushButton(QStringLiteral("Отмена"));
  buttons->addWidget(Connect);
  buttons->addWidget(LocalFile);
  buttons->addStretch(1);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  Connect->setDefault(true);
  connect(Connect, &QPushButton::clicked, this, &SchoolJournalDialog::ConnectClick);
  connect(LocalFile, &QPushButton::clicked, this, &SchoolJournalDialog::LocalFileClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // The fields are set only once the whole address has parsed; otherwise they stay blank and the
  // reason is shown. The password is not filled in and must be typed again if needed.
  const QString current = CurrentJournalAddress();
  if (IsServerAddress(current)) {
    try {
      const ServerAddress address = ParseServerAddress(current);
      Server->setText(address.host);
      Port->setText(address.port);
      Database->setText(address.database);
      User->setText(address.user);
    } catch (const JournalError& error) {
      Message->setText(QString::fromUtf8(error.what()));
    }
  }
}

QString SchoolJournalDialog::Address() const {
  QString address = QStringLiteral("postgresql:///") + Encoded(Database->text());
  QStringList query;
  if (!Server->text().trimmed().isEmpty())
    query << QStringLiteral("host=") + Encoded(Server->text());
  if (!Port->text().trimmed().isEmpty()) query << QStringLiteral("port=") + Encoded(Port->text());
  if (!User->text().trimmed().isEmpty()) query << QStringLiteral("user=") + Encoded(User->text());
  if (!query.isEmpty()) address += QLatin1Char('?') + query.join(QLatin1Char('&'));
  return address;
}

void SchoolJournalDialog::ConnectClick() {
  Guarded(this, [this] {
    const QString address = Address();
    try {
      // A trial whose result is dropped: if it throws, the window stays open for correction and
      // the journal in use is unchanged.
      Journal::OpenOnServer(address, Password->text());
    } catch (const JournalError& error) {
      Message->setText(QString::fromUtf8(error.what()));
      return;
    }
    ChooseJournal(address, Password->text());
    // Must follow ChooseJournal, which still reads the field.
    Password->clear();
    try {
      WriteSchoolJournal(SettingsFilePath(), address);
    } catch (const FileWriteError& error) {
      Message->setText(QStringLiteral("Журнал школы открыт, но не запомнен: ") +
                       QString::fromUtf8(error.what()));
    }
    accept();
  });
}

void SchoolJournalDialog::LocalFileClick() {
  Guarded(this, [this] {
    ChooseJournal({}, {});
    WriteSchoolJournal(SettingsFilePath(), {});
    accept();
  });
}

}  // namespace vertikon
