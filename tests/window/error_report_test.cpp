#include "error_report.h"

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "generation_run.h"
#include "integer_text.h"
#include "rich_text.h"
#include "series_code.h"

namespace vertikon {
namespace {

// What a guarded handler that throws shows in the message box: the user's errors as they
// are, the given texts of the conversion and the gauge included, and for a fault of the
// program no internal English text but the window's own sentence.
TEST(ErrorReport, AHandlerThatThrowsShowsAMessageForTheUser) {
  struct Case {
    const char* name;
    std::function<void()> handler;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a user error", [] { throw UserError("Карточек нет."); }, "Карточек нет."},
      {"a series code", [] { throw SeriesCodeError("Код серии не принят."); },
       "Код серии не принят."},
      {"a card number", [] { throw CardNumberError("Начальный номер карточки 0 вне диапазона."); },
       "Начальный номер карточки 0 вне диапазона."},
      {"the conversion's given text", [] { StrToInt("x"); }, "'x' is not a valid integer value"},
      {"the gauge's given text", [] { CheckProgressMaximum(-1); },
       "Value must be between 1 and 2147483647"},
      {"a file that was not written", [] { throw FileWriteError("Не удалось записать файл."); },
       "Не удалось записать файл."},
      {"an internal fault", [] { throw std::logic_error("scripted draws exhausted"); },
       kProgramFaultMessage},
      {"an internal range", [] { throw std::out_of_range("vector::at"); }, kProgramFaultMessage},
      {"no memory", [] { throw std::bad_alloc(); }, kOutOfMemoryMessage},
      {"no exception at all", [] { throw 42; }, kProgramFaultMessage},
  };
  std::vector<std::string> reported;
  const ErrorReport previous = SetErrorReport(
      [&](QWidget*, const QString& message) { reported.push_back(message.toStdString()); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reported.clear();
    Guarded(nullptr, c.handler);
    EXPECT_EQ(reported, std::vector<std::string>{c.message});
  }
  SetErrorReport(previous);
}

}  // namespace
}  // namespace vertikon
