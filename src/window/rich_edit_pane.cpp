/*
 * Paints, scrolls and selects read-only text kept in two copies: writes go to staged_, and
 * Present() copies that into shown_, which answers for widths, heights and paragraph positions.
 * Outside a batch a write that changes text presents at once; inside one it is only noted, and the
 * end of the outermost batch presents. Painting, mouse and keys work on shown_ alone, through
 * LayoutOf(), which keeps line layouts by paragraph number. The selection is a pair of places,
 * anchor_ and cursor_, in either order. The layouts and paragraph starts are caches of shown_, so
 * whoever changes its text, font or width has to drop those that depend on it.
 */
#include "rich_edit_pane.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextBoundaryFinder>
#include <algorithm>

#include "pane_accessible.h"
#include "window_look.h"

namespace vertikon {

namespace {

// Laid-out paragraphs kept for painting; more than a screenful of the tallest pane.
constexpr std::size_t kKeptLayouts = 512;
// A scroll step of the arrow keys and of a third of a wheel notch, as QTextEdit's.
constexpr int kScrollStep = 20;

}  // namespace

RichEditPane::RichEditPane(QWidget* parent) : QAbstractScrollArea(parent) {
  InstallPaneAccessible();
  setFocusPolicy(Qt::StrongFocus);
  // With the bar always there the viewport keeps its width whether the text fits or not. A bar
  // that came and went would change the width, and so the wrapping and the height that decided on
  // the bar.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  viewport()->setCursor(Qt::IBeamCursor);
  verticalScrollBar()->setSingleStep(kScrollStep);
  QFont paneFont = SerifFont(12);
  // Cyrillic and digits need no shaping; skipping it makes the layout of long runs faster.
  // Without kerning a line is exactly as wide as its characters' advances, which is what
  // the pane's line counts are worked out from.
  paneFont.setStyleStrategy(QFont::PreferNoShaping);
  paneFont.setKerning(false);
  setFont(paneFont);
  // PaneLayout measures with a font of its own, so it is handed the widget's here, before
  // Relayout() gives it a width.
  shown_.SetFont(font());
  Relayout();
}

RichEditPane::~RichEditPane() = default;

void RichEditPane::Clear() {
  staged_.Clear();
  Changed();
}

void RichEditPane::SetAlignment(Alignment alignment) {
  staged_.SetAlignment(alignment);
  Changed();
}

// No Changed() here: the style is only staged, and the view is not presented for it.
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

// Outside a batch each such write costs a whole Present(), with the selection and the scroll
// position reset; many writes in a row belong in a batch.
void RichEditPane::Changed() {
  if (batchDepth_ > 0)
    presentPending_ = true;
  else
    Present();
}

// An EndBatch() without its BeginBatch() does nothing, as the depth is tested before it is
// lowered. With two nested batches the first call takes the depth from 2 to 1 and the second to 0,
// which presents. A batch without writes leaves the view, its selection and its scroll position
// alone.
void RichEditPane::EndBatch() {
  if (batchDepth_ > 0 && --batchDepth_ == 0 && presentPending_) Present();
}

void RichEditPane::Present() {
  // Only a listening screen reader is told what the text was.
  const bool announce = QAccessible::isActive();
  // Read before SetContent() below replaces the shown text, since toPlainText() answers from
  // shown_.
  const QString before = announce ? toPlainText() : QString();
  presentPending_ = false;
  // Both caches go by the paragraph numbers of the old text; kept, they would paint old lines and
  // give wrong offsets for the new ones.
  layouts_.clear();
  paragraphStarts_.clear();
  // The old places may lie past the end of the new text. Two equal places are an empty selection.
  anchor_ = cursor_ = Place{};
  shown_.SetContent(staged_);
  UpdateScrollBars();
  verticalScrollBar()->setValue(0);
  viewport()->update();
  if (announce) AnnounceNewText(*this, before);
}

// For a new width or font with the same text. The lines break elsewhere, so the layouts go; the
// paragraph starts and the selection count characters, not lines, and stay good.
void RichEditPane::Relayout() {
  layouts_.clear();
  shown_.SetWidth(viewport()->width());
  UpdateScrollBars();
  viewport()->update();
}

void RichEditPane::UpdateScrollBars() {
  QScrollBar* bar = verticalScrollBar();
  bar->setPageStep(viewport()->height());
  // The largest value puts the end of the text at the bottom of the viewport: a height of 1000 in
  // a viewport of 400 gives 0 to 600. Text shorter than the viewport would give a negative
  // maximum, hence the 0.
  bar->setRange(0, std::max(0, shown_.Height() - viewport()->height()));
}

void RichEditPane::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  Relayout();
}

