/*
 * Gives assistive technology, through Qt's accessibility layer, the text, cursor, selection and
 * screen positions of a RichEditPane. Queries come in as offsets into the whole text; PlaceOf
 * turns them into a paragraph and an offset within it, and OffsetOf turns answers back. Questions
 * about the unit at, before or after an offset go through UnitAt and then Spoken.
 * InstallPaneAccessible has to run before the Announce functions, which need the text interface
 * that its factory supplies.
 */
#include "pane_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <algorithm>

#include "rich_edit_pane.h"

namespace vertikon {

// A span of offsets into the pane's text, end excluded.
struct TextSpan {
  // Both stay -1 when there is no unit to report; Spoken hands that on with an empty string.
  int start = -1;
  int end = -1;
};

class PaneAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit PaneAccessible(RichEditPane* pane)
      : QAccessibleWidget(pane, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast moves the pointer to the second base before it becomes a void*; a bare this would
    // point at the QAccessibleWidget part and be misread by the caller.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    // The role is EditableText, so this flag is what tells a reader that nothing can be typed
    // here.
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
  }
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return Pane().toPlainText();
    return QAccessibleWidget::text(kind);
  }

  // QAccessibleTextInterface
  int characterCount() const override { return Pane().CharacterCount(); }
  QString text(int startOffset, int endOffset) const override {
    if (startOffset >= endOffset) return {};
    return Pane().TextBetween(Pane().PlaceOf(startOffset), Pane().PlaceOf(endOffset));
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                       int* endOffset) const override {
    // An offset equal to the character count is let through, since the cursor can stand after the
    // last character.
    if (offset < 0 || offset > characterCount()) return Spoken({}, startOffset, endOffset);
    return Spoken(UnitAt(offset, boundary), startOffset, endOffset);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                           int* endOffset) const override {
    if (offset < 0 || offset > characterCount()) return Spoken({}, startOffset, endOffset);
    const TextSpan at = UnitAt(offset, boundary);
    if (at.start <= 0) return Spoken({}, startOffset, endOffset);
    // Ends are excluded, so start - 1 is the last character of the unit before. In "ab\ncd" the
    // paragraph at 4 is 3 to 5, and asking at 2 gives 0 to 3.
    return Spoken(UnitAt(at.start - 1, boundary), startOffset, endOffset);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                          int* endOffset) const override {
    if (offset < 0 || offset > characterCount()) return Spoken({}, startOffset, endOffset);
    const TextSpan at = UnitAt(offset, boundary);
    if (at.end >= characterCount()) return Spoken({}, startOffset, endOffset);
    // The excluded end of this unit is also the first offset of the next one.
    return Spoken(UnitAt(at.end, boundary), startOffset, endOffset);
  }

  int cursorPosition() const override { return Pane().OffsetOf(Pane().cursor_); }
  void setCursorPosition(int position) override {
    const RichEditPane::Place place = Pane().PlaceOf(position);
    Pane().Select(place, place);
  }
  int selectionCount() const override { return Pane().anchor_ != Pane().cursor_ ? 1 : 0; }
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || selectionCount() == 0) return;
    // A selection made backwards has its anchor after its cursor; callers still get the smaller
    // offset first.
    const auto [from, to] = std::minmax(Pane().anchor_, Pane().cursor_);
    *startOffset = Pane().OffsetOf(from);
    *endOffset = Pane().OffsetOf(to);
  }
  // The pane has one selection: adding one replaces it.
  void addSelection(int startOffset, int endOffset) override {
    Pane().Select(Pane().PlaceOf(startOffset), Pane().PlaceOf(endOffset));
    Pane().OfferSelection();
  }
  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    if (selectionIndex == 0) addSelection(startOffset, endOffset);
  }
  void removeSelection(int selectionIndex) override {
    // Collapsing onto the cursor drops the selection without moving the cursor.
    if (selectionIndex == 0) Pane().Select(Pane().cursor_, Pane().cursor_);
  }

  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override {
    RichEditPane& pane = Pane();
    // The point comes in screen coordinates; one outside the viewport gives -1 instead of the
    // nearest character.
    const QPoint inViewport = pane.viewport()->mapFromGlobal(point);
    if (!pane.viewport()->rect().contains(inViewport)) return -1;
    return pane.OffsetOf(pane.PlaceAt(inViewport));
  }
  void scrollToSubstring(int startIndex, int) override {
    Pane().ScrollToShow(Pane().PlaceOf(startIndex));
  }
  // The run at offset: its weight and slant, as a QTextEdit names them.
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 private:
  // The cast holds because the constructor takes nothing but a RichEditPane.
  RichEditPane& Pane() const { return *static_cast<RichEditPane*>(widget()); }
  TextSpan UnitAt(int offset, QAccessible::TextBoundaryType boundary) const;
  QString Spoken(TextSpan span, int* startOffset, int* endOffset) const {
    *startOffset = span.start;
    *endOffset = span.end;
    return span.start < span.end ? text(span.start, span.end) : QString();
  }
};

