#include "journal.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <limits>
#include <map>
#include <set>
#include <span>
#include <string_view>
#include <system_error>

#include "file_access.h"
#include "school_server.h"
#include "series_code.h"

namespace vertikon {

namespace {

// The schema, one migration for each version: migration i brings a file of version i to
// version i + 1. A migration once released is never changed; a new version adds one.
constexpr const char* kClassesAndWorks[] = {
    "CREATE TABLE classes ("
    " id INTEGER PRIMARY KEY,"
    " name TEXT NOT NULL,"
    " removed INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE students ("
    " id INTEGER PRIMARY KEY,"
    " class_id INTEGER NOT NULL REFERENCES classes(id),"
    " position INTEGER NOT NULL,"
    " surname TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " patronymic TEXT NOT NULL,"
    " removed INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX students_of_class ON students(class_id, position)",
    "CREATE TABLE works ("
    " id INTEGER PRIMARY KEY,"
    " series_code TEXT NOT NULL,"
    " title TEXT NOT NULL,"
    " date TEXT NOT NULL,"
    " class_id INTEGER NOT NULL REFERENCES classes(id))",
    "CREATE INDEX works_of_series ON works(series_code)",
    "CREATE TABLE assignments ("
    " id INTEGER PRIMARY KEY,"
    " work_id INTEGER NOT NULL REFERENCES works(id),"
    " student_id INTEGER NOT NULL REFERENCES students(id),"
    " card INTEGER NOT NULL,"
    " UNIQUE (work_id, card),"
    " UNIQUE (work_id, student_id))",
};

constexpr const char* kResults[] = {
    "CREATE TABLE results ("
    " assignment_id INTEGER NOT NULL REFERENCES assignments(id),"
    " item INTEGER NOT NULL CHECK (item BETWEEN 1 AND 12),"
    " answer TEXT NOT NULL,"
    " mark INTEGER NOT NULL CHECK (mark IN (0, 1, 2)),"
    " marked_at TEXT NOT NULL,"
    " PRIMARY KEY (assignment_id, item))",
};

// A work's series by its key (every form of one series' code has one key), with the
// indices that let a card, a work or a class's work be found without reading every work;
// and the students marked absent on a work.
constexpr const char* kSeriesKeysAndAbsence[] = {
    "ALTER TABLE works ADD COLUMN series_key TEXT",
    "CREATE INDEX works_of_series_key ON works(series_key)",
    "CREATE INDEX works_of_class ON works(class_id, series_key)",
    "ALTER TABLE assignments ADD COLUMN absent INTEGER NOT NULL DEFAULT 0",
};

// A follow-up work names the work it follows; each of its cards has a code of its own.
constexpr const char* kFollowUps[] = {
    "ALTER TABLE works ADD COLUMN follows INTEGER REFERENCES works(id)",
    "CREATE TABLE follow_up_cards ("
    " assignment_id INTEGER PRIMARY KEY REFERENCES assignments(id),"
    " code TEXT NOT NULL)",
    "CREATE INDEX follow_up_cards_of_code ON follow_up_cards(code)",
};

// Where each card's results were read from a scan.
constexpr const char* kScanPlaces[] = {
    "CREATE TABLE scan_places ("
    " assignment_id INTEGER PRIMARY KEY REFERENCES assignments(id),"
    " file TEXT NOT NULL,"
    " page INTEGER NOT NULL,"
    " place TEXT NOT NULL)",
};

// The cards of a student found without reading every work's.
constexpr const char* kStudentsCards[] = {
    "CREATE INDEX assignments_of_student ON assignments(student_id)",
};

constexpr std::span<const char* const> kMigrations[] = {
    kClassesAndWorks, kResults, kSeriesKeysAndAbsence, kFollowUps, kScanPlaces, kStudentsCards};
static_assert(std::size(kMigrations) == kJournalVersion);

static_assert(ChecksTheItemsOfACard(kResults[0]));

// SQLite's primary result codes that a user can do something about.
enum SqliteCode {
  kError = 1,
  kPerm = 3,
  kBusy = 5,
  kLocked = 6,
  kNoMem = 7,
  kReadOnly = 8,
  kIoErr = 10,
  kCorrupt = 11,
  kFull = 13,
  kCantOpen = 14,
  kSchema = 17,
  kTooBig = 18,
  kConstraint = 19,
  kNotADb = 26,
};

QString NotOurJournal() { return QStringLiteral("файл не является журналом этой программы"); }

QString ReasonOf(const QSqlError& error) {
  bool numeric = false;
  const int code = error.nativeErrorCode().toInt(&numeric) & 0xFF;
  switch (numeric ? code : -1) {
    case kError:
    case kSchema:
      return NotOurJournal() + QStringLiteral(" или повреждён");
    case kPerm:
      return QStringLiteral("нет прав доступа");
    case kBusy:
    case kLocked:
      return QStringLiteral("журнал занят другой программой");
    case kNoMem:
      return QStringLiteral("не хватает памяти");
    case kReadOnly:
      return QStringLiteral("файл или его папка доступны только для чтения");
    case kIoErr:
      return QStringLiteral("ошибка ввода-вывода");
    case kCorrupt:
    case kNotADb:
      return QStringLiteral("файл повреждён или не является журналом");
    case kFull:
      return QStringLiteral("на диске нет места");
    case kCantOpen:
      return QStringLiteral("файл или его папка недоступны");
    case kTooBig:
      return QStringLiteral("запись слишком велика");
    case kConstraint:
      return QStringLiteral("запись не согласуется с журналом");
    default:
      // The driver's own words stay beside ours, for whoever has to look into it.
      return QStringLiteral("ошибка базы данных (%1)").arg(error.text().trimmed());
  }
}

enum class Action { Open, Read, Write };

QString MessageOf(Action action, const QString& path, const QString& reason) {
  switch (action) {
    case Action::Open:
      return QStringLiteral("Не удалось открыть журнал \"%1\": %2").arg(path, reason);
    case Action::Read:
      return QStringLiteral("Не удалось прочитать журнал \"%1\": %2").arg(path, reason);
    case Action::Write:
      break;
  }
  return QStringLiteral("Не удалось записать в журнал \"%1\": %2").arg(path, reason);
}

// A serializable transaction on the server that met another one's change: made again.
struct ServerConflict {};
constexpr int kServerAttempts = 20;

bool IsServerConflict(const QSqlError& error) {
  const QString state = error.nativeErrorCode();
  return state == QLatin1String("40001") || state == QLatin1String("40P01");
}

// The connection to the server is gone: the server stopped, restarted or cannot be reached.
bool IsConnectionLoss(const QSqlError& error) {
  const QString state = error.nativeErrorCode();
  return state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P")) ||
         state.isEmpty();
}

QString BusyServer() {
  return QStringLiteral(
      "журнал школы занят: другие учителя меняют его в ту же минуту, "
      "попробуйте ещё раз");
}

// The SQLSTATE classes of the server's errors that a teacher can do something about.
QString ServerReasonOf(const QSqlError& error) {
  const QString state = error.nativeErrorCode();
  if (state == QLatin1String("42501") || state == QLatin1String("42000"))
    return QStringLiteral("нет прав на это в журнале школы");
  if (state.startsWith(QLatin1String("28")))
    return QStringLiteral("вход на сервер не удался: пользователь или пароль не подходят");
  if (IsConnectionLoss(error))
    return QStringLiteral("нет связи с сервером журнала школы (%1)")
        .arg(error.databaseText().trimmed());
  if (state.startsWith(QLatin1String("23")))
    return QStringLiteral("запись не согласуется с журналом");
  if (state == QLatin1String("53100")) return QStringLiteral("на сервере нет места");
  if (state.startsWith(QLatin1String("53"))) return QStringLiteral("серверу не хватает ресурсов");
  if (state.startsWith(QLatin1String("42")))
    return QStringLiteral("журнал школы не той версии или повреждён (%1)")
        .arg(error.databaseText().trimmed());
  return QStringLiteral("ошибка сервера (%1)").arg(error.databaseText().trimmed());
}

QString SavingOff() {
  return QStringLiteral("журнал открыт только для чтения, сохранение отключено");
}

QString ConnectionName() {
  static std::atomic<std::uint64_t> count{0};
  return QStringLiteral("vertikon.journal.%1").arg(++count);
}

// A null QString is bound as SQL NULL; the journal's texts are empty instead.
QVariant NotNull(const QVariant& value) {
  if (value.typeId() == QMetaType::QString && value.toString().isNull())
    return QVariant(QStringLiteral(""));
  return value;
}

QString DateText(const QDate& date) { return date.toString(Qt::ISODate); }
QString TimeText(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs); }

// A file of the journal is a regular file, or nothing yet to be made.
void RefuseWhatIsNoFile(const QString& path) {
  std::error_code error;
  const LinkEnd end = FollowLinks(PathOfBytes(path.toStdString()), error);
  if (!error) error = NotAFileError(end.type);
  if (error)
    throw JournalError(MessageOf(Action::Open, path, QString::fromStdString(FileErrorReason(error)))
                           .toStdString());
}

constexpr char kSchemaQuery[] = "SELECT type, name, sql FROM sqlite_master ORDER BY name";

// The tables and indices of kSchemaQuery as "type name sql" lines, blanks squeezed.
QString SchemaText(QSqlQuery& query) {
  QStringList lines;
  while (query.next())
    lines << (query.value(0).toString() + QLatin1Char(' ') + query.value(1).toString() +
              QLatin1Char(' ') + query.value(2).toString())
                 .simplified();
  return lines.join(QLatin1Char('\n'));
}

// The schema this program's migrations make up to the version, in a database in memory.
QString SchemaOfVersion(int version) {
  const QString name = ConnectionName();
  QString schema;
  {
    QSqlDatabase memory = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    memory.setDatabaseName(QStringLiteral(":memory:"));
    if (memory.open()) {
      for (int step = 0; step < version; ++step)
        for (const char* statement : kMigrations[step])
          QSqlQuery(memory).exec(QString::fromLatin1(statement));
      QSqlQuery query(memory);
      if (query.exec(QString::fromLatin1(kSchemaQuery))) schema = SchemaText(query);
    }
    memory.close();
  }
  QSqlDatabase::removeDatabase(name);
  return schema;
}

}  // namespace

