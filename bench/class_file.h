#pragma once
// A class file of answers for the marking benchmarks: one line per card 1..last of a series,
// its QR payload and the card's printed answers, one in seven lines with its fifth answer
// off by one.

#include <cstdint>
#include <string>

#include "card_notation.h"
#include "card_reference.h"
#include "series_code.h"

namespace vertikon::bench {

inline std::string ClassFile(const Series& series, std::int32_t last) {
  std::string file = "Код;1;2;3;4;5;6;7;8;9;10;11;12\r\n";
  for (const Card& card : ReplayCards(series, 1, last)) {
    file += QrPayload(series, card.number);
    for (int position = 1; position <= kSlotCount; ++position) {
      const CardExample& example = card.At(position);
      const bool off = position == 5 && card.number % 7 == 0;
      file += ';' + (off ? ValueText(example.result + Decimal::Whole(1)) : AnswerText(example));
    }
    file += "\r\n";
  }
  return file;
}

}  // namespace vertikon::bench
