#pragma once
// A series as Moodle XML for the question bank: a category for the series, then for each
// card a cloze question of its 12 examples, each followed by a numerical blank that Moodle
// marks itself (or, with separateExamples, a numerical question per example). The examples
// are written in the panes' notation and styles, from card_notation.h.

#include <string>
#include <string_view>

#include "card_notation.h"
#include "document_format.h"
#include "series_export.h"

namespace vertikon {

// The file type the save dialog offers, "Вопросы в формате Moodle XML (*.xml)". Its document
// is written from the cards by MoodleXml, not from a pane, so it has no pane writer.
extern const FileType kMoodleXmlFileType;

// The whole file, UTF-8.
std::string MoodleXml(const SeriesExport& series);

// One example as HTML: its runs in their styles (<b>, <i>), then " = " and the blank
// "{1:NUMERICAL:=-15:0}"; an example that is not sound is its line alone, without a blank.
// Braces are written as character references, so that no text can open a blank.
std::string ExampleHtml(const ExampleLine& line, const CardExample& example);

// text as one or more CDATA sections: a "]]>" in it is split across two.
std::string CdataSection(std::string_view text);

}  // namespace vertikon
