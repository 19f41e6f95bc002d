#pragma once
// RichEdit1 and RichEdit2: the generator's rich-text pane, a read-only view of its own.
//
// Every write goes into the staged content (a MemoryPane), the pane's one truth. The view
// shows a copy of it, laid out by PaneLayout: after every write outside a batch, and once
// when a batch (a whole generation run) finishes. Only the paragraphs on screen are laid
// out, so 9999 cards show at once with their final scroll range; the view looks, wraps,
// scrolls and selects as a read-only QTextEdit with the same font does.
//
//   Content()       the staged paragraphs and runs
//   LaidOutLines()  the lines of each shown paragraph as the pane wraps them at its width
//                   (a wrapped line keeps the blank it was broken at)
//   toPlainText()   the shown text, paragraphs ended by '\n' as the content has them
//
// A screen reader reads the shown text through PaneAccessible (pane_accessible.h), by
// UTF-16 offsets into toPlainText(); it hears of new text and of selections only while one
// listens, so a run costs nothing more without one.
//
// The mouse selects (a double click a word, Shift and a click up to there), Shift with the
// arrow keys, Home and End (Ctrl for the whole text) moves the selection's moving end,
// Ctrl+A selects all, Ctrl+C or the context menu copy the selection with its paragraphs as
// lines; the wheel, the scroll bar, the arrow and page keys, Ctrl+Home and Ctrl+End scroll.
// The keyboard focus shows as the style's focus frame over the pane's frame, where and
// when the style draws one (Fusion: once the focus has been moved by the keyboard).

#include <QAbstractScrollArea>
#include <QStringList>
#include <memory>
#include <unordered_map>
#include <vector>

#include "memory_pane.h"
#include "pane_layout.h"

namespace vertikon {

class RichEditPane : public QAbstractScrollArea, public RichTextPane {
 public:
  explicit RichEditPane(QWidget* parent = nullptr);
  ~RichEditPane() override;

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
  QStringList LaidOutLines() const { return shown_.LaidOutLines(); }
  QString toPlainText() const;
  bool isReadOnly() const { return true; }
  QString SelectedText() const;
  void selectAll();
  void copy() const;
  // The length of toPlainText(), from the paragraphs' lengths: nothing is laid out for it.
  int CharacterCount() const;
  // The paragraphs laid out and kept for painting and for the places asked of the layout.
  std::size_t KeptLayoutCount() const { return layouts_.size(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // A place in the shown text: a paragraph and a UTF-16 offset within it.
  struct Place {
    int paragraph = 0;
    int offset = 0;
    friend auto operator<=>(const Place&, const Place&) = default;
  };

  friend class PaneAccessible;

  void Changed();
  void DrawFocusFrame();
  void Present();
  void Relayout();
  void UpdateScrollBars();
  const QTextLayout& LayoutOf(int paragraph) const;
  Place PlaceAt(QPoint viewportPoint) const;
  Place EndPlace() const;
  enum class SelectionMove {
    NextCharacter,
    PreviousCharacter,
    NextLine,
    PreviousLine,
    StartOfLine,
    EndOfLine,
    StartOfDocument,
    EndOfDocument,
  };
  Place Moved(Place place, SelectionMove move) const;
  void Select(Place anchor, Place cursor);
  // Moves the selection's moving end, the one a click or a drag put last, and keeps it in view.
  void ExtendSelection(SelectionMove move);
  // The selection as the X11 primary selection, where the platform has one.
  void OfferSelection() const;
  // Scrolls as little as shows the line of place.
  void ScrollToShow(Place place);
  QString TextBetween(Place from, Place to) const;
  // Offsets into toPlainText(): a paragraph's '\n' is the offset after its last character.
  int OffsetOf(Place place) const;
  Place PlaceOf(int offset) const;  // offset clamped to the text
  // Where each shown paragraph starts, and one more as if the last were ended by '\n';
  // worked out when first asked after a present.
  const std::vector<int>& ParagraphStarts() const;

  MemoryPane staged_;
  PaneLayout shown_;
  int batchDepth_ = 0;
  bool presentPending_ = false;
  Place anchor_, cursor_;
  mutable std::unordered_map<int, std::unique_ptr<QTextLayout>> layouts_;
  mutable std::vector<int> paragraphStarts_;
};

// Holds two panes in a batch until Finish(), which presents them. Finish may throw
// (memory), so it is called by the handler, not by the destructor: after a failed write
// too, with WriteInBatch, so that what was written stays visible.
class PaneBatch {
 public:
  PaneBatch(RichEditPane& first, RichEditPane& second);
  ~PaneBatch();
  PaneBatch(const PaneBatch&) = delete;
  PaneBatch& operator=(const PaneBatch&) = delete;
  void Finish();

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
