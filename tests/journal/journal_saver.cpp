// A program that saves to a journal the way the window does and then waits to be killed:
// one class saved, the file opened and closed once more by this process (as a file dialog
// reading the folder does) and read by the sqlite3 program, a second class saved, then
// "saved" on standard output, with the journal still open.

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <thread>

#include "journal.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 2) return 2;
  const QString path = QString::fromLocal8Bit(argv[1]);
  try {
    vertikon::Journal journal = vertikon::Journal::Open(path);
    journal.SaveClass(QStringLiteral("до"), {});
    {
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) return 3;
    }
    if (QProcess::execute(QStringLiteral("sqlite3"),
                          {path, QStringLiteral("SELECT COUNT(*) FROM classes")}) != 0)
      return 4;
    journal.SaveClass(QStringLiteral("после"), {});
    // Killed with the journal open, as a window is.
    std::puts("saved");
    std::fflush(stdout);
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  } catch (const vertikon::JournalError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
