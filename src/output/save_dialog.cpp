#include "save_dialog.h"

#include <QString>
#include <QStringList>

namespace vertikon {

QStringList SaveNameFilters() {
  // "*" rather than "*.*": on this platform "*.*" would hide names without a dot.
  return {QStringLiteral("Текст в формате RTF (*.rtf)"), QStringLiteral("Все файлы (*)")};
}

FileSaveDialogs::FileSaveDialogs(QWidget* parent) : dialog_(parent) {
  dialog_.setAcceptMode(QFileDialog::AcceptSave);
  dialog_.setFileMode(QFileDialog::AnyFile);
  dialog_.setNameFilters(SaveNameFilters());
  dialog_.setDefaultSuffix(QStringLiteral("rtf"));
  // Replacing an existing file is confirmed by the dialog itself.
  dialog_.setOption(QFileDialog::DontConfirmOverwrite, false);
  dialog_.setSizeGripEnabled(true);
}

std::optional<std::string> FileSaveDialogs::AskForFile(const std::string& title,
                                                       const std::string& proposedName) {
  dialog_.setWindowTitle(QString::fromStdString(title));
  dialog_.selectNameFilter(SaveNameFilters().front());
  dialog_.selectFile(QString::fromStdString(proposedName));
  if (dialog_.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog_.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return files.front().toStdString();
}

}  // namespace vertikon
