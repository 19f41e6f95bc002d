// vertikon-cards --mark on a class file of 9999 lines, one per card 1..9999 of one series,
// for every kind and both number types at the maxima 10000 and 1000000: seconds of the whole
// command as a user runs it (start, read, replay, marking, the CSV on standard output into
// a file), the best of the repeats. marking_bench times the marking alone. Then a file of
// 10^6 short lines (cards 1..30 of one series, one answer each): its seconds and the peak
// memory of the command, which must stay that of the bytes and the series, not of the lines.
//
// Last lines: worst_tool_mark_seconds=S, million_lines_seconds=S, million_lines_peak_mib=M

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "bench_timing.h"
#include "class_file.h"
#include "series_code.h"

namespace {

using namespace vertikon;

constexpr std::int32_t kLastCard = 9999;
constexpr int kRepeats = 3;

std::size_t LinesIn(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return static_cast<std::size_t>(
      std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

// The largest peak memory of the commands run so far, in MiB; 0 where it cannot be known.
double ChildrenPeakMib() {
#ifdef _WIN32
  return 0;
#else
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;  // KiB on Linux
#endif
}

// One line of one answer for each of 10^6 students, on cards 1..30 of one series.
std::string MillionShortLines() {
  const std::string code =
      EncodeSeries({1, 100, 1, 7, DrawsVersionOf(NumberType::Integers), NumberType::Integers});
  std::string file;
  for (int line = 0; line < 1000000; ++line)
    file += code + ' ' + std::to_string(line % 30 + 1) + ';' + std::to_string(line % 100) + '\n';
  return file;
}

}  // namespace

int main() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("tool_mark_bench-" + std::to_string(bench::Clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path answers = folder / "answers.csv", marks = folder / "marks.csv";
  const std::string command =
      std::string(VERTIKON_CARDS) + " --mark " + answers.string() + " >" + marks.string();
  std::ofstream(answers, std::ios::binary | std::ios::trunc) << MillionShortLines();
  // First, so that the peak of the children is the million lines' alone.
  const auto millionStart = bench::Clock::now();
  if (std::system(command.c_str()) != 0) std::puts("the tool failed");
  const double millionSeconds = bench::Milliseconds(bench::Clock::now() - millionStart) / 1000;
  if (LinesIn(marks) != 1000001) std::puts("lines lost");
  const double millionPeak = ChildrenPeakMib();
  double worst = 0;
  std::printf("%-8s %-5s %8s %10s\n", "max", "kind", "type", "tool_s");
  for (const std::int32_t maximum : {10000, 1000000})
    for (int kind = 1; kind <= kKindCount; ++kind)
      for (const NumberType type : {NumberType::Integers, NumberType::DecimalFractions}) {
        const Series series{kind, maximum, 1, 2024, DrawsVersionOf(type), type};
        std::ofstream(answers, std::ios::binary) << bench::ClassFile(series, kLastCard);
        double best = 1e300;
        for (int repeat = 0; repeat < kRepeats; ++repeat) {
          const auto start = bench::Clock::now();
          if (std::system(command.c_str()) != 0) std::puts("the tool failed");
          best = std::min(best, bench::Milliseconds(bench::Clock::now() - start) / 1000);
        }
        if (LinesIn(marks) != static_cast<std::size_t>(kLastCard) + 1) std::puts("lines lost");
        std::printf("%-8d %-5d %8s %10.3f\n", maximum, kind,
                    type == NumberType::Integers ? "int" : "dec", best);
        worst = std::max(worst, best);
      }
  std::filesystem::remove_all(folder);
  std::printf("worst_tool_mark_seconds=%.3f\n", worst);
  std::printf("million_lines_seconds=%.3f\n", millionSeconds);
  std::printf("million_lines_peak_mib=%.1f\n", millionPeak);
}
