#pragma once
// The parameters of the sweeps over the whole card space: every kind of the kind table with
// both number types, and the names of those cases.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "operation_kinds.h"

namespace vertikon::testing {

using KindAndNumberType = std::tuple<OperationKind, NumberType>;

inline auto EveryKind() { return ::testing::Range(OperationKind{1}, kKindCount + 1); }

inline auto EveryKindAndNumberType() {
  return ::testing::Combine(EveryKind(),
                            ::testing::Values(NumberType::Integers, NumberType::DecimalFractions));
}

// "Kind4Decimals".
inline std::string KindAndNumberTypeName(const ::testing::TestParamInfo<KindAndNumberType>& param) {
  const bool integers = std::get<1>(param.param) == NumberType::Integers;
  return "Kind" + std::to_string(std::get<0>(param.param)) + (integers ? "Integers" : "Decimals");
}

}  // namespace vertikon::testing
