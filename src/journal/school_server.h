#pragma once
// A school's journal on a PostgreSQL server: how a server is named (a libpq connection URI
// or a service name), and the schema the school's database administrator installs once,
// with the teachers' and the heads' rights enforced by the server's row security.
//
// Every teacher is a login role made a member of kTeacherRole; a head of department a member
// of kHeadRole. Each row records the role that made it (the session's login role); a teacher
// sees and changes only the classes they made or that were shared with them, and what belongs
// to those; a head reads everything and changes nothing. The program connects as the teacher
// for ordinary work, never as the administrator.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <span>

namespace vertikon {

inline constexpr char kTeacherRole[] = "vertikon_teacher";
inline constexpr char kHeadRole[] = "vertikon_head";

// What names a school's journal rather than a file: "postgresql://…", "postgres://…" or
// "service=NAME" (a service of libpq's service file).
bool IsServerAddress(const QString& text);

// A server address taken apart by libpq's own rules. The password, when the address holds
// one, is kept apart and never shown.
struct ServerAddress {
  QString host;
  QString port;
  QString database;
  QString user;
  QString password;
  QStringList options;  // the other keywords, "key=value"; Qt passes them on to libpq
  // The address without its password, for messages.
  QString Shown() const;
};

// Throws JournalError in Russian when libpq cannot read the address.
ServerAddress ParseServerAddress(const QString& text);

// A Qt SQL connection of that name to the server (not yet open). password, when not empty,
// takes the place of the address's own; none of them is ever written anywhere.
QSqlDatabase ServerDatabase(const ServerAddress& address, const QString& connectionName,
                            const QString& password = {});

// The version of the server's journal schema; 0 for a database without one.
int ServerJournalVersion(const QSqlDatabase& database);

// Installs the school's journal in the database the address names, or brings an older one up
// to the current version, one transaction a migration; run by the database administrator,
// once. Refuses a journal of a newer program. The version it leaves.
int InitSchoolJournal(const QString& address);

// The server schema, one migration for each version, as for the journal's files: migration i
// brings a journal of version i to version i + 1, in one transaction.
std::span<const std::span<const char* const>> ServerMigrations();

}  // namespace vertikon
