#pragma once
// Code points of typed text: what a student, a teacher or a scanner sent may be anything, so
// malformed UTF-8 is reported, not assumed away.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vertikon {

// The code points of text, or nothing when it is not well-formed UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t point);
std::string EncodeUtf8(std::u32string_view text);

// A space, a tab, a line end, a no-break space (U+00A0) or a narrow one (U+202F).
bool IsBlank(char32_t point);
std::u32string_view TrimBlanks(std::u32string_view text);

}  // namespace vertikon