QString SeriesKey(const QString& seriesCode) {
  try {
    return QString::fromStdString(EncodeSeries(DecodeSeries(seriesCode.toStdString())));
  } catch (const SeriesCodeError&) {
    return seriesCode;  // a code this program cannot read is only ever the same as itself
  }
}

QString DefaultJournalPath() {
  const QString chosen = qEnvironmentVariable("VERTIKON_DATA");
  if (!chosen.isEmpty()) return chosen;
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
      .filePath(QStringLiteral("vertikon.sqlite"));
}

// One Qt SQL connection of its own name; every statement goes through Run, with its values
// bound, never spliced into the text.
//
// The file is kept in rollback-journal mode, where a connection holds no lock between its
// transactions: SQLite's locks belong to the process, and any other opening and closing of
// the file in this process (a file dialog reading what the folder holds) drops them. In
// WAL mode that lets another program delete the log under a connection that still writes
// into it; here it can only ever cost a transaction running at that very moment, and every
// commit is on the disk before it returns: synchronous EXTRA syncs the folder too once the
// rollback journal is deleted, so that a power cut cannot bring it back to undo the commit.
class Journal::Connection {
 public:
  Connection(const QString& path, JournalAccess access, std::chrono::milliseconds busyTimeout,
             const QString& password = {})
      : path_(path), name_(ConnectionName()), readOnly_(access == JournalAccess::ReadOnly) {
    if (IsServerAddress(path)) {
      const ServerAddress address = ParseServerAddress(path);
      // The address may hold a password: messages and the window show it without.
      path_ = address.Shown();
      server_ = true;
      database_ = ServerDatabase(address, name_, password);
      return;
    }
    database_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    database_.setDatabaseName(path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeout.count());
    if (readOnly_) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    database_.setConnectOptions(options);
  }
  ~Connection() {
    database_.close();
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const QString& Path() const { return path_; }
  bool ReadOnly() const { return readOnly_; }
  bool OnServer() const { return server_; }

  void Open();

  // Prepares, binds the values in order and runs; throws JournalError.
  QSqlQuery Run(const char* sql, std::initializer_list<QVariant> values = {}) const {
    // Between changes a school's journal whose connection was lost connects again, and a
    // statement that met a lost connection is sent once more: alone it changes nothing.
    // Inside a transaction nothing is sent again: the transaction fails whole.
    const bool alone = server_ && depth_ == 0;
    if (alone && lost_) Reconnect();
    QSqlError error;
    {
      QSqlQuery query(database_);
      if (Exec(query, sql, values, error)) return query;
    }
    if (alone && IsConnectionLoss(error)) {
      Reconnect();
      QSqlQuery query(database_);
      if (Exec(query, sql, values, error)) return query;
    }
    Fail(error);
  }

  // Whether the server could not be reached at the last try.
  bool Lost() const { return lost_; }

  // The id of the row an INSERT made, on either kind of journal: the server's driver knows
  // no last insert id, both know RETURNING.
  std::int64_t RunInsert(const char* sql, std::initializer_list<QVariant> values) const {
    const QByteArray returning = QByteArray(sql) + " RETURNING id";
    QSqlQuery query = Run(returning.constData(), values);
    if (query.next()) return query.value(0).toLongLong();
    Finished(query);
    Fail(QStringLiteral("запись не добавлена"));
  }

  // The single value of a query of one row and column.
  QVariant Value(const char* sql, std::initializer_list<QVariant> values = {}) const {
    QSqlQuery query = Run(sql, values);
    if (query.next()) return query.value(0);
    Finished(query);
    return {};
  }

  // After next() said there is no more: whether that was the end or a failure (a damaged
  // page met halfway).
  void Finished(const QSqlQuery& query) const {
    if (query.lastError().isValid()) Fail(query.lastError());
  }

  // The changes made by change, in one transaction: all of them or, when it throws, none.
  // Inside another change it is part of that one's transaction.
  template <class F>
  auto Change(F&& change) {
    if (readOnly_) throw JournalError(MessageOf(Action::Write, path_, SavingOff()).toStdString());
    if (!server_) return InTransaction("BEGIN IMMEDIATE", std::forward<F>(change));
    // A change inside another one is made again with the outermost.
    if (depth_ > 0) return change();
    // Teachers change a school's journal at the same moment: a transaction the server could
    // not fit beside another one is made again from the start, the other one's change in.
    for (int attempt = 1;; ++attempt) {
      try {
        return InTransaction("BEGIN ISOLATION LEVEL SERIALIZABLE", change);
      } catch (const ServerConflict&) {
        if (attempt == kServerAttempts) Fail(BusyServer());
      }
    }
  }

  void RequireRow(const QSqlQuery& query, const QString& missing) const;

  [[noreturn]] void Fail(const QSqlError& error) const {
    if (!server_) Fail(ReasonOf(error));
    if (IsConnectionLoss(error)) lost_ = true;
    // Only the outermost transaction can be made again.
    if (IsServerConflict(error) && depth_ == 1) throw ServerConflict{};
    Fail(ServerReasonOf(error));
  }
  [[noreturn]] void Fail(const QString& reason) const {
    throw JournalError(MessageOf(action_, path_, reason).toStdString());
  }

 private:
  template <class F>
  auto InTransaction(const char* begin, F&& change) {
    if (depth_ > 0) return change();
    ++depth_;
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{depth_};
    const Action before = action_;
    if (action_ != Action::Open) action_ = Action::Write;
    struct Restore {
      Action& action;
      Action value;
      ~Restore() { action = value; }
    } restore{action_, before};
    Begin(begin);
    try {
      if constexpr (std::is_void_v<decltype(change())>) {
        change();
        Run("COMMIT");
      } else {
        auto result = change();
        Run("COMMIT");
        return result;
      }
    } catch (...) {
      QSqlQuery(database_).exec(QStringLiteral("ROLLBACK"));
      throw;
    }
  }

  // Prepares, binds the values in order and runs; the error when it fails.
  bool Exec(QSqlQuery& query, const char* sql, std::initializer_list<QVariant> values,
            QSqlError& error) const {
    query.setForwardOnly(true);
    // The server's driver prepares with SQL's PREPARE, which takes no BEGIN or COMMIT: a
    // statement without values goes as it is.
    bool done = false;
    if (server_ && values.size() == 0) {
      done = query.exec(QString::fromLatin1(sql));
    } else if (query.prepare(QString::fromLatin1(sql))) {
      for (const QVariant& value : values) query.addBindValue(NotNull(value));
      done = query.exec();
    }
    if (!done) error = query.lastError();
    return done;
  }

  // A new connection to the server in place of the lost one; throws while it is away.
  void Reconnect() const {
    database_.close();
    if (!database_.open()) {
      lost_ = true;
      Fail(database_.lastError());
    }
    lost_ = false;
  }

  // The transaction's first statement, sent again on a new connection when the old one was
  // lost: nothing of the change was made yet.
  void Begin(const char* begin) {
    if (server_ && lost_) Reconnect();
    try {
      Run(begin);
    } catch (const JournalError&) {
      if (!server_ || !lost_) throw;
      Reconnect();
      Run(begin);
    }
  }

  // The file's version when it is a journal of this program (or an empty file, version 0);
  // refuses anything else before a byte of it is changed.
  int Recognise() const {
    const qlonglong application = Value("PRAGMA application_id").toLongLong();
    const int version = Value("PRAGMA user_version").toInt();
    if (application != 0 && application != kJournalApplicationId) Fail(NotOurJournal());
    if (version > kJournalVersion)
      Fail(QStringLiteral("журнал записан более новой версией программы"));
    if (version < 0) Fail(QStringLiteral("неизвестная версия журнала: %1").arg(version));
    // The files of the first versions carry no mark of ours: their schema tells them.
    if (application == 0) {
      QSqlQuery query = Run(kSchemaQuery);
      const QString schema = SchemaText(query);
      Finished(query);
      if (schema != SchemaOfVersion(version)) Fail(NotOurJournal());
    }
    return version;
  }

  void Migrate(int version) {
    for (int next = version; next < kJournalVersion; ++next)
      for (const char* statement : kMigrations[next]) Run(statement);
    FillSeriesKeys();
    // PRAGMA takes no bound values; these are our own constants. Written also when they are
    // current: only a write finds out that the file cannot be written.
    Run(QStringLiteral("PRAGMA application_id = %1")
            .arg(kJournalApplicationId)
            .toLatin1()
            .constData());
    Run(QStringLiteral("PRAGMA user_version = %1").arg(kJournalVersion).toLatin1().constData());
  }

  // The works recorded before works had a key of their series.
  void FillSeriesKeys() {
    QSqlQuery query = Run("SELECT id, series_code FROM works WHERE series_key IS NULL");
    std::vector<std::pair<qlonglong, QString>> works;
    while (query.next()) works.emplace_back(query.value(0).toLongLong(), query.value(1).toString());
    Finished(query);
    for (const auto& [id, code] : works)
      Run("UPDATE works SET series_key = ? WHERE id = ?", {SeriesKey(code), id});
  }

  // A file that older versions kept in WAL mode goes over to the rollback journal, unless
  // another program has it open in WAL mode right now: it is not waited for.
  void LeaveWal() {
    if (Value("PRAGMA journal_mode").toString() != QStringLiteral("wal")) return;
    QSqlQuery(database_).exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    QSqlQuery(database_).exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    QSqlQuery(database_).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(busyTimeoutMs_));
  }

