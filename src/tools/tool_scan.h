#pragma once
// vertikon-cards --scan: the cards of a scan of the returned sheets, a CSV line each, and
// each answer's picture in a folder. Without Qt in the header, as the tool's main file uses
// a name Qt takes for a keyword.

#include <string>
#include <vector>

namespace vertikon {

struct ToolScan {
  std::string csv;       // for standard output
  std::string problems;  // "Страница N: ..." a line each; "" when none
};

// Reads the files' pages; with cropsPath, writes its pictures there (making the folder);
// with dataPath, names each card's student from that journal. Throws std::runtime_error
// naming a file that cannot be read or written.
ToolScan ReadToolScan(const std::vector<std::string>& files, const std::string& cropsPath,
                      const std::string& dataPath);

}  // namespace vertikon