namespace {

// UnitAt deals with paragraphs, lines and the whole text itself, so those kinds don't get this
// far.
QTextBoundaryFinder::BoundaryType FinderType(QAccessible::TextBoundaryType boundary) {
  switch (boundary) {
    case QAccessible::WordBoundary:
      return QTextBoundaryFinder::Word;
    case QAccessible::SentenceBoundary:
      return QTextBoundaryFinder::Sentence;
    default:
      return QTextBoundaryFinder::Grapheme;
  }
}

// The segment of text around offset (offset < text.size()) between two boundaries.
TextSpan SegmentAround(const QString& text, int offset, QTextBoundaryFinder::BoundaryType type) {
  QTextBoundaryFinder finder(type, text);
  finder.setPosition(offset);
  const qsizetype start = finder.isAtBoundary() ? offset : finder.toPreviousBoundary();
  // toPreviousBoundary may have moved the finder, so it is put back before looking ahead. For
  // words in "ab cd", offset 4 gives 3 to 5, and offset 3, itself a boundary, gives the same.
  finder.setPosition(offset);
  const qsizetype end = finder.toNextBoundary();
  // The finder answers -1 when it finds no boundary; the segment then reaches to that edge of the
  // text.
  return {static_cast<int>(std::max<qsizetype>(start, 0)),
          static_cast<int>(end < 0 ? text.size() : end)};
}

}  // namespace

TextSpan PaneAccessible::UnitAt(int offset, QAccessible::TextBoundaryType boundary) const {
  const RichEditPane& pane = Pane();
  if (boundary == QAccessible::NoBoundary) return {0, characterCount()};
  const RichEditPane::Place place = pane.PlaceOf(offset);
  const int start = pane.OffsetOf({place.paragraph, 0});
  const int length = pane.shown_.TextLength(place.paragraph);
  const bool ended = place.paragraph + 1 < pane.shown_.ParagraphCount();
  // Every paragraph but the last owns the '\n' after it. In "ab\ncd" the first spans 0 to 3 and
  // the second 3 to 5.
  const int end = start + length + (ended ? 1 : 0);
  switch (boundary) {
    case QAccessible::ParagraphBoundary:
      return {start, end};
    case QAccessible::LineBoundary: {
      const QTextLayout& layout = pane.LayoutOf(place.paragraph);
      const QTextLine line = layout.lineForTextPosition(place.offset);
      if (!line.isValid()) return {start, end};
      // The last line of a paragraph takes the '\n' with it, so that stepping line by line leaves
      // no offset out.
      if (line.lineNumber() + 1 == layout.lineCount()) return {start + line.textStart(), end};
      return {start + line.textStart(), start + line.textStart() + line.textLength()};
    }
    default: {
      // The paragraph's '\n', or the empty end of the text.
      if (place.offset == length) return {start + length, end};
      const TextSpan segment =
          SegmentAround(pane.shown_.Text(place.paragraph), place.offset, FinderType(boundary));
      // The segment counts from the paragraph's start, so it is shifted to offsets in the whole
      // text.
      return {start + segment.start, start + segment.end};
    }
  }
}

