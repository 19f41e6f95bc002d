#include "rich_edit_pane.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <array>
#include <future>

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

// Paragraphs go into the document as lines of blocks of up to kParagraphsPerBlock lines,
// joined by line separators: the layout's cost is mostly per block, and with sixteen lines
// to a block a run of 9999 cards is built and laid out in half the time and a third of the
// memory of a block per line, with the same heights. Content() and LaidOutLines() split
// the blocks again.
constexpr int kParagraphsPerBlock = 16;
constexpr QChar kLineSeparator = QChar::LineSeparator;

// Joins runs of one style across paragraph ends, so that a card of additions goes into
// the document in two inserts rather than forty. All inserts are one edit: without it every
// insert ends an edit of its own with its change bookkeeping, which made the cards of all
// operations, with a bold sign in most examples, take three times as long to build.
class DocumentBuilder {
 public:
  DocumentBuilder(QTextDocument& document, Alignment alignment) : cursor_(&document) {
    cursor_.beginEditBlock();
    QTextBlockFormat block;
    block.setAlignment(QtAlignment(alignment));
    cursor_.setBlockFormat(block);
  }
  ~DocumentBuilder() { cursor_.endEditBlock(); }
  DocumentBuilder(const DocumentBuilder&) = delete;
  DocumentBuilder& operator=(const DocumentBuilder&) = delete;

  void Add(std::string_view text, TextStyle style) {
    if (style != style_) Flush();
    style_ = style;
    pending_ += QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  }
  void EndParagraph() {
    pending_ += ++paragraphs_ % kParagraphsPerBlock == 0 ? QChar(u'\n') : kLineSeparator;
  }
  // The caret's empty line after a finished last paragraph is a block of its own.
  void EndDocumentLine() { pending_ += u'\n'; }

  void Flush() {
    if (pending_.isEmpty()) return;
    cursor_.insertText(pending_, FormatOf(style_));
    pending_.clear();
  }

 private:
  QTextCursor cursor_;
  QString pending_;
  TextStyle style_;
  int paragraphs_ = 0;
};

// The blocks that hold paragraphs: all but a last one that is empty, the caret's line.
template <class Visit>
void ForEachParagraphBlock(const QTextDocument& document, Visit visit) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (!block.next().isValid() && block.length() <= 1) break;
    visit(block);
  }
}

void AddRun(Paragraph& paragraph, const QString& text, TextStyle style) {
  if (text.isEmpty()) return;
  const std::string bytes = text.toStdString();
  if (!paragraph.runs.empty() && paragraph.runs.back().style == style)
    paragraph.runs.back().text += bytes;
  else
    paragraph.runs.push_back({bytes, style});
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
  Show(BuildDocument(staged_, font()));
}

std::unique_ptr<QTextDocument> RichEditPane::BuildDocument(const MemoryPane& staged,
                                                           const QFont& font) {
  auto document = std::make_unique<QTextDocument>();
  document->setUndoRedoEnabled(false);
  document->setDefaultFont(font);
  DocumentBuilder builder(*document, staged.GetAlignment());
  staged.VisitParagraphs([&](std::string_view text, TextStyle style) { builder.Add(text, style); },
                         [&] { builder.EndParagraph(); });
  // A finished last line leaves the caret on an empty line of its own.
  const std::string& text = staged.Text();
  if (!text.empty() && text.back() == '\n') builder.EndDocumentLine();
  builder.Flush();
  return document;
}

void RichEditPane::Show(std::unique_ptr<QTextDocument> document) {
  // setDocument deletes only a document its text control owns; the ones shown here belong
  // to the pane, so the one shown before goes here, or every write would keep one more.
  std::unique_ptr<QTextDocument> previous(
      QTextEdit::document()->parent() == this ? QTextEdit::document() : nullptr);
  document->setParent(this);
  setDocument(document.release());
}

PaneContent RichEditPane::Content() const {
  PaneContent content;
  const QTextDocument* doc = document();
  content.alignment = doc->begin().blockFormat().alignment() & Qt::AlignHCenter ? Alignment::Center
                                                                                : Alignment::Left;
  ForEachParagraphBlock(*doc, [&](const QTextBlock& block) {
    content.paragraphs.emplace_back();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const TextStyle style = StyleOf(fragment.charFormat());
      const QString text = fragment.text();
      qsizetype start = 0;
      for (qsizetype sep; (sep = text.indexOf(kLineSeparator, start)) >= 0; start = sep + 1) {
        AddRun(content.paragraphs.back(), text.mid(start, sep - start), style);
        content.paragraphs.emplace_back();
      }
      AddRun(content.paragraphs.back(), text.mid(start), style);
    }
  });
  return content;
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
  if (!first_.PresentsAtBatchEnd() || !second_.PresentsAtBatchEnd()) {
    first_.EndBatch();
    second_.EndBatch();
    return;
  }
  // Both panes show new documents, as after a run: the first one's, the cards, is built in
  // a worker thread while the second's is built, shown and laid out here. Building touches
  // no layout and no font, only the document and the staged content, which nothing writes
  // meanwhile.
  auto firstDocument = std::async(
      std::launch::async, [&staged = first_.staged_, font = first_.font(), home = first_.thread()] {
        std::unique_ptr<QTextDocument> document = RichEditPane::BuildDocument(staged, font);
        document->moveToThread(home);
        return document;
      });
  second_.EndBatch();
  if (second_.isVisible()) second_.FinishLayout();
  first_.batchDepth_ = 0;
  first_.presentPending_ = false;
  first_.Show(firstDocument.get());
}

}  // namespace vertikon
