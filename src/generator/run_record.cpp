/*
 * Builds the record of an ended run from its parameters and the seed it drew.
 */
#include "run_record.h"

namespace vertikon {

RunRecord RecordOf(const RunParameters& parameters, const RunResult& result,
                   std::string_view givenCode) {
  RunRecord record;
  record.parameters = parameters;
  record.parameters.seed = result.seed;
  record.series = SeriesOf(parameters, result.seed);
  // An empty code is never decoded; an unreadable one throws out of here.
  record.seriesCode = !givenCode.empty() && DecodeSeries(givenCode) == record.series
                          ? PrintedSeriesCode(givenCode)
                          : EncodeSeries(record.series);
  return record;
}

}  // namespace vertikon
