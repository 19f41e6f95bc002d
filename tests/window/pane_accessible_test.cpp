// The panes as a screen reader reads them: through Qt's accessibility interfaces, on real
// panes laid out at their width.

#include <QAccessible>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <functional>

#include "spin_edit.h"
#include "window_fixture.h"

namespace vertikon {
namespace {

// Qt keeps the interface and owns it, so callers never delete the pointer; it stays tied to the
// widget it was asked for.
QAccessibleInterface* Accessible(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget);
}

// The result is used at once, so the widget must have an interface; a missing text interface comes
// back as null, which the first test checks for.
QAccessibleTextInterface* TextOf(QWidget* widget) { return Accessible(widget)->textInterface(); }

// Gives the tests two sources of text: a small standalone pane whose offsets can be worked out by
// hand, and the real window after a run.
class PaneAccessibleTest : public WindowTest {
 protected:
  // A card of the additions up to 100 and a paragraph that wraps at the pane's width.
  RichEditPane& SmallPane() {
    // A second call replaces the pane and destroys the earlier one, so a reference or text
    // interface taken from it must not be used afterwards.
    pane_ = std::make_unique<RichEditPane>();
    // The width is what makes the last paragraph wrap; a wider pane would leave the line tests
    // unable to tell lines from paragraphs.
    pane_->resize(220, 160);
    pane_->show();
    // This is EXPECT because ASSERT needs a function returning void, and this one returns a
    // reference.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(pane_.get()));
    pane_->AppendLine("Карточка № 1");
    pane_->AppendLine("12 + 34 = 46");
    pane_->AppendLine("Сложение и вычитание в пределах ста, с переходом через десяток");
    return *pane_;
  }

  // Drives the form's own controls to make cards 1 to lastCard. QTest::mouseClick delivers the
  // press and release before it returns, so callers read the panes straight away.
  TForm1& WindowWithCards(int lastCard) {
    TForm1& window = Window();
    ClickRadio(window.RadioButton7);
    window.ComboBox1->setCurrentIndex(4);
    window.SpinEdit1->SetValue(1);
    window.SpinEdit2->SetValue(lastCard);
    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    return window;
  }

  // Held by the fixture so that the pane outlives SmallPane(); googletest builds a new fixture for
  // each test, so no text carries over.
  std::unique_ptr<RichEditPane> pane_;
};

TEST_F(PaneAccessibleTest, ThePanesAreReadOnlyTextNamedByTheirTitles) {
  // Each row finds its pane through a function because the widgets belong to a form that is only
  // at hand once Window() has been called.
  const struct {
    const char* pane;
    std::function<RichEditPane*(TForm1&)> widget;
    const char* name;
  } panes[] = {
      {"RichEdit1", [](TForm1& f) { return f.RichEdit1; }, "Описание"},
      {"RichEdit2", [](TForm1& f) { return f.RichEdit2; }, "Ответы"},
  };
  for (const auto& p : panes) {
    QAccessibleInterface* accessible = Accessible(p.widget(Window()));
    // The role tells what kind of control it is, while the states below tell what can be done with
    // it: the role is EditableText although editable must be false.
    EXPECT_EQ(accessible->role(), QAccessible::EditableText) << p.pane;
    EXPECT_TRUE(accessible->state().readOnly) << p.pane;
    EXPECT_TRUE(accessible->state().multiLine) << p.pane;
    EXPECT_TRUE(accessible->state().selectableText) << p.pane;
    EXPECT_FALSE(accessible->state().editable) << p.pane;
    EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(p.name)) << p.pane;
    EXPECT_NE(accessible->textInterface(), nullptr) << p.pane;
  }
}

