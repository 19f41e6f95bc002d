/*
 * Every sheets function here throws the same UsageError, which main reports with exit code 2;
 * [[noreturn]] lets the string functions end without a return.
 */
#include "tool_options.h"
#include "tool_sheets.h"

namespace vertikon {

namespace {

[[noreturn]] void RefuseSheets() {
  throw UsageError("vertikon-cards: эта сборка без Qt Gui не пишет листы (--sheets)");
}

}  // namespace

std::string ToolSheetsPdf(const ToolSheets&) { RefuseSheets(); }

std::string ToolSheetsTitle(const ToolSheets&) { RefuseSheets(); }

void CheckSheetsFit(const SheetOptions&) { RefuseSheets(); }

void EnsureToolGuiApplication() { RefuseSheets(); }

}  // namespace vertikon
