#include "tool_options.h"
#include "tool_sheets.h"

namespace vertikon {

std::string ToolSheetsPdf(const ToolSheets&) {
  throw UsageError("vertikon-cards: эта сборка без Qt Gui не пишет листы (--sheets)");
}

}  // namespace vertikon