  // The schema on a server is the administrator's to install and bring up to date.
  void OpenOnServer() {
    if (!database_.open()) Fail(database_.lastError());
    if (!Value("SELECT to_regclass('vertikon_journal_version') IS NOT NULL").toBool())
      Fail(
          QStringLiteral("в этой базе нет журнала школы: его администратору нужно выполнить "
                         "vertikon-cards --init-school-journal"));
    QSqlQuery query(database_);
    if (!query.exec(QStringLiteral("SELECT version FROM vertikon_journal_version")) ||
        !query.next()) {
      if (query.lastError().nativeErrorCode() == QLatin1String("42501"))
        Fail(QStringLiteral("пользователь не учитель этой школы: администратору журнала нужно "
                            "дать ему роль %1")
                 .arg(QLatin1String(kTeacherRole)));
      Fail(query.lastError());
    }
    const int version = query.value(0).toInt();
    if (version > kJournalVersion)
      Fail(QStringLiteral("журнал записан более новой версией программы"));
    if (version < kJournalVersion)
      Fail(
          QStringLiteral("журнал школы не подготовлен для этой версии программы: его "
                         "администратору нужно выполнить vertikon-cards "
                         "--init-school-journal"));
    action_ = Action::Read;
  }

  QString path_;
  QString name_;
  bool server_ = false;
  bool readOnly_;
  qlonglong busyTimeoutMs_ = 0;
  mutable QSqlDatabase database_;  // opened again when the server's connection is lost
  mutable bool lost_ = false;      // the server could not be reached at the last try
  Action action_ = Action::Open;
  int depth_ = 0;  // of the changes running now, one inside another
};

