/*
 * Turns the command line into one ToolOptions and builds the usage and list texts. Two commands
 * are recognised only as the first argument and take their own route; the rest goes through one
 * loop that checks values one by one and notes which options were given. Checks of combinations
 * follow the loop, so they do not depend on the order of the options. They start with marking and
 * scanning, which return early, and end with series and sheets, which settle defaults and
 * overwrite fields. Refusals are thrown as UsageError.
 */
#include "tool_options.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <string>
#include <string_view>

#include "card_model.h"
#include "generation_run.h"

namespace vertikon {

namespace {

// The usage is cut into pieces where ToolUsage inserts text made from tables: the kinds after the
// head, the maxima after the tail, the sheets' choices after the options.
constexpr std::string_view kUsageHead =
    "Использование: vertikon-cards [параметры]\n"
    "Формирует карточки с примерами и ответы к ним без окна программы.\n"
    "\n";
// Defaults in brackets inside these literals are plain text, so a changed default has to be
// changed here too.
constexpr std::string_view kUsageTail =
    "  --first N      начальный номер карточки, 1..9999 (1)\n"
    "  --last N       конечный номер карточки, 1..9999 (равен начальному)\n";
constexpr std::string_view kUsageOptions =
    "  --numbers T    числа в примерах: integers - целые, decimals - десятичные дроби\n"
    "                 (integers)\n"
    "  --seed N       начальное значение генератора: одно и то же даёт те же карточки\n"
    "  --cards FILE   куда записать карточки (- или не задано: стандартный вывод);\n"
    "                 файл с окончанием .rtf получает документ RTF, как при сохранении\n"
    "                 в окне программы\n"
    "  --answers FILE куда записать ответы (- или не задано: стандартный вывод; .rtf: RTF);\n"
    "                 не тот же файл, что --cards\n"
    "  --slots        вместо карточек вывести таблицу операндов каждой карточки\n"
    "                 (в --cards; без --answers, --sheets, --moodle и --gift);\n"
    "                 десятичные дроби - с запятой\n"
    "  --series CODE  код серии с листов вместо --kind, --max, --numbers и --seed;\n"
    "                 с --first и --last\n"
    "                 даёт карточки этой серии с такими номерами\n"
    "  --sheets FILE.pdf  листы для класса в PDF (-: стандартный вывод); с ним,\n"
    "                 как и с --moodle и --gift, карточки и ответы выводятся,\n"
    "                 только если заданы --cards и --answers\n";
// After the choices of --per-sheet and --font-size, which come from the sheets' options.
constexpr std::string_view kUsageSheetFlags =
    "  --no-blanks    без пропуска для ответа после примеров\n"
    "  --no-name-line без строки для фамилии и класса\n"
    "  --no-cut-lines без линий разреза\n"
    "  --no-marking-table  без таблицы ответов\n"
    "  --no-title     без строки с действием и числами над номером варианта\n"
    "  --date         со строкой \"Дата ______\" рядом с номером варианта\n"
    "  --no-score     без поля \"Верно: ___ из 12   Оценка: ___\"\n"
    "  --paper P      бумага: a4 или letter, с ,landscape - альбомная (a4)\n"
    "  --no-qr        без QR-кода с кодом серии и номером карточки\n"
    "  --class FILE   список класса (по имени в строке или CSV): по карточке каждому\n"
    "                 ученику с --first, с фамилией и именем на карточке\n"
    "  --data FILE    журнал (файл SQLite или адрес журнала школы postgresql://...),\n"
    "                 куда записать работу класса из --class;\n"
    "                 работа класса по той же серии дополняется, карточки остаются\n"
    "                 у своих учеников; с --series без --class на листах имена тех,\n"
    "                 у кого эти карточки по журналу; с --mark - куда записать\n"
    "                 ответы каждой строки ученику с этой карточкой (все строки\n"
    "                 или ни одной)\n"
    "  --follow-up N  работа над ошибками по работе N журнала из --data: каждому\n"
    "                 ученику с неверными или нерешёнными примерами карточка\n"
    "                 из тех же типов примеров; записывается в журнал; код\n"
    "                 каждой такой карточки, как код серии, даёт её в --series\n"
    "  --review       с --follow-up: и повторение (4 примера других типов)\n"
    "  --moodle FILE.xml  вопросы для банка вопросов Moodle в формате Moodle XML\n"
    "                 (-: стандартный вывод): вопрос из 12 полей на каждую карточку\n"
    "  --moodle-separate  в Moodle XML 12 отдельных вопросов на карточку\n"
    "  --gift FILE.gift  те же вопросы в формате GIFT, по вопросу на пример\n"
    "                 (-: стандартный вывод)\n"
    "  Код серии каждого прогона выводится в стандартный поток ошибок.\n"
    "  --mark FILE.csv  проверить ответы учеников (-: из стандартного ввода):\n"
    "                 в строке код с карточки или код серии и номер карточки,\n"
    "                 затем 12 ответов; баллы, оценки и номера неверных ответов\n"
    "                 выводятся в CSV на стандартный вывод, непрочитанные строки -\n"
    "                 в стандартный поток ошибок; без других параметров, кроме --data\n"
    "  --scan FILE... прочитать скан листов (PDF, PNG, JPEG или TIFF): по строке CSV\n"
    "                 на карточку - страница, код серии, карточка, ученик (с --data)\n"
    "                 и места 12 ответов на странице; страницы без карточек и\n"
    "                 другие находки - в стандартный поток ошибок\n"
    "  --crops DIR    с --scan: картинка каждого ответа, СЕРИЯ-КАРТОЧКА-ПРИМЕР.png\n"
    "  --init-school-journal URI  подготовить журнал школы на сервере PostgreSQL\n"
    "                 (postgresql://... или service=...): таблицы, роли vertikon_teacher\n"
    "                 и vertikon_head и их права; выполняет администратор базы один раз\n"
    "                 и после обновления программы; без других параметров\n"
    "  --grade-results K G --data FILE  результаты параллели G (классы, чьё\n"
    "                 название начинается с числа G) по работам вида K: особые\n"
    "                 случаи всех классов, худшие первыми, и доля каждого класса;\n"
    "                 строки с полями через \";\" на стандартный вывод\n"
    "  --list         виды действия и максимальные числа, по строке чисел, без прогона\n"
    "  --help         эта справка\n";

constexpr std::size_t kUsageIndent = 17;  // where the explanations of the options start
// In characters, not bytes; a line may fill all 79 columns.
constexpr std::size_t kUsageWidth = 79;

// Counts the bytes that do not continue a UTF-8 character: a continuation byte has the form
// 10xxxxxx, so masking it with 0xC0 leaves 0x80. The word "вид" is 6 bytes but 3 columns. This
// equals the width on screen only for characters one column wide.
std::size_t Columns(std::string_view utf8) {
  std::size_t columns = 0;
  for (const char c : utf8) columns += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
  return columns;
}

// "1 сложение, 2 вычитание, ...", wrapped between kinds; the default follows the list.
std::string KindOptionUsage() {
  std::string usage = "  --kind K       вид действия:";
  std::size_t column = Columns(usage);
  for (int kind = 1; kind <= kKindCount; ++kind) {
    // The result of FactsOf is used untested, so it must have an entry for each kind from 1 to
    // kKindCount.
    std::string item = std::to_string(kind) + " " + std::string(FactsOf(kind)->nameInSentence) +
                       (kind < kKindCount ? "," : "");
    // The 1 is the space before the item. With column at 70, an item of 8 characters ends at 79
    // and stays, while one of 9 moves to the next line.
    if (column + 1 + Columns(item) > kUsageWidth) {
      // One space short of the indent, because the space put before each item completes it.
      usage += "\n" + std::string(kUsageIndent - 1, ' ');
      column = kUsageIndent - 1;
    }
    usage += " " + item;
    column += 1 + Columns(item);
  }
  return usage + " (1)\n";
}

// "1, 2, 4, 6 или 8": the choices of a sheets' option, the last after lastSeparator.
std::string ChoicesList(std::span<const int> choices, std::string_view lastSeparator) {
  std::string list;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    // A single choice gets no separator, as i is then 0; with two, only lastSeparator is used.
    if (i > 0) list += i + 1 == choices.size() ? lastSeparator : ", ";
    list += std::to_string(choices[i]);
  }
  return list;
}

// "a4, letter, a4,landscape, letter,landscape": what --paper takes.
std::string PaperList() {
  std::string list;
  for (const std::string_view turn : {"", ",landscape"})
    for (const PaperFacts& paper : kPapers) {
      if (!list.empty()) list += ", ";
      list += paper.toolName;
      list += turn;
    }
  return list;
}

// from_chars ignores the locale and accepts neither leading blanks nor a plus sign, and it has to
// consume the whole text: "12x" stops at the x and is refused, " 12" fails at once. A number too
// large for Integer is refused with the same message, and so is "-1" for an unsigned type. Each
// call names Integer, and that sets the range.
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
  // Both limits are themselves valid numbers. Text that is no number was refused above with its
  // own message.
  if (value < kLowestCardNumber || value > kHighestCardNumber)
    throw UsageError("vertikon-cards: номер карточки " + std::string(text) + " в параметре " +
                     std::string(option) + " вне диапазона " + std::to_string(kLowestCardNumber) +
                     ".." + std::to_string(kHighestCardNumber));
  return value;
}

