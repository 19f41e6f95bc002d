// «Разбор»: the worst cases of a work, each with an example of it from the class's cards
// worked out, as a PDF read back with pdftotext.

#include "analysis_pdf.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "card_notation.h"
#include "file_helpers.h"
#include "pdf_words.h"
#include "qt_application.h"
#include "series_code.h"
#include "sheets_layout.h"
#include "slot_names.h"

namespace vertikon {
namespace {

using Saved = std::array<std::optional<ItemMark>, kSlotCount>;

Saved AllRightBut(std::initializer_list<int> wrongPositions) {
  Saved saved;
  saved.fill(ItemMark::Right);
  for (const int position : wrongPositions)
    saved[static_cast<std::size_t>(position - 1)] = ItemMark::Wrong;
  return saved;
}

TEST(Analysis, NamesTheWorstCasesEachWithAnExampleOfItWorkedOut) {
  testing::EnsureApplication();
  const Series series{kDivision, 100, 1, 11};
  const std::vector<Card> cards = ReplayCards(series, 1, 3);
  std::vector<WorkCard> work = {{"А", 1, &cards[0], AllRightBut({2, 5})},
                                {"Б", 2, &cards[1], AllRightBut({})},
                                {"В", 3, &cards[2], {}}};
  const WorkResults results = TallyWork("Деление", work, MarkScale{});
  const std::vector<WorkedCase> worst = WorstCases(results, cards);
  std::vector<std::string> wrongCases;
  for (const CaseTally& tally : results.cases)
    if (tally.wrong > 0) wrongCases.push_back(tally.name);
  ASSERT_EQ(worst.size(), wrongCases.size());
  ASSERT_FALSE(worst.empty());
  for (std::size_t i = 0; i < worst.size(); ++i) {
    EXPECT_EQ(worst[i].tally.name, wrongCases[i]);
    // The example is the first of its case on the class's cards, with its own answer.
    bool found = false;
    for (const Card& card : cards)
      for (int position = 1; position <= kSlotCount && !found; ++position)
        if (SpecialCaseName(card, card.At(position)) == worst[i].tally.name) {
          EXPECT_EQ(worst[i].answer, AnswerText(card.At(position)));
          EXPECT_NE(worst[i].example.find(ValueText(Abs(card.At(position).second))),
                    std::string::npos);
          found = true;
        }
    EXPECT_TRUE(found);
  }

  QTemporaryDir folder;
  const std::string path = folder.filePath(QStringLiteral("разбор.pdf")).toStdString();
  std::ofstream(path, std::ios::binary) << AnalysisPdf("Деление, 12.03.2027", worst);
  const std::string text = testing::RunCommand("pdftotext '" + path + "' - 2>/dev/null");
  EXPECT_NE(text.find("Разбор: Деление, 12.03.2027"), std::string::npos) << text;
  for (const WorkedCase& worked : worst) {
    EXPECT_NE(text.find(CaseLine(worked.tally)), std::string::npos) << text;
    EXPECT_NE(text.find("= " + SheetText(worked.answer).toStdString()), std::string::npos) << text;
  }
  // At its size on paper: no word below 9 pt, none off the page.
  for (const testing::Page& page :
       testing::ReadPages(testing::RunCommand("pdftotext -bbox '" + path + "' - 2>/dev/null")))
    for (const testing::Word& word : page.words) {
      EXPECT_GE(word.yMax - word.yMin, 9) << word.text;
      EXPECT_LE(word.xMax, page.width) << word.text;
      EXPECT_LE(word.yMax, page.height) << word.text;
    }
}

}  // namespace
}  // namespace vertikon
