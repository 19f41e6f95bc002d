#pragma once
// SaveDialog1: the save order's dialog on QFileDialog. One dialog serves both files and
// every later save, so each dialog starts in the folder of the file chosen in the last
// one, however the user reached it, or where the user left the last one when cancelling.

#include <QFileDialog>
#include <optional>
#include <string>

#include "document_format.h"
#include "save_flow.h"

class QWidget;

namespace vertikon {

// QFileDialog, which appends the default suffix to a name without a dot, except to a name
// of what is written into rather than replaced (a FIFO, a device, the program's open
// stream): that is meant as it is typed.
class SaveFileDialog final : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  void accept() override;
  // The file that the last accept chose, before the dialog is changed again.
  const QString& ChosenFile() const { return chosen_; }

 private:
  bool TypedNameIsWrittenInto() const;
  QString chosen_;
};

class FileSaveDialogs final : public SaveDialogs {
 public:
  explicit FileSaveDialogs(QWidget* parent = nullptr);

  // Offers the format's file type, preselected, and appends its suffix to a name typed
  // without one.
  std::optional<std::string> AskForFile(const std::string& title, const std::string& proposedName,
                                        const DocumentFormat& format) override;
  // Every format's file type; choosing one sets the suffix that a bare name gets.
  std::optional<ChosenFile> AskForFileOfFormats(
      const std::string& title, const std::string& proposedName,
      std::span<const DocumentFormat* const> formats) override;

  QFileDialog& Dialog() { return dialog_; }

 private:
  std::optional<std::string> Ask(const std::string& title, const std::string& proposedName,
                                 const QStringList& filters, const DocumentFormat& format);

  SaveFileDialog dialog_;
};

// The format's file type first ("Текст в формате RTF (*.rtf)"), then "Все файлы (*)".
QStringList SaveNameFilters(const DocumentFormat& format);

}  // namespace vertikon