void Journal::Connection::Open() {
  if (server_) {
    OpenOnServer();
    return;
  }
  if (readOnly_) {
    RefuseWhatIsNoFile(path_);
    if (!QFileInfo::exists(path_)) Fail(QStringLiteral("файла нет"));
  } else {
    if (!QDir().mkpath(QFileInfo(path_).absolutePath()))
      Fail(QStringLiteral("не удалось создать папку \"%1\"").arg(QFileInfo(path_).absolutePath()));
    RefuseWhatIsNoFile(path_);
  }
  if (!database_.open()) Fail(database_.lastError());
  busyTimeoutMs_ = Value("PRAGMA busy_timeout").toLongLong();
  Run("PRAGMA foreign_keys = ON");
  Run("PRAGMA synchronous = EXTRA");
  if (readOnly_) {
    // Nothing can be brought up to date: only a file of this version can be read.
    InTransaction("BEGIN", [&] {
      if (Recognise() != kJournalVersion)
        Fail(
            QStringLiteral("журнал записан более старой версией программы, а открыт только "
                           "для чтения: обновить его нельзя"));
    });
  } else {
    // The checks and the schema in one write transaction, which waits for any other
    // program's change: ten programs making one new journal at once make it once.
    Change([&] { Migrate(Recognise()); });
    LeaveWal();
  }
  action_ = Action::Read;
}

