// Time to write a series' cards for the question bank: 9999 cards and 30 cards as Moodle
// XML (a cloze question per card, and a numerical question per example) and as GIFT, for
// the smallest and the largest numbers, from cards replayed beforehand (the replay's time
// is shown apart).
// Usage: moodle_bench [rounds]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "gift.h"
#include "moodle_xml.h"
#include "series_code.h"

namespace {

using namespace vertikon;
using bench::Clock;
using bench::Milliseconds;
using bench::TimeWrite;

struct Case {
  const char* name;
  int kind;
  std::int32_t maxNumber;
  NumberType numberType;
};

SeriesExport ExportOf(const Case& c, std::int32_t last) {
  Series series;
  series.kind = c.kind;
  series.maxNumber = c.maxNumber;
  series.numberType = c.numberType;
  series.version = DrawsVersionOf(c.numberType);
  series.first = 1;
  series.seed = 20240901;
  SeriesExport out;
  out.code = EncodeSeries(series);
  out.kind = c.kind;
  out.maxNumber = c.maxNumber;
  out.numberType = c.numberType;
  out.cards = ReplayCards(series, 1, last);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::vector<Case> cases = {
      {"kind 1, max 100", 1, 100, NumberType::Integers},
      {"kind 7, max 1000000", 7, 1000000, NumberType::Integers},
      {"kind 7, decimals 1000000", 7, 1000000, NumberType::DecimalFractions}};
  for (const Case& c : cases) {
    for (const std::int32_t last : {9999, 30}) {
      const auto replayStart = Clock::now();
      SeriesExport series = ExportOf(c, last);
      const double replayMs = Milliseconds(Clock::now() - replayStart);
      const auto [clozeMs, clozeBytes] = TimeWrite([&] { return MoodleXml(series); }, rounds);
      series.separateExamples = true;
      const auto [separateMs, separateBytes] = TimeWrite([&] { return MoodleXml(series); }, rounds);
      const auto [giftMs, giftBytes] = TimeWrite([&] { return Gift(series); }, rounds);
      std::printf(
          "%-26s cards 1-%-4d Moodle XML cloze %8.2f ms (%zu bytes), 12 questions a card %8.2f ms "
          "(%zu bytes), GIFT %8.2f ms (%zu bytes); replaying the cards %8.2f ms\n",
          c.name, last, clozeMs, clozeBytes, separateMs, separateBytes, giftMs, giftBytes,
          replayMs);
    }
  }
  return 0;
}
