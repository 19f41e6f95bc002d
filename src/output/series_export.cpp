#include "series_export.h"

#include <algorithm>

#include "card_notation.h"
#include "integer_text.h"

namespace vertikon {

std::string GroupedNumber(std::int32_t number) {
  const std::string digits = IntToStr(number);
  const std::size_t sign = number < 0 ? 1U : 0U;
  std::string grouped = digits.substr(0, sign);
  for (std::size_t i = sign; i < digits.size(); ++i) {
    if (i > sign && (digits.size() - i) % 3 == 0) grouped += ' ';
    grouped += digits[i];
  }
  return grouped;
}

std::string KindAndMaximum(OperationKind kind, std::int32_t maxNumber, NumberType numberType) {
  const KindFacts* facts = FactsOf(kind);
  std::string text = facts ? std::string(facts->name) : IntToStr(kind);
  text += numberType == NumberType::DecimalFractions ? ", десятичные дроби до " : ", числа до ";
  text += GroupedNumber(maxNumber);
  return text;
}

std::string CategoryPath(const SeriesExport& series) {
  // A '/' separates the levels of the path; a name that holds one writes it doubled.
  std::string name =
      KindAndMaximum(series.kind, series.maxNumber, series.numberType) + ", серия " + series.code;
  std::string path = "$course$/Вертикон/";
  for (const char c : name) {
    path += c;
    if (c == '/') path += '/';
  }
  return path;
}

std::string QuestionName(const Card& card) {
  return "Вариант " + IntToStr(card.kind) + "." + IntToStr(card.number);
}

std::string ExampleQuestionName(const Card& card, int position) {
  return QuestionName(card) + ", пример " + IntToStr(position);
}

std::string PlatformNumber(Decimal value) {
  std::string text = ValueText(value);
  std::replace(text.begin(), text.end(), ',', '.');
  return text;
}

}  // namespace vertikon