// Has to run after the other checks, because it clears paths and moves first back to the start of
// the series, while those checks need the values as they were given.
void ApplySeriesAndSheets(ToolOptions& options, const std::string& sheetOptionGiven,
                          bool cardsGiven, bool answersGiven) {
  if (!sheetOptionGiven.empty() && options.sheetsPath.empty())
    throw UsageError("vertikon-cards: параметр " + sheetOptionGiven +
                     " действует только вместе с --sheets");
  if (options.moodleSeparate && options.moodlePath.empty())
    throw UsageError(
        "vertikon-cards: параметр --moodle-separate действует только вместе с --moodle");
  // With sheets or questions asked for, the text outputs are made only on request, and an empty
  // path stands for no such output.
  if (WritesFromCards(options)) {
    if (!cardsGiven) options.cardsPath.clear();
    if (!answersGiven) options.answersPath.clear();
  }
  // Keeps the number asked for before the series overwrites first. For a series that starts at 1,
  // --first 5 --last 8 ends with first 1, keepFrom 5 and last 8: the run begins where the series
  // does, and the wanted cards begin at keepFrom.
  options.keepFrom = options.first;
  if (!options.series) return;
  // Compared before first is overwritten below, after which the two would be equal whatever was
  // asked. For a series from 5, card 5 passes and card 4 is refused.
  if (options.first < options.series->first)
    throw UsageError("vertikon-cards: карточка " + std::to_string(options.first) +
                     " раньше первой карточки серии (" + std::to_string(options.series->first) +
                     ")");
  // No given value is lost here: ParseToolArguments has already refused --kind, --max, --numbers
  // and --seed beside --series.
  options.kind = options.series->kind;
  options.maxNumber = std::to_string(options.series->maxNumber);
  options.numberType = options.series->numberType;
  options.seed = options.series->seed;
  options.first = options.series->first;
}

