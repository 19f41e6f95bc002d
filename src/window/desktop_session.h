#pragma once
// What the window needs of the desktop it starts on: a graphical session to show itself in,
// and Qt's own texts (dialog buttons, the file and print dialogs, the question before a file
// is replaced), numbers, sizes and dates in Russian, the program's only language, whatever
// the user's locale.

#include <QString>
#include <QtGlobal>

namespace vertikon {

// Whether Qt can find a screen to show the window on. Asked before the application object
// exists: without a display Qt aborts in its constructor with an English message.
bool GraphicalSessionAvailable();

// What the program says, on the standard error, when there is no graphical session.
const char* NoGraphicalSessionMessage();

// Loads Qt's Russian translations into the application object, and the few texts they
// lack (the file dialog's "Folder"); false where they are not installed, and Qt's texts
// stay English.
bool InstallQtTranslations();

// Makes Russian the default locale, and gives every file dialog of Qt's own (not a native
// one) its size and date columns in Russian: Qt writes them in the environment's locale
// (LANG=C.UTF-8: "1 bytes", "26 Dec 2026"), and its Russian for a size is «1 байты», «KiB».
// Needs the application object.
void UseRussianLocale();

// A file's size as the file dialog shows it: «1 байт», «3 байта», «1,95 КиБ».
QString RussianDataSize(qint64 bytes);

}  // namespace vertikon