// Every span of the text, read by offsets, is that span of the pane's plain text.
void ExpectReadsAsPlainText(RichEditPane* pane) {
  // The plain text is the yardstick for the value, the length and the spans alike. An ASSERT in
  // here leaves only this helper, and the calling test goes on with its next pane.
  const QString plain = pane->toPlainText();
  QAccessibleTextInterface* text = TextOf(pane);
  EXPECT_EQ(Accessible(pane)->text(QAccessible::Value), plain);
  ASSERT_EQ(text->characterCount(), plain.size());
  EXPECT_EQ(text->text(0, text->characterCount()), plain);
  // Keeps the number of starts near a hundred for long texts: 9700 characters give a step of 100
  // and 98 starts, while a text under 194 characters is read from every offset.
  const int step = std::max(1, text->characterCount() / 97);
  for (int start = 0; start <= text->characterCount(); start += step)
    for (int length : {0, 1, 5, 40, 300}) {
      // Clamped so that long spans near the end stay within the text; at start equal to the
      // character count every length gives an empty span.
      const int end = std::min(start + length, text->characterCount());
      ASSERT_EQ(text->text(start, end), plain.mid(start, end - start)) << start << ".." << end;
    }
}

TEST_F(PaneAccessibleTest, TheTextIsThePanesPlainText) {
  ExpectReadsAsPlainText(&SmallPane());
  TForm1& window = WindowWithCards(12);
  // Set after the small pane is checked, so only failures from the window's panes carry this
  // label.
  SCOPED_TRACE("the cards of a run");
  ExpectReadsAsPlainText(window.RichEdit1);
  ExpectReadsAsPlainText(window.RichEdit2);
}

QString TextAt(QAccessibleTextInterface* text, int offset, QAccessible::TextBoundaryType type,
               int* start, int* end) {
  return text->textAtOffset(offset, type, start, end);
}

// At every offset each kind of piece holds the offset, reads as that span of the text, and
// borders on the pieces before and after it, which read as theirs.
TEST_F(PaneAccessibleTest, PiecesAtEveryOffsetTileTheText) {
  RichEditPane& pane = SmallPane();
  const QString plain = pane.toPlainText();
  QAccessibleTextInterface* text = TextOf(&pane);
  for (const QAccessible::TextBoundaryType type :
       {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
        QAccessible::LineBoundary, QAccessible::ParagraphBoundary}) {
    // Stops before the character count, since no piece can hold the offset past the last
    // character; the next test covers that position.
    for (int offset = 0; offset < text->characterCount(); ++offset) {
      SCOPED_TRACE(testing::Message() << "boundary " << type << " offset " << offset);
      int start = 0, end = 0, beforeStart = 0, beforeEnd = 0, afterStart = 0, afterEnd = 0;
      const QString at = TextAt(text, offset, type, &start, &end);
      ASSERT_EQ(at, plain.mid(start, end - start));
      // Pieces are half-open. For paragraphs, offset 20 lies in [13, 26), so the piece before must
      // end at 13 and the one after must start at 26.
      ASSERT_TRUE(start <= offset && offset < end);
      const QString before = text->textBeforeOffset(offset, type, &beforeStart, &beforeEnd);
      // The first piece has no neighbour before it and the last none after it; there the answer is
      // an empty string, and the offsets are not checked.
      if (start > 0) {
        EXPECT_EQ(before, plain.mid(beforeStart, beforeEnd - beforeStart));
        EXPECT_EQ(beforeEnd, start);
      } else {
        EXPECT_EQ(before, "");
      }
      const QString after = text->textAfterOffset(offset, type, &afterStart, &afterEnd);
      if (end < text->characterCount()) {
        EXPECT_EQ(after, plain.mid(afterStart, afterEnd - afterStart));
        EXPECT_EQ(afterStart, end);
      } else {
        EXPECT_EQ(after, "");
      }
    }
  }
}

