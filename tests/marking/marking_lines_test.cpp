/*
 * Feeds MarkLines whole texts of answer lines and checks what comes back: the marked lines, their
 * CSV and the report of faults. The helpers build the lines from replayed cards: OwnAnswers gives
 * a card's right answers, a test spoils some of them, and Joined and Line put them behind a card
 * reference. The texts mix separators, line ends, quoting and encodings, because one bad line must
 * not stop the others. One test passes its own replay function to see which cards are asked for.
 */
#include "marking_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "card_notation.h"

namespace vertikon {
namespace {

const Series kIntegers{kAllOperations, 100, 1, 2024, kDrawsVersion, NumberType::Integers};
// This series starts at card 5, not 1, so its cards in the tests are 5 and above and its replay
// must start there.
const Series kDecimals{kDivision, 1000, 5, 77, kDecimalDrawsVersion, NumberType::DecimalFractions};

const Card& CardOf(const Series& series, std::int32_t number) {
  // The cache is shared by the tests of this file, so a card is replayed once however often it is
  // asked for. A std::map keeps its elements in place when others are added, so the references
  // handed out stay valid.
  static std::map<std::pair<std::string, std::int32_t>, Card> cards;
  const auto key = std::make_pair(EncodeSeries(series), number);
  auto at = cards.find(key);
  if (at == cards.end()) at = cards.emplace(key, ReplayCards(series, number, number).at(0)).first;
  return at->second;
}

std::vector<std::string> OwnAnswers(const Series& series, std::int32_t number) {
  std::vector<std::string> answers;
  for (int position = 1; position <= kSlotCount; ++position)
    answers.push_back(AnswerText(CardOf(series, number).At(position)));
  return answers;
}

// Fields are joined as they are, with no quoting. A caller who joins decimal answers with ',' must
// quote them first.
std::string Joined(const std::vector<std::string>& fields, char separator) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += separator;
    line += fields[i];
  }
  return line;
}

