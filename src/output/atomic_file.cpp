#include "atomic_file.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QString>

namespace vertikon {

namespace {

[[noreturn]] void Fail(const std::string& path, const QString& reason) {
  throw FileWriteError("Не удалось записать файл \"" + path + "\": " + reason.toStdString());
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const QString name = QString::fromStdString(path);
  if (QFileInfo(name).isDir()) Fail(path, QStringLiteral("это папка"));
  QSaveFile file(name);
  // Unbuffered: QSaveFile::commit() in Qt 6.4 does not see a failure of the flush of its
  // buffer (a full disk under a small file), and would put the empty file in place.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) Fail(path, file.errorString());
  const auto size = static_cast<qint64>(bytes.size());
  if (file.write(bytes.data(), size) != size) {
    const QString reason = file.errorString();
    file.cancelWriting();
    Fail(path, reason);
  }
  if (!file.commit()) Fail(path, file.errorString());
}

}  // namespace vertikon
