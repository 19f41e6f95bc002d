#pragma once
// The reference pane: a QTextEdit that carries out every write of the run at once, with a
// QTextCursor at the end of its shown document, one piece at a time in its style. It is
// what the window's pane must look like after a run, and the slow way the benchmark
// measures RichEditPane against; the program never uses it.
//
// It is set up as the window's pane is (font, wrapping, scroll bars, read-only, no undo),
// so that both lay their text out alike at the same width.

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include "memory_pane.h"
#include "rich_edit_pane.h"

namespace vertikon {

class NaivePane : public QTextEdit, public RichTextPane {
 public:
  explicit NaivePane(QWidget* parent = nullptr) : QTextEdit(parent) {
    setReadOnly(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUndoRedoEnabled(false);
    setEnabled(false);
  }

  // Takes the font, the size, the alignment and the enabled state of a window pane.
  void LookLike(const RichEditPane& pane) {
    setFont(pane.font());
    document()->setDefaultFont(pane.font());
    resize(pane.size());
    SetAlignment(pane.Content().alignment);
    setEnabled(pane.isEnabled());
  }

  void Clear() override {
    clear();
    format_ = FormatOf(kRegular);
    // Alignment belongs to the pane, not to its text: it outlives the clearing.
    ApplyAlignment();
  }
  void SetAlignment(Alignment alignment) override {
    alignment_ = alignment;
    ApplyAlignment();
  }
  void SetCaretStyle(TextStyle style) override { format_ = FormatOf(style); }
  void AppendLine(std::string_view text) override {
    QTextCursor cursor = End();
    if (!cursor.block().text().isEmpty()) cursor.insertBlock();
    cursor.insertText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), format_);
    cursor.insertBlock();
  }
  // QTextCursor::insertText starts a new block at each "\r\n".
  void InsertAtCaret(std::string_view text) override {
    End().insertText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), format_);
  }
  void Enable() override { setEnabled(true); }

  // The paragraphs and runs of the shown document, read as RichEditPane::Content reads its
  // own: every block a paragraph but a last empty one, the caret's line.
  PaneContent Content() const {
    PaneContent content;
    content.alignment = document()->begin().blockFormat().alignment() & Qt::AlignHCenter
                            ? Alignment::Center
                            : Alignment::Left;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
      if (!block.next().isValid() && block.length() <= 1) break;
      Paragraph& paragraph = content.paragraphs.emplace_back();
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const TextStyle style{fragment.charFormat().fontWeight() >= QFont::Bold,
                              fragment.charFormat().fontItalic()};
        const std::string text = fragment.text().toStdString();
        if (!paragraph.runs.empty() && paragraph.runs.back().style == style)
          paragraph.runs.back().text += text;
        else
          paragraph.runs.push_back({text, style});
      }
    }
    return content;
  }

  // The lines of each paragraph as this widget wraps them at its width.
  QStringList LaidOutLines() const {
    FinishLayout();
    QStringList lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
      if (!block.next().isValid() && block.length() <= 1) break;
      const QTextLayout* layout = block.layout();
      for (int i = 0; i < layout->lineCount(); ++i)
        lines.append(
            block.text().mid(layout->lineAt(i).textStart(), layout->lineAt(i).textLength()));
    }
    return lines;
  }

  // Lays the document out to its end, so that the scroll bar is final. The layout would
  // tell the scroll bar its new size only on a later pass of the event loop; it is told now.
  void FinishLayout() const {
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    layout->blockBoundingRect(document()->lastBlock());
    emit layout->documentSizeChanged(layout->documentSize());
  }

 private:
  static QTextCharFormat FormatOf(TextStyle style) {
    QTextCharFormat format;
    format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.italic);
    return format;
  }

  QTextCursor End() {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    return cursor;
  }

  void ApplyAlignment() {
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setAlignment(alignment_ == Alignment::Center ? Qt::AlignHCenter : Qt::AlignLeft);
    cursor.mergeBlockFormat(block);
  }

  QTextCharFormat format_ = FormatOf(kRegular);
  Alignment alignment_ = Alignment::Left;
};

}  // namespace vertikon
