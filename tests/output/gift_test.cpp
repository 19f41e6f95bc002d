#include "gift.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <filesystem>
#include <sstream>

#include "export_cards.h"
#include "file_helpers.h"
#include "integer_text.h"

namespace vertikon {
namespace {

using testing::LineText;
using testing::PaneAnswerWithPoint;

const std::filesystem::path kNodeModules =
    std::filesystem::path(VERTIKON_NPM_PREFIX) / "node_modules";

// Why gift-pegjs cannot read the files back here, or "" when it can. ctest's
// gift_parser_install puts it into the build folder; only a machine without npm or node
// goes without it.
std::string ParserMissing() {
  if (QStandardPaths::findExecutable("node").isEmpty() ||
      QStandardPaths::findExecutable("npm").isEmpty())
    return "node or npm is missing, so gift-pegjs is not installed: GIFT is not read back";
  return "";
}

// The lines gift_read_back.js prints for a GIFT file: what gift-pegjs, a parser written by
// others, read in it.
std::vector<std::string> ReadBackByGiftPegjs(const std::string& gift) {
  EXPECT_TRUE(std::filesystem::exists(kNodeModules / "gift-pegjs" / "package.json"))
      << "gift-pegjs is not in " << kNodeModules << "; ctest's gift_parser_install puts it there";
  testing::TempFolder folder;
  const std::string file = folder / "cards.gift";
  testing::WriteFile(file, gift);
  QProcess node;
  node.start("node", {VERTIKON_GIFT_READ_BACK, QString::fromStdString(kNodeModules.string()),
                      QString::fromStdString(file)});
  EXPECT_TRUE(node.waitForFinished(120000));
  EXPECT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
  std::vector<std::string> lines;
  std::istringstream out(node.readAllStandardOutput().toStdString());
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  return lines;
}

std::string Joined(std::initializer_list<std::string> fields) {
  std::string line;
  for (const std::string& field : fields) line += (line.empty() ? "" : "\t") + field;
  return line;
}

// What gift-pegjs should read in a series' file: its category, then a numerical question
// for every sound example, exactly marked, its stem the card's header and the example's line.
void AppendExpected(std::vector<std::string>& lines, const SeriesExport& series) {
  lines.push_back(Joined({"Category", CategoryPath(series)}));
  for (const Card& card : series.cards) {
    const auto examples = ExampleLines(card);
    for (int position = 1; position <= kSlotCount; ++position) {
      if (!card.At(position).sound) continue;
      const std::string stem = CardHeader(card) + " " +
                               LineText(examples[static_cast<std::size_t>(position - 1)]) + " =";
      lines.push_back(Joined({"Numerical", ExampleQuestionName(card, position), stem,
                              PaneAnswerWithPoint(card.At(position)), "0"}));
    }
  }
}

// The answers of every card of every kind, number type and maximum and of a sample of
// 1000 cards of the whole space; one file, a category for each series.
TEST(Gift, GiftPegjsReadsBackEveryAnswerOfTheAnswersPane) {
  if (const std::string missing = ParserMissing(); !missing.empty()) GTEST_SKIP() << missing;
  std::string gift;
  std::vector<std::string> expected;
  for (const SeriesExport& series : testing::EveryCombinationAndSample()) {
    gift += Gift(series);
    AppendExpected(expected, series);
  }
  const std::vector<std::string> read = ReadBackByGiftPegjs(gift);
  ASSERT_EQ(read.size(), expected.size());
  for (std::size_t i = 0; i < read.size(); ++i) ASSERT_EQ(read[i], expected[i]) << "question " << i;
}

TEST(Gift, AnExampleThatIsNotSoundHasNoQuestion) {
  if (const std::string missing = ParserMissing(); !missing.empty()) GTEST_SKIP() << missing;
  SeriesExport series = testing::ExportOf(
      testing::SeriesFrom(kMultiplicationDivision, 10000, NumberType::DecimalFractions, 3, 8), 3,
      3);
  series.cards[0].examples[11].sound = false;
  std::vector<std::string> expected;
  AppendExpected(expected, series);
  ASSERT_EQ(expected.size(), 12U);
  EXPECT_EQ(ReadBackByGiftPegjs(Gift(series)), expected);
}

// Every special character, alone and in company, reads back as itself.
TEST(GiftEscaping, SpecialCharactersReadBackAsThemselves) {
  EXPECT_EQ(GiftEscaped("a~b=c#d{e}f:g\\h"), "a\\~b\\=c\\#d\\{e\\}f\\:g\\\\h");
  if (const std::string missing = ParserMissing(); !missing.empty()) GTEST_SKIP() << missing;
  const std::string special = "~=#{}:\\ 12 : 4 = 3; {1:NUMERICAL:=5:0} ::x:: #y";
  const std::string gift =
      "::" + GiftEscaped(special) + ":: " + GiftEscaped(special) + " \\= {#-1.5:0}\n\n";
  EXPECT_EQ(ReadBackByGiftPegjs(gift),
            std::vector<std::string>{Joined({"Numerical", special, special + " =", "-1.5", "0"})});
}

}  // namespace
}  // namespace vertikon
