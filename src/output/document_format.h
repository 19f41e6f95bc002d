#pragma once
// Document formats as values: the name and suffix that the save dialog offers and the
// writer that makes the document's bytes. The save flow, the save dialog and
// vertikon-cards take a format and never look at suffixes themselves; a format that needs
// more than the output core (one drawn with Qt Gui) is a value of the same kind defined in
// the library that can draw it.

#include <span>
#include <string>
#include <string_view>

#include "document_source.h"

namespace vertikon {

using DocumentWriter = std::string (*)(const DocumentSource& source);

struct DocumentFormat {
  std::string_view name;    // as the save dialog's file-type list shows it
  std::string_view suffix;  // without the dot, e.g. "rtf"
  DocumentWriter write;
};

// The document the window saves: "Текст в формате RTF", *.rtf.
extern const DocumentFormat kRtfFormat;
// The pane's text, each paragraph ended by '\n': "Текст", *.txt.
extern const DocumentFormat kPlainTextFormat;

// "Текст в формате RTF (*.rtf)".
std::string FileFilter(const DocumentFormat& format);

// The format whose suffix the file name ends in after a dot and at least one character,
// in any case ("cards.RTF"); plain text for any other name ("-", ".rtf", "a.rtf.txt").
const DocumentFormat& FormatForFileName(std::string_view fileName);

// Whether the name ends in a dot and the suffix (any case), after at least one character.
bool EndsInSuffix(std::string_view fileName, std::string_view suffix);
// The format among these whose suffix the name ends in; the first when none does.
const DocumentFormat& FormatOfName(std::string_view fileName,
                                   std::span<const DocumentFormat* const> formats);

std::string WritePlainText(const DocumentSource& source);

}  // namespace vertikon