void RichEditPane::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  // shown_ does not follow the widget's font by itself; without this a later setFont() would leave
  // the text measured and drawn in the old one.
  if (event->type() == QEvent::FontChange) {
    shown_.SetFont(font());
    Relayout();
  }
}

bool RichEditPane::event(QEvent* event) {
  // The frame is painted here, the text in paintEvent on the viewport inside it.
  const bool handled = QAbstractScrollArea::event(event);
  // After the base class, so that the focus frame lies over the frame painted there, and within
  // the paint event, outside which Qt does not allow a QPainter on a widget.
  if (event->type() == QEvent::Paint && hasFocus()) DrawFocusFrame();
  return handled;
}

void RichEditPane::DrawFocusFrame() {
  QPainter painter(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.backgroundColor = palette().color(QPalette::Window);
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

// The reference holds until a later LayoutOf() call or a change of the shown text: either may
// empty the cache. A caller that needs two paragraphs has to finish with the first before it asks
// for the second.
const QTextLayout& RichEditPane::LayoutOf(int paragraph) const {
  auto found = layouts_.find(paragraph);
  if (found != layouts_.end()) return *found->second;
  // The whole cache goes at once when full: with 512 kept, asking for one more drops them all and
  // starts again with that one.
  if (layouts_.size() >= kKeptLayouts) layouts_.clear();
  return *layouts_.emplace(paragraph, shown_.Layout(paragraph)).first->second;
}

void RichEditPane::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Text));
  const int offset = verticalScrollBar()->value();
  const QRect area = event->rect();
  // The cursor lies before the anchor when the selection was made backwards, so the two are put in
  // text order first.
  const auto [from, to] = std::minmax(anchor_, cursor_);
  // Starts at the paragraph at the top of the exposed area and stops at the first one below it, so
  // a repaint lays out just what it touches.
  for (int paragraph = shown_.ParagraphAt(offset + area.top()); paragraph < shown_.ParagraphCount();
       ++paragraph) {
    const int top = shown_.Top(paragraph) - offset;
    if (top > area.bottom()) break;
    const QTextLayout& layout = LayoutOf(paragraph);
    QList<QTextLayout::FormatRange> selections;
    if (from != to && paragraph >= from.paragraph && paragraph <= to.paragraph) {
      QTextLayout::FormatRange selected;
      // A selection from {2, 5} to {4, 3} covers paragraph 2 from offset 5 to its end, paragraph 3
      // whole and the first three characters of paragraph 4.
      selected.start = paragraph == from.paragraph ? from.offset : 0;
      const int end =
          paragraph == to.paragraph ? to.offset : static_cast<int>(layout.text().size());
      selected.length = end - selected.start;
      selected.format.setBackground(palette().brush(QPalette::Highlight));
      selected.format.setForeground(palette().brush(QPalette::HighlightedText));
      selections.append(selected);
    }
    layout.draw(&painter, QPointF(PaneLayout::kMargin, top), selections);
  }
}

RichEditPane::Place RichEditPane::PlaceAt(QPoint viewportPoint) const {
  const int y = viewportPoint.y() + verticalScrollBar()->value();
  const int paragraph = shown_.ParagraphAt(y);
  const QTextLayout& layout = LayoutOf(paragraph);
  const int lineY = y - shown_.Top(paragraph);
  // A point above the paragraph's top, as in the margin over the first one, counts as its start.
  if (lineY < 0) return {paragraph, 0};
  const int lineIndex = shown_.LineAdvance() > 0 ? lineY / shown_.LineAdvance() : 0;
  // Below the last line the place is the paragraph's end.
  if (lineIndex >= layout.lineCount()) return {paragraph, static_cast<int>(layout.text().size())};
  const QTextLine line = layout.lineAt(lineIndex);
  return {paragraph, line.xToCursor(viewportPoint.x() - PaneLayout::kMargin)};
}