Journal Journal::Open(const QString& path, std::chrono::milliseconds busyTimeout) {
  return Open(path, JournalAccess::ReadWrite, busyTimeout);
}

Journal Journal::Open(const QString& path, JournalAccess access,
                      std::chrono::milliseconds busyTimeout) {
  auto connection = std::make_unique<Connection>(path, access, busyTimeout);
  connection->Open();
  return Journal(std::move(connection));
}

Journal Journal::OpenOnServer(const QString& address, const QString& password,
                              JournalAccess access) {
  auto connection = std::make_unique<Connection>(address, access, kJournalBusyTimeout, password);
  connection->Open();
  return Journal(std::move(connection));
}

bool Journal::ReadOnly() const { return connection_->ReadOnly(); }

bool Journal::ServerAway() const { return connection_->Lost(); }

Journal::Journal(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}
Journal::Journal(Journal&&) noexcept = default;
Journal& Journal::operator=(Journal&&) noexcept = default;
Journal::~Journal() = default;

const QString& Journal::Path() const { return connection_->Path(); }

void Journal::InOneTransaction(const std::function<void()>& changes) {
  connection_->Change([&] { changes(); });
}

namespace {

QVariant Id(std::int64_t id) { return QVariant(static_cast<qlonglong>(id)); }

Student StudentOfRow(const QSqlQuery& query, int first) {
  return {query.value(first).toString(), query.value(first + 1).toString(),
          query.value(first + 2).toString()};
}

}  // namespace

std::vector<StoredClass> Journal::Classes() const {
  QSqlQuery query = connection_->Run(
      "SELECT c.id, c.name,"
      " (SELECT COUNT(*) FROM students s WHERE s.class_id = c.id AND s.removed = 0)"
      " FROM classes c WHERE c.removed = 0 ORDER BY c.id");
  std::vector<StoredClass> classes;
  while (query.next())
    classes.push_back(
        {query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toInt()});
  connection_->Finished(query);
  return classes;
}

void Journal::Connection::RequireRow(const QSqlQuery& query, const QString& missing) const {
  if (query.numRowsAffected() < 1) Fail(missing);
}

namespace {

QString TooManyStudents() {
  return QStringLiteral("в классе может быть не больше %1 учеников").arg(kMaxStudents);
}

}  // namespace

std::int64_t Journal::SaveClass(const QString& name, const std::vector<Student>& students) {
  return connection_->Change([&] {
    if (students.size() > kMaxStudents) connection_->Fail(TooManyStudents());
    const std::int64_t classId =
        connection_->RunInsert("INSERT INTO classes (name) VALUES (?)", {name});
    int position = 0;
    for (const Student& student : students)
      connection_->Run(
          "INSERT INTO students (class_id, position, surname, name, patronymic)"
          " VALUES (?, ?, ?, ?, ?)",
          {Id(classId), ++position, student.surname, student.name, student.patronymic});
    return classId;
  });
}

void Journal::RenameClass(std::int64_t classId, const QString& name) {
  connection_->Change([&] {
    connection_->RequireRow(
        connection_->Run("UPDATE classes SET name = ? WHERE id = ? AND removed = 0",
                         {name, Id(classId)}),
        QStringLiteral("нет такого класса"));
  });
}

void Journal::RemoveClass(std::int64_t classId) {
  connection_->Change([&] {
    connection_->RequireRow(
        connection_->Run("UPDATE classes SET removed = 1 WHERE id = ? AND removed = 0",
                         {Id(classId)}),
        QStringLiteral("нет такого класса"));
  });
}

void Journal::ShareClass(std::int64_t classId, const QString& teacherLogin) {
  connection_->Change([&] {
    if (!connection_->OnServer())
      connection_->Fail(QStringLiteral("делиться классом можно только в журнале школы на сервере"));
    const QVariant madeBy = connection_->Value(
        "SELECT made_by FROM classes WHERE id = ? AND removed = 0", {Id(classId)});
    if (!madeBy.isValid()) connection_->Fail(QStringLiteral("нет такого класса"));
    if (madeBy.toString() == teacherLogin) return;
    if (!connection_
             ->Value("SELECT 1 FROM pg_roles r WHERE r.rolname = ?"
                     " AND r.rolcanlogin AND pg_has_role(r.oid, 'vertikon_teacher', 'MEMBER')",
                     {teacherLogin})
             .isValid())
      connection_->Fail(QStringLiteral("%1 не учитель этой школы").arg(teacherLogin));
    connection_->Run(
        "INSERT INTO class_teachers (class_id, teacher) VALUES (?, ?) ON CONFLICT DO NOTHING",
        {Id(classId), teacherLogin});
  });
}

std::vector<QString> Journal::SharedWith(std::int64_t classId) const {
  if (!connection_->OnServer()) return {};
  QSqlQuery query = connection_->Run(
      "SELECT teacher FROM class_teachers WHERE class_id = ? ORDER BY teacher", {Id(classId)});
  std::vector<QString> teachers;
  while (query.next()) teachers.push_back(query.value(0).toString());
  connection_->Finished(query);
  return teachers;
}

