// Time to write the RTF of cards 1 to 9999 and of their answers, for the smallest and the
// largest numbers, from the panes' copied content and, as vertikon-cards does, from the
// memory panes in place in each format. Usage: rtf_bench [rounds]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "document_format.h"
#include "generation_run.h"
#include "memory_pane.h"
#include "random_source.h"
#include "rtf_writer.h"

namespace {

using namespace vertikon;
using bench::Clock;
using bench::Milliseconds;
using bench::TimeWrite;

struct Case {
  const char* name;
  int kind;
  const char* maxNumber;
};

std::pair<double, std::size_t> TimeWriteRtf(const PaneContent& content, int rounds) {
  return TimeWrite([&] { return WriteRtf(content); }, rounds);
}

// Both panes in the format, read in place.
double TimeFormatInPlace(const DocumentFormat& format, const MemoryPane& cards,
                         const MemoryPane& answers, int rounds) {
  const auto write = [&](const MemoryPane& pane) {
    return TimeWrite([&] { return format.write(MemoryPaneSource(pane)); }, rounds).first;
  };
  return write(cards) + write(answers);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::vector<Case> cases = {{"kind 1, max 100", 1, "100"},
                                   {"kind 3, max 1000000", 3, "1000000"}};
  for (const Case& c : cases) {
    MemoryPane cards;
    MemoryPane answers;
    RunParameters parameters;
    parameters.kind = c.kind;
    parameters.first = 1;
    parameters.last = 9999;
    parameters.maxNumberText = c.maxNumber;
    parameters.seed = 20240901;
    HeadlessRun(parameters, cards, answers);

    const auto contentStart = Clock::now();
    const PaneContent cardContent = cards.Content();
    const PaneContent answerContent = answers.Content();
    const double contentMs = Milliseconds(Clock::now() - contentStart);

    const auto [cardMs, cardBytes] = TimeWriteRtf(cardContent, rounds);
    const auto [answerMs, answerBytes] = TimeWriteRtf(answerContent, rounds);
    std::printf(
        "%-20s cards 1-9999: WriteRtf cards %7.1f ms (%zu bytes), answers %7.1f ms (%zu bytes), "
        "both %7.1f ms; Content() of both panes %6.1f ms\n",
        c.name, cardMs, cardBytes, answerMs, answerBytes, cardMs + answerMs, contentMs);
    std::printf("%-20s both panes in place: RTF %7.1f ms, plain text %6.1f ms\n", "",
                TimeFormatInPlace(kRtfFormat, cards, answers, rounds),
                TimeFormatInPlace(kPlainTextFormat, cards, answers, rounds));
  }
  return 0;
}