std::string QuotedCsv(const std::string& field) {
  std::string quoted = "\"";
  // A quote inside the field is doubled, as CSV has it: a"b becomes "a""b".
  for (const char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The reference may itself hold a separator: decs + ";9" makes two fields of it, the code and the
// card.
std::vector<std::string> Line(std::string reference, std::vector<std::string> answers) {
  answers.insert(answers.begin(), std::move(reference));
  return answers;
}

TEST(MarkLines, EveryFormOfALineIsMarked) {
  const std::string ints = EncodeSeries(kIntegers);
  const std::string decs = EncodeSeries(kDecimals);
  std::vector<std::string> wrongTwo = OwnAnswers(kIntegers, 3);
  wrongTwo[1] = "99999";
  std::vector<std::string> tenAnswered = OwnAnswers(kDecimals, 9);
  // The line ends after ten answers. Positions 11 and 12 must then count as not answered, not as a
  // fault of the line.
  tenAnswered.resize(10);
  std::vector<std::string> quoted = OwnAnswers(kDecimals, 5);
  // This line is joined with commas, so the quotes keep a decimal comma from splitting an answer.
  for (std::string& answer : quoted) answer = "\"" + answer + "\"";
  std::vector<std::string> unreadable = OwnAnswers(kIntegers, 4);
  unreadable[11] = "1,,2";
  const std::string text =
      "\xEF\xBB\xBF"
      "Код;1;2;3;4;5;6;7;8;9;10;11;12\r\n" +
      Joined(Line(QrPayload(kIntegers, 3), wrongTwo), ';') + "\r\n" +
      Joined(Line(decs + ";9", tenAnswered), ';') + "\r\n" + "\r\n" +
      Joined(Line(decs + " 5", quoted), ',') + "\n" + Joined(Line(ints + ":4", unreadable), ';') +
      "\n" + ";;;\n";
  const std::vector<MarkedLine> marked = MarkLines(text, MarkScale{}, ReplayCards);
  ASSERT_EQ(marked.size(), 4u);
  EXPECT_EQ(FaultReport(marked), "");
  // An unreadable answer is listed among the wrong positions and also explained in the remark,
  // while a missing one has its own column.
  EXPECT_EQ(MarkedLinesCsv(marked),
            "Строка;Код серии;Карточка;Верно (из 12);Оценка;Неверно;Без ответа;Замечание\r\n"
            "2;" +
                ints +
                ";3;11;5;2;;\r\n"
                "3;" +
                decs +
                ";9;10;4;;11, 12;\r\n"
                "5;" +
                decs +
                ";5;12;5;;;\r\n"
                "6;" +
                ints + ";4;11;5;12;;ответ 12 «1,,2»: Две запятые в числе\r\n");
}

TEST(MarkLines, ALineThatCannotBeReadIsReportedAndTheOthersMarked) {
  const std::string ints = EncodeSeries(kIntegers);
  std::string mistyped = ints;
  // The last character is swapped for one that surely differs, so the code is always changed.
  mistyped.back() = mistyped.back() == '2' ? '3' : '2';
  std::string checkRefusal;
  try {
    // The expected wording is taken from the decoder itself, so the test asks only that MarkLines
    // passes the refusal on unchanged.
    DecodeSeries(mistyped);
  } catch (const SeriesCodeError& error) {
    checkRefusal = error.what();
  }
  const std::string own = Joined(OwnAnswers(kIntegers, 2), ';');
  const std::string text = mistyped + " 2;" + own + "\n" + ints + ";2;" + own + "\n" + mistyped +
                           ";2;" + own + "\n" + "Иванов;x;" + own + "\n" + ints + " 2;" + own +
                           ";1;2\n" + ints + " 2;\"" + own + "\n" + ints + " 2,99999,99999\n" +
                           ints + " 2;" + own + ";;\n" + ints + " 2,1,5,2,3,4,5,6,7,8,9,10,11,12\n";
  const std::vector<MarkedLine> marked = MarkLines(text, MarkScale{}, ReplayCards);
  std::vector<std::pair<int, std::string>> faults;
  for (const MarkedLine& line : marked)
    if (!line.read) faults.emplace_back(line.lineNumber, line.remark);
  const std::vector<std::pair<int, std::string>> expected = {
      {1, checkRefusal},
      {3, checkRefusal},
      {4, "В «Иванов» нет номера карточки: наберите его после кода серии через пробел"},
      {5, "Ответов в строке: 14, а на карточке их 12"},
      {6, "Кавычка не закрыта"},
      {9,
       "Ответов в строке: 13, а на карточке их 12 (в строке через запятую дроби с запятой "
       "берите в кавычки: \"2,5\")"},
  };
  EXPECT_EQ(faults, expected);
  std::string report;
  for (const auto& [number, why] : expected)
    report += "Строка " + std::to_string(number) + ": " + why + "\n";
  EXPECT_EQ(FaultReport(marked), report);
  ASSERT_EQ(marked.size(), 9u);
  EXPECT_EQ(marked[1].result.score, 12);
  // Two wrong answers and ten missing ones still make a line that is read, with a score of 0.
  EXPECT_EQ(marked[6].result.score, 0);
  EXPECT_EQ(marked[7].result.score, 12);
  // A line that was not read keeps its number and its remark, and the six columns between them
  // stay empty.
  EXPECT_EQ(MarkedLinesCsv({&marked[2], 1}),
            "Строка;Код серии;Карточка;Верно (из 12);Оценка;"
            "Неверно;Без ответа;Замечание\r\n"
            "3;;;;;;;" +
                QuotedCsv(checkRefusal) + "\r\n");
}

TEST(MarkLines, EachSeriesIsReplayedOnceUpToItsHighestCard) {
  std::vector<std::tuple<std::string, std::int32_t, std::int32_t>> replays;
  // Stands in for the replay, notes each range asked for and passes the call on, so the marking
  // still gets real cards.
  const CardReplay counting = [&](const Series& series, std::int32_t from, std::int32_t to) {
    replays.emplace_back(EncodeSeries(series), from, to);
    return ReplayCards(series, from, to);
  };
  std::string text;
  // The highest card comes first and the others out of order, so the range cannot simply follow
  // the last line read.
  for (const std::int32_t card : {40, 7, 19})
    text += QrPayload(kIntegers, card) + ";" + Joined(OwnAnswers(kIntegers, card), ';') + "\n";
  text += QrPayload(kDecimals, 6) + ";" + Joined(OwnAnswers(kDecimals, 6), ';') + "\n";
  const std::vector<MarkedLine> marked = MarkLines(text, MarkScale{}, counting);
  ASSERT_EQ(marked.size(), 4u);
  for (const MarkedLine& line : marked) EXPECT_EQ(line.result.score, 12) << line.lineNumber;
  // Both lists are sorted because the order in which the series are replayed is not part of what
  // is checked.
  std::sort(replays.begin(), replays.end());
  std::vector<std::tuple<std::string, std::int32_t, std::int32_t>> expected = {
      {EncodeSeries(kIntegers), 1, 40}, {EncodeSeries(kDecimals), 5, 6}};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(replays, expected);
}

TEST(MarkLines, TheScaleGivesTheMarks) {
  std::vector<std::string> answers = OwnAnswers(kIntegers, 1);
  // Two blanks leave a score of 10, which is a 4 on the default scale but only a 3 where a 4 needs
  // 11.
  answers[0] = answers[5] = "";
  const std::string text = QrPayload(kIntegers, 1) + ";" + Joined(answers, ';');
  EXPECT_EQ(MarkLines(text, MarkScale{}, ReplayCards).at(0).result.mark, 4);
  EXPECT_EQ(MarkLines(text, MarkScale{12, 11, 10}, ReplayCards).at(0).result.mark, 3);
}

// A file saved by a spreadsheet on Russian Windows is Windows-1251: its header is passed
// over and its words are quoted as the letters they are.
TEST(MarkLines, AWindows1251FileIsReadAsItsLetters) {
  std::vector<std::string> answers = OwnAnswers(kIntegers, 1);
  // These bytes are not valid UTF-8: E4 would have to be followed by a continuation byte, and E2
  // is not one.
  answers[3] = "\xE4\xE2\xE0";                                             // «два»
  const std::string bytes = "\xCA\xEE\xE4;\xCE\xF2\xE2\xE5\xF2\xFB\r\n" +  // «Код;Ответы»
                            QrPayload(kIntegers, 1) + ";" + Joined(answers, ';') + "\r\n";
  const std::vector<MarkedLine> marked = MarkLines(bytes, MarkScale{}, ReplayCards);
  ASSERT_EQ(marked.size(), 1u);
  EXPECT_EQ(marked[0].lineNumber, 2);
  EXPECT_EQ(marked[0].result.score, 11);
  EXPECT_TRUE(marked[0].remark.starts_with("ответ 4 «два»: ")) << marked[0].remark;
}

}  // namespace
}  // namespace vertikon
