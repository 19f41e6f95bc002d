/*
 * Works out the journal's address afresh on each call, so a choice made through ChooseJournal
 * takes effect at the next opening. That choice is one static value shared by the whole process.
 */
#include "journal_source.h"

#include "school_server.h"
#include "settings_file.h"

namespace vertikon {

namespace {

struct ChosenJournal {
  QString address;
  QString password;
};

ChosenJournal& Chosen() {
  static ChosenJournal chosen;
  return chosen;
}

}  // namespace

void ChooseJournal(const QString& address, const QString& password) {
  Chosen() = {address, address.isEmpty() ? QString() : password};
}

QString CurrentJournalAddress() {
  if (!Chosen().address.isEmpty()) return Chosen().address;
  if (!qEnvironmentVariableIsEmpty("VERTIKON_DATA")) return DefaultJournalPath();
  const QString school = ReadSchoolJournal(SettingsFilePath());
  return IsServerAddress(school) ? school : DefaultJournalPath();
}

Journal OpenCurrentJournal(JournalAccess access) {
  const QString address = CurrentJournalAddress();
  if (IsServerAddress(address)) {
    // The typed password goes only with the address it was typed for; an address from the
    // environment or settings gets an empty one.
    const QString password = address == Chosen().address ? Chosen().password : QString();
    return Journal::OpenOnServer(address, password, access);
  }
  return Journal::Open(address, access);
}

Journal OpenJournalShownAs(const QString& shownPath, JournalAccess access) {
  const QString address = CurrentJournalAddress();
  // The shown form is compared, not the full address; a file path skips the parsing.
  if (IsServerAddress(address) && ParseServerAddress(address).Shown() == shownPath)
    return OpenCurrentJournal(access);
  return Journal::Open(shownPath, access);
}

}  // namespace vertikon
