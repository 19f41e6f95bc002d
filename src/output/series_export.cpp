#include "series_export.h"

#include <algorithm>

#include "card_notation.h"
#include "integer_text.h"

namespace vertikon {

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
  // The card's header without its closing point: "Вариант 7.125".
  std::string name = CardHeader(card);
  name.pop_back();
  return name;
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