// Needs at least one shown paragraph: a count of 0 would make last -1.
RichEditPane::Place RichEditPane::EndPlace() const {
  const int last = shown_.ParagraphCount() - 1;
  return {last, static_cast<int>(shown_.Text(last).size())};
}

void RichEditPane::Select(Place anchor, Place cursor) {
  // Compared before the assignment. A drag calls this for each mouse move, often with the same
  // place, and a screen reader should hear only of real changes.
  const bool moved = anchor != anchor_ || cursor != cursor_;
  anchor_ = anchor;
  cursor_ = cursor;
  viewport()->update();
  if (moved && QAccessible::isActive()) AnnounceSelection(*this);
}

void RichEditPane::OfferSelection() const {
  // An empty selection leaves the primary selection as it was, so a plain click does not wipe what
  // was offered before.
  if (anchor_ != cursor_ && QApplication::clipboard()->supportsSelection())
    QApplication::clipboard()->setText(SelectedText(), QClipboard::Selection);
}

void RichEditPane::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(event);
  OfferSelection();
}

void RichEditPane::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  const Place place = PlaceAt(event->position().toPoint());
  // Shift keeps the old anchor and so stretches the selection to the click; a plain press puts
  // both ends at the click, which empties the selection and starts a drag.
  Select(event->modifiers() & Qt::ShiftModifier ? anchor_ : place, place);
}

void RichEditPane::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return QAbstractScrollArea::mouseMoveEvent(event);
  const QPoint point = event->position().toPoint();
  // Dragging past an edge scrolls on.
  if (point.y() < 0) verticalScrollBar()->triggerAction(QScrollBar::SliderSingleStepSub);
  if (point.y() > viewport()->height())
    verticalScrollBar()->triggerAction(QScrollBar::SliderSingleStepAdd);
  // Taken after the scroll step above, so the place is found with the new scroll value and the
  // selection reaches into the line just brought in.
  Select(anchor_, PlaceAt(point));
}

void RichEditPane::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseDoubleClickEvent(event);
  const Place place = PlaceAt(event->position().toPoint());
  const QString text = shown_.Text(place.paragraph);
  QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
  words.setPosition(place.offset);
  // In "one two" a click at offset 5 goes back to 4, and one at 4 is already at the word's start.
  // At 7, the end of the text, there is no word ahead, so it goes back to 4 as well. The maximum
  // turns the -1 of an empty paragraph into 0.
  const qsizetype start = words.isAtBoundary() && place.offset < text.size()
                              ? place.offset
                              : std::max<qsizetype>(words.toPreviousBoundary(), 0);
  // The search backwards may have moved the finder, so the end is sought from the clicked offset
  // again; -1 means no boundary ahead and stands for the paragraph's end.
  words.setPosition(place.offset);
  const qsizetype end = words.toNextBoundary();
  Select({place.paragraph, static_cast<int>(start)},
         {place.paragraph, static_cast<int>(end < 0 ? text.size() : end)});
  OfferSelection();
}

