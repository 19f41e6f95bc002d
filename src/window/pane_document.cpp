#include "pane_document.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <array>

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

}  // namespace

std::unique_ptr<QTextDocument> BuildPaneDocument(const MemoryPane& staged, const QFont& font) {
  auto document = std::make_unique<QTextDocument>();
  document->setUndoRedoEnabled(false);
  document->setDefaultFont(font);
  DocumentBuilder builder(*document, staged.GetAlignment());
  staged.VisitParagraphs([&](std::string_view text, TextStyle style) { builder.Add(text, style); },
                         [&] { builder.EndParagraph(); });
  const std::string& text = staged.Text();
  if (!text.empty() && text.back() == '\n') builder.EndDocumentLine();
  builder.Flush();
  return document;
}

}  // namespace vertikon
