#pragma once
// The output floor: the two panes saved as documents (the window's: RTF) and printed as
// two jobs. The window includes this header only and calls one function per button.
//
//   BitBtn2Click ─ save_flow        SaveCardsAndAnswers: FileStem from the controls, the
//                  save_dialog      cards dialog, then the answers dialog (FileSaveDialogs
//                                   on QFileDialog, or a scripted one in tests)
//                  document_format  formats as values (name and suffix for the dialog, the
//                                   writer); FormatForFileName picks one for vertikon-cards
//                  document_source  what a writer reads: a PaneContent, or a memory pane
//                                   in place
//                  rtf_writer       the pane → RTF bytes (standard C++, shared with
//                                   vertikon-cards)
//                  atomic_file      the bytes into the chosen file, replacing it only whole
//                  file_access      what a path names, the Russian reason of a failure
//                                   (shared with the settings file and vertikon-cards)
//   BitBtn3Click ─ print_channel    PrintPanes: the print dialog, then LayOutJob (lines →
//                                   sheets and positions in printer dots) drawn on
//                                   QPrinter, one job for the cards and one for the answers
//
// Failures come out as exceptions (FileWriteError, PrintError) with a Russian message
// for the window to show; cancelling a dialog is none.

#include "atomic_file.h"      // IWYU pragma: export
#include "document_format.h"  // IWYU pragma: export
#include "print_channel.h"    // IWYU pragma: export
#include "rtf_writer.h"       // IWYU pragma: export
#include "save_dialog.h"      // IWYU pragma: export
#include "save_flow.h"        // IWYU pragma: export
