#pragma once
// A pane's content as an RTF document that word processors open as the pane shows it:
// "Times New Roman" 12 pt with the Cyrillic character set, the bold and italic runs and
// the pane's paragraph alignment. Standard C++ only, so every caller (the window, the
// headless tool) gets the same bytes for the same content.

#include <string>

#include "document_source.h"
#include "memory_pane.h"

namespace vertikon {

// Text is UTF-8; a byte sequence that is not UTF-8 is written as U+FFFD. Windows-1251
// characters go out as \'xx, all others as \uN with a '?' fallback. Every paragraph,
// the last included, ends with \par; an empty pane gives a document without text.
std::string WriteRtf(const DocumentSource& source);
// The same for a content in hand.
std::string WriteRtf(const PaneContent& content);

}  // namespace vertikon
