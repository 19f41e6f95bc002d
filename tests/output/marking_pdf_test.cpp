// The results of a work on paper, read back with pdftotext -bbox: every student's row, the
// text at its size (never below 9 pt), the header on every page, nothing off the page, and
// the page turned to landscape when a long name makes the table wide. The same pages go to
// a printer.

#include "marking_pdf.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <set>
#include <string>

#include "file_helpers.h"
#include "pdf_words.h"
#include "qt_application.h"
#include "series_code.h"

namespace vertikon {
namespace {

using testing::Page;

// In points, the unit of pdftotext -bbox. It is compared with the height of a word's box, not with
// a font size read from the PDF.
constexpr double kSmallestWord = 9;

// 73 letters of the widest kind: what a careless import can leave in a name.
const std::string kWideName = "Петров " + [] {
  // Appended as strings because "Ж" takes two bytes in UTF-8, so the std::string constructor that
  // repeats a single char cannot build it. "Петров", a space and 66 letters make 73 characters in
  // 145 bytes.
  std::string letters;
  for (int i = 0; i < 66; ++i) letters += "Ж";
  return letters;
}();

// Every student named by a word of their own ("Ученик7") so that each row can be found.
WorkResults ClassOf(int students, const std::vector<Card>& cards, const std::string& extraName) {
  // Student i gets cards[i - 1] by pointer, so the vector must hold at least as many cards as
  // there are students and must stay alive while the work is tallied.
  std::vector<WorkCard> work;
  for (int i = 1; i <= students; ++i) {
    WorkCard card{
        "Ученик" + std::to_string(i) + " Иванов", i, &cards[static_cast<std::size_t>(i - 1)], {}};
    // Mixes three states of marking: students 1 and 5 have everything wrong, 2 and 4 everything
    // right, and 3 and 6 keep the marks a new WorkCard starts with.
    if (i % 3 != 0) card.saved.fill(i % 2 == 0 ? ItemMark::Right : ItemMark::Wrong);
    work.push_back(card);
  }
  // The extra student comes last, with the next number and a null card, so the table also gets a
  // row that has no card behind it.
  if (!extraName.empty()) work.push_back({extraName, students + 1, nullptr, {}});
  return TallyWork("6Б — Деление, 26.12.2026", work, MarkScale{});
}

std::vector<Page> PagesOf(const std::string& pdf, const std::string& name) {
  // The name becomes a file in the shared temporary folder and part of a single-quoted shell word,
  // so it must hold no quote, and files in use together need different names.
  const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
  testing::WriteFile(path, pdf);
  const std::vector<Page> pages = testing::ReadPages(
      testing::RunCommand("pdftotext -bbox '" + path.string() + "' - 2>/dev/null"));
  // RunCommand has read the output to its end by now, so pdftotext no longer needs the file.
  std::filesystem::remove(path);
  return pages;
}

struct Layout {
  // Serves as the suffix of the test's name and as the PDF's file name, so it must keep to the
  // letters and digits that GoogleTest accepts.
  const char* name;
  int students;
  std::string extraName;
  bool landscape;
  int pages;  // at least
};

class MarkingPdfTest : public ::testing::TestWithParam<Layout> {
 protected:
  void SetUp() override { testing::EnsureApplication(); }
  // Cards 1 to 90, enough for the largest class in the list below. This member is initialised
  // before SetUp runs, so replaying cards must not depend on the Qt application.
  const std::vector<Card> cards_ =
      ReplayCards(Series{kDivision, 1000, 1, 7, kDrawsVersion, NumberType::Integers}, 1, 90);
};

TEST_P(MarkingPdfTest, EveryRowIsThereAtItsSizeUnderTheHeaderOfItsPage) {
  const Layout& layout = GetParam();
  const WorkResults results = ClassOf(layout.students, cards_, layout.extraName);
  const std::vector<Page> pages = PagesOf(MarkingPdf(results), std::string(layout.name) + ".pdf");
  // Also guards the loop below, which would check nothing if pdftotext had given no pages.
  ASSERT_GE(pages.size(), static_cast<std::size_t>(layout.pages));
  // Gathered over the whole PDF, since a student may stand on any of its pages.
  std::set<std::string> words;
  for (const Page& page : pages) {
    EXPECT_EQ(page.width > page.height, layout.landscape) << page.width << " × " << page.height;
    bool header = false;
    bool rows = false;
    for (const testing::Word& word : page.words) {
      words.insert(word.text);
      header = header || word.text == "Оценка";
      rows = rows || word.text.starts_with("Ученик");
      EXPECT_GE(word.yMax - word.yMin, kSmallestWord) << word.text;
      EXPECT_GE(word.xMin, 0) << word.text;
      EXPECT_GE(word.yMin, 0) << word.text;
      EXPECT_LE(word.xMax, page.width) << word.text;
      EXPECT_LE(word.yMax, page.height) << word.text;
    }
    // Works both ways: a page with students needs the column title, and a page without students,
    // such as one that holds just the tallies, must not have it.
    EXPECT_EQ(header, rows) << "a page of the table without its header";
  }
  // Whole words are looked up, so "Ученик7" is not satisfied by "Ученик77".
  for (int i = 1; i <= layout.students; ++i)
    EXPECT_TRUE(words.contains("Ученик" + std::to_string(i))) << i;
  // pdftotext splits text at spaces, so just the first word of the name is sought. A name without
  // a space is taken whole, because substr accepts npos as its length.
  for (const CaseTally& tally : results.cases)
    EXPECT_TRUE(words.contains(tally.name.substr(0, tally.name.find(' ')))) << tally.name;
}

INSTANTIATE_TEST_SUITE_P(Classes, MarkingPdfTest,
                         ::testing::Values(Layout{"OneClassOnOnePortraitPage", 27, "", false, 1},
                                           Layout{"ALongClassOverPagesWithTheHeaderRepeated", 90,
                                                  "", false, 2},
                                           Layout{"AWideNameTurnsThePage", 27, kWideName, true, 1}),
                         [](const auto& each) { return std::string(each.param.name); });

TEST(MarkingPrintTest, ThePrinterGetsTheSamePages) {
  testing::EnsureApplication();
  const std::vector<Card> cards =
      ReplayCards(Series{kDivision, 1000, 1, 7, kDrawsVersion, NumberType::Integers}, 1, 27);
  const WorkResults results = ClassOf(27, cards, kWideName);
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "printed.pdf";
  // The printer starts as A4 with no orientation set here. The wide name has to make
  // PrintMarkingResults turn the page itself, which the last expectation of the loop confirms.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path.string()));
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  PrintMarkingResults(printer, results);
  // Read while the printer object still exists, so the file must be complete by the time
  // PrintMarkingResults returns.
  const std::string printed = testing::ReadFile(path);
  std::filesystem::remove(path);
  const std::vector<Page> onPaper = PagesOf(printed, "printed-read.pdf");
  const std::vector<Page> saved = PagesOf(MarkingPdf(results), "saved.pdf");
  ASSERT_EQ(onPaper.size(), saved.size());
  for (std::size_t i = 0; i < saved.size(); ++i) {
    // The counts must agree before the words are compared by index.
    ASSERT_EQ(onPaper[i].words.size(), saved[i].words.size()) << "page " << i + 1;
    for (std::size_t w = 0; w < saved[i].words.size(); ++w)
      EXPECT_EQ(onPaper[i].words[w].text, saved[i].words[w].text);
    EXPECT_GT(onPaper[i].width, onPaper[i].height);
  }
}

}  // namespace
}  // namespace vertikon