// An empty name would name no file, and the output would be lost.
const std::string& FileNameValue(const std::string& option, const std::string& name) {
  // The name is handed back by reference and is valid only as long as the caller's string; the
  // callers here copy it at once.
  if (name.empty()) throw UsageError("vertikon-cards: у параметра " + option + " пустое имя файла");
  return name;
}

// The slot tables are all that a run with --slots writes.
void RefuseBesideSlots(const ToolOptions& options) {
  if (!options.slots) return;
  // The references point into options, so the table copies no path. The message names the first
  // output in this order that has one.
  const struct {
    std::string_view option;
    const std::string& path;
    std::string_view missing;
  } outputs[] = {
      {"--sheets", options.sheetsPath, "листов нет"},
      {"--moodle", options.moodlePath, "вопросов нет"},
      {"--gift", options.giftPath, "вопросов нет"},
  };
  for (const auto& output : outputs)
    if (!output.path.empty())
      throw UsageError("vertikon-cards: параметр " + std::string(output.option) +
                       " не сочетается с --slots: " + std::string(output.missing) +
                       ", таблица операндов пишется в --cards");
}

// --mark marks the cards its file names: every other option belongs to a run.
void RefuseBesideMarking(const ToolOptions& options, const std::string& otherOption) {
  if (options.markPath.empty() || otherOption.empty()) return;
  throw UsageError("vertikon-cards: параметр " + otherOption +
                   " не сочетается с --mark: карточки берутся по кодам из файла ответов, "
                   "а результаты выводятся на стандартный вывод");
}

// The options that choose a run's cards.
bool IsRunOption(std::string_view option) {
  // ParseToolArguments keeps the first of these for the refusal beside a follow-up. A new option
  // that chooses cards has to be added here, or it would pass unnoticed with --follow-up.
  return option == "--kind" || option == "--max" || option == "--numbers" || option == "--seed" ||
         option == "--first" || option == "--last" || option == "--slots" || option == "--class";
}

