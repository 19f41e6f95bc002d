/*
 * Reads a typed answer as a whole number of thousandths, or gives a reason in Russian why it is no
 * number. The text is peeled from the outside in: encoding, outer blanks, foreign characters, one
 * pair of brackets, one sign, then the digits. Each checking step returns an empty string when it
 * has no objection, and the first objection ends the parse. The order matters, since the later
 * steps count on non-empty text made only of characters a number may have.
 */
#include "answer_parsing.h"

#include <cstdint>

#include "text_encoding.h"

namespace vertikon {

namespace {

constexpr char32_t kMinusSign = 0x2212;
constexpr char32_t kNoBreakSpace = 0xA0;
constexpr char32_t kNarrowNoBreakSpace = 0x202F;
constexpr std::size_t kDigitsPerGroup = 3;
// Whole parts of up to 15 digits keep the count of thousandths well inside 64 bits.
constexpr std::size_t kMostWholeDigits = 15;

bool IsDigit(char32_t point) { return point >= U'0' && point <= U'9'; }
bool IsSign(char32_t point) { return point == U'-' || point == U'+' || point == kMinusSign; }
bool IsDecimalSeparator(char32_t point) { return point == U',' || point == U'.'; }
bool IsBracket(char32_t point) { return point == U'(' || point == U')'; }
bool IsGroupSeparator(char32_t point) {
  return point == U' ' || point == kNoBreakSpace || point == kNarrowNoBreakSpace;
}
// Chooses the wording only: Latin letters and the 0x400–0x4FF Cyrillic range are called letters,
// and any other foreign character is refused as a sign.
bool IsLetter(char32_t point) {
  return (point >= U'A' && point <= U'Z') || (point >= U'a' && point <= U'z') ||
         (point >= 0x400 && point <= 0x4FF);
}
bool MayBeInANumber(char32_t point) {
  return IsDigit(point) || IsSign(point) || IsDecimalSeparator(point) || IsBracket(point) ||
         IsBlank(point);
}

std::string Quoted(char32_t point) {
  std::string text = "«";
  AppendUtf8(text, point);
  return text + "»";
}

// The first character that no number has, if there is one.
std::string ForeignCharacter(std::u32string_view text) {
  for (const char32_t point : text) {
    if (IsLetter(point)) return "Буква " + Quoted(point) + " в числе";
    if (!MayBeInANumber(point)) return "Знак " + Quoted(point) + " не бывает в числе";
  }
  return {};
}

std::string Misplaced(char32_t point) {
  if (IsBlank(point)) return "Пробел не между разрядами";
  return "Знак " + Quoted(point) + " не на месте";
}

std::string TwoSeparators(char32_t first, char32_t second) {
  if (first != second) return "В числе и запятая, и точка";
  return first == U',' ? "Две запятые в числе" : "Две точки в числе";
}

std::string_view SeparatorName(char32_t separator) {
  return separator == U',' ? "запятой" : "точки";
}

struct Digits {
  std::string whole;
  std::string fraction;
  char32_t separator = 0;  // 0: none
};

// The digits of an unsigned number, or the reason it is none.
std::string ReadDigits(std::u32string_view text, Digits& digits) {
  std::size_t i = 0;
  std::size_t groupDigits = 0;
  bool grouped = false;
  for (; i < text.size() && !IsDecimalSeparator(text[i]); ++i) {
    const char32_t point = text[i];
    if (IsDigit(point)) {
      digits.whole.push_back(static_cast<char>(point));
      ++groupDigits;
      continue;
    }
    // The first group may have one to three digits, each later one exactly three. "12 345" passes;
    // "1234 567" is refused at its space, "1 23 456" at its second, and a doubled space fails
    // because the group is empty.
    const bool groupComplete = groupDigits > 0 && (grouped ? groupDigits == kDigitsPerGroup
                                                           : groupDigits <= kDigitsPerGroup);
    if (!IsGroupSeparator(point) || !groupComplete) return Misplaced(point);
    grouped = true;
    groupDigits = 0;
  }
  // The last group has no space after it to trigger the check above, so it is checked here: "12
  // 34" is refused, and so is "123 ,5".
  if (grouped && groupDigits != kDigitsPerGroup) return Misplaced(U' ');
  // A whole number ends here. The caller passes non-empty text, so at least one digit was read.
  if (i == text.size()) return {};
  digits.separator = text[i++];
  for (; i < text.size(); ++i) {
    const char32_t point = text[i];
    if (IsDecimalSeparator(point)) return TwoSeparators(digits.separator, point);
    if (!IsDigit(point)) return Misplaced(point);
    digits.fraction.push_back(static_cast<char>(point));
  }
  const std::string_view name = SeparatorName(digits.separator);
  if (digits.fraction.empty()) return "Нет цифр после " + std::string(name);
  if (digits.whole.empty()) return "Нет цифр перед " + std::string(name);
  // Only digits past kMaxPlaces are looked at, and zeros there are allowed: "1,5000" passes and
  // "1,5001" does not.
  if (digits.fraction.find_first_not_of('0', kMaxPlaces) != std::string::npos)
    return "Больше трёх знаков после " + std::string(name);
  return {};
}

// Missing places count as zero: "12,5" gives 12, then 125, 1250 and 12500. Zeros past the last
// place are ignored. The caller limits the whole part first, so the sum cannot overflow.
std::int64_t ThousandthsOf(const Digits& digits) {
  std::int64_t thousandths = 0;
  for (const char digit : digits.whole) thousandths = thousandths * 10 + (digit - '0');
  for (std::size_t place = 0; place < static_cast<std::size_t>(kMaxPlaces); ++place)
    thousandths =
        thousandths * 10 + (place < digits.fraction.size() ? digits.fraction[place] - '0' : 0);
  return thousandths;
}

// The text without brackets around it, or the reason the brackets are wrong.
std::string Unbracketed(std::u32string_view& text) {
  // Needs non-empty text. One pair is removed: "(-5)" becomes "-5", while the inner bracket of
  // "((5))" is refused later by ReadDigits. In "-(5)" the opening bracket is not in front, so it
  // is reported as misplaced.
  if (text.front() == U'(') {
    if (text.size() < 2 || text.back() != U')') return "Нет закрывающей скобки";
    text = TrimBlanks(text.substr(1, text.size() - 2));
    return {};
  }
  if (text.back() == U')')
    return text.find(U'(') == std::u32string_view::npos ? "Нет открывающей скобки"
                                                        : "Скобка не на месте";
  return {};
}

}  // namespace

ParsedAnswer ParseAnswer(std::string_view text) {
  const std::optional<std::u32string> points = DecodeUtf8(text);
  if (!points) return ParsedAnswer::Unreadable("Знаки не в кодировке UTF-8");
  std::u32string_view rest = TrimBlanks(*points);
  // A blank answer is not an error: it gives the default result and not an unreadable one.
  if (rest.empty()) return {};
  if (std::string foreign = ForeignCharacter(rest); !foreign.empty())
    return ParsedAnswer::Unreadable(std::move(foreign));
  if (std::string why = Unbracketed(rest); !why.empty())
    return ParsedAnswer::Unreadable(std::move(why));
  bool negative = false;
  if (!rest.empty() && IsSign(rest.front())) {
    negative = rest.front() != U'+';
    // Blanks between the sign and the number are accepted, so "- 5" reads as -5.
    rest = TrimBlanks(rest.substr(1));
    if (rest.empty()) return ParsedAnswer::Unreadable("Знак без числа");
    if (IsSign(rest.front())) return ParsedAnswer::Unreadable("Два знака перед числом");
  }
  // Reached with empty text for "()", whose brackets were removed above.
  if (rest.empty()) return ParsedAnswer::Unreadable("Нет цифр");
  Digits digits;
  if (std::string why = ReadDigits(rest, digits); !why.empty())
    return ParsedAnswer::Unreadable(std::move(why));
  // Done after ReadDigits, which refuses an empty whole part, and before the length check, so
  // leading zeros do not count as size. For "0,5" the whole part becomes empty and the result is
  // 500; "0" gives 0.
  digits.whole.erase(0, digits.whole.find_first_not_of('0'));
  if (digits.whole.size() > kMostWholeDigits)
    return ParsedAnswer::Unreadable("Слишком большое число");
  const std::int64_t thousandths = ThousandthsOf(digits);
  return ParsedAnswer::Number({negative ? -thousandths : thousandths});
}

}  // namespace vertikon
