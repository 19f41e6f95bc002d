#include "rich_edit_pane.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <array>

#include "window_look.h"

namespace vertikon {

namespace {

Qt::Alignment QtAlignment(Alignment alignment) {
  return alignment == Alignment::Center ? Qt::AlignHCenter : Qt::AlignLeft;
}

// The four character formats of the pane, indexed by bold * 2 + italic.
std::array<QTextCharFormat, 4> CharFormats() {
  std::array<QTextCharFormat, 4> formats;
  for (int i = 0; i < 4; ++i) {
    formats[static_cast<std::size_t>(i)].setFontWeight(i & 2 ? QFont::Bold : QFont::Normal);
    formats[static_cast<std::size_t>(i)].setFontItalic(i & 1);
  }
  return formats;
}

const QTextCharFormat& FormatOf(TextStyle style) {
  static const std::array<QTextCharFormat, 4> formats = CharFormats();
  return formats[static_cast<std::size_t>((style.bold ? 2 : 0) + (style.italic ? 1 : 0))];
}

TextStyle StyleOf(const QTextCharFormat& format) {
  return {format.fontWeight() >= QFont::Bold, format.fontItalic()};
}

// Joins runs of one style across paragraph ends, so that a card of additions goes into
// the document in two inserts rather than forty.
class DocumentBuilder {
 public:
  DocumentBuilder(QTextDocument& document, Alignment alignment) : cursor_(&document) {
    QTextBlockFormat block;
    block.setAlignment(QtAlignment(alignment));
    cursor_.setBlockFormat(block);
  }

  void Add(const std::string& text, TextStyle style) {
    if (style != style_) Flush();
    style_ = style;
    pending_ += QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  }
  void EndParagraph() { pending_ += u'\n'; }

  void Flush() {
    if (pending_.isEmpty()) return;
    cursor_.insertText(pending_, FormatOf(style_));
    pending_.clear();
  }

 private:
  QTextCursor cursor_;
  QString pending_;
  TextStyle style_;
};

}  // namespace

RichEditPane::RichEditPane(QWidget* parent) : QTextEdit(parent) {
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setFocusPolicy(Qt::StrongFocus);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setUndoRedoEnabled(false);
  setFont(SerifFont(12));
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
  // Parented to the pane, so setDocument deletes the previous one.
  auto* document = new QTextDocument(this);
  document->setUndoRedoEnabled(false);
  document->setDefaultFont(font());
  {
    DocumentBuilder builder(*document, staged_.GetAlignment());
    bool first = true;
    for (const Paragraph& paragraph : staged_.Paragraphs()) {
      if (!first) builder.EndParagraph();
      first = false;
      for (const TextRun& run : paragraph.runs) builder.Add(run.text, run.style);
    }
    // A finished last line leaves the caret on an empty line of its own.
    const std::string& text = staged_.Text();
    if (!text.empty() && text.back() == '\n') builder.EndParagraph();
    builder.Flush();
  }
  setDocument(document);
}

PaneContent RichEditPane::Content() const {
  PaneContent content;
  const QTextDocument* doc = document();
  content.alignment = doc->begin().blockFormat().alignment() & Qt::AlignHCenter ? Alignment::Center
                                                                                : Alignment::Left;
  // The document's last block is the caret's line; it is a paragraph only when it holds text.
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    if (!block.next().isValid() && block.length() <= 1) break;
    Paragraph paragraph;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const TextStyle style = StyleOf(fragment.charFormat());
      const std::string text = fragment.text().toStdString();
      if (!paragraph.runs.empty() && paragraph.runs.back().style == style)
        paragraph.runs.back().text += text;
      else
        paragraph.runs.push_back({text, style});
    }
    content.paragraphs.push_back(std::move(paragraph));
  }
  return content;
}

void RichEditPane::FinishLayout() {
  QTextDocument* doc = document();
  // Asking for the last block's rectangle makes the layout reach it.
  doc->documentLayout()->blockBoundingRect(doc->lastBlock());
  verticalScrollBar()->setRange(
      0, qMax(0, static_cast<int>(doc->documentLayout()->documentSize().height()) -
                     viewport()->height()));
}

QStringList RichEditPane::LaidOutLines() const {
  QTextDocument* doc = document();
  doc->documentLayout()->blockBoundingRect(doc->lastBlock());
  QStringList lines;
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    if (!block.next().isValid() && block.length() <= 1) break;
    const QString text = block.text();
    const QTextLayout* layout = block.layout();
    if (layout == nullptr || layout->lineCount() == 0) {
      lines.append(text);
      continue;
    }
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      lines.append(text.mid(line.textStart(), line.textLength()));
    }
  }
  return lines;
}

PaneBatch::PaneBatch(RichEditPane& first, RichEditPane& second) : first_(first), second_(second) {
  first_.BeginBatch();
  second_.BeginBatch();
}

PaneBatch::~PaneBatch() {
  first_.EndBatch();
  second_.EndBatch();
}

}  // namespace vertikon
