/*
 * Asks the user where to save, for one format or several, and returns the accepted path. Both
 * public questions go through Ask, which sets up the one long-lived dialog, runs it modally and
 * reads the path that accept() stored. Title, filters, suffix and proposed name are set anew for
 * each question, while the folder carries over.
 */
#include "save_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QString>
#include <QStringList>

#include "file_access.h"

namespace vertikon {

namespace {

QString SuffixOf(const DocumentFormat& format) {
  return QString::fromUtf8(format.suffix.data(), static_cast<qsizetype>(format.suffix.size()));
}

}  // namespace

QStringList SaveNameFilters(const DocumentFormat& format) {
  // "*" rather than "*.*": on this platform "*.*" would hide names without a dot.
  return {QString::fromStdString(FileFilter(format)), QStringLiteral("Все файлы (*)")};
}

bool SaveFileDialog::TypedNameIsWrittenInto() const {
  // Qt's own dialog names its name field so; a native dialog has none and keeps its ways.
  const auto* edit = findChild<const QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (edit == nullptr || edit->text().isEmpty()) return false;
  // A relative name is resolved against the folder the dialog shows, not the process's working
  // directory; an absolute path stays as typed.
  const QString path = directory().absoluteFilePath(edit->text());
  return IsWrittenInto(PathOfBytes(path.toStdString()));
}

// The default suffix stays empty through both the base call and selectedFiles(), since each
// appends it to a bare name. The base call can return with the dialog still open, as when an
// overwrite is declined, so the suffix is put back for the next try.
void SaveFileDialog::accept() {
  const QString suffix = defaultSuffix();
  const bool asTyped = TypedNameIsWrittenInto();
  if (asTyped) setDefaultSuffix(QString());
  QFileDialog::accept();
  const QStringList files = selectedFiles();
  chosen_ = files.isEmpty() ? QString() : files.front();
  if (asTyped) setDefaultSuffix(suffix);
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
  return Ask(title, proposedName, SaveNameFilters(format), format);
}

// Needs at least one format: the first supplies the preselected file type and the starting suffix.
std::optional<ChosenFile> FileSaveDialogs::AskForFileOfFormats(
    const std::string& title, const std::string& proposedName,
    std::span<const DocumentFormat* const> formats) {
  QStringList filters;
  for (const DocumentFormat* format : formats)
    filters << QString::fromStdString(FileFilter(*format));
  filters << SaveNameFilters(*formats.front()).back();
  // The suffix follows the chosen file type while the dialog is open.
  const QMetaObject::Connection following = QObject::connect(
      &dialog_, &QFileDialog::filterSelected, &dialog_, [this, filters, formats](const QString& f) {
        // Filter i belongs to formats[i], and the last filter has no format. With two formats "Все
        // файлы (*)" has index 2, fails 2 < 2, and the suffix stays as it was.
        const qsizetype index = filters.indexOf(f);
        if (index >= 0 && index < static_cast<qsizetype>(formats.size()))
          dialog_.setDefaultSuffix(SuffixOf(*formats[static_cast<std::size_t>(index)]));
      });
  std::optional<std::string> path = Ask(title, proposedName, filters, *formats.front());
  // Comes before the cancel check, so that on neither way out can a later question run the lambda,
  // whose span views this caller's formats.
  QObject::disconnect(following);
  if (!path) return std::nullopt;
  // A format's file type decides even when the name ends in another suffix; under "Все файлы (*)"
  // the name decides.
  const qsizetype chosen = filters.indexOf(dialog_.selectedNameFilter());
  const DocumentFormat& format = chosen >= 0 && chosen < static_cast<qsizetype>(formats.size())
                                     ? *formats[static_cast<std::size_t>(chosen)]
                                     : FormatOfName(*path, formats);
  return ChosenFile{std::move(*path), &format};
}

std::optional<std::string> FileSaveDialogs::Ask(const std::string& title,
                                                const std::string& proposedName,
                                                const QStringList& filters,
                                                const DocumentFormat& format) {
  dialog_.setWindowTitle(QString::fromStdString(title));
  dialog_.setNameFilters(filters);
  dialog_.selectNameFilter(filters.front());
  dialog_.setDefaultSuffix(SuffixOf(format));
  dialog_.selectFile(QString::fromStdString(proposedName));
  if (dialog_.exec() != QDialog::Accepted) return std::nullopt;
  const QString file = dialog_.ChosenFile();
  if (file.isEmpty()) return std::nullopt;
  // A path typed in full leaves the dialog where it was; the next one starts beside the file.
  dialog_.setDirectory(QFileInfo(file).absolutePath());
  return file.toStdString();
}

}  // namespace vertikon
