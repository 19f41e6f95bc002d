/*
 * Feeds a pane to document writers as styled runs and paragraph ends, from stored paragraphs or
 * from a memory pane. The base AppendText is built on VisitPane; the memory pane overrides it to
 * append its text at once. Both sources hold references, so what they wrap must outlive them.
 */
#include "document_source.h"

namespace vertikon {

void DocumentSource::AppendText(std::string& out) const {
  VisitPane([&](std::string_view text, TextStyle) { out += text; }, [&] { out += '\n'; });
}

void ContentSource::VisitPane(const RunVisitor& run,
                              const ParagraphEndVisitor& paragraphEnd) const {
  for (const Paragraph& paragraph : content_.paragraphs) {
    for (const TextRun& textRun : paragraph.runs) run(textRun.text, textRun.style);
    paragraphEnd();
  }
}

void MemoryPaneSource::VisitPane(const RunVisitor& run,
                                 const ParagraphEndVisitor& paragraphEnd) const {
  // The memory pane reports the boundaries between its paragraphs; text ends the last one.
  pane_.VisitParagraphs(run, paragraphEnd);
  if (!pane_.Text().empty()) paragraphEnd();
}

void MemoryPaneSource::AppendText(std::string& out) const {
  const std::string& text = pane_.Text();
  out += text;
  // "a" and "a\n" both append "a\n"; empty text appends nothing.
  if (!text.empty() && text.back() != '\n') out += '\n';
}

}  // namespace vertikon
