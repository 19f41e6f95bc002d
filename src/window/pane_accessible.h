#pragma once
// What a screen reader hears of RichEdit1 and RichEdit2: read-only text, as it hears a
// read-only QTextEdit. The pane's name and description are the widget's (its title label
// as buddy); its value is the shown text, read by UTF-16 offsets into toPlainText():
//
//   characters, words and sentences   within a paragraph, as QTextBoundaryFinder finds them
//                                      (a paragraph's '\n' is a character and a word of its
//                                      own)
//   lines                              as the pane wraps them, the last of a paragraph with
//                                      its '\n'
//   paragraphs                         with their '\n'
//
// The cursor is the selection's moving end; a screen reader may select too. Only the
// paragraph asked about is laid out, and the places of characters are known only where
// the pane shows them (elsewhere their rectangle is empty).

#include <QString>

namespace vertikon {

class RichEditPane;

// Lets Qt ask for the panes' interface; the first call installs it, later ones do nothing.
void InstallPaneAccessible();

// Tell a listening screen reader (the callers ask QAccessible::isActive() first, so that
// without one nothing is worked out) that the pane shows new text, or a new selection.
void AnnounceNewText(RichEditPane& pane, const QString& before);
void AnnounceSelection(RichEditPane& pane);

}  // namespace vertikon