// Has to list the same names as the branches of ParseSheetOption: a name missing here ends up as
// an unknown option, and a name missing there would be accepted and change nothing.
bool IsSheetOption(std::string_view option) {
  return option == "--per-sheet" || option == "--font-size" || option == "--no-blanks" ||
         option == "--no-name-line" || option == "--no-cut-lines" ||
         option == "--no-marking-table" || option == "--no-title" || option == "--date" ||
         option == "--no-score" || option == "--paper" || option == "--no-qr";
}

// One of the sheets' options; value() takes the option's value.
template <typename Value>
void ParseSheetOption(SheetOptions& sheets, const std::string& option, Value value) {
  // value() moves the caller's loop past the next argument, so only the branches that need a value
  // may call it; a plain flag that did would swallow the option after it.
  if (option == "--no-blanks") {
    sheets.answerBlanks = false;
  } else if (option == "--no-name-line") {
    sheets.nameLine = false;
  } else if (option == "--no-cut-lines") {
    sheets.cutLines = false;
  } else if (option == "--no-marking-table") {
    sheets.markingTable = false;
  } else if (option == "--no-title") {
    sheets.titleLine = false;
  } else if (option == "--date") {
    sheets.dateLine = true;
  } else if (option == "--no-score") {
    sheets.scoreBox = false;
  } else if (option == "--no-qr") {
    sheets.qrCode = false;
  } else if (option == "--per-sheet") {
    const std::string& text = value();
    // Stored first and checked after; a refusal throws, so the caller never receives the bad
    // number.
    sheets.cardsPerSheet = ParseNumber<int>(option, text);
    if (!IsCardsPerSheetChoice(sheets.cardsPerSheet))
      throw UsageError("vertikon-cards: карточек на листе " + text + " - не " +
                       ChoicesList(kCardsPerSheetChoices, " или "));
  } else if (option == "--font-size") {
    const std::string& text = value();
    // "auto" is stored as 0. The check below therefore exempts the word and not the number: a
    // typed 0 is still compared with the choices.
    sheets.fontSize = text == "auto" ? 0 : ParseNumber<int>(option, text);
    if (text != "auto" && !IsFontSizeChoice(sheets.fontSize))
      throw UsageError("vertikon-cards: размер шрифта " + text + " не из списка " +
                       ChoicesList(kFontSizeChoices, ", ") + ", auto");
  } else if (option == "--paper") {
    const std::string& text = value();
    // Splits at the first comma: "a4,landscape" gives a4 and landscape. Without a comma, find
    // returns npos, substr takes the whole text and the turn is portrait, which may also be
    // written out. "a4," leaves an empty turn and is refused.
    const std::size_t comma = text.find(',');
    const std::optional<Paper> paper = PaperNamed(text.substr(0, comma));
    const std::string turn = comma == std::string::npos ? "portrait" : text.substr(comma + 1);
    if (!paper || (turn != "portrait" && turn != "landscape"))
      throw UsageError("vertikon-cards: бумага \"" + text + "\" не из " + PaperList());
    sheets.paper = *paper;
    sheets.landscape = turn == "landscape";
  }
}

// --scan reads the scan its files hold: of the other options only --crops and --data.
void RefuseBesideScan(const ToolOptions& options, const std::string& otherOption) {
  if (options.scanPaths.empty() || otherOption.empty()) return;
  throw UsageError("vertikon-cards: параметр " + otherOption +
                   " не сочетается с --scan: карточки берутся по QR-кодам со скана");
}

// --class and --data; false for any other option.
template <typename Value>
bool ParseClassOption(ToolOptions& options, const std::string& option, Value value) {
  // The result tells the caller whether the option was taken, so no separate list of names is
  // needed; value() is called only for an option that matches.
  if (option == "--class") {
    options.classPath = FileNameValue(option, value());
  } else if (option == "--data") {
    options.dataPath = FileNameValue(option, value());
  } else {
    return false;
  }
  return true;
}