std::vector<StoredStudent> Journal::StudentsOf(std::int64_t classId) const {
  QSqlQuery query = connection_->Run(
      "SELECT id, surname, name, patronymic FROM students"
      " WHERE class_id = ? AND removed = 0 ORDER BY position",
      {Id(classId)});
  std::vector<StoredStudent> students;
  while (query.next()) students.push_back({query.value(0).toLongLong(), StudentOfRow(query, 1)});
  connection_->Finished(query);
  return students;
}

std::int64_t Journal::AddStudent(std::int64_t classId, const Student& student) {
  return connection_->Change([&] {
    if (!connection_->Value("SELECT 1 FROM classes WHERE id = ? AND removed = 0", {Id(classId)})
             .isValid())
      connection_->Fail(QStringLiteral("нет такого класса"));
    const auto count =
        connection_
            ->Value("SELECT COUNT(*) FROM students WHERE class_id = ? AND removed = 0",
                    {Id(classId)})
            .toLongLong();
    if (count >= static_cast<qlonglong>(kMaxStudents)) connection_->Fail(TooManyStudents());
    return connection_->RunInsert(
        "INSERT INTO students (class_id, position, surname, name, patronymic)"
        " VALUES (?, (SELECT COALESCE(MAX(position), 0) + 1 FROM students WHERE class_id = ?),"
        " ?, ?, ?)",
        {Id(classId), Id(classId), student.surname, student.name, student.patronymic});
  });
}

void Journal::RenameStudent(std::int64_t studentId, const Student& student) {
  connection_->Change([&] {
    connection_->RequireRow(
        connection_->Run("UPDATE students SET surname = ?, name = ?, patronymic = ? WHERE id = ? "
                         "AND removed = 0",
                         {student.surname, student.name, student.patronymic, Id(studentId)}),
        QStringLiteral("нет такого ученика"));
  });
}

void Journal::RemoveStudent(std::int64_t studentId) {
  connection_->Change([&] {
    connection_->RequireRow(
        connection_->Run("UPDATE students SET removed = 1 WHERE id = ? AND removed = 0",
                         {Id(studentId)}),
        QStringLiteral("нет такого ученика"));
  });
}