TEST_F(PaneAccessibleTest, LinesAreThePanesLaidOutLinesWordsThoseOfTheText) {
  RichEditPane& pane = SmallPane();
  QAccessibleTextInterface* text = TextOf(&pane);
  QStringList lines;
  int start = 0, end = 0;
  // Each query sets end, and the loop jumps there, so every line is visited once; the loop relies
  // on pieces that are never empty. The line break belongs to its line's piece and is removed to
  // match LaidOutLines().
  for (int offset = 0; offset < text->characterCount(); offset = end)
    lines << TextAt(text, offset, QAccessible::LineBoundary, &start, &end).remove(u'\n');
  // Three paragraphs were appended, so more than three lines proves that one wrapped; otherwise
  // the comparison would hold for paragraphs too.
  ASSERT_GT(pane.LaidOutLines().size(), 3) << "the last paragraph wraps";
  EXPECT_EQ(lines, pane.LaidOutLines());

  const QString plain = pane.toPlainText();
  const struct {
    const char* name;
    int offset;
    const char* word;
  } words[] = {
      {"a word's first letter", 0, "Карточка"},
      {"inside a word", 3, "Карточка"},
      {"the blank after it", 8, " "},
      {"a number", static_cast<int>(plain.indexOf(QStringLiteral("46"))), "46"},
      {"a paragraph's end", static_cast<int>(plain.indexOf(u'\n')), "\n"},
      {"a sign", static_cast<int>(plain.indexOf(u'+')), "+"},
  };
  for (const auto& w : words)
    EXPECT_EQ(TextAt(text, w.offset, QAccessible::WordBoundary, &start, &end),
              QString::fromUtf8(w.word))
        << w.name;
  // The first paragraph takes offsets 0 to 11 and its break 12, so the second starts at 13 and
  // offset 20 falls inside it. Its piece includes the closing break.
  EXPECT_EQ(TextAt(text, 20, QAccessible::ParagraphBoundary, &start, &end),
            QStringLiteral("12 + 34 = 46\n"));
  // The offset past the last character is a valid cursor position but holds no character, so it
  // reads as empty; an offset below zero also reads as empty and reports a start of -1.
  EXPECT_EQ(TextAt(text, text->characterCount(), QAccessible::CharBoundary, &start, &end), "");
  EXPECT_EQ(TextAt(text, -1, QAccessible::CharBoundary, &start, &end), "");
  EXPECT_EQ(start, -1);
}

TEST_F(PaneAccessibleTest, EveryShownCharacterIsFoundAtTheMiddleOfItsRectangle) {
  RichEditPane& pane = SmallPane();
  const QString plain = pane.toPlainText();
  QAccessibleTextInterface* text = TextOf(&pane);
  for (int offset = 0; offset < text->characterCount(); ++offset) {
    // A line break is not a shown character, so no rectangle is asked of it.
    if (plain[offset] == u'\n') continue;
    const QRect place = text->characterRect(offset);
    ASSERT_FALSE(place.isEmpty()) << offset;
    EXPECT_EQ(text->offsetAtPoint(place.center()), offset) << offset;
  }
  // Points are in screen coordinates, hence mapToGlobal; this one lies just outside the pane's top
  // left corner, where no character can be found.
  EXPECT_EQ(text->offsetAtPoint(pane.mapToGlobal(QPoint(-5, -5))), -1);
}

TEST_F(PaneAccessibleTest, RunsSayTheirWeightAndSlant) {
  RichEditPane& pane = SmallPane();
  pane.SetCaretStyle(kBoldItalic);
  pane.InsertAtCaret("Ответы");
  pane.SetCaretStyle(kBold);
  pane.InsertAtCaret(" 1:");
  pane.SetCaretStyle(kRegular);
  pane.InsertAtCaret(" 46");
  QAccessibleTextInterface* text = TextOf(&pane);
  // The inserted word occurs nowhere else in the text, so its position anchors the expected runs:
  // 6 bold italic characters, then 3 bold, then 3 regular, ending at line + 12.
  const int line = static_cast<int>(pane.toPlainText().indexOf(QStringLiteral("Ответы")));
  const struct {
    const char* name;
    int offset;
    const char* attributes;
    int start, end;
  } runs[] = {
      {"a regular paragraph", 2, "", 0, 12},
      {"bold italic", line + 3, "font-weight:bold;font-style:italic;", line, line + 6},
      {"bold", line + 6, "font-weight:bold;", line + 6, line + 9},
      {"regular after them", line + 10, "", line + 9, line + 12},
  };
  for (const auto& r : runs) {
    // Starting from -1, which no row expects, makes an offset that was never written show up as a
    // failure.
    int start = -1, end = -1;
    EXPECT_EQ(text->attributes(r.offset, &start, &end), QString::fromUtf8(r.attributes)) << r.name;
    EXPECT_EQ(std::pair(start, end), std::pair(r.start, r.end)) << r.name;
  }
}