// A follow-up's cards are those of its work or of its code: nothing of a run goes with them.
void RefuseBesideFollowUp(const ToolOptions& options, const std::string& runOption) {
  // Stands before the return below, because --review is refused in an ordinary run and beside a
  // follow-up code as well.
  if (options.review && !options.followUpWork)
    throw UsageError("vertikon-cards: параметр --review действует только вместе с --follow-up");
  if (!options.FollowsUp()) return;
  const std::string followUp = options.followUpWork ? "--follow-up" : "кодом работы над ошибками";
  if (options.followUpWork && options.followUpCode)
    throw UsageError(
        "vertikon-cards: --follow-up не сочетается с --series карточки работы над "
        "ошибками");
  if (!runOption.empty())
    throw UsageError("vertikon-cards: параметр " + runOption + " не сочетается с " + followUp +
                     ": карточки работы над ошибками берутся из неё");
  // Only a work needs the journal: a follow-up code yields its card without one.
  if (options.followUpWork && options.dataPath.empty())
    throw UsageError("vertikon-cards: параметр --follow-up действует только вместе с --data");
}

void RefuseClassWithoutSheets(const ToolOptions& options) {
  // RefuseBesideFollowUp has already applied the rule for a follow-up's --data, and sheets are not
  // required there.
  if (options.FollowsUp()) return;
  if (!options.classPath.empty() && options.sheetsPath.empty())
    throw UsageError("vertikon-cards: параметр --class действует только вместе с --sheets");
  // Comes before the check of --sheets, so --data alone is first told to name a class or a series,
  // and hears of the sheets only once it has one.
  if (!options.dataPath.empty() && options.classPath.empty() && !options.series)
    throw UsageError(
        "vertikon-cards: параметр --data действует только вместе с --class или --series");
  if (!options.dataPath.empty() && options.sheetsPath.empty())
    throw UsageError("vertikon-cards: параметр --data действует только вместе с --sheets");
}

}  // namespace

// An empty path can stand for an output not asked for, because FileNameValue refuses empty names
// on the command line.
bool WritesFromCards(const ToolOptions& options) {
  return !options.sheetsPath.empty() || !options.moodlePath.empty() || !options.giftPath.empty();
}

std::string ToolList() {
  std::string list;
  for (int kind = 1; kind <= kKindCount; ++kind)
    list += std::to_string(kind) + (kind < kKindCount ? " " : "\n");
  // The end of the line is found by comparing texts, so the maxima have to be distinct: a repeat
  // of the last one would break the line early.
  for (const std::string_view maximum : kMaxNumberTexts)
    list += std::string(maximum) + (maximum == kMaxNumberTexts.back() ? "\n" : " ");
  return list;
}

std::string ToolUsage() {
  std::string usage(kUsageHead);
  usage += KindOptionUsage();
  usage += kUsageTail;
  // The default shown is the first entry of the table, so it is right only while ToolOptions
  // starts with that entry. The default of --per-sheet below is read from a fresh SheetOptions and
  // follows it by itself.
  usage += "  --max M        максимальное число: " + MaxNumberList(" или ") + " (" +
           std::string(kMaxNumberTexts.front()) + ")\n";
  usage += kUsageOptions;
  usage += "  --per-sheet N  карточек на листе: " + ChoicesList(kCardsPerSheetChoices, " или ") +
           " (" + std::to_string(SheetOptions{}.cardsPerSheet) + ")\n";
  usage += "  --font-size P  размер шрифта карточек: " + ChoicesList(kFontSizeChoices, ", ") +
           " или auto (auto)\n";
  usage += kUsageSheetFlags;
  return usage;
}

namespace {

// --grade-results KIND GRADE --data JOURNAL, alone on the command line.
ToolOptions GradeResultsOptions(const std::vector<std::string>& arguments) {
  // The positions are fixed: "--grade-results 2 5 --data FILE" is kind 2 and grade 5, and --data
  // in front is refused. The size is tested first, which keeps the indexes in range.
  if (arguments.size() != 5 || arguments[3] != "--data" || arguments[4].empty())
    throw UsageError(
        "vertikon-cards: параметр --grade-results принимает вид действия и параллель и "
        "сочетается только с --data");
  ToolOptions options;
  // arguments[0] is the option's own name, passed for the error message.
  options.gradeKind = ParseNumber<int>(arguments[0], arguments[1]);
  if (FactsOf(options.gradeKind) == nullptr)
    throw UsageError("vertikon-cards: вид действия " + arguments[1] + " вне диапазона 1.." +
                     std::to_string(kKindCount));
  options.grade = ParseNumber<int>(arguments[0], arguments[2]);
  if (options.grade < 1 || options.grade > 99)
    throw UsageError("vertikon-cards: параллель " + arguments[2] + " вне диапазона 1..99");
  options.dataPath = FileNameValue(arguments[3], arguments[4]);
  return options;
}

}  // namespace

