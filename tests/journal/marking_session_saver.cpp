// A program that marks one answer of a card through a marking session, as the marking
// window does, and then waits to be killed: arguments the journal, the card's QR payload,
// the item (1..12) and the answer; "saved" on standard output once the session has saved.

#include <QCoreApplication>
#include <cstdio>
#include <thread>

#include "card_reference.h"
#include "marking_session.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 5) return 2;
  try {
    vertikon::Journal journal = vertikon::Journal::Open(QString::fromLocal8Bit(argv[1]));
    vertikon::MarkingSession session(&journal, vertikon::SharedSeriesLibrary());
    session.Open(vertikon::ParseCardReference(argv[2]));
    session.SetAnswer(static_cast<std::size_t>(std::atoi(argv[3]) - 1),
                      QString::fromLocal8Bit(argv[4]));
    if (!session.Save()) {
      std::fprintf(stderr, "%s\n", session.JournalProblem().toStdString().c_str());
      return 1;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  std::puts("saved");
  std::fflush(stdout);
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}
