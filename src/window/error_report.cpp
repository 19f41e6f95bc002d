#include "error_report.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <new>

#include "atomic_file.h"
#include "print_channel.h"
#include "sheets_painter.h"
#include "user_error.h"

namespace vertikon {

namespace {

void ShowMessageBox(QWidget* parent, const QString& message) {
  QString title = QGuiApplication::applicationDisplayName();
  if (title.isEmpty()) title = QStringLiteral("Вертикон");
  QMessageBox::critical(parent, title, message);
}

ErrorReport& CurrentReport() {
  static ErrorReport report = ShowMessageBox;
  return report;
}

// The output floor's file, print and fit errors speak to the user as well; they are named
// here until they derive from UserError.
bool IsForTheUser(const std::exception& error) {
  return dynamic_cast<const UserError*>(&error) != nullptr ||
         dynamic_cast<const FileWriteError*>(&error) != nullptr ||
         dynamic_cast<const PrintError*>(&error) != nullptr ||
         dynamic_cast<const SheetsFitError*>(&error) != nullptr;
}

}  // namespace

ErrorReport SetErrorReport(ErrorReport report) {
  ErrorReport previous = std::move(CurrentReport());
  CurrentReport() = report ? std::move(report) : ErrorReport(ShowMessageBox);
  return previous;
}

void ReportError(QWidget* parent, const QString& message) { CurrentReport()(parent, message); }

QString UserMessageOf(const std::exception& error) {
  if (IsForTheUser(error)) return QString::fromUtf8(error.what());
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
    return QString::fromUtf8(kOutOfMemoryMessage);
  // The internal text goes to the standard error, for whoever looks into the fault.
  qWarning("%s", error.what());
  return QString::fromUtf8(kProgramFaultMessage);
}

void ReportCurrentException(QWidget* parent) noexcept {
  try {
    try {
      throw;
    } catch (const std::exception& error) {
      ReportError(parent, UserMessageOf(error));
    } catch (...) {
      ReportError(parent, QString::fromUtf8(kProgramFaultMessage));
    }
  } catch (...) {
    // The report itself failed (out of memory); the handler still must not throw.
  }
}

}  // namespace vertikon
