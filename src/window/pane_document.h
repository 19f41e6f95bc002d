#pragma once
// The QTextDocument that a rich edit pane shows, built from its staged content in one go,
// apart from any widget: any thread may build one while nothing writes to the content.
//
// Paragraphs go into the document as lines of blocks of up to kParagraphsPerBlock lines,
// joined by line separators: the layout's cost is mostly per block, and with sixteen lines
// to a block a run of 9999 cards is built and laid out in half the time and a third of the
// memory of a block per line, with the same heights. A finished last paragraph leaves the
// caret's empty line as a block of its own.

#include <QFont>
#include <QTextDocument>
#include <memory>

#include "memory_pane.h"

namespace vertikon {

inline constexpr int kParagraphsPerBlock = 16;
inline constexpr QChar kLineSeparator = QChar::LineSeparator;

// Without parent and not laid out; undo off, the font as the document's default.
std::unique_ptr<QTextDocument> BuildPaneDocument(const MemoryPane& staged, const QFont& font);

}  // namespace vertikon
