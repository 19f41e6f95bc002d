#pragma once
// The introduction the cards pane shows at start, each line a paragraph of its own. UTF-8.
// The descriptions of the kinds are in the kind table (KindDescription, operation_kinds.h).

#include <span>
#include <string_view>

#include "operation_kinds.h"

namespace vertikon {

std::span<const std::string_view> IntroText();

}  // namespace vertikon
