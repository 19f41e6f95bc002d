#pragma once
// What the window needs of the desktop it starts on: a graphical session to show itself in,
// and Qt's own texts (dialog buttons, the file and print dialogs, the question before a file
// is replaced) in Russian, the program's only language, whatever the user's locale.

namespace vertikon {

// Whether Qt can find a screen to show the window on. Asked before the application object
// exists: without a display Qt aborts in its constructor with an English message.
bool GraphicalSessionAvailable();

// What the program says, on the standard error, when there is no graphical session.
const char* NoGraphicalSessionMessage();

// Loads Qt's Russian translations into the application object; false where they are not
// installed, and Qt's texts stay English.
bool InstallQtTranslations();

}  // namespace vertikon