// Only works out where a move from place would end; ExtendSelection() applies it. At either end of
// the text a step further returns place itself.
RichEditPane::Place RichEditPane::Moved(Place place, SelectionMove move) const {
  const QString text = shown_.Text(place.paragraph);
  const int length = static_cast<int>(text.size());
  const QTextLayout& layout = LayoutOf(place.paragraph);
  const QTextLine line = layout.lineForTextPosition(place.offset);
  switch (move) {
    case SelectionMove::NextCharacter:
      // The layout steps by valid cursor positions, so a surrogate pair is not split. From a
      // paragraph's end the step goes to the start of the next one, over the '\n'.
      if (place.offset < length) return {place.paragraph, layout.nextCursorPosition(place.offset)};
      return place.paragraph + 1 < shown_.ParagraphCount() ? Place{place.paragraph + 1, 0} : place;
    case SelectionMove::PreviousCharacter:
      if (place.offset > 0) return {place.paragraph, layout.previousCursorPosition(place.offset)};
      return place.paragraph > 0 ? Place{place.paragraph - 1,
                                         static_cast<int>(shown_.Text(place.paragraph - 1).size())}
                                 : place;
    case SelectionMove::StartOfLine:
      return {place.paragraph, line.isValid() ? line.textStart() : 0};
    case SelectionMove::EndOfLine:
      return {place.paragraph, line.isValid() ? line.textStart() + line.textLength() : length};
    case SelectionMove::StartOfDocument:
      return {};
    case SelectionMove::EndOfDocument:
      return EndPlace();
    case SelectionMove::NextLine:
    case SelectionMove::PreviousLine: {
      // The same x on the line below or above: a point there, as a click would put it.
      const int down = move == SelectionMove::NextLine ? 1 : -1;
      const int lineIndex = line.isValid() ? line.lineNumber() : 0;
      const int x = line.isValid() ? static_cast<int>(line.cursorToX(place.offset)) : 0;
      const int y = shown_.Top(place.paragraph) + (lineIndex + down) * shown_.LineAdvance() +
                    shown_.LineAdvance() / 2;
      if (y < PaneLayout::kMargin) return {};
      if (y >= shown_.Height() - PaneLayout::kMargin) return EndPlace();
      // PlaceAt() takes off the margin and adds the scroll value, so both are put in here the
      // other way round.
      return PlaceAt(QPoint(x + PaneLayout::kMargin, y - verticalScrollBar()->value()));
    }
  }
  return place;
}

void RichEditPane::ExtendSelection(SelectionMove move) {
  Select(anchor_, Moved(cursor_, move));
  ScrollToShow(cursor_);
  OfferSelection();
}

void RichEditPane::ScrollToShow(Place place) {
  QScrollBar* bar = verticalScrollBar();
  const QTextLine line = LayoutOf(place.paragraph).lineForTextPosition(place.offset);
  // The line's top in the whole text. With a viewport of 400 scrolled to 0 and a line advance of
  // 20, a line at 390 ends at 410, so the bar moves to 10, just enough to show it.
  const int top =
      shown_.Top(place.paragraph) + (line.isValid() ? line.lineNumber() : 0) * shown_.LineAdvance();
  if (top < bar->value()) bar->setValue(top);
  if (top + shown_.LineAdvance() > bar->value() + viewport()->height())
    bar->setValue(top + shown_.LineAdvance() - viewport()->height());
}

void RichEditPane::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::SelectAll) return selectAll();
  if (event == QKeySequence::Copy) return copy();
  struct KeyMove {
    QKeySequence::StandardKey key;
    SelectionMove move;
  };
  static constexpr KeyMove kSelectionKeys[] = {
      {QKeySequence::SelectNextChar, SelectionMove::NextCharacter},
      {QKeySequence::SelectPreviousChar, SelectionMove::PreviousCharacter},
      {QKeySequence::SelectNextLine, SelectionMove::NextLine},
      {QKeySequence::SelectPreviousLine, SelectionMove::PreviousLine},
      {QKeySequence::SelectStartOfLine, SelectionMove::StartOfLine},
      {QKeySequence::SelectEndOfLine, SelectionMove::EndOfLine},
      {QKeySequence::SelectStartOfDocument, SelectionMove::StartOfDocument},
      {QKeySequence::SelectEndOfDocument, SelectionMove::EndOfDocument},
  };
  // Matched by Qt's standard keys, so the platform's own bindings hold. The loop stands before the
  // scrolling keys; what matches none of them goes on to the base class.
  for (const KeyMove& keyMove : kSelectionKeys)
    if (event == keyMove.key) return ExtendSelection(keyMove.move);
  if (event == QKeySequence::MoveToStartOfDocument)
    return verticalScrollBar()->triggerAction(QScrollBar::SliderToMinimum);
  if (event == QKeySequence::MoveToEndOfDocument)
    return verticalScrollBar()->triggerAction(QScrollBar::SliderToMaximum);
  QAbstractScrollArea::keyPressEvent(event);
}