TEST_F(PaneAccessibleTest, SelectionsGoBothWaysBetweenReaderAndPane) {
  RichEditPane& pane = SmallPane();
  QAccessibleTextInterface* text = TextOf(&pane);
  const QString plain = pane.toPlainText();
  const auto selection = [&] {
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    return std::pair{start, end};
  };
  EXPECT_EQ(text->selectionCount(), 0);
  EXPECT_EQ(text->cursorPosition(), 0);
  const struct {
    const char* name;
    int anchor, cursor;
  } cases[] = {
      {"within a line", 2, 8}, {"over paragraphs", 5, 30}, {"backwards", 30, 5}, {"all", 0, -1}};
  for (const auto& c : cases) {
    const int cursor = c.cursor < 0 ? text->characterCount() : c.cursor;
    text->setSelection(0, c.anchor, cursor);
    // std::minmax returns references to its arguments, so both must be named variables that
    // outlive from and to; a temporary here would leave them dangling.
    const auto [from, to] = std::minmax(c.anchor, cursor);
    EXPECT_EQ(pane.SelectedText(), plain.mid(from, to - from)) << c.name;
    EXPECT_EQ(selection(), std::pair(from, to)) << c.name;
    EXPECT_EQ(text->cursorPosition(), cursor) << c.name;
    EXPECT_EQ(text->selectionCount(), 1) << c.name;
  }
  text->removeSelection(0);
  EXPECT_EQ(text->selectionCount(), 0);
  EXPECT_EQ(pane.SelectedText(), "");
  // The other direction: the pane changes its own selection and the reader's interface must report
  // it.
  pane.selectAll();
  EXPECT_EQ(selection(), std::pair(0, text->characterCount()));
  // Placing the cursor also drops the selection that selectAll() made, as the count of 0 below
  // checks.
  text->setCursorPosition(7);
  EXPECT_EQ(text->cursorPosition(), 7);
  EXPECT_EQ(text->selectionCount(), 0);
}

TEST_F(PaneAccessibleTest, NineThousandCardsAreReadWithoutLayingThemAllOut) {
  RichEditPane* cards = WindowWithCards(9999).RichEdit1;
  // Taken after the run, because showing the cards may already have kept some layouts; only growth
  // caused by the reader's queries counts.
  const std::size_t keptBefore = cards->KeptLayoutCount();
  QAccessibleTextInterface* text = TextOf(cards);
  const int count = text->characterCount();
  int start = 0, end = 0;
  const QString lastLine = TextAt(text, count - 1, QAccessible::LineBoundary, &start, &end);
  // Checked right after the query for the last line: finding it among thousands may add one kept
  // layout at most, so the lines before it must not be laid out and kept.
  EXPECT_LE(cards->KeptLayoutCount(), keptBefore + 1);
  const QString plain = cards->toPlainText();
  EXPECT_EQ(count, plain.size());
  EXPECT_EQ(lastLine, plain.mid(start, end - start));
  EXPECT_TRUE(plain.endsWith(lastLine));

  // A character is placed where the pane shows it and found there again; off screen it has
  // no place until the reader scrolls to it.
  const QRect first = text->characterRect(0);
  ASSERT_FALSE(first.isEmpty());
  EXPECT_EQ(text->offsetAtPoint(first.center()), 0);
  EXPECT_TRUE(text->characterRect(count - 1).isEmpty());
  // Without this scroll the last character has no rectangle, as the line above shows. Passing half
  // of the scroll range proves that the pane itself moved.
  text->scrollToSubstring(count - 1, count);
  EXPECT_GT(cards->verticalScrollBar()->value(), cards->verticalScrollBar()->maximum() / 2);
  const QRect last = text->characterRect(count - 1);
  ASSERT_FALSE(last.isEmpty());
  EXPECT_EQ(text->offsetAtPoint(last.center()), count - 1);
}

}  // namespace
}  // namespace vertikon
