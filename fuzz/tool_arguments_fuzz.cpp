// The headless tool's command line: NUL-separated arguments. Parsing either refuses the
// line with a UsageError or yields options within their ranges.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "card_model.h"
#include "tool_options.h"

namespace {

std::vector<std::string> SplitArguments(const std::uint8_t* data, std::size_t size) {
  // Starts with one empty argument so that back() is valid from the first byte. Each NUL opens
  // another, so empty input gives one empty argument and the bytes "a", NUL give "a" and "".
  std::vector<std::string> arguments(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      arguments.emplace_back();
    else
      arguments.back().push_back(static_cast<char>(data[i]));
  }
  return arguments;
}

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Only UsageError is caught; an exception of another type escapes and ends the process, which
  // libFuzzer reports as a crash.
  try {
    const vertikon::ToolOptions options = vertikon::ParseToolArguments(SplitArguments(data, size));
    Require(vertikon::FactsOf(options.kind) != nullptr);
    Require(options.first >= 1 && options.first <= 9999);
    // With first already within 1..9999, a reversed range such as 5..3 must have been refused,
    // never returned as options.
    Require(options.last >= options.first && options.last <= 9999);
    const std::string& m = options.maxNumber;
    Require(std::find(vertikon::kMaxNumberTexts.begin(), vertikon::kMaxNumberTexts.end(), m) !=
            vertikon::kMaxNumberTexts.end());
  } catch (const vertikon::UsageError& error) {
    Require(std::string(error.what()).starts_with("vertikon-cards: "));
  }
  return 0;
}
