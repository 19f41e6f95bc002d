#pragma once
// The record of the last run that ended: what it was asked for, the seed it drew, its series
// and series code. The window keeps one after every Generate, the tool one per call; the
// sheets and the tool's sheets read it, so that no output reads a run back from the widgets
// or the panes. Save and Print name their files by the fields at the moment of the click,
// not by the record.

#include <cstdint>
#include <string>
#include <string_view>

#include "generation_run.h"
#include "series_code.h"

namespace vertikon {

struct RunRecord {
  RunParameters parameters;  // its seed is the one the run drew
  Series series;
  std::string seriesCode;

  std::uint64_t Seed() const { return series.seed; }
  NumberType GetNumberType() const { return parameters.numberType; }
  std::int32_t First() const { return parameters.first; }
  std::int32_t Last() const { return parameters.last; }
};

// The record of a run of these parameters that drew result.seed. A run replayed from a
// series code gives it as givenCode: the record keeps that code as printed (of whichever
// form) when it names the run's series.
RunRecord RecordOf(const RunParameters& parameters, const RunResult& result,
                   std::string_view givenCode = {});

}  // namespace vertikon
