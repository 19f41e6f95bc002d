#include "save_dialog.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace vertikon {

QStringList SaveNameFilters(const DocumentFormat& format) {
  // "*" rather than "*.*": on this platform "*.*" would hide names without a dot.
  return {QString::fromStdString(FileFilter(format)), QStringLiteral("Все файлы (*)")};
}

FileSaveDialogs::FileSaveDialogs(QWidget* parent) : dialog_(parent) {
  dialog_.setAcceptMode(QFileDialog::AcceptSave);
  dialog_.setFileMode(QFileDialog::AnyFile);
  // Replacing an existing file is confirmed by the dialog itself.
  dialog_.setOption(QFileDialog::DontConfirmOverwrite, false);
  dialog_.setSizeGripEnabled(true);
}

std::optional<std::string> FileSaveDialogs::AskForFile(const std::string& title,
                                                       const std::string& proposedName,
                                                       const DocumentFormat& format) {
  dialog_.setWindowTitle(QString::fromStdString(title));
  const QStringList filters = SaveNameFilters(format);
  dialog_.setNameFilters(filters);
  dialog_.selectNameFilter(filters.front());
  dialog_.setDefaultSuffix(
      QString::fromUtf8(format.suffix.data(), static_cast<qsizetype>(format.suffix.size())));
  dialog_.selectFile(QString::fromStdString(proposedName));
  if (dialog_.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog_.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  // A path typed in full leaves the dialog where it was; the next one starts beside the file.
  dialog_.setDirectory(QFileInfo(files.front()).absolutePath());
  return files.front().toStdString();
}

}  // namespace vertikon
