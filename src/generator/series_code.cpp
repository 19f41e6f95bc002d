#include "series_code.h"

#include <array>

#include "integer_text.h"
#include "operation_kinds.h"
#include "random_source.h"

namespace vertikon {

namespace {

constexpr std::string_view kAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr int kBase = 32;
constexpr int kBitsPerSymbol = 5;
constexpr std::array<std::int32_t, 5> kMaxima = {100, 1000, 10000, 100000, 1000000};
// Version, kind, maximum and first card take five symbols; a seed one to thirteen.
constexpr std::size_t kFieldSymbols = 5;
constexpr std::size_t kMaxSeedSymbols = 13;
constexpr std::size_t kShortest = kFieldSymbols + 1 + 1;
constexpr std::size_t kLongest = kFieldSymbols + kMaxSeedSymbols + 1;

std::string Quoted(std::string_view code) { return "\"" + std::string(code) + "\""; }

[[noreturn]] void Refuse(std::string_view code, std::string_view why) {
  throw SeriesCodeError("Код серии " + Quoted(code) + " не принят: " + std::string(why));
}

// Luhn mod 32 over the symbols: the check symbol that makes the whole code sum to 0.
int CheckSymbol(const std::vector<int>& symbols) {
  int sum = 0;
  bool doubled = true;
  for (auto it = symbols.rbegin(); it != symbols.rend(); ++it, doubled = !doubled) {
    int addend = doubled ? *it * 2 : *it;
    addend = addend / kBase + addend % kBase;
    sum += addend;
  }
  return (kBase - sum % kBase) % kBase;
}

int SymbolOf(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const std::size_t at = kAlphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int MaxIndexOf(std::int32_t maxNumber) {
  for (std::size_t i = 0; i < kMaxima.size(); ++i)
    if (kMaxima[i] == maxNumber) return static_cast<int>(i);
  throw SeriesCodeError("Максимальное число " + IntToStr(maxNumber) +
                        " не из списка 100, 1000, 10000, 100000, 1000000");
}

std::vector<int> SymbolsOf(std::string_view code) {
  std::vector<int> symbols;
  for (const char c : code) {
    if (c == ' ' || c == '-') continue;
    const int symbol = SymbolOf(c);
    if (symbol < 0)
      Refuse(code, "знак " + Quoted(std::string(1, c)) +
                       " не бывает в кодах (в них только цифры 2–9 и латинские буквы без I и O).");
    symbols.push_back(symbol);
  }
  if (symbols.size() < kShortest || symbols.size() > kLongest)
    Refuse(code, "в коде должно быть от " + IntToStr(kShortest) + " до " + IntToStr(kLongest) +
                     " знаков.");
  return symbols;
}

constexpr int kDecimalFlag = kVersionCount;

}  // namespace

int DrawsVersionOf(NumberType numberType) {
  return numberType == NumberType::Integers ? kDrawsVersion : kDecimalDrawsVersion;
}

std::string EncodeSeries(const Series& series) {
  if (FactsOf(series.kind) == nullptr)
    throw SeriesCodeError("Вид действия " + IntToStr(series.kind) + " вне диапазона 1.." +
                          IntToStr(kKindCount));
  if (series.first < kLowestCardNumber || series.first > kHighestCardNumber)
    throw SeriesCodeError("Номер карточки " + IntToStr(series.first) + " вне диапазона " +
                          IntToStr(kLowestCardNumber) + ".." + IntToStr(kHighestCardNumber));
  const auto fields = static_cast<std::uint32_t>(
      ((series.kind - 1) * 8 + MaxIndexOf(series.maxNumber)) * 16384 + (series.first - 1));
  const bool decimal = series.numberType == NumberType::DecimalFractions;
  std::vector<int> symbols{series.version % kVersionCount + (decimal ? kDecimalFlag : 0)};
  for (int shift = 15; shift >= 0; shift -= kBitsPerSymbol)
    symbols.push_back(static_cast<int>((fields >> shift) & 31U));
  std::size_t seedSymbols = 1;
  while (seedSymbols < kMaxSeedSymbols && (series.seed >> (kBitsPerSymbol * seedSymbols)) != 0)
    ++seedSymbols;
  for (std::size_t i = seedSymbols; i-- > 0;)
    symbols.push_back(static_cast<int>((series.seed >> (kBitsPerSymbol * i)) & 31U));
  symbols.push_back(CheckSymbol(symbols));
  std::string code;
  for (const int symbol : symbols) code += kAlphabet[static_cast<std::size_t>(symbol)];
  return code;
}

Series DecodeSeries(std::string_view code) {
  std::vector<int> symbols = SymbolsOf(code);
  const int check = symbols.back();
  symbols.pop_back();
  if (CheckSymbol(symbols) != check)
    Refuse(code, "он набран с ошибкой (не сходится проверочный знак).");
  Series series;
  series.numberType =
      symbols[0] >= kDecimalFlag ? NumberType::DecimalFractions : NumberType::Integers;
  series.version = symbols[0] % kVersionCount;
  const int ours = DrawsVersionOf(series.numberType);
  if (series.version != ours)
    Refuse(code, "он составлен для версии " + IntToStr(series.version) +
                     " розыгрыша карточек, а эта программа разыгрывает их по версии " +
                     IntToStr(ours) + " и дала бы другие карточки.");
  std::uint32_t fields = 0;
  for (std::size_t i = 1; i < kFieldSymbols; ++i)
    fields = fields << kBitsPerSymbol | static_cast<std::uint32_t>(symbols[i]);
  const auto kindIndex = static_cast<int>(fields / 16384 / 8);
  const auto maxIndex = static_cast<std::size_t>(fields / 16384 % 8);
  const auto first = static_cast<std::int32_t>(fields % 16384) + 1;
  const std::size_t seedSymbols = symbols.size() - kFieldSymbols;
  // A 13th symbol carries only the seed's top four bits.
  const bool seedFits = seedSymbols < kMaxSeedSymbols || symbols[kFieldSymbols] < 16;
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

Series SeriesOf(const RunParameters& parameters, std::uint64_t seed) {
  Series series;
  series.kind = parameters.kind;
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
  kept.reserve(static_cast<std::size_t>(to - from + 1));
  ReplayEachCard(series, to, [&](const Card& card) {
    if (card.number >= from) kept.push_back(card);
  });
  return kept;
}

void ReplayEachCard(const Series& series, std::int32_t to,
                    const std::function<void(const Card&)>& onCard) {
  RunParameters parameters;
  parameters.kind = series.kind;
  parameters.first = series.first;
  parameters.last = to;
  parameters.maxNumberText = IntToStr(series.maxNumber);
  parameters.seed = series.seed;
  parameters.numberType = series.numberType;
  SeededRandom random;
  CardModel model(random);
  DiscardingPane cards;
  DiscardingPane answers;
  MemoryProgress progress;
  RunHooks hooks;
  hooks.onCard = onCard;
  GenerationRun(parameters, model, cards, answers, progress, hooks);
}

std::vector<PrintedCard> ReplaySeries(const Series& series, std::int32_t from, std::int32_t to) {
  std::vector<PrintedCard> printed;
  for (const Card& card : ReplayCards(series, from, to)) printed.push_back(PrintedCardOf(card));
  return printed;
}

}  // namespace vertikon
