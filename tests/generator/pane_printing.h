/*
 * Writes text runs, paragraphs and whole pane contents in a short form, so that a failed
 * comparison shows styles and text. The overloads live in the namespace of the types, because
 * googletest finds PrintTo by argument-dependent lookup.
 */
#pragma once
// Readable failure messages for pane content.

#include <ostream>

#include "memory_pane.h"

namespace vertikon {

inline void PrintTo(const TextRun& run, std::ostream* out) {
  *out << '{' << (run.style.bold ? "B" : "") << (run.style.italic ? "I" : "")
       << (run.style == kRegular ? "R" : "") << " \"" << run.text << "\"}";
}

inline void PrintTo(const Paragraph& paragraph, std::ostream* out) {
  *out << '[';
  for (const TextRun& run : paragraph.runs) PrintTo(run, out);
  *out << ']';
}

inline void PrintTo(const PaneContent& content, std::ostream* out) {
  *out << (content.alignment == Alignment::Center ? "centred" : "left") << ' ';
  for (const Paragraph& paragraph : content.paragraphs) PrintTo(paragraph, out);
}

}  // namespace vertikon
