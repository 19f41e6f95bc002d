#pragma once
// Series of real cards for the export tests: a card of every kind, number type and maximum,
// and a sample of the whole space (kind, number type, maximum, card number, seed), each
// drawn as its series replays it.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "card_notation.h"
#include "random_source.h"
#include "series_code.h"
#include "series_export.h"

namespace vertikon::testing {

inline constexpr std::array<std::int32_t, 5> kMaxima = {100, 1000, 10000, 100000, 1000000};
inline constexpr std::array<NumberType, 2> kNumberTypes = {NumberType::Integers,
                                                           NumberType::DecimalFractions};

// Cards from..to of a series, as the export of that series.
inline SeriesExport ExportOf(const Series& series, std::int32_t from, std::int32_t to) {
  SeriesExport out;
  out.code = EncodeSeries(series);
  out.kind = series.kind;
  out.maxNumber = series.maxNumber;
  out.numberType = series.numberType;
  out.cards = ReplayCards(series, from, to);
  return out;
}

inline Series SeriesFrom(OperationKind kind, std::int32_t maxNumber, NumberType numberType,
                         std::int32_t first, std::uint64_t seed) {
  Series series;
  series.kind = kind;
  series.maxNumber = maxNumber;
  series.numberType = numberType;
  series.version = DrawsVersionOf(numberType);
  series.first = first;
  series.seed = seed;
  return series;
}

// Cards 1..3 of a series of every kind, number type and maximum.
inline std::vector<SeriesExport> EveryKindTypeAndMaximum() {
  std::vector<SeriesExport> all;
  for (OperationKind kind = 1; kind <= kKindCount; ++kind)
    for (const NumberType numberType : kNumberTypes)
      for (const std::int32_t maxNumber : kMaxima)
        all.push_back(ExportOf(SeriesFrom(kind, maxNumber, numberType, 1, 2024), 1, 3));
  return all;
}

// count cards, each the one card of its own series, drawn uniformly over the space.
inline std::vector<SeriesExport> SampleOfTheSpace(int count, std::uint64_t seed = 20261226) {
  SeededRandom random(seed);
  std::vector<SeriesExport> sample;
  for (int i = 0; i < count; ++i) {
    const OperationKind kind = 1 + random.Random(kKindCount);
    const NumberType numberType = kNumberTypes[static_cast<std::size_t>(random.Random(2))];
    const std::int32_t maxNumber = kMaxima[static_cast<std::size_t>(random.Random(5))];
    const std::int32_t number = kLowestCardNumber + random.Random(kHighestCardNumber);
    const auto cardSeed = static_cast<std::uint64_t>(random.Random(1 << 30));
    sample.push_back(
        ExportOf(SeriesFrom(kind, maxNumber, numberType, number, cardSeed), number, number));
  }
  return sample;
}

inline std::vector<SeriesExport> EveryCombinationAndSample() {
  std::vector<SeriesExport> all = EveryKindTypeAndMaximum();
  std::vector<SeriesExport> sample = SampleOfTheSpace(1000);
  all.insert(all.end(), sample.begin(), sample.end());
  return all;
}

// The answers pane's answer with the '.' that the files write: "-3.25".
inline std::string PaneAnswerWithPoint(const CardExample& example) {
  std::string answer = AnswerText(example);
  std::replace(answer.begin(), answer.end(), ',', '.');
  return answer;
}

// The example's line as plain text, its runs one after another: "1) (+5) · (-3)".
inline std::string LineText(const ExampleLine& line) {
  std::string text;
  for (const TextRun& run : line.runs) text += run.text;
  return text;
}

}  // namespace vertikon::testing
