#pragma once
// The fixed texts of the cards pane: the introduction shown at start and, per operation
// kind and number type, the lines that describe the example types every card of that kind
// holds. Each line is a paragraph of its own. UTF-8.

#include <span>
#include <string_view>

#include "operation_kinds.h"

namespace vertikon {

std::span<const std::string_view> IntroText();
// Kind 1..kKindCount; empty for any other kind.
std::span<const std::string_view> KindDescription(OperationKind kind,
                                                  NumberType numberType = NumberType::Integers);

}  // namespace vertikon
