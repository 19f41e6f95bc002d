#pragma once
// Draws of the worked addition card: kind 1 or 2, MaxNumber 100, card 1.

#include "draw_script.h"

namespace vertikon::testing {

inline void ScriptAdditionCardOne(DrawScript& script) {
  script.Digits(12).Digits(23).Digits(34).Digits(41);  // slots 1-4, pattern A2
  script.Digits(27).Digits(8).Digits(56).Digits(3);    // slots 5-8, pattern B
  script.Digits(62).Digits(15);                        // slot 9, pattern C
  script.Digits(5).Digits(38);                         // slot 10
  script.Digits(71).Digits(19);                        // slot 11
  script.Digits(9).Digits(64);                         // slot 12
}

inline constexpr int kWorkedOrder[] = {7, 2, 11, 5, 9, 12, 1, 4, 10, 8, 3, 6};

}  // namespace vertikon::testing
