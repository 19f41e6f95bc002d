/*
 * Builds the text of a card's QR symbol and reads such text, or a teacher's typing of the same
 * card, back into a CardReference. Reading first evens out keyboard layout, case and blanks, then
 * tells the colon-separated payload from the typed form; both end in Referenced, which picks the
 * decoder by the kind of code and checks the card number. Refusals are thrown as exceptions with a
 * message for the user. ReadTypedReference only sorts an unfinished text by its characters and
 * decodes no code, so its Whole is no promise that ParseCardReference will accept the text.
 */
#include "card_reference.h"

#include <algorithm>
#include <vector>

#include "generation_run.h"
#include "integer_text.h"
#include "text_encoding.h"

namespace vertikon {

namespace {

constexpr char32_t kFirstRussianCapital = 0x410;  // А
constexpr char32_t kLastRussianSmall = 0x44F;     // я
constexpr char32_t kRussianCaseOffset = 0x20;
// The Latin character on the key of each Russian capital А..Я (the layout ЙЦУКЕН; ':' is
// Shift and the key of Ж); '?' for the keys of punctuation, which no code holds.
constexpr std::u32string_view kLatinOfRussianKey = U"F?DULT:PBQRKVYJGHCNEA?WXIO?SM??Z";
// Card numbers of more digits are out of range anyway; fewer keep the reading in 32 bits.
constexpr std::size_t kMostCardDigits = 9;

char32_t Capital(char32_t point) {
  return point >= U'a' && point <= U'z' ? point - U'a' + U'A' : point;
}

// Small letters are folded to capitals before the lookup: м is 0x43C, less 0x20 is 0x41C, index 12
// of the table, which holds V. Ё and ё lie outside the range and come back unchanged, as do digits
// and Latin letters.
char32_t LatinOfRussianKey(char32_t point) {
  if (point < kFirstRussianCapital || point > kLastRussianSmall) return point;
  const char32_t capital =
      point >= kFirstRussianCapital + kRussianCaseOffset ? point - kRussianCaseOffset : point;
  const char32_t latin = kLatinOfRussianKey[capital - kFirstRussianCapital];
  return latin == U'?' ? point : latin;
}

bool HasLatinLetter(std::u32string_view text) {
  return std::any_of(text.begin(), text.end(), [](char32_t point) {
    return Capital(point) >= U'A' && Capital(point) <= U'Z';
  });
}

struct Typed {
  std::string shown;  // as typed, without the blanks around it
  std::string read;   // blanks as spaces, capitals, and Latin for Russian keys
};

// Text with a Latin letter was typed in the Latin layout: its Russian letters are kept, so
// that the refusal quotes them.
Typed Normalized(std::string_view text) {
  const std::optional<std::u32string> points = DecodeUtf8(text);
  if (!points) throw CardReferenceError("Код карточки набран не в кодировке UTF-8");
  std::u32string read(TrimBlanks(*points));
  // One Latin letter anywhere settles the layout for the whole text, so this must be known before
  // the loop starts replacing characters.
  const bool russianLayout = !HasLatinLetter(read);
  // The shown text is taken before the loop overwrites read, because refusals quote what the user
  // typed and not its translation.
  Typed typed{EncodeUtf8(read), {}};
  for (char32_t& point : read)
    point = IsBlank(point) ? U' ' : russianLayout ? LatinOfRussianKey(point) : Capital(point);
  typed.read = EncodeUtf8(read);
  return typed;
}

// A long text quoted in a refusal: its first characters.
std::string Shortened(const std::string& text) {
  // The limit counts decoded characters and not bytes, so the cut cannot fall inside a Cyrillic
  // letter's two bytes.
  constexpr std::size_t kShown = 40;
  const std::optional<std::u32string> points = DecodeUtf8(text);
  if (!points || points->size() <= kShown) return text;
  return EncodeUtf8(std::u32string_view(*points).substr(0, kShown)) + "…";
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Blanks are spaces once the text is normalized.
std::string Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

// Empty parts are kept, so n colons give n + 1 parts and the caller can tell payload versions by
// the count. The parts are views into text, which has to outlive them.
std::vector<std::string_view> SplitAtColons(std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t colon = text.find(':', start);
    // After the last colon, colon is npos and the length is huge; substr cuts it to what remains.
    parts.push_back(text.substr(start, colon - start));
    if (colon == std::string_view::npos) return parts;
    start = colon + 1;
  }
}

// "VK" and a version: the first part of a QR payload, of a version read here or another.
bool IsPayloadPrefix(std::string_view part) {
  return part.size() > kQrPayloadPrefix.size() &&
         part.substr(0, kQrPayloadPrefix.size()) == kQrPayloadPrefix &&
         AllDigits(part.substr(kQrPayloadPrefix.size()));
}

std::string PrefixOf(int version) { return std::string(kQrPayloadPrefix) + IntToStr(version); }

bool IsLayoutCode(std::string_view text) {
  return !text.empty() && text.size() <= kMostLayoutCodeCharacters &&
         text.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string_view::npos;
}

// "VK1 и VK2": the versions this program reads.
std::string VersionsRead() {
  std::string versions;
  for (int version = kFirstQrPayloadVersion; version <= kQrPayloadVersion; ++version) {
    if (!versions.empty()) versions += version == kQrPayloadVersion ? " и " : ", ";
    versions += PrefixOf(version);
  }
  return versions;
}

void CheckCardInSeries(const Series& series, std::int32_t card) {
  if (card < kLowestCardNumber || card > kHighestCardNumber)
    throw CardReferenceError("Номер карточки " + IntToStr(card) + " вне диапазона " +
                             IntToStr(kLowestCardNumber) + ".." + IntToStr(kHighestCardNumber));
  if (card < series.first)
    throw CardReferenceError("Карточка " + IntToStr(card) + " раньше первой карточки серии (" +
                             IntToStr(series.first) + ")");
}

// Leading zeros are skipped before the digits are counted, so "0000000017" is 17 although it has
// ten characters. Text of zeros alone gives 0; whether that number is acceptable is left to the
// caller's own check.
std::int32_t CardNumberOf(const std::string& text) {
  if (!AllDigits(text)) throw CardReferenceError("Номер карточки «" + text + "» не число");
  const std::size_t significant = text.find_first_not_of('0');
  if (significant != std::string::npos && text.size() - significant > kMostCardDigits)
    throw CardReferenceError("Номер карточки " + text + " вне диапазона " +
                             IntToStr(kLowestCardNumber) + ".." + IntToStr(kHighestCardNumber));
  return significant == std::string::npos ? 0 : StrToInt(text.substr(significant));
}

// The card number that goes with a follow-up code is the student's card it names.
CardReference FollowUpReferenced(std::string_view code, const std::string& cardText) {
  CardReference reference;
  reference.followUp = DecodeFollowUp(code);
  reference.series = reference.followUp->series;
  // Encoding the decoded value again gives one spelling however the code was typed. MarkEachLine
  // relies on this when it uses seriesCode as the key of the follow-up cards already composed.
  reference.seriesCode = EncodeFollowUp(*reference.followUp);
  reference.card = CardNumberOf(cardText);
  if (reference.card != reference.followUp->card)
    throw CardReferenceError("Карточка работы над ошибками с кодом " + reference.seriesCode +
                             " — карточка " + IntToStr(reference.followUp->card) + ", а не " +
                             IntToStr(reference.card));
  return reference;
}

CardReference Referenced(std::string_view code, const std::string& cardText) {
  // The kind of code is settled first, because the two kinds have different decoders and different
  // rules for the card number: equality with the card in the code for a follow-up, the series'
  // range otherwise.
  if (IsOtherKindCode(code)) return FollowUpReferenced(code, cardText);
  CardReference reference;
  reference.series = DecodeSeries(code);
  reference.seriesCode = PrintedSeriesCode(code);
  reference.card = CardNumberOf(cardText);
  CheckCardInSeries(reference.series, reference.card);
  return reference;
}

}  // namespace

namespace {

// The layout decides the version: without one the payload has three parts and the first version,
// with one four parts and the current version. A ':' inside the layout would add a fifth part,
// which ParseCardReference does not take for a payload, so IsLayoutCode has to refuse it here.
std::string PayloadOfCode(const std::string& code, std::int32_t card, std::string_view layout) {
  if (layout.empty()) return PrefixOf(kFirstQrPayloadVersion) + ":" + code + ":" + IntToStr(card);
  if (!IsLayoutCode(layout))
    throw CardReferenceError("Код листов «" + std::string(layout) +
                             "» не из цифр и латинских букв");
  return PrefixOf(kQrPayloadVersion) + ":" + code + ":" + IntToStr(card) + ":" +
         std::string(layout);
}

}  // namespace

std::string QrPayload(const Series& series, std::int32_t card, std::string_view layout) {
  CheckCardInSeries(series, card);
  return PayloadOfCode(EncodeSeries(series), card, layout);
}

std::string QrPayload(const FollowUp& followUp, std::string_view layout) {
  // The number is taken from followUp itself, so code and number agree, as FollowUpReferenced
  // demands on reading.
  return PayloadOfCode(EncodeFollowUp(followUp), followUp.card, layout);
}

bool StartsQrPayload(char32_t point) {
  // A small "v" is raised by Capital, while "м" and "М" become V through the key table.
  return Capital(LatinOfRussianKey(point)) == static_cast<char32_t>(kQrPayloadPrefix.front());
}

CardReference ParseCardReference(std::string_view text) {
  const auto [shown, typed] = Normalized(text);
  if (typed.empty()) throw CardReferenceError("Наберите код серии и номер карточки");
  // This test comes before the split because web addresses contain ':' too and would otherwise be
  // refused as a bad series code.
  if (IsOtherProgramsText(typed))
    throw CardReferenceError("«" + Shortened(shown) +
                             "» — не код карточки этой программы, а адрес в интернете или "
                             "QR-код другой программы");
  const std::vector<std::string_view> parts = SplitAtColons(typed);
  // "KAJ22ZJ:17" has two parts and goes on to the typed form below. Once the first part is "VK"
  // and digits, the text is either read as a payload or refused; it never falls through to the
  // typed form.
  if ((parts.size() == 3 || parts.size() == 4) && IsPayloadPrefix(Trimmed(parts[0]))) {
    const std::string prefix = Trimmed(parts[0]);
    if (parts.size() == 3 && prefix == PrefixOf(kFirstQrPayloadVersion))
      return Referenced(parts[1], Trimmed(parts[2]));
    if (parts.size() == 4 && prefix == PrefixOf(kQrPayloadVersion) &&
        IsLayoutCode(Trimmed(parts[3]))) {
      CardReference reference = Referenced(parts[1], Trimmed(parts[2]));
      reference.layout = Trimmed(parts[3]);
      return reference;
    }
    throw CardReferenceError("QR-код «" + shown +
                             "» сделан другой версией программы: эта программа читает коды " +
                             VersionsRead());
  }
  // The card number follows the last ':' or blank; a ':' may also stand before blanks.
  const std::size_t separator = typed.find_last_of(": ");
  if (separator == std::string::npos)
    throw CardReferenceError("В «" + shown +
                             "» нет номера карточки: наберите его после кода серии через пробел");
  std::string code = Trimmed(std::string_view(typed).substr(0, separator));
  // In "KAJ22ZJ: 17" the last separator is the blank, which leaves "KAJ22ZJ:" as the code; the
  // colon is dropped here. In "KAJ22ZJ:" the colon itself is the separator, and the empty number
  // is refused by CardNumberOf.
  if (!code.empty() && code.back() == ':')
    code = Trimmed(std::string_view(code).substr(0, code.size() - 1));
  return Referenced(code, typed.substr(separator + 1));
}

TypedReference ReadTypedReference(std::string_view typed) {
  // Normalized throws on bytes that are not UTF-8, while this function answers None, so the
  // encoding is tested first.
  if (!DecodeUtf8(typed)) return TypedReference::None;
  const std::string normalized = Normalized(typed).read;
  const std::string_view read = normalized;
  if (read.empty()) return TypedReference::None;
  if (read.size() <= kQrPayloadPrefix.size() && read == kQrPayloadPrefix.substr(0, read.size()))
    return TypedReference::Begun;
  if (read.starts_with(kQrPayloadPrefix)) {
    // "VK2" is Begun and "VK2:" is Payload. Other continuations drop to the series code test,
    // since V and K are code characters as well: "VK22 17" ends as Whole.
    const std::size_t digits = read.find_first_not_of("0123456789", kQrPayloadPrefix.size());
    if (digits == std::string_view::npos) return TypedReference::Begun;
    if (digits > kQrPayloadPrefix.size() && read[digits] == ':') return TypedReference::Payload;
  }
  // A series code (its alphabet and the hyphens it may be written with), blanks or ':', and
  // the card number's digits.
  constexpr std::string_view kCodeCharacters = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ-";
  // The alphabet also holds digits and the hyphen, so without the demand for a leading letter the
  // answers "25" and "-2" would count as the beginning of a code.
  if (read.front() < 'A' || read.front() > 'Z' ||
      kCodeCharacters.find(read.front()) == std::string_view::npos)
    return TypedReference::None;
  const std::size_t codeEnd = read.find_first_not_of(kCodeCharacters);
  if (codeEnd == std::string_view::npos) return TypedReference::Begun;
  const std::size_t numberStart = read.find_first_not_of(": ", codeEnd);
  // The code stopped at a character that is neither a blank nor ':', as at the 1 of "KAJ1". For
  // "KAJ22ZJ 17" codeEnd is 7 and numberStart 8, and the digits that follow make it Whole.
  if (numberStart == codeEnd) return TypedReference::None;
  if (numberStart == std::string_view::npos) return TypedReference::Begun;
  return read.find_first_not_of("0123456789", numberStart) == std::string_view::npos
             ? TypedReference::Whole
             : TypedReference::None;
}

}  // namespace vertikon
