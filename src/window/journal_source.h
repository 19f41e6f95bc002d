#pragma once
// Which journal the window's dialogs open. The journal file or school's journal that
// DefaultJournalPath names ($VERTIKON_DATA), else the school's journal last chosen in
// «Журнал школы…» (its address in the settings file, without a password), else the file on
// this computer. A password typed for a school's journal is kept in this process's memory
// for as long as the program runs and never written anywhere.

#include <QString>

#include "journal.h"

namespace vertikon {

// The school's journal at address from now on, with the password typed for it (empty:
// libpq's own, ~/.pgpass or the service file); an empty address: the journal file again.
// Nothing is written: the caller keeps the address in the settings.
void ChooseJournal(const QString& address, const QString& password);

// The address the window's dialogs open, without any password.
QString CurrentJournalAddress();

// The current journal opened, on its server with the password kept.
Journal OpenCurrentJournal(JournalAccess access = JournalAccess::ReadWrite);

// The journal a dialog was given by what Journal::Path() showed: the current one when it is
// that (a school's journal shows no address that could open it), else the file at path.
Journal OpenJournalShownAs(const QString& shownPath,
                           JournalAccess access = JournalAccess::ReadWrite);

}  // namespace vertikon
