/*
 * Turns a series into a short text of base-32 symbols and back, and draws its cards again.
 * Encoding packs the kind, maximum and first card into 20 bits, appends the seed, then adds the
 * length parity, the weighted sum and the Luhn symbol in that order. Decoding takes the check
 * symbols off in reverse and reads the fields only once they hold. Codes of other kinds share the
 * symbols and the checks but carry a payload that is not interpreted here. A replay hands the
 * series to CardsRun as run parameters.
 */
#include "series_code.h"

#include <algorithm>
#include <array>
#include <optional>

#include "integer_text.h"
#include "operation_kinds.h"
#include "random_source.h"
#include "text_encoding.h"

namespace vertikon {

namespace {

constexpr std::string_view kAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr int kBase = 32;
constexpr int kBitsPerSymbol = 5;
constexpr auto& kMaxima = kMaxNumbers;
// Version, kind, maximum and first card take five symbols; a seed one to thirteen.
constexpr std::size_t kFieldSymbols = 5;
// The four symbols after the first pack (kind - 1, maximum's index, first card - 1) into
// 20 bits: 14 for the card, 3 for the maximum, the rest for the kind. A kind, a maximum
// or a card number more must not spill into the next field or past the 20 bits.
constexpr int kCardSlots = 16384;
constexpr int kMaximumSlots = 8;
static_assert(kHighestCardNumber <= kCardSlots, "the card numbers fit their 14 bits");
static_assert(kMaxima.size() <= std::size_t{kMaximumSlots}, "the maxima fit their 3 bits");
// One kind takes 8 * 16384 = 131072 values, so the 20 bits (1048576) have room for 8 kinds.
static_assert(std::int64_t{kKindCount} * kMaximumSlots * kCardSlots <=
                  std::int64_t{1} << (kBitsPerSymbol * (kFieldSymbols - 1)),
              "the kinds fit the bits the four field symbols leave them");
// Twelve symbols hold 60 bits, too few for a 64-bit seed; thirteen hold 65.
constexpr std::size_t kMaxSeedSymbols = 13;
// Seven: the fields, one seed symbol and the single check symbol of the first form. The longest,
// 20, has a full seed and the two check symbols of the second form.
constexpr std::size_t kShortest = kFieldSymbols + 1 + 1;
constexpr std::size_t kLongest = kFieldSymbols + kMaxSeedSymbols + 2;

// The first symbol: the number type, the form and what the form holds (see the header).
constexpr int kDecimalFlag = 16;
constexpr int kSecondForm = 8;
constexpr int kFormBits = 15;

std::string Quoted(std::string_view code) { return "\"" + PrintableText(code) + "\""; }

[[noreturn]] void Refuse(std::string_view code, std::string_view why) {
  throw SeriesCodeError("Код серии " + Quoted(code) + " не принят: " + std::string(why));
}

// Luhn mod 32 over the symbols: the check symbol that makes the whole code sum to 0.
int CheckSymbol(const std::vector<int>& symbols) {
  int sum = 0;
  // The last symbol is doubled first, because the check symbol will stand behind it in an
  // undoubled place.
  bool doubled = true;
  for (auto it = symbols.rbegin(); it != symbols.rend(); ++it, doubled = !doubled) {
    int addend = doubled ? *it * 2 : *it;
    // Adds the two base-32 digits of the product: 20 doubled is 40, which counts as 1 + 8 = 9. An
    // undoubled symbol is below 32 and stays as it is.
    addend = addend / kBase + addend % kBase;
    sum += addend;
  }
  // The outer remainder turns 32 into 0 when the sum is already a multiple of 32; 32 would be no
  // symbol.
  return (kBase - sum % kBase) % kBase;
}

// Position by position, weights whose neighbours differ by 1: a swap of two different
// symbols always changes the sum.
int WeightedSymbol(const std::vector<int>& symbols) {
  // For {3, 5} the sum is 3 + 10 = 13, for {5, 3} it is 5 + 6 = 11. An even weight can miss a
  // single wrong symbol (weight 2 and a difference of 16), which is left to the Luhn symbol.
  int sum = 0;
  for (std::size_t i = 0; i < symbols.size(); ++i)
    sum = (sum + static_cast<int>(i + 1) * symbols[i]) % kBase;
  return sum;
}

// The symbol's value is its place in the alphabet: '2' is 0, 'A' is 8, 'Z' is 31. Gives -1 for
// other characters, so callers must test before using it as an index.
int SymbolOf(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const std::size_t at = kAlphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The index, not the number, goes into the code, so reordering kMaxNumbers would make printed
// codes name other maxima.
int MaxIndexOf(std::int32_t maxNumber) {
  for (std::size_t i = 0; i < kMaxima.size(); ++i)
    if (kMaxima[i] == maxNumber) return static_cast<int>(i);
  throw SeriesCodeError("Максимальное число " + IntToStr(maxNumber) + " не из списка " +
                        MaxNumberList());
}

// A Cyrillic letter that looks like a character of the codes, and what it stands in for.
struct LookAlike {
  std::string_view cyrillic;
  std::string_view meant;
};

constexpr LookAlike kLookAlikes[] = {
    {"А", "латинской A"}, {"В", "латинской B"}, {"Е", "латинской E"}, {"К", "латинской K"},
    {"М", "латинской M"}, {"Н", "латинской H"}, {"Р", "латинской P"}, {"С", "латинской C"},
    {"Т", "латинской T"}, {"У", "латинской Y"}, {"Х", "латинской X"}, {"З", "цифры 3"},
    {"а", "латинской a"}, {"е", "латинской e"}, {"к", "латинской k"}, {"р", "латинской p"},
    {"с", "латинской c"}, {"у", "латинской y"}, {"х", "латинской x"}, {"з", "цифры 3"},
};

// Closes the bracket and the sentence, so a message that uses it must have opened the bracket.
constexpr std::string_view kWhatCodesHold = "только цифры 2–9 и латинские буквы без I и O).";

std::string WhyNotASymbol(std::string_view character) {
  const std::string quoted = "знак \"" + PrintableText(character) + "\"";
  for (const LookAlike& lookAlike : kLookAlikes)
    if (character == lookAlike.cyrillic)
      return quoted + " — русская " + std::string(character) + " вместо " +
             std::string(lookAlike.meant) + " (в кодах " + std::string(kWhatCodesHold);
  // Kept apart from the table because there is no right character to suggest: neither O nor 0 is
  // in the alphabet.
  if (character == "О" || character == "о")
    return quoted + " — русская " + std::string(character) +
           ", а в кодах нет ни буквы O, ни цифры 0 (в них " + std::string(kWhatCodesHold);
  return quoted + " не бывает в кодах (в них " + std::string(kWhatCodesHold);
}

std::vector<int> SymbolsOf(std::string_view code) {
  std::vector<int> symbols;
  for (std::size_t at = 0; at < code.size(); ++at) {
    const char c = code[at];
    if (c == ' ' || c == '-') continue;
    const int symbol = SymbolOf(c);
    // The loop goes byte by byte, but the whole UTF-8 character is cut out for the message. At
    // least one byte is quoted even if the length found is 0.
    if (symbol < 0)
      Refuse(code, WhyNotASymbol(code.substr(
                       at, std::max<std::size_t>(1, FirstUtf8Character(code.substr(at)).length))));
    symbols.push_back(symbol);
  }
  // Counted without blanks and hyphens. The lower bound also lets CheckedPayload take off two
  // symbols and still find a first one.
  if (symbols.size() < kShortest || symbols.size() > kLongest)
    Refuse(code, "в коде должно быть от " + IntToStr(kShortest) + " до " + IntToStr(kLongest) +
                     " знаков.");
  return symbols;
}

// The symbols before the check characters and the version of the draws they are of, once
// the checks of the code's form pass.
struct Payload {
  std::vector<int> symbols;
  int version = 0;
};

Payload CheckedPayload(std::string_view code, std::vector<int> symbols) {
  const auto mistyped = [&] {
    Refuse(code, "он набран с ошибкой (не сходится проверочный знак).");
  };
  // The Luhn symbol comes off first, since it covers the weighted symbol too.
  const int luhn = symbols.back();
  symbols.pop_back();
  if (CheckSymbol(symbols) != luhn) mistyped();
  // A leading zero adds nothing to the Luhn sum, so a '2' put in front of a code passes
  // that check; no code ever began with it (it would name the first form's version 0).
  if (symbols.front() == 0) mistyped();
  // Masks out the number type's bit, so 26 (decimal fractions) and 10 (integers) both give form
  // 10.
  const int form = symbols.front() & kFormBits;
  if ((form & kSecondForm) == 0) return {std::move(symbols), form};
  const int weighted = symbols.back();
  symbols.pop_back();
  // The 2 puts back the check symbols already taken off: the parity is that of the whole code.
  const int lengthParity = static_cast<int>((symbols.size() + 2) % 2);
  if (WeightedSymbol(symbols) != weighted || (form & 1) != lengthParity) mistyped();
  // The division drops the parity bit: forms 10 and 11 are both version 1.
  return {std::move(symbols), (form - kSecondForm) / 2};
}

}  // namespace

// Each number type has its own version, so a bump for one leaves the codes of the other readable.
int DrawsVersionOf(NumberType numberType) {
  return numberType == NumberType::Integers ? kDrawsVersion : kDecimalDrawsVersion;
}

namespace {

// The symbols of a code of the second form, the parity of its length not yet in the first,
// with both check characters, as text.
std::string CodeOfTheSecondForm(std::vector<int> symbols) {
  // Must come before the check symbols, which cover the first symbol. The caller leaves its lowest
  // bit 0, so adding the parity cannot carry: 7 symbols make a code of 9, odd, and 10 becomes 11.
  symbols.front() += static_cast<int>((symbols.size() + 2) % 2);
  symbols.push_back(WeightedSymbol(symbols));
  symbols.push_back(CheckSymbol(symbols));
  std::string code;
  for (const int symbol : symbols) code += kAlphabet[static_cast<std::size_t>(symbol)];
  return code;
}

}  // namespace

std::string EncodeSeries(const Series& series) {
  if (FactsOf(series.kind) == nullptr)
    throw SeriesCodeError("Вид действия " + IntToStr(series.kind) + " вне диапазона 1.." +
                          IntToStr(kKindCount));
  if (series.first < kLowestCardNumber || series.first > kHighestCardNumber)
    throw SeriesCodeError("Номер карточки " + IntToStr(series.first) + " вне диапазона " +
                          IntToStr(kLowestCardNumber) + ".." + IntToStr(kHighestCardNumber));
  // Kind 3, maximum index 1 and first card 17 give (2 * 8 + 1) * 16384 + 16 = 278544, which the
  // loop below splits into the symbols 8, 16, 0, 16. The kind and card were checked above, and
  // MaxIndexOf throws for an unlisted maximum.
  const auto fields = static_cast<std::uint32_t>(
      ((series.kind - 1) * kMaximumSlots + MaxIndexOf(series.maxNumber)) * kCardSlots +
      (series.first - 1));
  if (series.version < 0 || series.version >= kVersionCount)
    throw SeriesCodeError("Версия розыгрыша " + IntToStr(series.version) + " вне диапазона 0.." +
                          IntToStr(kVersionCount - 1));
  const bool decimal = series.numberType == NumberType::DecimalFractions;
  std::vector<int> symbols{(decimal ? kDecimalFlag : 0) + kSecondForm + 2 * series.version};
  for (int shift = 15; shift >= 0; shift -= kBitsPerSymbol)
    symbols.push_back(static_cast<int>((fields >> shift) & 31U));
  // Seed 0 still takes one symbol. The limit is tested before the shift, which therefore stays at
  // 60 or less; a shift by 65 would be undefined. Seed 1000 takes two symbols, 31 and 8.
  std::size_t seedSymbols = 1;
  while (seedSymbols < kMaxSeedSymbols && (series.seed >> (kBitsPerSymbol * seedSymbols)) != 0)
    ++seedSymbols;
  for (std::size_t i = seedSymbols; i-- > 0;)
    symbols.push_back(static_cast<int>((series.seed >> (kBitsPerSymbol * i)) & 31U));
  // With version 1, integers, the fields 8, 16, 0, 16 and seed 1000, the first symbol becomes 11,
  // the weighted symbol 13 and the Luhn symbol 4: "DAJ2JZAF6".
  return CodeOfTheSecondForm(std::move(symbols));
}

bool IsOtherProgramsText(std::string_view text) {
  // Only the start is needed in capitals, as the longest prefix has 7 characters.
  std::string upper(text.substr(0, 16));
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (text.find("://") != std::string_view::npos || text.find('|') != std::string_view::npos)
    return true;
  // Each prefix has a colon or a full stop, which no code can contain, so this test changes the
  // message and never turns away a readable code.
  constexpr std::string_view kPrefixes[] = {
      "HTTP:",   "HTTPS:", "WWW.",   "WIFI:", "MECARD:", "BEGIN:",
      "MAILTO:", "TEL:",   "SMSTO:", "SMS:",  "GEO:",    "MATMSG:"};
  return std::any_of(std::begin(kPrefixes), std::end(kPrefixes),
                     [&upper](std::string_view prefix) { return upper.starts_with(prefix); });
}

Series DecodeSeries(std::string_view code) {
  // Comes first, or such a code would be refused for its length or its version instead of by name.
  if (IsOtherKindCode(code)) Refuse(code, "это код карточки работы над ошибками, а не серии.");
  if (IsOtherProgramsText(code))
    Refuse(code,
           "это не код этой программы, а адрес в интернете или текст QR-кода другой "
           "программы.");
  const Payload payload = CheckedPayload(code, SymbolsOf(code));
  const std::vector<int>& symbols = payload.symbols;
  Series series;
  series.numberType =
      symbols[0] >= kDecimalFlag ? NumberType::DecimalFractions : NumberType::Integers;
  series.version = payload.version;
  const int ours = DrawsVersionOf(series.numberType);
  // Tested before the fields, so a code of another version is refused for that reason whatever
  // else it holds.
  if (series.version != ours)
    Refuse(code, "он составлен для версии " + IntToStr(series.version) +
                     " розыгрыша карточек, а эта программа разыгрывает их по версии " +
                     IntToStr(ours) + " и дала бы другие карточки.");
  std::uint32_t fields = 0;
  for (std::size_t i = 1; i < kFieldSymbols; ++i)
    fields = fields << kBitsPerSymbol | static_cast<std::uint32_t>(symbols[i]);
  // Undoes the packing: 278544 / 16384 = 17, which gives kind index 2 and maximum index 1, and the
  // remainder 16 is card 17.
  const auto kindIndex = static_cast<int>(fields / kCardSlots / kMaximumSlots);
  const auto maxIndex = static_cast<std::size_t>(fields / kCardSlots % kMaximumSlots);
  const auto first = static_cast<std::int32_t>(fields % kCardSlots) + 1;
  // At least five symbols are left after the checks, so this cannot wrap below zero. A second-form
  // code of seven characters leaves no seed symbol and is refused below.
  const std::size_t seedSymbols = symbols.size() - kFieldSymbols;
  // A 13th symbol carries only the seed's top four bits.
  const bool seedFits =
      seedSymbols >= 1 && (seedSymbols < kMaxSeedSymbols ||
                           (seedSymbols == kMaxSeedSymbols && symbols[kFieldSymbols] < 16));
  // The bits can hold more than the ranges allow, such as card 16384, so correct check symbols
  // alone do not make the fields valid.
  if (kindIndex >= kKindCount || maxIndex >= kMaxima.size() || first > kHighestCardNumber ||
      !seedFits)
    Refuse(code, "в нём нет карточек этой программы.");
  series.kind = kindIndex + 1;
  series.maxNumber = kMaxima[maxIndex];
  series.first = first;
  for (std::size_t i = kFieldSymbols; i < symbols.size(); ++i)
    series.seed = series.seed << kBitsPerSymbol | static_cast<std::uint64_t>(symbols[i]);
  return series;
}

std::string PrintedSeriesCode(std::string_view code) {
  // Called only for its exceptions. The text is then rebuilt from the symbols, not encoded anew,
  // so a code of the first form stays one: "daj2-jza f6" becomes "DAJ2JZAF6".
  DecodeSeries(code);
  std::string printed;
  for (const int symbol : SymbolsOf(code)) printed += kAlphabet[static_cast<std::size_t>(symbol)];
  return printed;
}

Series SeriesOf(const RunParameters& parameters, std::uint64_t seed) {
  Series series;
  series.kind = parameters.kind;
  // Not compared with the list of maxima here; EncodeSeries refuses one that is not in it.
  series.maxNumber = StrToInt(parameters.maxNumberText);
  series.first = parameters.first;
  series.seed = seed;
  series.numberType = parameters.numberType;
  series.version = DrawsVersionOf(parameters.numberType);
  return series;
}

std::vector<Card> ReplayCards(const Series& series, std::int32_t from, std::int32_t to) {
  if (from < series.first)
    throw SeriesCodeError("Карточка " + IntToStr(from) + " раньше первой карточки серии (" +
                          IntToStr(series.first) + ")");
  if (to < from)
    throw SeriesCodeError("Конечный номер " + IntToStr(to) + " меньше начального " +
                          IntToStr(from));
  std::vector<Card> kept;
  // The checks above keep this count at 1 or more.
  kept.reserve(static_cast<std::size_t>(to - from + 1));
  // Cards before `from` are drawn as well and dropped: 17..20 of a series from card 1 draws 20
  // cards and keeps 4.
  ReplayEachCard(series, to, [&](const Card& card) {
    if (card.number >= from) kept.push_back(card);
  });
  return kept;
}

void ReplayEachCard(const Series& series, std::int32_t to,
                    const std::function<void(const Card&)>& onCard) {
  // The version is not handed on, as a run has only this program's draws. DecodeSeries and
  // SeriesOf give series of that version.
  RunParameters parameters;
  parameters.kind = series.kind;
  parameters.first = series.first;
  parameters.last = to;
  parameters.maxNumberText = IntToStr(series.maxNumber);
  parameters.seed = series.seed;
  parameters.numberType = series.numberType;
  RunHooks hooks;
  hooks.onCard = onCard;
  CardsRun(parameters, hooks);
}

namespace {

// The symbols of the code, blanks and hyphens left out; none when a character is not of
// the alphabet.
std::optional<std::vector<int>> SymbolsIfAll(std::string_view code) {
  std::vector<int> symbols;
  for (const char c : code) {
    if (c == ' ' || c == '-') continue;
    const int symbol = SymbolOf(c);
    if (symbol < 0) return std::nullopt;
    symbols.push_back(symbol);
  }
  return symbols;
}

// With version 3 the form is 14 or 15, so the first symbol is 14 or 15 for integers and 30 or 31
// for decimal fractions.
bool NamesOtherKinds(int firstSymbol) {
  const int form = firstSymbol & kFormBits;
  return (form & kSecondForm) != 0 && (form - kSecondForm) / 2 == kOtherKindsVersion;
}

// Whether both check characters and the parity of the length hold; the symbols before the
// check characters are left.
bool ChecksHold(std::vector<int>& symbols) {
  // The shortest possible code is a first symbol and two check symbols; this keeps front() valid
  // after both are taken off.
  if (symbols.size() < 3) return false;
  const int luhn = symbols.back();
  symbols.pop_back();
  // A failure here leaves the symbols partly stripped, so callers may use them only when the
  // result is true.
  if (CheckSymbol(symbols) != luhn) return false;
  const int weighted = symbols.back();
  symbols.pop_back();
  return WeightedSymbol(symbols) == weighted &&
         (symbols.front() & 1) == static_cast<int>((symbols.size() + 2) % 2);
}

}  // namespace

// Every check is made, so that a mistyped series code is never taken for another kind.
bool IsOtherKindCode(std::string_view code) {
  std::optional<std::vector<int>> symbols = SymbolsIfAll(code);
  // The order matters: front() needs a symbol, and the parity bit has its meaning only in the
  // second form.
  return symbols && !symbols->empty() && NamesOtherKinds(symbols->front()) && ChecksHold(*symbols);
}

std::string EncodeOtherKindCode(const OtherKindCode& code) {
  const bool decimal = code.numberType == NumberType::DecimalFractions;
  std::vector<int> symbols{(decimal ? kDecimalFlag : 0) + kSecondForm + 2 * kOtherKindsVersion};
  for (const int symbol : code.payload) {
    // A value outside the range would index past the alphabet when the text is made.
    if (symbol < 0 || symbol >= kBase) throw SeriesCodeError("Знак кода вне диапазона 0..31");
    symbols.push_back(symbol);
  }
  return CodeOfTheSecondForm(std::move(symbols));
}

OtherKindCode DecodeOtherKindCode(std::string_view code, std::string_view noun,
                                  std::size_t shortest, std::size_t longest) {
  // Always throws, so the code after a call can rely on the condition it tested.
  const auto refuse = [&](const std::string& why) {
    throw SeriesCodeError(std::string(noun) + " " + Quoted(code) + " не принят: " + why);
  };
  std::vector<int> symbols;
  for (std::size_t at = 0; at < code.size(); ++at) {
    const char c = code[at];
    if (c == ' ' || c == '-') continue;
    const int symbol = SymbolOf(c);
    if (symbol < 0)
      refuse(WhyNotASymbol(
          code.substr(at, std::max<std::size_t>(1, FirstUtf8Character(code.substr(at)).length))));
    symbols.push_back(symbol);
  }
  // The bounds come from the caller, as the length depends on what its payload holds.
  if (symbols.size() < shortest || symbols.size() > longest)
    refuse("в коде должно быть от " + IntToStr(static_cast<std::int64_t>(shortest)) + " до " +
           IntToStr(static_cast<std::int64_t>(longest)) + " знаков.");
  if (!ChecksHold(symbols)) refuse("он набран с ошибкой (не сходится проверочный знак).");
  if (!NamesOtherKinds(symbols.front())) refuse("это код серии.");
  OtherKindCode read;
  read.numberType =
      symbols.front() >= kDecimalFlag ? NumberType::DecimalFractions : NumberType::Integers;
  // The check symbols are already gone, so a code of 12 characters gives a payload of 9. What it
  // means is for the caller to decide.
  read.payload.assign(symbols.begin() + 1, symbols.end());
  return read;
}

}  // namespace vertikon