QString PaneAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  const RichEditPane& pane = Pane();
  const RichEditPane::Place place = pane.PlaceOf(offset);
  const int start = pane.OffsetOf({place.paragraph, 0});
  for (const QTextLayout::FormatRange& run : pane.shown_.Formats(place.paragraph)) {
    // The first run ending past the place is taken, which relies on the runs being in order and
    // without gaps. With runs 0 to 4 and 4 to 9, offset 4 skips the first and gets the second.
    if (place.offset >= run.start + run.length) continue;
    *startOffset = start + run.start;
    *endOffset = start + run.start + run.length;
    QString named;
    if (run.format.fontWeight() >= QFont::Bold) named += QStringLiteral("font-weight:bold;");
    if (run.format.fontItalic()) named += QStringLiteral("font-style:italic;");
    return named;
  }
  // A paragraph's '\n' or the end of the text: no run.
  *startOffset = *endOffset = offset;
  return {};
}

QRect PaneAccessible::characterRect(int offset) const {
  const RichEditPane& pane = Pane();
  const RichEditPane::Place place = pane.PlaceOf(offset);
  const PaneLayout& shown = pane.shown_;
  const int top = shown.Top(place.paragraph) - pane.verticalScrollBar()->value();
  const int bottom = top + shown.LineCount(place.paragraph) * shown.LineAdvance();
  // A paragraph wholly out of view gives an empty rectangle before its layout is asked for. With
  // its top at 300, a scroll value of 250 and two lines of 20, it spans 50 to 90 in the viewport.
  if (bottom <= 0 || top >= pane.viewport()->height()) return {};
  const QTextLine line = pane.LayoutOf(place.paragraph).lineForTextPosition(place.offset);
  if (!line.isValid()) return {};
  const qreal left = line.cursorToX(place.offset, QTextLine::Leading);
  qreal right = line.cursorToX(place.offset, QTextLine::Trailing);
  // At the end of a paragraph both edges coincide; an average character's width keeps the
  // rectangle from being empty.
  if (right <= left) right = left + pane.fontMetrics().averageCharWidth();
  const QRect inViewport(
      QPoint(PaneLayout::kMargin + static_cast<int>(left), top + static_cast<int>(line.y())),
      QSize(static_cast<int>(right - left), shown.LineAdvance()));
  return {pane.viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size()};
}

namespace {

// RichEditPane has no meta-object of its own, so Qt asks the factories with its base's name.
QAccessibleInterface* PaneAccessibleFactory(const QString&, QObject* object) {
  // Returning null for other objects lets Qt go on looking; an interface that is returned belongs
  // to Qt from then on.
  if (auto* pane = dynamic_cast<RichEditPane*>(object)) return new PaneAccessible(pane);
  return nullptr;
}

}  // namespace

void InstallPaneAccessible() {
  // The static's initialiser runs once, however often this is called; the comma gives the void
  // call a value to store.
  static const bool installed = (QAccessible::installFactory(&PaneAccessibleFactory), true);
  Q_UNUSED(installed);
}

void AnnounceNewText(RichEditPane& pane, const QString& before) {
  // Reported as one replacement of the whole text from offset 0, so the pane must already hold the
  // new text and before must have been taken earlier.
  QAccessibleTextUpdateEvent update(&pane, 0, before, pane.toPlainText());
  QAccessible::updateAccessibility(&update);
  AnnounceSelection(pane);
}

void AnnounceSelection(RichEditPane& pane) {
  QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&pane)->textInterface();
  int start = 0;
  int end = 0;
  // Without a selection this leaves 0 and 0, so the event then carries an empty span.
  text->selection(0, &start, &end);
  QAccessibleTextSelectionEvent selection(&pane, start, end);
  // Set separately because the cursor may stand at the start of the selection, or anywhere when
  // nothing is selected.
  selection.setCursorPosition(text->cursorPosition());
  QAccessible::updateAccessibility(&selection);
}

}  // namespace vertikon
