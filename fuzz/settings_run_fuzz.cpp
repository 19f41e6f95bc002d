// From the bytes of a settings file to the cards of a run, the way a window opened with
// that file runs Generate: the stored parameters become the list item, the two card
// fields and the number type, and the run takes the fields clamped to 1..9999. The run
// is cut to its first three cards (a stored range may span all 9999); the whole range's
// parameters are checked before the cut.
//
// The first byte taken (from the end of the input) chooses the operation kind, the next
// two the seed; the rest is the file. Every card is laid out by the notation rules, the
// two errors a window run may end in are the only ones, and the unclamped numbers are
// refused by the run with the message that names them.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "generate_choices.h"
#include "generator/layout_check.h"
#include "integer_text.h"
#include "random_source.h"
#include "settings_file.h"

namespace {

using namespace vertikon;

constexpr std::int32_t kCardsRun = 3;

void Require(bool condition) {
  if (!condition) std::abort();
}

bool InRange(std::int32_t card) { return card >= kLowestCardNumber && card <= kHighestCardNumber; }

std::int32_t Clamped(std::int32_t stored) {
  return stored < kLowestCardNumber    ? kLowestCardNumber
         : stored > kHighestCardNumber ? kHighestCardNumber
                                       : stored;
}

// The run with the stored numbers as they are: refused exactly when one lies outside.
void CheckUnclampedRefusal(const Parameters& stored, RunParameters parameters) {
  if (InRange(stored.BegNumber) && InRange(stored.EndNumber)) return;
  parameters.first = stored.BegNumber;
  parameters.last = stored.EndNumber;
  MemoryPane cards, answers;
  cards.AppendLine("описание");
  const bool firstOutside = !InRange(stored.BegNumber);
  const std::string message =
      std::string(firstOutside ? "Начальный" : "Конечный") + " номер карточки " +
      IntToStr(firstOutside ? stored.BegNumber : stored.EndNumber) + " вне диапазона 1..9999.";
  try {
    HeadlessRun(parameters, cards, answers);
    Require(false);
  } catch (const CardNumberError& error) {
    Require(error.what() == message);
  }
  Require(cards.Lines() == std::vector<std::string>{"описание"});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const int kind = input.ConsumeIntegralInRange<int>(1, 7);
  const auto seed = input.ConsumeIntegral<std::uint16_t>();
  const Parameters stored = ParametersOf(IniText(input.ConsumeRemainingBytesAsString()));

  RunParameters parameters = RunParametersOf(ChoicesAtStart(stored, kind));
  Require(parameters.kind == kind);
  Require(parameters.first == Clamped(stored.BegNumber));
  Require(parameters.last == Clamped(stored.EndNumber));
  CheckUnclampedRefusal(stored, parameters);

  parameters.last = std::min(parameters.last, parameters.first + kCardsRun - 1);
  parameters.seed = seed;
  MemoryPane cards, answers;
  const bool anyCard = parameters.last >= parameters.first;
  try {
    const auto snapshots = vertikon::testing::RunAndSnapshot(parameters, cards, answers);
    Require(anyCard || parameters.last == parameters.first - 1);
    Require(!anyCard || !parameters.maxNumberText.empty());
    Require(snapshots.size() == static_cast<std::size_t>(parameters.last - parameters.first + 1));
    for (std::size_t i = 0; i < snapshots.size(); ++i)
      Require(snapshots[i].card == parameters.first + static_cast<std::int32_t>(i));
    Require(vertikon::testing::CheckRunLayout(kind, snapshots, cards, answers).empty());
  } catch (const RangeError& error) {
    Require(parameters.last < parameters.first - 1);
    Require(std::string(error.what()) == "Value must be between 1 and 2147483647");
  } catch (const ConversionError& error) {
    Require(anyCard && parameters.maxNumberText.empty());
    Require(std::string(error.what()) == "'' is not a valid integer value");
  }
  return 0;
}