ToolOptions ParseToolArguments(const std::vector<std::string>& arguments) {
  ToolOptions options;
  // Looked for only in first place; as an option further on, the loop below refuses it as unknown.
  // The same holds for --grade-results.
  if (!arguments.empty() && arguments.front() == "--init-school-journal") {
    if (arguments.size() != 2 || arguments[1].empty())
      throw UsageError(
          "vertikon-cards: параметр --init-school-journal принимает один адрес журнала школы "
          "и не сочетается с другими");
    options.schoolJournal = arguments[1];
    return options;
  }
  if (!arguments.empty() && arguments.front() == "--grade-results")
    return GradeResultsOptions(arguments);
  // The flags tell a given option from a default, which the fields of options cannot do once they
  // hold a value.
  bool lastGiven = false;
  bool firstGiven = false;
  bool runGiven = false;  // --kind, --max, --numbers or --seed
  bool cardsGiven = false;
  bool answersGiven = false;
  std::string sheetOptionGiven;
  std::string otherThanMarking;  // the first option given that --mark does not take
  std::string otherThanScan;     // and --scan
  std::string runOption;         // the first option given of a run's cards
  // i also moves inside the body: value() and --scan step over the arguments they take.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    // Takes the next argument even if it begins with dashes. Each call moves on by one, so a
    // branch calls it at most once. option is a reference to the element itself and still names
    // the option after i has moved.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= arguments.size())
        throw UsageError("vertikon-cards: у параметра " + option + " нет значения");
      return arguments[++i];
    };
    const bool help = option == "--help" || option == "-h";
    if (runOption.empty() && IsRunOption(option)) runOption = option;
    const bool takenByMarking = option == "--mark" || option == "--data";
    // --help is left out here and below, so it is accepted beside --mark and --scan.
    if (!help && !takenByMarking && otherThanMarking.empty()) otherThanMarking = option;
    if (!help && option != "--scan" && option != "--crops" && option != "--data" &&
        otherThanScan.empty())
      otherThanScan = option;
    if (help) {
      // Only noted: the loop goes on and the checks after it still run, so a wrong option beside
      // --help is still refused.
      options.help = true;
    } else if (option == "--list") {
      options.list = true;
    } else if (option == "--mark") {
      options.markPath = FileNameValue(option, value());
    } else if (option == "--scan") {
      // Every file up to the next option.
      const std::size_t before = options.scanPaths.size();
      // Only two dashes end the list, so "-" and "-x" count as file names. A second --scan adds to
      // the same list, and the size kept before the loop shows whether this one brought a file.
      while (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--"))
        options.scanPaths.push_back(FileNameValue(option, arguments[++i]));
      if (options.scanPaths.size() == before)
        throw UsageError("vertikon-cards: у параметра --scan нет файлов");
    } else if (option == "--crops") {
      options.cropsPath = FileNameValue(option, value());
    } else if (option == "--moodle") {
      options.moodlePath = FileNameValue(option, value());
    } else if (option == "--moodle-separate") {
      options.moodleSeparate = true;
    } else if (option == "--gift") {
      options.giftPath = FileNameValue(option, value());
    } else if (option == "--slots") {
      options.slots = true;
    } else if (IsSheetOption(option)) {
      // value is passed as a copy, but it captures i by reference, so the copy still moves this
      // loop on.
      ParseSheetOption(options.sheetOptions, option, value);
      // Overwritten each time, so a refusal for missing --sheets names the last such option.
      sheetOptionGiven = option;
    } else if (ParseClassOption(options, option, value)) {
      // taken
    } else if (option == "--sheets") {
      options.sheetsPath = FileNameValue(option, value());
    } else if (option == "--series") {
      const std::string& text = value();
      try {
        // One option takes two sorts of code. A follow-up code sets followUpCode and leaves series
        // empty, so the rules of a follow-up apply later; another code sets series together with
        // its printed form.
        if (IsOtherKindCode(text)) {
          options.followUpCode = DecodeFollowUp(text);
        } else {
          options.series = DecodeSeries(text);
          options.seriesCode = PrintedSeriesCode(text);
        }
      } catch (const SeriesCodeError& error) {
        throw UsageError(std::string("vertikon-cards: ") + error.what());
      }
    } else if (option == "--follow-up") {
      const std::string& text = value();
      options.followUpWork = ParseNumber<std::int64_t>(option, text);
      // Only the range is checked here; whether the journal holds such a work is found out when it
      // is read.
      if (*options.followUpWork < 1)
        throw UsageError("vertikon-cards: номер работы " + text + " меньше 1");
    } else if (option == "--review") {
      options.review = true;
    } else if (option == "--kind") {
      runGiven = true;
      const std::string& text = value();
      options.kind = ParseNumber<int>(option, text);
      // FactsOf gives null for a kind it does not know, which serves as the range check.
      if (FactsOf(options.kind) == nullptr)
        throw UsageError("vertikon-cards: вид действия " + text + " вне диапазона 1.." +
                         std::to_string(kKindCount));
    } else if (option == "--first") {
      options.first = ParseCardNumber(option, value());
      firstGiven = true;
    } else if (option == "--last") {
      options.last = ParseCardNumber(option, value());
      lastGiven = true;
    } else if (option == "--max") {
      runGiven = true;
      const std::string& text = value();
      // Compared and kept as text, so a listed number written with a leading zero is not found.
      if (std::find(kMaxNumberTexts.begin(), kMaxNumberTexts.end(), text) == kMaxNumberTexts.end())
        throw UsageError("vertikon-cards: максимальное число \"" + text + "\" не из списка " +
                         MaxNumberList());
      options.maxNumber = text;
    } else if (option == "--numbers") {
      runGiven = true;
      const std::string& text = value();
      if (text != "integers" && text != "decimals")
        throw UsageError("vertikon-cards: числа \"" + text + "\" - не integers и не decimals");
      options.numberType = text == "integers" ? NumberType::Integers : NumberType::DecimalFractions;
    } else if (option == "--seed") {
      runGiven = true;
      options.seed = ParseNumber<std::uint64_t>(option, value());
    } else if (option == "--cards") {
      options.cardsPath = FileNameValue(option, value());
      cardsGiven = true;
    } else if (option == "--answers") {
      options.answersPath = FileNameValue(option, value());
      answersGiven = true;
    } else {
      throw UsageError("vertikon-cards: неизвестный параметр \"" + option + "\"");
    }
  }
  RefuseBesideMarking(options, otherThanMarking);
  // Has to return before RefuseClassWithoutSheets, which would refuse the --data that marking
  // accepts without sheets.
  if (!options.markPath.empty()) return options;
  RefuseBesideScan(options, otherThanScan);
  if (!options.cropsPath.empty() && options.scanPaths.empty())
    throw UsageError("vertikon-cards: параметр --crops действует только вместе с --scan");
  // Returns early for the same reason: a scan may have --data without --sheets. It follows the
  // check of --crops, which needs to see an empty scanPaths.
  if (!options.scanPaths.empty()) return options;
  if (options.slots && answersGiven)
    throw UsageError(
        "vertikon-cards: параметр --answers не сочетается с --slots: ответов нет, таблица "
        "операндов пишется в --cards");
  RefuseBesideSlots(options);
  // Has to precede RefuseClassWithoutSheets, which skips follow-ups and relies on their --data
  // having been checked here.
  RefuseBesideFollowUp(options, runOption);
  if (options.series) {
    if (runGiven)
      throw UsageError("vertikon-cards: --series заменяет --kind, --max, --numbers и --seed");
    // Without --first the run starts at the series' own first card: a series from 5 gives first 5
    // and, with no --last, last 5 as well.
    if (!firstGiven) options.first = options.series->first;
  }
  // Kept because last is filled in below, after which a range that was asked for looks the same as
  // a default one.
  options.lastGiven = lastGiven;
  RefuseClassWithoutSheets(options);
  // Follows the settling of first above, since last is copied from it.
  if (!lastGiven) options.last = options.first;
  // Equal numbers are a range of one card. This compares the numbers asked for, before a series
  // moves first back.
  if (options.last < options.first)
    throw UsageError("vertikon-cards: конечный номер " + std::to_string(options.last) +
                     " меньше начального " + std::to_string(options.first));
  ApplySeriesAndSheets(options, sheetOptionGiven, cardsGiven, answersGiven);
  return options;
}

}  // namespace vertikon
