/*
 * Builds a practice card from the example types a student got wrong, and turns such a request into
 * a short code and back. The card is assembled from derived cards, full cards drawn with seeds
 * computed from the request alone, so the same request gives the same card again. ComposedSlots
 * decides which type stands at which place, and FollowUpCard then takes an example for each place
 * from successive derived cards, comparing it with the original. Encoding and decoding mirror each
 * other field by field, so a change to the layout has to be made in both.
 */
#include "follow_up.h"

#include <algorithm>
#include <optional>

#include "card_model.h"
#include "card_notation.h"
#include "integer_text.h"
#include "memory_pane.h"
#include "slot_names.h"

namespace vertikon {

namespace {

// The derived cards drawn for one slot before the card takes an example that repeats one
// on it: far more than any slot needs, so only a slot of a handful of examples meets it.
constexpr int kMostDrawsOfASlot = 64;

// splitmix64's finalizer: every bit of the input reaches every bit of the output, with
// nothing but integer arithmetic of fixed width.
std::uint64_t Mixed(std::uint64_t x) {
  // Shifts with xor and multiplications by odd constants can each be undone modulo 2^64, so
  // different inputs never give the same output.
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// The added constant matters because Mixed(0) is 0: without it a zero state would stay zero while
// zero values are absorbed.
std::uint64_t Absorbed(std::uint64_t state, std::uint64_t value) {
  return Mixed(state + 0x9E3779B97F4A7C15ULL + value);
}

// The seed of derived card `draw`: of the series, the card, the cases and the option.
std::uint64_t DerivedSeed(const FollowUp& followUp, int draw) {
  // The fields are absorbed one after another, so their order counts. Reordering, adding or
  // dropping one changes every derived card, and codes already given out would then lead to other
  // cards under the same kFollowUpVersion.
  const Series& series = followUp.series;
  std::uint64_t state = Absorbed(0, series.seed);
  for (const std::uint64_t value :
       {std::uint64_t(series.kind), std::uint64_t(series.maxNumber), std::uint64_t(series.first),
        std::uint64_t(series.version), std::uint64_t(series.numberType),
        std::uint64_t(followUp.card), std::uint64_t(followUp.wrongSlots),
        std::uint64_t(followUp.review ? 1 : 0), std::uint64_t(draw)})
    state = Absorbed(state, value);
  return state;
}

// The derived cards, drawn as they are first asked for.
class DerivedCards {
 public:
  // Keeps a reference, so the request must outlive this object.
  explicit DerivedCards(const FollowUp& followUp) : followUp_(followUp) {}

  // Cards are cached because several slots read the same derived card at different moments. The
  // returned reference points into a vector that a later call may reallocate, so use it before
  // asking for a higher draw.
  const Card& At(int draw) {
    while (static_cast<int>(cards_.size()) <= draw)
      cards_.push_back(Draw(static_cast<int>(cards_.size())));
    return cards_[static_cast<std::size_t>(draw)];
  }

 private:
  // Runs a series of one card under the original card's number, so that rotations by card number
  // stay as they were; only the seed differs between draws. The printed text is discarded and the
  // hook copies out the card itself.
  Card Draw(int draw) const {
    RunParameters parameters;
    parameters.kind = followUp_.series.kind;
    parameters.first = followUp_.card;
    parameters.last = followUp_.card;
    parameters.maxNumberText = IntToStr(followUp_.series.maxNumber);
    parameters.numberType = followUp_.series.numberType;
    parameters.seed = DerivedSeed(followUp_, draw);
    DiscardingPane cards, answers;
    Card drawn;
    RunHooks hooks;
    hooks.onCard = [&drawn](const Card& card) { drawn = card; };
    HeadlessRun(parameters, cards, answers, hooks);
    return drawn;
  }

  const FollowUp& followUp_;
  std::vector<Card> cards_;
};

// Searches by slot because a place on the card does not tell the slot. The result refers into the
// given card.
const CardExample& ExampleOfSlot(const Card& card, int slot) {
  for (const CardExample& example : card.examples)
    if (example.slot == slot) return example;
  throw FollowUpError("На карточке нет примера типа " + IntToStr(slot));
}

// Operand order counts: 2 + 3 and 3 + 2 are different examples.
bool SameExample(const CardExample& a, const CardExample& b) {
  return a.operation == b.operation && a.first == b.first && a.second == b.second;
}

void RequireComposable(const FollowUp& followUp) {
  const Series& series = followUp.series;
  // The mask needs at least one known slot and no bit outside kEverySlot.
  if ((followUp.wrongSlots & kEverySlot) == 0 || (followUp.wrongSlots & ~kEverySlot) != 0)
    throw FollowUpError("Для работы над ошибками нужен хотя бы один неверный тип примеров");
  if (FactsOf(series.kind) == nullptr)
    throw FollowUpError("Вид действия " + IntToStr(series.kind) + " вне диапазона 1.." +
                        IntToStr(kKindCount));
  if (followUp.card < series.first || followUp.card > kHighestCardNumber)
    throw FollowUpError("Карточка " + IntToStr(followUp.card) + " не из серии с первой карточкой " +
                        IntToStr(series.first));
  if (series.version != DrawsVersionOf(series.numberType))
    throw FollowUpError("Серия составлена для версии " + IntToStr(series.version) +
                        " розыгрыша карточек, а эта программа разыгрывает их по версии " +
                        IntToStr(DrawsVersionOf(series.numberType)));
}

// The places kept for other cases: kReviewPlaces, less what the wanted cases need for
// their two examples each.
int ReviewPlacesOf(int wantedCount, bool review) {
  // With two examples a case and 12 places, five wanted cases need 10 places and leave at most 2
  // for review, while six or more leave none. The outer maximum keeps the review share from
  // exceeding kReviewPlaces when few cases are wanted.
  if (!review) return 0;
  const int wantedPlaces = std::max(kSlotCount - kReviewPlaces,
                                    std::min(kSlotCount, kLeastExamplesOfACase * wantedCount));
  return kSlotCount - wantedPlaces;
}

// The other cases of the review places: those of the first derived card in its print order.
std::vector<int> ReviewSlots(const Card& firstDerived, SlotMask wrongSlots, int places) {
  // The list always reaches the requested length: for w wanted cases at most 12 - 2w places are
  // asked for, and 12 - w other slots exist. FollowUpCard relies on this when it copies the list
  // over the reserved places.
  std::vector<int> slots;
  for (const CardExample& example : firstDerived.examples)
    if (static_cast<int>(slots.size()) < places && (wrongSlots & SlotBit(example.slot)) == 0)
      slots.push_back(example.slot);
  return slots;
}

}  // namespace

// Positions count from 1. Those out of range are ignored, and repeats change nothing since bits
// are only set.
SlotMask SlotsAtPositions(const Card& card, std::span<const int> positions) {
  SlotMask mask = 0;
  for (const int position : positions)
    if (position >= 1 && position <= kSlotCount) mask |= SlotBit(card.At(position).slot);
  return mask;
}

std::vector<int> SlotsOf(SlotMask mask) {
  std::vector<int> slots;
  for (int slot = 1; slot <= kSlotCount; ++slot)
    if ((mask & SlotBit(slot)) != 0) slots.push_back(slot);
  return slots;
}

// Wanted slots are dealt in turn: slots 3 and 7 without review give 3, 7, 3, 7 and so on, six
// places each. Places kept for review stay 0, which is no slot number, and stand together at the
// end.
std::array<int, kSlotCount> ComposedSlots(SlotMask wrongSlots, bool review) {
  const std::vector<int> wanted = SlotsOf(wrongSlots & kEverySlot);
  std::array<int, kSlotCount> slots{};
  // An empty mask leaves before the remainder by wanted.size() below, which would divide by zero.
  if (wanted.empty()) return slots;
  const int wantedPlaces = kSlotCount - ReviewPlacesOf(static_cast<int>(wanted.size()), review);
  for (int place = 0; place < wantedPlaces; ++place)
    slots[static_cast<std::size_t>(place)] =
        wanted[static_cast<std::size_t>(place) % wanted.size()];
  return slots;
}

Card FollowUpCard(const FollowUp& followUp, const Card& original) {
  RequireComposable(followUp);
  DerivedCards derived(followUp);
  std::array<int, kSlotCount> slots = ComposedSlots(followUp.wrongSlots, followUp.review);
  // The zeros are exactly the trailing review places, so their count gives both how many slots to
  // fetch and where to copy them.
  const auto kept = static_cast<int>(std::count(slots.begin(), slots.end(), 0));
  const std::vector<int> review = ReviewSlots(derived.At(0), followUp.wrongSlots, kept);
  std::copy(review.begin(), review.end(), slots.end() - kept);

  Card card;
  card.kind = followUp.series.kind;
  card.number = followUp.card;
  card.numberType = followUp.series.numberType;
  // A counter lasts for the whole card: if slot 3 takes its example from draw 0, its next place
  // starts at draw 1. Index 0 is unused because slots count from 1.
  std::array<int, kSlotCount + 1> nextDraw{};  // of each slot
  for (std::size_t place = 0; place < slots.size(); ++place) {
    const int slot = slots[place];
    const CardExample& own = ExampleOfSlot(original, slot);
    const bool wanted = (followUp.wrongSlots & SlotBit(slot)) != 0;
    // Covers only the places already filled; later entries are still empty and must not be
    // compared.
    const std::span<const CardExample> before(card.examples.data(), place);
    // The example of the slot's next draw that is of the student's case (where the slot is
    // wanted), not the student's own and, at first, on the card nowhere else.
    const auto next = [&](bool anotherOnTheCard) -> std::optional<CardExample> {
      for (int tries = 0; tries < kMostDrawsOfASlot; ++tries) {
        // The counter advances before the tests, so a rejected draw is not tried again for this
        // slot, not even by the second, looser pass.
        const int draw = nextDraw[static_cast<std::size_t>(slot)]++;
        const Card& drawn = derived.At(draw);
        const CardExample& candidate = ExampleOfSlot(drawn, slot);
        if (SameExample(candidate, own)) continue;
        // A slot can hold several special cases, so a wanted slot must also match the case the
        // student met. Review slots accept any case.
        if (wanted && SpecialCaseName(drawn, candidate) != SpecialCaseName(original, own)) continue;
        if (anotherOnTheCard && std::any_of(before.begin(), before.end(), [&](const auto& other) {
              return SameExample(candidate, other);
            }))
          continue;
        return candidate;
      }
      return std::nullopt;
    };
    std::optional<CardExample> chosen = next(true);
    // A slot of a handful of examples repeats one on the card, never the student's own.
    if (!chosen) chosen = next(false);
    // When both passes of 64 draws have come back empty, the next draw is taken without the tests
    // above, so that every place gets an example.
    if (!chosen)
      chosen = ExampleOfSlot(derived.At(nextDraw[static_cast<std::size_t>(slot)]++), slot);
    card.examples[place] = *chosen;
  }
  return card;
}

Card FollowUpCard(const FollowUp& followUp) {
  // Checked before the replay, so that a bad request ends in a FollowUpError about the request
  // itself.
  RequireComposable(followUp);
  return FollowUpCard(followUp, ReplayCards(followUp.series, followUp.card, followUp.card).at(0));
}

namespace {

// A symbol holds 0 to 31. Card numbers take 14 bits and the maximum's index 3, both powers of two,
// so the fields divide out exactly on reading.
constexpr int kBitsPerSymbol = 5;
constexpr int kCardSlots = 16384;
constexpr int kMaximumSlots = 8;
constexpr std::size_t kMaxSeedSymbols = 13;
// The symbols after the first: the versions, the series' kind, maximum and first card, the
// card, cases and option, and then the seed.
constexpr std::size_t kVersionSymbols = 1;
// Four symbols carry 20 bits and six carry 30; the assertions below hold the fields to these
// widths.
constexpr std::size_t kSeriesSymbols = 4;
constexpr std::size_t kFollowUpSymbols = 6;
constexpr std::size_t kSeedStart = kVersionSymbols + kSeriesSymbols + kFollowUpSymbols;
// The first symbol and the two check characters besides.
constexpr std::size_t kShortestCode = 1 + kSeedStart + 1 + 2;
// Lengths run from 15 characters, with one seed symbol, to 27, with thirteen.
constexpr std::size_t kLongestCode = 1 + kSeedStart + kMaxSeedSymbols + 2;
static_assert(kHighestCardNumber <= kCardSlots);
static_assert(kMaxNumbers.size() <= std::size_t{kMaximumSlots});
static_assert(std::int64_t{kKindCount} * kMaximumSlots * kCardSlots <= std::int64_t{1} << 20,
              "the series' fields fit their four symbols");
// The larger version takes the upper three bits and the draws version the lower two: 7 * 4 + 3 =
// 31 is the highest symbol.
static_assert(kFollowUpVersion < 8 && kVersionCount <= 4, "both versions fit one symbol");
constexpr int kCaseBits = kSlotCount;
static_assert(std::int64_t{kCardSlots} << (kCaseBits + 1) <= std::int64_t{1} << 30,
              "card, cases and option fit their six symbols");

// Writes the highest symbol first: 33 in two symbols gives 1, 1. Bits that do not fit in count
// symbols are dropped silently, so the callers must keep to the asserted widths.
void PushBits(std::vector<int>& symbols, std::uint64_t bits, std::size_t count) {
  for (std::size_t i = count; i-- > 0;)
    symbols.push_back(static_cast<int>((bits >> (kBitsPerSymbol * i)) & 31U));
}

// The inverse of PushBits. Thirteen symbols are 65 bits, so the top bit would be shifted out
// unnoticed; DecodeFollowUp tests for that separately.
std::uint64_t BitsOf(const std::vector<int>& symbols, std::size_t from, std::size_t count) {
  std::uint64_t bits = 0;
  for (std::size_t i = from; i < from + count; ++i)
    bits = bits << kBitsPerSymbol | static_cast<std::uint64_t>(symbols[i]);
  return bits;
}

// Codes store the index, not the number, so reordering kMaxNumbers would change what existing
// codes mean.
int MaxIndexOf(std::int32_t maxNumber) {
  const auto found = std::find(kMaxNumbers.begin(), kMaxNumbers.end(), maxNumber);
  if (found == kMaxNumbers.end())
    throw FollowUpError("Максимальное число " + IntToStr(maxNumber) +
                        " не из списка 100, 1000, 10000, 100000, 1000000");
  return static_cast<int>(found - kMaxNumbers.begin());
}

constexpr std::string_view kCodeNoun = "Код карточки";

// Decodes just to see whether it succeeds; the answer serves to choose a more helpful refusal.
bool IsSeriesCode(std::string_view code) {
  try {
    DecodeSeries(code);
    return true;
  } catch (const SeriesCodeError&) {
    return false;
  }
}

[[noreturn]] void RefuseCode(std::string_view code, const std::string& why) {
  throw FollowUpError(std::string(kCodeNoun) + " \"" + std::string(code) + "\" не принят: " + why);
}

}  // namespace

std::string EncodeFollowUp(const FollowUp& followUp) {
  RequireComposable(followUp);
  const Series& series = followUp.series;
  // RequireComposable sets no lower bound on the first card, yet first - 1 is packed below as an
  // unsigned field and must not go negative.
  if (series.first < kLowestCardNumber)
    throw FollowUpError("Номер карточки " + IntToStr(series.first) + " вне диапазона " +
                        IntToStr(kLowestCardNumber) + ".." + IntToStr(kHighestCardNumber));
  OtherKindCode code;
  code.numberType = series.numberType;
  code.payload.push_back(kFollowUpVersion * 4 + series.version);
  // Kind 2, maximum index 1 and first card 5 give (1 * 8 + 1) * 16384 + 4 = 147460. Counting kind
  // and card from 0 keeps each part below its multiplier.
  const auto fields = static_cast<std::uint64_t>(
      ((series.kind - 1) * kMaximumSlots + MaxIndexOf(series.maxNumber)) * kCardSlots +
      (series.first - 1));
  PushBits(code.payload, fields, kSeriesSymbols);
  // From the lowest bit up: the review option, the slot mask, then the card number less one.
  const std::uint64_t composition =
      (static_cast<std::uint64_t>(followUp.card - 1) << (kCaseBits + 1)) |
      (static_cast<std::uint64_t>(followUp.wrongSlots) << 1) | (followUp.review ? 1U : 0U);
  PushBits(code.payload, composition, kFollowUpSymbols);
  // The seed goes last because its length varies: 0 to 31 takes one symbol, 32 already two. The
  // count is tested before the shift, since a shift by 65 bits would be undefined.
  std::size_t seedSymbols = 1;
  while (seedSymbols < kMaxSeedSymbols && (series.seed >> (kBitsPerSymbol * seedSymbols)) != 0)
    ++seedSymbols;
  PushBits(code.payload, series.seed, seedSymbols);
  return EncodeOtherKindCode(code);
}

FollowUp DecodeFollowUp(std::string_view code) {
  if (!IsOtherKindCode(code) && IsSeriesCode(code)) RefuseCode(code, "это код серии.");
  // The lower limit matters for the reads below: 15 characters less the first symbol and two check
  // characters are 12 payload symbols, which puts one seed symbol at kSeedStart.
  const OtherKindCode read = DecodeOtherKindCode(code, kCodeNoun, kShortestCode, kLongestCode);
  const std::vector<int>& symbols = read.payload;
  const int version = symbols[0] / 4;
  // Tested before the other fields are read, as their layout and the resulting card belong to this
  // version.
  if (version != kFollowUpVersion)
    RefuseCode(code, "он составлен для версии " + IntToStr(version) +
                         " работы над ошибками, а эта программа составляет её по версии " +
                         IntToStr(kFollowUpVersion) + " и дала бы другую карточку.");
  FollowUp followUp;
  Series& series = followUp.series;
  series.numberType = read.numberType;
  series.version = symbols[0] % 4;
  // The draws version depends on the number type, so the type has to be set first.
  const int ours = DrawsVersionOf(series.numberType);
  if (series.version != ours)
    RefuseCode(code, "он составлен для версии " + IntToStr(series.version) +
                         " розыгрыша карточек, а эта программа разыгрывает их по версии " +
                         IntToStr(ours) + " и дала бы другую карточку.");
  // Undoes the packing from the low end: 147460 leaves 4 for first card 5, and the quotient 9
  // splits into kind index 1 and maximum index 1.
  const std::uint64_t fields = BitsOf(symbols, kVersionSymbols, kSeriesSymbols);
  const auto kindIndex = static_cast<int>(fields / kCardSlots / kMaximumSlots);
  const auto maxIndex = static_cast<std::size_t>(fields / kCardSlots % kMaximumSlots);
  series.first = static_cast<std::int32_t>(fields % kCardSlots) + 1;
  const std::uint64_t composition =
      BitsOf(symbols, kVersionSymbols + kSeriesSymbols, kFollowUpSymbols);
  followUp.card = static_cast<std::int32_t>(composition >> (kCaseBits + 1)) + 1;
  followUp.wrongSlots = static_cast<SlotMask>((composition >> 1) & kEverySlot);
  followUp.review = (composition & 1U) != 0;
  const std::size_t seedSymbols = symbols.size() - kSeedStart;
  // Twelve symbols carry 60 bits. With a thirteenth, the leading one may use only four of its five
  // bits, so it must be below 16 to fit a 64-bit seed.
  const bool seedFits = seedSymbols < kMaxSeedSymbols || symbols[kSeedStart] < 16;
  // The symbols can hold more than the program has, such as kind or maximum indexes up to 7, so
  // the ranges are tested before maxIndex is used on kMaxNumbers.
  if (kindIndex >= kKindCount || maxIndex >= kMaxNumbers.size() ||
      series.first > kHighestCardNumber || followUp.card < series.first ||
      followUp.card > kHighestCardNumber || followUp.wrongSlots == 0 || !seedFits)
    RefuseCode(code, "в нём нет карточки этой программы.");
  series.kind = kindIndex + 1;
  series.maxNumber = kMaxNumbers[maxIndex];
  series.seed = BitsOf(symbols, kSeedStart, seedSymbols);
  return followUp;
}

// Names follow ascending slot order and, within a slot, the order on the card. A name shared by
// several examples or slots appears once, and a slot absent from the card adds nothing.
std::string FollowUpCasesNote(const Card& card, SlotMask wrongSlots) {
  std::vector<std::string_view> names;
  for (const int slot : SlotsOf(wrongSlots))
    for (const CardExample& example : card.examples) {
      if (example.slot != slot) continue;
      const std::string_view name = SpecialCaseName(card, example);
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
  std::string note;
  for (const std::string_view name : names) {
    if (!note.empty()) note += "; ";
    note += name;
  }
  return note;
}

std::string FollowUpTitle(OperationKind kind, std::int32_t maxNumber, NumberType numberType,
                          std::string_view groupSeparator) {
  const KindFacts* facts = FactsOf(kind);
  std::string title = "Работа над ошибками: ";
  // An unknown kind is shown by its number instead of failing, since FactsOf gives null for it.
  title += facts ? std::string(facts->nameInSentence) : IntToStr(kind);
  title += numberType == NumberType::DecimalFractions ? ", десятичные дроби до " : ", числа до ";
  title += GroupedNumber(maxNumber, groupSeparator);
  return title;
}

}  // namespace vertikon
