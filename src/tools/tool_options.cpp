#include "tool_options.h"

#include <array>
#include <charconv>
#include <string_view>

namespace vertikon {

const char* const kToolUsage =
    "Использование: vertikon-cards [параметры]\n"
    "Формирует карточки с примерами и ответы к ним без окна программы.\n"
    "\n"
    "  --kind K       вид действия: 1 сложение, 2 вычитание, 3 сложение и вычитание,\n"
    "                 4 умножение, 5 деление, 6 умножение и деление, 7 все действия (1)\n"
    "  --first N      начальный номер карточки, 1..9999 (1)\n"
    "  --last N       конечный номер карточки, 1..9999 (равен начальному)\n"
    "  --max M        максимальное число: 100, 1000, 10000, 100000 или 1000000 (100)\n"
    "  --seed N       начальное значение генератора: одно и то же даёт те же карточки\n"
    "  --cards FILE   куда записать карточки (- или не задано: стандартный вывод);\n"
    "                 файл с окончанием .rtf получает документ RTF, как при сохранении\n"
    "                 в окне программы\n"
    "  --answers FILE куда записать ответы (- или не задано: стандартный вывод; .rtf: RTF);\n"
    "                 не тот же файл, что --cards\n"
    "  --slots        вместо карточек вывести таблицу операндов каждой карточки\n"
    "                 (в --cards; без --answers)\n"
    "  --help         эта справка\n";

namespace {

template <typename Integer>
Integer ParseNumber(std::string_view option, std::string_view text) {
  Integer value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw UsageError("vertikon-cards: значение \"" + std::string(text) + "\" параметра " +
                     std::string(option) + " не является целым числом");
  return value;
}

std::int32_t ParseCardNumber(std::string_view option, std::string_view text) {
  const auto value = ParseNumber<std::int32_t>(option, text);
  if (value < 1 || value > 9999)
    throw UsageError("vertikon-cards: номер карточки " + std::string(text) + " в параметре " +
                     std::string(option) + " вне диапазона 1..9999");
  return value;
}

}  // namespace

ToolOptions ParseToolArguments(const std::vector<std::string>& arguments) {
  ToolOptions options;
  bool lastGiven = false;
  bool answersGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= arguments.size())
        throw UsageError("vertikon-cards: у параметра " + option + " нет значения");
      return arguments[++i];
    };
    if (option == "--help" || option == "-h") {
      options.help = true;
    } else if (option == "--slots") {
      options.slots = true;
    } else if (option == "--kind") {
      const std::string& text = value();
      options.kind = ParseNumber<int>(option, text);
      if (options.kind < 1 || options.kind > 7)
        throw UsageError("vertikon-cards: вид действия " + text + " вне диапазона 1..7");
    } else if (option == "--first") {
      options.first = ParseCardNumber(option, value());
    } else if (option == "--last") {
      options.last = ParseCardNumber(option, value());
      lastGiven = true;
    } else if (option == "--max") {
      const std::string& text = value();
      static constexpr std::array<std::string_view, 5> kMaxima = {"100", "1000", "10000", "100000",
                                                                  "1000000"};
      bool known = false;
      for (const auto maximum : kMaxima) known = known || text == maximum;
      if (!known)
        throw UsageError("vertikon-cards: максимальное число \"" + text +
                         "\" не из списка 100, 1000, 10000, 100000, 1000000");
      options.maxNumber = text;
    } else if (option == "--seed") {
      options.seed = ParseNumber<std::uint64_t>(option, value());
    } else if (option == "--cards") {
      options.cardsPath = value();
    } else if (option == "--answers") {
      options.answersPath = value();
      answersGiven = true;
    } else {
      throw UsageError("vertikon-cards: неизвестный параметр \"" + option + "\"");
    }
  }
  if (options.slots && answersGiven)
    throw UsageError(
        "vertikon-cards: параметр --answers не сочетается с --slots: ответов нет, таблица "
        "операндов пишется в --cards");
  if (!lastGiven) options.last = options.first;
  if (options.last < options.first)
    throw UsageError("vertikon-cards: конечный номер " + std::to_string(options.last) +
                     " меньше начального " + std::to_string(options.first));
  return options;
}

}  // namespace vertikon
