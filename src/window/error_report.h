#pragma once
// How an error that ends a handler reaches the user: a message box with the error's
// text. No handler lets an exception into Qt's event loop; each runs inside Guarded.
// Tests replace the report to read the message without a blocking dialog.

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace vertikon {

using ErrorReport = std::function<void(QWidget* parent, const QString& message)>;

// Installs a report; an empty one restores the message box. Returns the previous one.
ErrorReport SetErrorReport(ErrorReport report);
void ReportError(QWidget* parent, const QString& message);

// Runs handler; an exception it throws ends it and is reported.
template <class Handler>
void Guarded(QWidget* parent, Handler&& handler) noexcept;

void ReportCurrentException(QWidget* parent) noexcept;

// What the user is told of an error: the message of a UserError as it is, of anything else
// (a fault of the program, whose text is internal) a sentence of the window's own.
QString UserMessageOf(const std::exception& error);
inline constexpr char kProgramFaultMessage[] =
    "Внутренняя ошибка программы: действие прервано. То, что уже видно в окне, осталось.";
inline constexpr char kOutOfMemoryMessage[] = "Не хватило памяти: действие прервано.";

template <class Handler>
void Guarded(QWidget* parent, Handler&& handler) noexcept {
  try {
    handler();
  } catch (...) {
    ReportCurrentException(parent);
  }
}

}  // namespace vertikon
