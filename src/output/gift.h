#pragma once
// A series as GIFT, Moodle's plain-text question format: the series' category, then for
// every card 12 numerical questions, one per example, each marked exactly
// ("::Вариант 7.125, пример 3:: ... {#-15:0}"). Written from the cards through
// card_notation.h; styles are dropped, GIFT being plain text.

#include <string>
#include <string_view>

#include "document_format.h"
#include "series_export.h"

namespace vertikon {

// The file type the save dialog offers, "Вопросы в формате GIFT (*.gift)"; written from
// the cards by Gift, so it has no pane writer.
extern const FileType kGiftFileType;

// The whole file, UTF-8, a blank line between questions.
std::string Gift(const SeriesExport& series);

// text with GIFT's special characters ~ = # { } : and the backslash escaped by a backslash.
std::string GiftEscaped(std::string_view text);

}  // namespace vertikon
