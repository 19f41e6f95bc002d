#pragma once
// A series' cards as a learning platform takes them: the question bank's category of the
// series, a question per card (or per example), and each answer as the platform's number
// parser reads it. The Moodle XML and GIFT writers share these names, so a teacher finds
// the same category and question names whichever file was imported.

#include <cstdint>
#include <string>
#include <vector>

#include "card.h"
#include "operation_kinds.h"

namespace vertikon {

struct SeriesExport {
  std::string code;  // the series code as the sheets print it
  OperationKind kind = 0;
  std::int32_t maxNumber = 100;
  NumberType numberType = NumberType::Integers;
  std::vector<Card> cards;
  // «12 отдельных вопросов»: a numerical question per example instead of one question of 12
  // blanks per card. GIFT always writes one question per example.
  bool separateExamples = false;
};

// "$course$/Вертикон/Все действия, числа до 1 000 000, серия 3KX7..."
std::string CategoryPath(const SeriesExport& series);
// "Вариант 7.125" and "Вариант 7.125, пример 3".
std::string QuestionName(const Card& card);
std::string ExampleQuestionName(const Card& card, int position);
// The exact result with a '.' and an ASCII '-': "-3.25", "12"; the form that Moodle's and
// GIFT's number parsers read as it is meant (a student may still type the comma).
std::string PlatformNumber(Decimal value);

}  // namespace vertikon
