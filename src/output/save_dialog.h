#pragma once
// SaveDialog1: the save order's dialog on QFileDialog. One dialog serves both files and
// every later save, so each dialog starts in the folder the last one ended in.

#include <QFileDialog>
#include <optional>
#include <string>

#include "save_flow.h"

class QWidget;

namespace vertikon {

class FileSaveDialogs final : public SaveDialogs {
 public:
  explicit FileSaveDialogs(QWidget* parent = nullptr);

  std::optional<std::string> AskForFile(const std::string& title,
                                        const std::string& proposedName) override;

  QFileDialog& Dialog() { return dialog_; }

 private:
  QFileDialog dialog_;
};

// "Текст в формате RTF (*.rtf)" first, then "Все файлы (*)".
QStringList SaveNameFilters();

}  // namespace vertikon
