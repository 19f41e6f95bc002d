#include "atomic_file.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <memory>

namespace vertikon {

namespace {

[[noreturn]] void Fail(const std::string& path, const QString& reason) {
  throw FileWriteError("Не удалось записать файл \"" + path + "\": " + reason.toStdString());
}

}  // namespace

namespace {

// Opens the temporary file beside the target and writes all bytes into it.
std::unique_ptr<QSaveFile> WriteTemporary(const FileBytes& file) {
  const QString name = QString::fromStdString(file.path);
  if (QFileInfo(name).isDir()) Fail(file.path, QStringLiteral("это папка"));
  auto saveFile = std::make_unique<QSaveFile>(name);
  // Unbuffered: QSaveFile::commit() in Qt 6.4 does not see a failure of the flush of its
  // buffer (a full disk under a small file), and would put the empty file in place.
  if (!saveFile->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    Fail(file.path, saveFile->errorString());
  const auto size = static_cast<qint64>(file.bytes.size());
  if (saveFile->write(file.bytes.data(), size) != size) {
    const QString reason = saveFile->errorString();
    saveFile->cancelWriting();
    Fail(file.path, reason);
  }
  return saveFile;
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  WriteFilesAtomically({{path, bytes}});
}

void WriteFilesAtomically(const std::vector<FileBytes>& files) {
  std::vector<std::unique_ptr<QSaveFile>> written;
  // A temporary file not committed is removed when its QSaveFile goes.
  for (const FileBytes& file : files) written.push_back(WriteTemporary(file));
  for (std::size_t i = 0; i < files.size(); ++i)
    if (!written[i]->commit()) Fail(files[i].path, written[i]->errorString());
}

}  // namespace vertikon
