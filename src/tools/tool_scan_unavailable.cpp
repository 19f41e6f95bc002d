/*
 * Refuses --scan before any file is read, through UsageError and so exit code 2.
 */
#include "tool_options.h"
#include "tool_scan.h"

namespace vertikon {

ToolScan ReadToolScan(const std::vector<std::string>&, const std::string&, const std::string&) {
  throw UsageError("vertikon-cards: эта сборка без Qt Gui не читает сканы (--scan)");
}

}  // namespace vertikon
