// vertikon-cards --mark on a class file of 9999 lines, one per card 1..9999 of one series,
// for every kind and both number types at the maxima 10000 and 1000000: seconds of the whole
// command as a user runs it (start, read, replay, marking, the CSV on standard output into
// a file), the best of the repeats. marking_bench times the marking alone.
//
// Last line: worst_tool_mark_seconds=S

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace

int main() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("tool_mark_bench-" + std::to_string(bench::Clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path answers = folder / "answers.csv", marks = folder / "marks.csv";
  const std::string command =
      std::string(VERTIKON_CARDS) + " --mark " + answers.string() + " >" + marks.string();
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
}