void RichEditPane::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* copyAction = menu.addAction(QStringLiteral("&Копировать"), this, [this] { copy(); });
  copyAction->setEnabled(anchor_ != cursor_);
  menu.addAction(QStringLiteral("Выделить &всё"), this, [this] { selectAll(); });
  menu.exec(event->globalPos());
}

QString RichEditPane::toPlainText() const {
  // From the shown copy: during a batch this is still the text before it, while Content() already
  // has the new one.
  return QString::fromStdString(shown_.Content().Text());
}

QString RichEditPane::SelectedText() const {
  const auto [from, to] = std::minmax(anchor_, cursor_);
  return TextBetween(from, to);
}

// Needs from not after to, which SelectedText() ensures by sorting. With paragraphs "ab" and "cd",
// {0, 1} to {1, 1} gives "b\nc".
QString RichEditPane::TextBetween(Place from, Place to) const {
  QString text;
  for (int paragraph = from.paragraph; paragraph <= to.paragraph; ++paragraph) {
    const QString paragraphText = shown_.Text(paragraph);
    const int start = paragraph == from.paragraph ? from.offset : 0;
    const int end = paragraph == to.paragraph ? to.offset : static_cast<int>(paragraphText.size());
    text += paragraphText.mid(start, end - start);
    if (paragraph < to.paragraph) text += u'\n';
  }
  return text;
}

const std::vector<int>& RichEditPane::ParagraphStarts() const {
  if (!paragraphStarts_.empty()) return paragraphStarts_;
  paragraphStarts_.reserve(static_cast<std::size_t>(shown_.ParagraphCount()) + 1);
  // This first 0 also tells a worked-out list from an empty, dropped one. Paragraphs of 3, 0 and 2
  // characters give 0, 4, 5 and 8, and CharacterCount() is then 8 - 1 = 7, as the last paragraph
  // has no '\n'.
  paragraphStarts_.push_back(0);
  for (int paragraph = 0; paragraph < shown_.ParagraphCount(); ++paragraph)
    paragraphStarts_.push_back(paragraphStarts_.back() + shown_.TextLength(paragraph) + 1);
  return paragraphStarts_;
}

int RichEditPane::CharacterCount() const { return ParagraphStarts().back() - 1; }

int RichEditPane::OffsetOf(Place place) const {
  return ParagraphStarts()[static_cast<std::size_t>(place.paragraph)] + place.offset;
}

RichEditPane::Place RichEditPane::PlaceOf(int offset) const {
  const std::vector<int>& starts = ParagraphStarts();
  const int clamped = std::clamp(offset, 0, starts.back() - 1);
  // The closing entry is left out of the search, so that the end of the text stays in the last
  // paragraph. With starts 0, 4, 5 and 8, offset 3 gives {0, 3}, offset 4 gives {1, 0}, and 7 or
  // anything above it gives {2, 2}.
  const auto after = std::upper_bound(starts.begin(), starts.end() - 1, clamped);
  const auto paragraph = after - starts.begin() - 1;
  return {static_cast<int>(paragraph), clamped - starts[static_cast<std::size_t>(paragraph)]};
}

void RichEditPane::selectAll() {
  // The cursor goes to the end, so Shift with an arrow then moves that end; the view is not
  // scrolled there.
  Select({}, EndPlace());
  OfferSelection();
}

void RichEditPane::copy() const {
  if (anchor_ != cursor_) QApplication::clipboard()->setText(SelectedText());
}

PaneBatch::PaneBatch(RichEditPane& first, RichEditPane& second) : first_(first), second_(second) {
  first_.BeginBatch();
  second_.BeginBatch();
}

PaneBatch::~PaneBatch() {
  if (finished_) return;
  // Only when a write failed and the handler did not finish the batch: present what was
  // written without letting a second error out of a destructor.
  try {
    Finish();
  } catch (...) {
  }
}

void PaneBatch::Finish() {
  if (finished_) return;
  // Set first, so that a later call, such as the destructor's, does not end the batches again and
  // take a level from a batch around this one.
  finished_ = true;
  first_.EndBatch();
  second_.EndBatch();
}

}  // namespace vertikon
