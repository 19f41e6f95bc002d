#include "rich_edit_pane.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <array>
#include <future>

#include "pane_document.h"
#include "window_look.h"

namespace vertikon {

namespace {

// The blocks that hold paragraphs: all but a last one that is empty, the caret's line.
template <class Visit>
void ForEachParagraphBlock(const QTextDocument& document, Visit visit) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (!block.next().isValid() && block.length() <= 1) break;
    visit(block);
  }
}

}  // namespace

RichEditPane::RichEditPane(QWidget* parent) : QTextEdit(parent) {
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setFocusPolicy(Qt::StrongFocus);
  setTabChangesFocus(true);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setUndoRedoEnabled(false);
  QFont paneFont = SerifFont(12);
  // Cyrillic and digits need no shaping; skipping it makes the layout of long runs faster.
  paneFont.setStyleStrategy(QFont::PreferNoShaping);
  setFont(paneFont);
  Present();
}

void RichEditPane::Clear() {
  staged_.Clear();
  Changed();
}

void RichEditPane::SetAlignment(Alignment alignment) {
  staged_.SetAlignment(alignment);
  Changed();
}

void RichEditPane::SetCaretStyle(TextStyle style) { staged_.SetCaretStyle(style); }

void RichEditPane::AppendLine(std::string_view text) {
  staged_.AppendLine(text);
  Changed();
}

void RichEditPane::InsertAtCaret(std::string_view text) {
  staged_.InsertAtCaret(text);
  Changed();
}

void RichEditPane::Enable() { setEnabled(true); }

void RichEditPane::Changed() {
  if (batchDepth_ > 0)
    presentPending_ = true;
  else
    Present();
}

void RichEditPane::EndBatch() {
  if (batchDepth_ > 0 && --batchDepth_ == 0 && presentPending_) Present();
}

void RichEditPane::Present() {
  presentPending_ = false;
  Show(BuildPaneDocument(staged_, font()));
}

void RichEditPane::Show(std::unique_ptr<QTextDocument> document) {
  // setDocument deletes only a document its text control owns; the ones shown here belong
  // to the pane, so the one shown before goes here, or every write would keep one more.
  std::unique_ptr<QTextDocument> previous(
      QTextEdit::document()->parent() == this ? QTextEdit::document() : nullptr);
  document->setParent(this);
  setDocument(document.release());
}

void RichEditPane::FinishLayout() {
  QAbstractTextDocumentLayout* layout = document()->documentLayout();
  // Asking for the last block's rectangle makes the layout reach it. The layout would tell
  // the scroll bars its new size only on the next pass of the event loop; telling them now
  // makes them final when the run returns.
  layout->blockBoundingRect(document()->lastBlock());
  emit layout->documentSizeChanged(layout->documentSize());
}

QStringList RichEditPane::LaidOutLines() const {
  QTextDocument* doc = document();
  doc->documentLayout()->blockBoundingRect(doc->lastBlock());
  QStringList lines;
  ForEachParagraphBlock(*doc, [&](const QTextBlock& block) {
    const QString text = block.text();
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      QString lineText = text.mid(line.textStart(), line.textLength());
      if (lineText.endsWith(kLineSeparator)) lineText.chop(1);
      lines.append(lineText);
    }
  });
  return lines;
}

PaneBatch::PaneBatch(RichEditPane& first, RichEditPane& second) : first_(first), second_(second) {
  first_.BeginBatch();
  second_.BeginBatch();
}

PaneBatch::~PaneBatch() {
  if (finished_) return;
  // Only when the writes were left by an error that Finish was not given the chance to
  // follow: present what was written without letting a second error out of a destructor.
  try {
    Finish();
  } catch (...) {
  }
}

void PaneBatch::Finish() {
  if (finished_) return;
  finished_ = true;
  if (!first_.PresentsAtBatchEnd() || !second_.PresentsAtBatchEnd()) {
    first_.EndBatch();
    second_.EndBatch();
    return;
  }
  // Both panes show new documents, as after a run: the first one's, the cards, is built in
  // a worker thread while the second's is built, shown and laid out here. Building touches
  // no layout and no font, only the document and the staged content, which nothing writes
  // meanwhile. The worker's errors come out of get(), into the caller's handler.
  auto firstDocument = std::async(
      std::launch::async, [&staged = first_.staged_, font = first_.font(), home = first_.thread()] {
        std::unique_ptr<QTextDocument> document = BuildPaneDocument(staged, font);
        document->moveToThread(home);
        return document;
      });
  first_.batchDepth_ = 0;
  first_.presentPending_ = false;
  try {
    second_.EndBatch();
    if (second_.isVisible()) second_.FinishLayout();
  } catch (...) {
    firstDocument.wait();
    throw;
  }
  first_.Show(firstDocument.get());
}

}  // namespace vertikon
