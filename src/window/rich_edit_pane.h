#pragma once
// RichEdit1 and RichEdit2: the generator's rich-text pane on a QTextEdit.
//
// Every write goes first into a staging MemoryPane, the pane's content as the generator
// sees it. The widget shows a QTextDocument built from the staged content in one go:
// outside a batch after every write, inside a batch (a whole generation run) once, when
// the batch ends — also when it ends by an error, so that what was written stays
// visible. Building a separate document with cached formats and a handful of inserts is
// about fifty times faster than inserting piece by piece into a shown document. When a run
// ends both panes at once (PaneBatch), the cards' document is built in a worker thread
// while the answers' one is built, shown and laid out on this one; laying out stays on the
// GUI thread, with its fonts.
//
//   Content()       the staged paragraphs and runs, the one truth the document shows
//   LaidOutLines()  the lines of each paragraph as the widget wraps them at its width
//                   (a wrapped line keeps the blank it was broken at); it reads what the
//                   widget shows: inside a batch, the state before the batch

#include <QStringList>
#include <QTextEdit>
#include <memory>

#include "memory_pane.h"

namespace vertikon {

class RichEditPane : public QTextEdit, public RichTextPane {
 public:
  explicit RichEditPane(QWidget* parent = nullptr);

  // RichTextPane
  void Clear() override;
  void SetAlignment(Alignment alignment) override;
  void SetCaretStyle(TextStyle style) override;
  void AppendLine(std::string_view text) override;
  void InsertAtCaret(std::string_view text) override;
  void Enable() override;

  // Nested batches present once, when the outermost ends.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();

  PaneContent Content() const { return staged_.Content(); }
  QStringList LaidOutLines() const;
  // Lays the whole document out now instead of in the background; the vertical scroll
  // bar is final afterwards.
  void FinishLayout();

 private:
  friend class PaneBatch;

  void Changed();
  void Present();
  bool PresentsAtBatchEnd() const { return batchDepth_ == 1 && presentPending_; }
  void Show(std::unique_ptr<QTextDocument> document);

  MemoryPane staged_;
  int batchDepth_ = 0;
  bool presentPending_ = false;
};

// Holds two panes in a batch until Finish(), which presents them; when both present, their
// documents are built at the same time, and the second one is laid out at once. Finish may
// throw (a worker's error, memory), so it is called by the handler, not by the destructor:
// after a failed write too, with WriteInBatch, so that what was written stays visible.
class PaneBatch {
 public:
  PaneBatch(RichEditPane& first, RichEditPane& second);
  ~PaneBatch();
  void Finish();
  PaneBatch(const PaneBatch&) = delete;
  PaneBatch& operator=(const PaneBatch&) = delete;

 private:
  RichEditPane& first_;
  RichEditPane& second_;
  bool finished_ = false;
};

// Runs write with both panes in a batch and presents them whether it returns or throws; the
// write's error, or else the presentation's, goes on to the caller.
template <class Write>
void WriteInBatch(RichEditPane& first, RichEditPane& second, Write&& write) {
  PaneBatch batch(first, second);
  try {
    write();
  } catch (...) {
    batch.Finish();
    throw;
  }
  batch.Finish();
}

}  // namespace vertikon
