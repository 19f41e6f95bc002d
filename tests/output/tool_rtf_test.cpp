// vertikon-cards writes .rtf files with the writer the window saves with, so the same
// cards give the same bytes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "file_helpers.h"
#include "generated_cards.h"
#include "rtf_writer.h"

namespace vertikon {
namespace {

TEST(ToolRtf, SameBytesAsTheWriterGivesForTheSameCards) {
  // Both number types are run, each in a new folder, so a file left by the first pass can't
  // satisfy the second.
  for (const auto& [numbers, numberType] : {std::pair{"integers", NumberType::Integers},
                                            std::pair{"decimals", NumberType::DecimalFractions}}) {
    testing::TempFolder folder;
    const std::string cards = folder / "карточки.rtf";
    // The capitals check that the suffix is recognised whatever its case.
    const std::string answers = folder / "ответы.RTF";
    const std::string command = std::string(VERTIKON_CARDS_TOOL) +
                                " --kind 3 --first 7 --last 19 --max 10000 --seed 99 --numbers " +
                                numbers + " --cards '" + cards + "' --answers '" + answers + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    // Kind, range, maximum, seed 99 and number type must match the command line above; another
    // seed would give other cards.
    testing::GeneratedCards run;
    testing::Generate(run, 3, 7, 19, "10000", 99, numberType);
    EXPECT_EQ(testing::ReadFile(cards), WriteRtf(run.cards.Content())) << numbers;
    EXPECT_EQ(testing::ReadFile(answers), WriteRtf(run.answers.Content())) << numbers;
  }
}

TEST(ToolRtf, OtherNamesStayPlainText) {
  testing::TempFolder folder;
  const std::string cards = folder / "cards.txt";
  // In "a.rtf.txt" the last suffix decides, so the inner ".rtf" must not select RTF.
  const std::string command = std::string(VERTIKON_CARDS_TOOL) + " --seed 1 --cards '" + cards +
                              "' --answers '" + (folder / "a.rtf.txt") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  // rfind with position 0 can match only at the start, so 0 means the file begins with this text;
  // an RTF file would begin with "{\rtf".
  EXPECT_EQ(testing::ReadFile(cards).rfind("Вариант 1.1.\n", 0), 0u);
  EXPECT_EQ(testing::ReadFile(folder / "a.rtf.txt").rfind("1.1.\n", 0), 0u);
}

}  // namespace
}  // namespace vertikon
