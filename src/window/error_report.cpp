#include "error_report.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <exception>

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

}  // namespace

ErrorReport SetErrorReport(ErrorReport report) {
  ErrorReport previous = std::move(CurrentReport());
  CurrentReport() = report ? std::move(report) : ErrorReport(ShowMessageBox);
  return previous;
}

void ReportError(QWidget* parent, const QString& message) { CurrentReport()(parent, message); }

void ReportCurrentException(QWidget* parent) noexcept {
  try {
    try {
      throw;
    } catch (const std::exception& error) {
      ReportError(parent, QString::fromUtf8(error.what()));
    } catch (...) {
      ReportError(parent, QStringLiteral("Неизвестная ошибка."));
    }
  } catch (...) {
    // The report itself failed (out of memory); the handler still must not throw.
  }
}

}  // namespace vertikon
