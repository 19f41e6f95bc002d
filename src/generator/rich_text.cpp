#include "rich_text.h"

#include <limits>

namespace vertikon {

void CheckProgressMaximum(std::int64_t maximum) {
  // The gauge's own wording: it names its minimum plus one and the largest integer.
  if (maximum < 0 || maximum > std::numeric_limits<std::int32_t>::max())
    throw RangeError("Value must be between 1 and 2147483647");
}

}  // namespace vertikon
