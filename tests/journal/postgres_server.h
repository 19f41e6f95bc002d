#pragma once
// A PostgreSQL server of the test's own (scripts/postgres.sh own): its cluster and its
// socket lie in a temporary folder, it listens on no TCP port, and it is stopped when the
// object goes. The including test defines VERTIKON_POSTGRES_SCRIPT.

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <string>

#include <gtest/gtest.h>

namespace vertikon::testing {

class PostgresServer {
 public:
  PostgresServer() {
    if (!folder_.isValid()) return;
    QProcess script;
    script.start(QStringLiteral(VERTIKON_POSTGRES_SCRIPT), {QStringLiteral("own"), folder_.path()});
    script.waitForFinished(60000);
    output_ = QString::fromUtf8(script.readAll()).trimmed();
    started_ = script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
  }
  ~PostgresServer() {
    if (!started_) return;
    QProcess::execute(QStringLiteral(VERTIKON_POSTGRES_SCRIPT),
                      {QStringLiteral("stop"), folder_.path()});
  }
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  bool Started() const { return started_; }
  // The server stopped (a fast shutdown: its clients' connections are cut) and started
  // again on the same cluster and socket; whether it worked.
  bool Stop() const {
    return QProcess::execute(QStringLiteral(VERTIKON_POSTGRES_SCRIPT),
                             {QStringLiteral("stop"), folder_.path()}) == 0;
  }
  bool Start() const {
    return QProcess::execute(QStringLiteral(VERTIKON_POSTGRES_SCRIPT),
                             {QStringLiteral("start"), folder_.path()}) == 0;
  }
  // Why it did not start, for the skip message.
  const QString& Output() const { return output_; }
  // The socket's folder: libpq's host for a Unix socket.
  QString SocketFolder() const { return folder_.path(); }

  // An address of the server in libpq's URI form.
  QString Address(const QString& database, const QString& user) const {
    return QStringLiteral("postgresql:///%1?host=%2&user=%3")
        .arg(database, QString::fromUtf8(QUrl::toPercentEncoding(SocketFolder())), user);
  }

  // psql as the given role; its output, or the error text after "ERROR".
  struct Result {
    int exitCode = -1;
    std::string output;
  };
  Result Psql(const QString& database, const QString& user, const QString& sql) const {
    QProcess psql;
    psql.setProcessChannelMode(QProcess::MergedChannels);
    psql.start(
        QStringLiteral("psql"),
        {QStringLiteral("-h"), SocketFolder(), QStringLiteral("-U"), user, QStringLiteral("-d"),
         database, QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-tA"),
         QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-c"), sql});
    psql.waitForFinished(60000);
    return {psql.exitCode(), QString::fromUtf8(psql.readAll()).trimmed().toStdString()};
  }

 private:
  QTemporaryDir folder_;
  QString output_;
  bool started_ = false;
};

}  // namespace vertikon::testing
