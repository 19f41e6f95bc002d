#include "run_record.h"

namespace vertikon {

RunRecord RecordOf(const RunParameters& parameters, const RunResult& result) {
  RunRecord record;
  record.parameters = parameters;
  record.parameters.seed = result.seed;
  record.series = SeriesOf(parameters, result.seed);
  record.seriesCode = EncodeSeries(record.series);
  return record;
}

}  // namespace vertikon
