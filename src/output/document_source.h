#pragma once
// What a document is written from. A format reads the pane through this interface, so it
// writes the same bytes from a window's pane content as from a headless run's memory pane,
// and the memory pane is read in place rather than copied into paragraphs first. A format
// laid out from the run's cards rather than from a pane's text reads them from here too,
// once a source carries them.

#include <functional>
#include <string>
#include <string_view>

#include "memory_pane.h"

namespace vertikon {

class DocumentSource {
 public:
  using RunVisitor = std::function<void(std::string_view text, TextStyle style)>;
  using ParagraphEndVisitor = std::function<void()>;

  virtual ~DocumentSource() = default;
  virtual Alignment PaneAlignment() const = 0;
  // run(text, style) for each stretch of one style within a paragraph (neighbouring
  // stretches may share a style), paragraphEnd() after every paragraph, the last included.
  virtual void VisitPane(const RunVisitor& run, const ParagraphEndVisitor& paragraphEnd) const = 0;
  // Appends the pane's text, every paragraph ended by '\n'.
  virtual void AppendText(std::string& out) const;
};

class ContentSource final : public DocumentSource {
 public:
  explicit ContentSource(const PaneContent& content) : content_(content) {}
  Alignment PaneAlignment() const override { return content_.alignment; }
  void VisitPane(const RunVisitor& run, const ParagraphEndVisitor& paragraphEnd) const override;

 private:
  const PaneContent& content_;
};

class MemoryPaneSource final : public DocumentSource {
 public:
  explicit MemoryPaneSource(const MemoryPane& pane) : pane_(pane) {}
  Alignment PaneAlignment() const override { return pane_.GetAlignment(); }
  void VisitPane(const RunVisitor& run, const ParagraphEndVisitor& paragraphEnd) const override;
  // The pane's text as it is held, in one piece.
  void AppendText(std::string& out) const override;

 private:
  const MemoryPane& pane_;
};

}  // namespace vertikon
