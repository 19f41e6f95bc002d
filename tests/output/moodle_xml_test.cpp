/*
 * Writes series of cards as Moodle XML, reads the result back with ReadMoodleXml and compares it
 * with the answers and example lines of the cards it came from. The flag separateExamples chooses
 * between two forms: one cloze question per card, or one numerical question per example. In both
 * forms a category question comes first, so the cards' questions start at index 1. The two large
 * tests walk the same set of series and collect their documents, which xmllint then checks in one
 * run. The remaining tests look at single rules: an example that is not sound, the category path,
 * the file filters, number format and escaping.
 */
#include "moodle_xml.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "export_cards.h"
#include "file_helpers.h"
#include "gift.h"
#include "integer_text.h"
#include "moodle_reader.h"

namespace vertikon {
namespace {

using testing::EveryCombinationAndSample;
using testing::LineText;
using testing::NumericalBlanks;
using testing::PaneAnswerWithPoint;
using testing::ReadMoodleXml;
using testing::ReadQuestion;
using testing::ReadQuiz;

// The question text without its tags and with the references Moodle's text shows decoded.
std::string VisibleText(const std::string& html) {
  // A tag's brackets are dropped with it, because the flag is set before the character is appended
  // and cleared after: "<b>1) 2</b>" becomes "1) 2".
  std::string text;
  bool inTag = false;
  for (const char c : html) {
    if (c == '<') inTag = true;
    if (!inTag) text += c;
    if (c == '>') inTag = false;
  }
  // The ampersand is decoded last. Done first, it would turn "&amp;lt;" into "&lt;" and the next
  // step into "<", though the text shows "&lt;".
  const std::vector<std::pair<std::string, std::string>> references = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&#123;", "{"}, {"&#125;", "}"}, {"&amp;", "&"}};
  for (const auto& [reference, character] : references)
    for (std::size_t at; (at = text.find(reference)) != std::string::npos;)
      text.replace(at, reference.size(), character);
  return text;
}

// Each file checked by xmllint, well-formed and valid against our schema of the subset.
void ExpectValidMoodleXml(const std::vector<std::string>& documents) {
  // Skipping returns from this helper alone and marks the whole test as skipped. The tests
  // therefore call it as their last step, when their own comparisons have already run.
  if (QStandardPaths::findExecutable("xmllint").isEmpty())
    GTEST_SKIP() << "xmllint is missing (Debian package libxml2-utils)";
  // Lives to the end of the function, so the files are still there while xmllint reads them.
  testing::TempFolder folder;
  QStringList arguments = {"--noout", "--schema", VERTIKON_MOODLE_XSD};
  for (std::size_t i = 0; i < documents.size(); ++i) {
    // Numbered by position, so a message from xmllint leads back to the document.
    const std::string file = folder / ("series" + IntToStr(static_cast<std::int64_t>(i)) + ".xml");
    testing::WriteFile(file, documents[i]);
    arguments << QString::fromStdString(file);
  }
  QProcess xmllint;
  xmllint.start("xmllint", arguments);
  // The exit code means something only after the process has ended, hence the ASSERT.
  ASSERT_TRUE(xmllint.waitForFinished(120000));
  const std::string errors = xmllint.readAllStandardError().toStdString();
  EXPECT_EQ(xmllint.exitCode(), 0) << errors.substr(0, 4000);
}

std::string CardIdNumber(const SeriesExport& series, const Card& card) {
  // Card 12 of series 3KX7M gives "3KX7M-12". A separate question adds its example, as in
  // "3KX7M-12-5".
  return series.code + "-" + IntToStr(card.number);
}

// The cards' questions after the category, as Moodle would import them.
void ExpectCategoryFirst(const ReadQuiz& quiz, const SeriesExport& series) {
  // A failed ASSERT leaves just this helper and not the test, so the two large tests assert the
  // number of questions themselves before they index.
  ASSERT_EQ(quiz.error, "");
  ASSERT_FALSE(quiz.questions.empty());
  EXPECT_EQ(quiz.questions[0].type, "category");
  EXPECT_EQ(quiz.questions[0].category, CategoryPath(series));
}

void ExpectClozeOfCard(const ReadQuestion& question, const SeriesExport& series, const Card& card) {
  SCOPED_TRACE(series.code + " card " + IntToStr(card.number));
  EXPECT_EQ(question.type, "cloze");
  EXPECT_EQ(question.name, QuestionName(card));
  EXPECT_EQ(question.idnumber, CardIdNumber(series, card));
  std::string rest;
  // Splits the question text into its blanks and, in rest, what surrounds them. Both halves are
  // checked below.
  const auto blanks = NumericalBlanks(question.text, rest);
  // What is left outside the blanks can open none: no brace survives as such.
  EXPECT_EQ(rest.find_first_of("{}"), std::string::npos) << rest;
  const auto lines = ExampleLines(card);
  // Asks for a blank at every position, so this helper suits cards whose examples are all sound.
  ASSERT_EQ(blanks.size(), static_cast<std::size_t>(kSlotCount)) << question.text;
  // The header runs straight into the first line, since removing the paragraph tags leaves no
  // space. Each line ends with " = ", where its blank was cut out.
  std::string expected = CardHeader(card);
  for (int position = 1; position <= kSlotCount; ++position) {
    const auto& blank = blanks[static_cast<std::size_t>(position - 1)];
    EXPECT_EQ(blank.answer, PaneAnswerWithPoint(card.At(position))) << "example " << position;
    EXPECT_EQ(blank.weight, "1");
    EXPECT_EQ(blank.tolerance, "0");
    expected += LineText(lines[static_cast<std::size_t>(position - 1)]) + " = ";
  }
  EXPECT_EQ(VisibleText(rest), expected);
}

TEST(MoodleXml, EveryCardIsAClozeQuestionWhoseBlanksHoldTheAnswersPane) {
  const std::vector<SeriesExport> all = EveryCombinationAndSample();
  std::vector<std::string> documents;
  for (const SeriesExport& series : all) {
    documents.push_back(MoodleXml(series));
    const ReadQuiz quiz = ReadMoodleXml(documents.back());
    ExpectCategoryFirst(quiz, series);
    // One question for each card, and one more for the category.
    ASSERT_EQ(quiz.questions.size(), series.cards.size() + 1);
    for (std::size_t i = 0; i < series.cards.size(); ++i)
      ExpectClozeOfCard(quiz.questions[i + 1], series, series.cards[i]);
  }
  ExpectValidMoodleXml(documents);
}

TEST(MoodleXml, TwelveSeparateQuestionsAreNumericalAndExactlyMarked) {
  std::vector<SeriesExport> all = EveryCombinationAndSample();
  std::vector<std::string> documents;
  // Taken by reference to non-const because the flag is changed in place before writing.
  for (SeriesExport& series : all) {
    series.separateExamples = true;
    documents.push_back(MoodleXml(series));
    const ReadQuiz quiz = ReadMoodleXml(documents.back());
    ExpectCategoryFirst(quiz, series);
    // With twelve examples a card, three cards give 3 × 12 + 1 = 37 questions.
    ASSERT_EQ(quiz.questions.size(), series.cards.size() * kSlotCount + 1);
    // Starts past the category and runs on across the cards of the series.
    std::size_t next = 1;
    for (const Card& card : series.cards) {
      const auto lines = ExampleLines(card);
      for (int position = 1; position <= kSlotCount; ++position) {
        const ReadQuestion& question = quiz.questions[next++];
        SCOPED_TRACE(question.name);
        EXPECT_EQ(question.type, "numerical");
        EXPECT_EQ(question.name, ExampleQuestionName(card, position));
        EXPECT_EQ(question.idnumber, CardIdNumber(series, card) + "-" + IntToStr(position));
        EXPECT_EQ(question.answer, PaneAnswerWithPoint(card.At(position)));
        EXPECT_EQ(question.fraction, "100");
        EXPECT_EQ(question.tolerance, "0");
        // The stem ends in " =" without a trailing space, unlike the cloze text, where a blank
        // follows it.
        EXPECT_EQ(
            VisibleText(question.text),
            CardHeader(card) + LineText(lines[static_cast<std::size_t>(position - 1)]) + " =");
      }
    }
  }
  ExpectValidMoodleXml(documents);
}

// A card with example 5 a generator fault: its error line stands without a blank, and it
// has no question of its own.
TEST(MoodleXml, AnExampleThatIsNotSoundHasNoBlankAndNoQuestion) {
  SeriesExport series =
      testing::ExportOf(testing::SeriesFrom(kDivision, 1000, NumberType::Integers, 7, 99), 7, 7);
  // Index 4 is position 5, as positions count from 1.
  series.cards[0].examples[4].sound = false;
  const Card& card = series.cards[0];

  std::string rest;
  const ReadQuiz cloze = ReadMoodleXml(MoodleXml(series));
  ASSERT_EQ(cloze.questions.size(), 2U);
  const auto blanks = NumericalBlanks(cloze.questions[1].text, rest);
  ASSERT_EQ(blanks.size(), 11U);
  // The blanks close up: indexes 0 to 3 are examples 1 to 4, and index 4 is already example 6.
  EXPECT_EQ(blanks[4].answer, PaneAnswerWithPoint(card.At(6)));
  // The error line is followed at once by the number of example 6, so neither an equals sign nor a
  // blank stands after it.
  EXPECT_NE(VisibleText(rest).find(LineText(ExampleLines(card)[4]) + "6)"), std::string::npos)
      << VisibleText(rest);

  series.separateExamples = true;
  const ReadQuiz separate = ReadMoodleXml(MoodleXml(series));
  // The category and eleven sound examples. With the category at index 0, example 4 is at index 4
  // and example 6 follows at index 5.
  ASSERT_EQ(separate.questions.size(), 12U);
  EXPECT_EQ(separate.questions[4].name, ExampleQuestionName(card, 4));
  EXPECT_EQ(separate.questions[5].name, ExampleQuestionName(card, 6));
}

TEST(MoodleXml, CategoryNamesTheKindTheNumbersAndTheSeries) {
  // Has no cards: the path is made from the kind, the maximum, the number type and the code.
  SeriesExport series;
  series.code = "3KX7M";
  const struct {
    OperationKind kind;
    std::int32_t maxNumber;
    NumberType numberType;
    const char* path;
  } cases[] = {
      {kAllOperations, 1000000, NumberType::Integers,
       "$course$/Вертикон/Все действия, числа до 1 000 000, серия 3KX7M"},
      {kDivision, 1000, NumberType::DecimalFractions,
       "$course$/Вертикон/Деление, десятичные дроби до 1 000, серия 3KX7M"},
      {kAddition, 100, NumberType::Integers,
       "$course$/Вертикон/Сложение, числа до 100, серия 3KX7M"},
  };
  for (const auto& c : cases) {
    series.kind = c.kind;
    series.maxNumber = c.maxNumber;
    series.numberType = c.numberType;
    EXPECT_EQ(CategoryPath(series), c.path);
  }
}

TEST(MoodleXml, TheSaveDialogOffersTheQuestionBankFormats) {
  EXPECT_EQ(FileFilter(kMoodleXmlFileType), "Вопросы в формате Moodle XML (*.xml)");
  EXPECT_EQ(FileFilter(kGiftFileType), "Вопросы в формате GIFT (*.gift)");
}

TEST(MoodleXml, NumbersAreWrittenWithAPointAndAnAsciiMinus) {
  // A Decimal counts thousandths: -3250 is -3.25 with its trailing zero dropped, and 5 is 0.005.
  // The zeros of a whole number stay, as in 1000000.
  EXPECT_EQ(PlatformNumber(Decimal{-3250}), "-3.25");
  EXPECT_EQ(PlatformNumber(Decimal{5}), "0.005");
  EXPECT_EQ(PlatformNumber(Decimal::Whole(1000000)), "1000000");
  EXPECT_EQ(PlatformNumber(Decimal{}), "0");
}

// Nothing a card holds can write these characters today; what the writer is given is still
// escaped, each in the way its place needs.
TEST(MoodleXmlEscaping, MarkupBracesAndCdataEndsAreEscapedWhereverTheyStand) {
  // Holds what is special in each place: markup characters for XML, a complete blank for the cloze
  // text, "]]>" for CDATA and a slash for the category path.
  const std::string hostile = "a<b && c>d {1:NUMERICAL:=5:0} ]]> /";

  ExampleLine line;
  line.runs = {{"1) " + hostile, kBoldItalic}, {" : ", kBold}, {"x", kRegular}};
  CardExample example;
  example.result = Decimal::Whole(-7);
  // Braces from the text become numeric references, while the writer's own blank keeps real ones,
  // so the line holds a single blank. Bold italic nests its two tags, and the regular run gets
  // none.
  EXPECT_EQ(ExampleHtml(line, example),
            "<p><b><i>1) a&lt;b &amp;&amp; c&gt;d &#123;1:NUMERICAL:=5:0&#125; ]]&gt; /</i></b>"
            "<b> : </b>x = {1:NUMERICAL:=-7:0}</p>");

  // An end mark is split after its two brackets: one section closes behind "]]" and the next opens
  // with ">". Two marks therefore make three sections, and the reader joins them again.
  EXPECT_EQ(CdataSection("a]]>b]]>"), "<![CDATA[a]]]]><![CDATA[>b]]]]><![CDATA[>]]>");
  const ReadQuiz cdata =
      ReadMoodleXml("<quiz><question type=\"cloze\"><questiontext><text>" + CdataSection(hostile) +
                    "</text></questiontext>" + "</question></quiz>");
  ASSERT_EQ(cdata.error, "");
  EXPECT_EQ(cdata.questions.at(0).text, hostile);

  // The series code stands in element text: the category, and the idnumber of each question.
  SeriesExport series =
      testing::ExportOf(testing::SeriesFrom(kAddition, 100, NumberType::Integers, 1, 5), 1, 1);
  series.code = hostile;
  const std::string xml = MoodleXml(series);
  const ReadQuiz quiz = ReadMoodleXml(xml);
  ExpectCategoryFirst(quiz, series);
  // The slash of the code is doubled, because a single one separates the levels of a Moodle
  // category. The other characters come back unchanged once the XML is decoded.
  EXPECT_EQ(quiz.questions[0].category,
            "$course$/Вертикон/Сложение, числа до 100, серия a<b && c>d {1:NUMERICAL:=5:0} ]]> //");
  // The idnumber is not a path, so its slash stays single.
  EXPECT_EQ(quiz.questions.at(1).idnumber, hostile + "-1");
  ExpectValidMoodleXml({xml});
}

}  // namespace
}  // namespace vertikon