namespace {

std::vector<std::int64_t> Sorted(std::vector<std::int64_t> ids) {
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace

void Journal::ReorderStudents(std::int64_t classId, const std::vector<std::int64_t>& order) {
  connection_->Change([&] {
    std::vector<std::int64_t> present;
    for (const StoredStudent& student : StudentsOf(classId)) present.push_back(student.id);
    if (Sorted(present) != Sorted(order))
      connection_->Fail(QStringLiteral("новый порядок не совпадает с учениками класса"));
    int position = 0;
    for (const std::int64_t studentId : order)
      connection_->Run("UPDATE students SET position = ? WHERE id = ?",
                       {++position, Id(studentId)});
  });
}

std::int64_t Journal::RecordWork(const Work& work) {
  return connection_->Change([&] {
    std::set<std::int64_t> ofTheClass;
    for (const StoredStudent& student : StudentsOf(work.classId)) ofTheClass.insert(student.id);
    for (const Assignment& assignment : work.assignments)
      if (!ofTheClass.contains(assignment.studentId))
        connection_->Fail(QStringLiteral("ученика нет в классе этой работы"));
    const std::int64_t workId = connection_->RunInsert(
        "INSERT INTO works (series_code, title, date, class_id, series_key) VALUES (?, ?, ?, ?, ?)",
        {work.seriesCode, work.title, DateText(work.date), Id(work.classId),
         SeriesKey(work.seriesCode)});
    for (const Assignment& assignment : work.assignments)
      connection_->Run("INSERT INTO assignments (work_id, student_id, card) VALUES (?, ?, ?)",
                       {Id(workId), Id(assignment.studentId), assignment.card});
    return workId;
  });
}

std::optional<std::int64_t> Journal::ClassWork(std::int64_t classId,
                                               const QString& seriesCode) const {
  const QVariant id = connection_->Value(
      "SELECT id FROM works WHERE class_id = ? AND series_key = ? ORDER BY id DESC LIMIT 1",
      {Id(classId), SeriesKey(seriesCode)});
  if (!id.isValid()) return std::nullopt;
  return id.toLongLong();
}

std::int64_t Journal::RecordClassWork(const Work& work) {
  return connection_->Change([&] {
    const std::optional<std::int64_t> existing = ClassWork(work.classId, work.seriesCode);
    if (!existing) return RecordWork(work);
    std::set<std::int64_t> students;
    std::set<std::int32_t> cards;
    for (const StoredAssignment& assignment : AssignmentsOf(*existing)) {
      students.insert(assignment.studentId);
      cards.insert(assignment.card);
    }
    std::set<std::int64_t> ofTheClass;
    for (const StoredStudent& student : StudentsOf(work.classId)) ofTheClass.insert(student.id);
    for (const Assignment& assignment : work.assignments) {
      if (students.contains(assignment.studentId) || cards.contains(assignment.card)) continue;
      if (!ofTheClass.contains(assignment.studentId))
        connection_->Fail(QStringLiteral("ученика нет в классе этой работы"));
      connection_->Run("INSERT INTO assignments (work_id, student_id, card) VALUES (?, ?, ?)",
                       {Id(*existing), Id(assignment.studentId), assignment.card});
      students.insert(assignment.studentId);
      cards.insert(assignment.card);
    }
    return *existing;
  });
}

namespace {

StoredWork WorkOfRow(const QSqlQuery& query) {
  return {query.value(0).toLongLong(),
          {query.value(1).toString(),
           query.value(2).toString(),
           QDate::fromString(query.value(3).toString(), Qt::ISODate),
           query.value(4).toLongLong(),
           {}}};
}

}  // namespace

std::optional<StoredWork> Journal::WorkOf(std::int64_t workId) const {
  QSqlQuery query = connection_->Run(
      "SELECT id, series_code, title, date, class_id FROM works WHERE id = ?", {Id(workId)});
  if (!query.next()) {
    connection_->Finished(query);
    return std::nullopt;
  }
  StoredWork work = WorkOfRow(query);
  for (const StoredAssignment& assignment : AssignmentsOf(workId))
    work.work.assignments.push_back({assignment.studentId, assignment.card});
  return work;
}

std::vector<StoredWork> Journal::LatestWorks(std::size_t count) const {
  std::vector<StoredWork> works;
  QSqlQuery query = connection_->Run(
      "SELECT id, series_code, title, date, class_id FROM works ORDER BY id DESC LIMIT ?",
      {static_cast<qlonglong>(std::min<std::size_t>(count, std::numeric_limits<int>::max()))});
  while (query.next()) works.push_back(WorkOfRow(query));
  connection_->Finished(query);
  for (StoredWork& work : works)
    for (const StoredAssignment& assignment : AssignmentsOf(work.id))
      work.work.assignments.push_back({assignment.studentId, assignment.card});
  return works;
}

std::vector<StoredWork> Journal::Works() const {
  std::vector<StoredWork> works;
  std::map<std::int64_t, std::size_t> indexOf;
  {
    QSqlQuery query =
        connection_->Run("SELECT id, series_code, title, date, class_id FROM works ORDER BY id");
    while (query.next()) {
      const std::int64_t id = query.value(0).toLongLong();
      indexOf[id] = works.size();
      works.push_back({id,
                       {query.value(1).toString(),
                        query.value(2).toString(),
                        QDate::fromString(query.value(3).toString(), Qt::ISODate),
                        query.value(4).toLongLong(),
                        {}}});
    }
    connection_->Finished(query);
  }
  QSqlQuery query =
      connection_->Run("SELECT work_id, student_id, card FROM assignments ORDER BY work_id, id");
  while (query.next()) {
    const auto found = indexOf.find(query.value(0).toLongLong());
    if (found == indexOf.end()) continue;  // a work recorded since the first query
    works[found->second].work.assignments.push_back(
        {query.value(1).toLongLong(), query.value(2).toInt()});
  }
  connection_->Finished(query);
  return works;
}

std::vector<StoredAssignment> Journal::AssignmentsOf(std::int64_t workId) const {
  QSqlQuery query = connection_->Run(
      "SELECT id, student_id, card FROM assignments WHERE work_id = ? ORDER BY id", {Id(workId)});
  std::vector<StoredAssignment> assignments;
  while (query.next())
    assignments.push_back(
        {query.value(0).toLongLong(), query.value(1).toLongLong(), query.value(2).toInt()});
  connection_->Finished(query);
  return assignments;
}

namespace {

// A row of work, assignment, student (three columns), class name, title and date.
Holding HoldingOfRow(const QSqlQuery& query) {
  return {query.value(0).toLongLong(),
          query.value(1).toLongLong(),
          query.value(2).toLongLong(),
          StudentOfRow(query, 3),
          query.value(6).toString(),
          query.value(7).toString(),
          QDate::fromString(query.value(8).toString(), Qt::ISODate)};
}

}  // namespace

std::vector<Holding> Journal::WorkHoldings(const QString& seriesCode, std::int32_t card) const {
  QSqlQuery query = connection_->Run(
      "SELECT w.id, a.id, s.id, s.surname, s.name, s.patronymic, c.name, w.title, w.date"
      " FROM works w JOIN assignments a ON a.work_id = w.id"
      " JOIN students s ON s.id = a.student_id JOIN classes c ON c.id = w.class_id"
      " WHERE w.series_key = ? AND a.card = ? ORDER BY w.id DESC",
      {SeriesKey(seriesCode), card});
  std::vector<Holding> holdings;
  while (query.next()) holdings.push_back(HoldingOfRow(query));
  connection_->Finished(query);
  return holdings;
}

std::optional<Holding> Journal::WorkHolding(const QString& seriesCode, std::int32_t card) const {
  std::vector<Holding> holdings = WorkHoldings(seriesCode, card);
  if (holdings.empty()) return std::nullopt;
  return std::move(holdings.front());
}

void Journal::SaveResults(std::int64_t assignmentId, const std::vector<ItemResult>& results) {
  connection_->Change([&] {
    for (const ItemResult& result : results) {
      if (result.item < 1 || result.item > kSlotCount)
        connection_->Fail(QStringLiteral("на карточке нет примера %1").arg(result.item));
      connection_->Run(
          "INSERT INTO results (assignment_id, item, answer, mark, marked_at)"
          " VALUES (?, ?, ?, ?, ?) ON CONFLICT (assignment_id, item) DO UPDATE SET"
          " answer = excluded.answer, mark = excluded.mark, marked_at = excluded.marked_at",
          {Id(assignmentId), result.item, result.answer, static_cast<int>(result.mark),
           TimeText(result.markedAt)});
    }
  });
}

namespace {

// Rows of assignment, item, answer, mark and time.
std::vector<StoredResult> ResultsOfRows(QSqlQuery& query) {
  std::vector<StoredResult> results;
  while (query.next())
    results.push_back({query.value(0).toLongLong(),
                       {query.value(1).toInt(), query.value(2).toString(),
                        static_cast<StoredMark>(query.value(3).toInt()),
                        QDateTime::fromString(query.value(4).toString(), Qt::ISODateWithMs)}});
  return results;
}

}  // namespace

std::vector<StoredResult> Journal::ResultsOf(std::int64_t workId) const {
  QSqlQuery query = connection_->Run(
      "SELECT r.assignment_id, r.item, r.answer, r.mark, r.marked_at FROM results r"
      " JOIN assignments a ON a.id = r.assignment_id WHERE a.work_id = ?"
      " ORDER BY a.id, r.item",
      {Id(workId)});
  std::vector<StoredResult> results = ResultsOfRows(query);
  connection_->Finished(query);
  return results;
}

std::vector<StoredResult> Journal::ResultsOfCard(std::int64_t assignmentId) const {
  QSqlQuery query = connection_->Run(
      "SELECT assignment_id, item, answer, mark, marked_at FROM results"
      " WHERE assignment_id = ? ORDER BY item",
      {Id(assignmentId)});
  std::vector<StoredResult> results = ResultsOfRows(query);
  connection_->Finished(query);
  return results;
}

void Journal::MarkAbsent(std::int64_t assignmentId, bool absent) {
  connection_->Change([&] {
    connection_->RequireRow(connection_->Run("UPDATE assignments SET absent = ? WHERE id = ?",
                                             {absent ? 1 : 0, Id(assignmentId)}),
                            QStringLiteral("нет такой карточки в работах журнала"));
  });
}

std::vector<std::int64_t> Journal::AbsentOf(std::int64_t workId) const {
  QSqlQuery query = connection_->Run(
      "SELECT id FROM assignments WHERE work_id = ? AND absent <> 0 ORDER BY id", {Id(workId)});
  std::vector<std::int64_t> absent;
  while (query.next()) absent.push_back(query.value(0).toLongLong());
  connection_->Finished(query);
  return absent;
}

std::int64_t Journal::RecordFollowUpWork(std::int64_t follows, const Work& work,
                                         const std::vector<QString>& codes) {
  return connection_->Change([&] {
    if (codes.size() != work.assignments.size())
      connection_->Fail(QStringLiteral("у каждой карточки работы над ошибками свой код"));
    if (!connection_->Value("SELECT 1 FROM works WHERE id = ?", {Id(follows)}).isValid())
      connection_->Fail(QStringLiteral("нет такой работы"));
    const std::int64_t workId = RecordWork(work);
    connection_->Run("UPDATE works SET follows = ? WHERE id = ?", {Id(follows), Id(workId)});
    const std::vector<StoredAssignment> assignments = AssignmentsOf(workId);
    for (std::size_t i = 0; i < assignments.size(); ++i)
      connection_->Run("INSERT INTO follow_up_cards (assignment_id, code) VALUES (?, ?)",
                       {Id(assignments[i].id), codes[i]});
    return workId;
  });
}

std::optional<std::int64_t> Journal::FollowedWork(std::int64_t workId) const {
  const QVariant follows =
      connection_->Value("SELECT follows FROM works WHERE id = ?", {Id(workId)});
  if (!follows.isValid() || follows.isNull()) return std::nullopt;
  return follows.toLongLong();
}

std::vector<QString> Journal::FollowUpCodesOf(std::int64_t workId) const {
  QSqlQuery query = connection_->Run(
      "SELECT f.code FROM follow_up_cards f JOIN assignments a ON a.id = f.assignment_id"
      " WHERE a.work_id = ? ORDER BY a.id",
      {Id(workId)});
  std::vector<QString> codes;
  while (query.next()) codes.push_back(query.value(0).toString());
  connection_->Finished(query);
  return codes;
}

std::vector<Holding> Journal::FollowUpHoldings(const QString& code) const {
  QSqlQuery query = connection_->Run(
      "SELECT w.id, a.id, s.id, s.surname, s.name, s.patronymic, c.name, w.title, w.date"
      " FROM follow_up_cards f JOIN assignments a ON a.id = f.assignment_id"
      " JOIN works w ON w.id = a.work_id JOIN students s ON s.id = a.student_id"
      " JOIN classes c ON c.id = w.class_id WHERE f.code = ? ORDER BY w.id DESC",
      {code});
  std::vector<Holding> holdings;
  while (query.next()) holdings.push_back(HoldingOfRow(query));
  connection_->Finished(query);
  return holdings;
}

void Journal::SaveScanPlace(std::int64_t assignmentId, const ScanPlace& place) {
  connection_->Change([&] {
    connection_->Run(
        "INSERT INTO scan_places (assignment_id, file, page, place) VALUES (?, ?, ?, ?)"
        " ON CONFLICT (assignment_id) DO UPDATE SET"
        " file = excluded.file, page = excluded.page, place = excluded.place",
        {Id(assignmentId), place.file, place.page, place.place});
  });
}

std::optional<ScanPlace> Journal::ScanPlaceOf(std::int64_t assignmentId) const {
  QSqlQuery query = connection_->Run(
      "SELECT file, page, place FROM scan_places WHERE assignment_id = ?", {Id(assignmentId)});
  std::optional<ScanPlace> place;
  if (query.next())
    place = ScanPlace{query.value(0).toString(), query.value(1).toInt(), query.value(2).toString()};
  connection_->Finished(query);
  return place;
}

}  // namespace vertikon
