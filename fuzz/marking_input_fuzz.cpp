// A class's marking file and single answers on arbitrary bytes. Reading never throws and
// never loses a line: every line with a non-blank field is either read or a fault with its
// number. An answer read as a number is the value that its printed form reads back as, never
// reads as the beginning of a card reference, and every refusal says why.

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "answer_parsing.h"
#include "card_notation.h"
#include "card_reference.h"
#include "marking_lines.h"

namespace {

using namespace vertikon;

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckAnswer(std::string_view text) {
  const ParsedAnswer answer = ParseAnswer(text);
  switch (answer.kind) {
    case ParsedAnswer::Kind::Number:
      Require(ParseAnswer(ValueText(answer.value)) == answer);
      // The marking window tells a scan from an answer by its first keys.
      Require(ReadTypedReference(text) == TypedReference::None);
      break;
    case ParsedAnswer::Kind::Unreadable:
      Require(!answer.reason.empty());
      break;
    case ParsedAnswer::Kind::NotAnswered:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckAnswer(text);
  const MarkingInput input = ReadMarkingLines(text);
  std::set<int> numbers;
  for (const MarkingLine& line : input.lines) {
    Require(line.reference.card >= line.reference.series.first);
    Require(numbers.insert(line.lineNumber).second);
  }
  for (const LineFault& fault : input.faults) {
    Require(!fault.message.empty());
    Require(numbers.insert(fault.lineNumber).second);
  }
  return 0;
}
