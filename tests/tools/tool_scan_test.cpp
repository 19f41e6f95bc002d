// vertikon-cards --scan on a scan made from its own sheets: a CSV line for every card with
// its student from the journal and its answers' places, a picture of every answer, and the
// pages without a card on the standard error.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tool_fixture.h"

namespace vertikon {
namespace {

namespace fs = std::filesystem;
using testing::Outcome;

// Shared by the rendering and EqualsOf: a PDF point is 1/72 inch, so 150/72 pixels here. With two
// different values the marks and the boxes would no longer be in the same scale.
constexpr int kDpi = 150;
constexpr char kClassFile[] = "Фамилия;Имя\nИванов;Пётр\nПетрова;Анна\nКим;Ли\n";

class ToolScanTest : public testing::ToolTest {
 protected:
  // Takes what stands between the mark and the end of its line. The text must hold the mark, so
  // the caller asserts the run's success first.
  std::string CodeOf(const Outcome& outcome) {
    const std::string mark = "Серия: ";
    const std::size_t at = outcome.err.find(mark);
    return outcome.err.substr(at + mark.size(), outcome.err.find('\n', at) - at - mark.size());
  }

  // Each "=" of the page, in the pixels of a rendering at kDpi.
  std::vector<std::pair<double, double>> EqualsOf(const fs::path& pdf, int page) {
    const fs::path bbox = dir / "bbox.html";
    const std::string command = "pdftotext -bbox -f " + std::to_string(page) + " -l " +
                                std::to_string(page) + " '" + pdf.string() + "' '" + bbox.string() +
                                "'";
    // EXPECT and not ASSERT: a failed ASSERT returns without a value, which a function with a
    // result cannot do.
    EXPECT_EQ(std::system(command.c_str()), 0);
    const std::string text = testing::ReadFile(bbox);
    // Matches a word that is "=" alone; one printed tight against other text would be missed.
    // Static, so the pattern is compiled once.
    static const std::regex equals(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">=</word>)re");
    std::vector<std::pair<double, double>> marks;
    // The centre of each box, from points to pixels: xMin 100 and xMax 106 give 103 * 150 / 72 =
    // 214.6.
    for (std::sregex_iterator it(text.begin(), text.end(), equals), end; it != end; ++it)
      marks.emplace_back((std::stod((*it)[1]) + std::stod((*it)[3])) / 2 * kDpi / 72,
                         (std::stod((*it)[2]) + std::stod((*it)[4])) / 2 * kDpi / 72);
    return marks;
  }
};

// n separators give n + 1 parts, empty ones included: "a;b;" split at ";" is "a", "b" and "". The
// separator must not be empty, or start would never advance.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at - start));
    if (at == std::string::npos) return parts;
    start = at + separator.size();
  }
}

// The first run prints the class's sheets and fills the journal. The page is then rendered,
// scanned with the same journal, and each reported place is held against where the PDF itself has
// its "=".
TEST_F(ToolScanTest, ACardALineWithItsStudentAndEveryAnswersPlaceAndPicture) {
  const fs::path classFile = dir / "7Б.csv";
  std::ofstream(classFile, std::ios::binary) << kClassFile;
  const fs::path pdf = dir / "class.pdf", data = dir / "journal.sqlite";
  const Outcome sheets =
      Run("--kind 4 --max 1000 --first 4 --seed 9 --per-sheet 4 --no-marking-table --class '" +
          classFile.string() + "' --data '" + data.string() + "' --sheets '" + pdf.string() + "'");
  ASSERT_EQ(sheets.exitCode, 0) << sheets.err;
  const std::string code = CodeOf(sheets);
  const fs::path page = dir / "page";
  // -singlefile adds only .png to the name, with no page number. The white picture becomes the
  // second page, the one without a card. Joined by &&, so one failing program fails the assertion.
  ASSERT_EQ(std::system(("pdftoppm -r " + std::to_string(kDpi) + " -png -singlefile '" +
                         pdf.string() + "' '" + page.string() + "' && convert '" + page.string() +
                         ".png' -blur 0x1 '" + page.string() +
                         ".png' && convert -size 600x800 "
                         "xc:white '" +
                         (dir / "blank.png").string() + "'")
                            .c_str()),
            0);

  const fs::path crops = dir / "ответы";
  const Outcome scan = Run("--scan '" + page.string() + ".png' '" + (dir / "blank.png").string() +
                           "' --crops '" + crops.string() + "' --data '" + data.string() + "'");
  // One page without a card is enough for exit code 1, though the cards of the other page are
  // still printed.
  EXPECT_EQ(scan.exitCode, 1);
  EXPECT_EQ(scan.err, "Страница 2: не прочитан ни один код карточки\n");
  std::vector<std::string> lines = Split(scan.out, "\r\n");
  // The header, three cards and the empty part after the last line end.
  ASSERT_EQ(lines.size(), 5U) << scan.out;
  EXPECT_EQ(lines.back(), "");
  EXPECT_EQ(lines[0],
            "Страница;Файл;Код серии;Карточка;Ученик;Ответ 1;Ответ 2;Ответ 3;Ответ 4;Ответ 5;"
            "Ответ 6;Ответ 7;Ответ 8;Ответ 9;Ответ 10;Ответ 11;Ответ 12");
  const std::vector<std::string> students = {"Иванов Пётр", "Петрова Анна", "Ким Ли"};
  std::vector<std::pair<double, double>> equals = EqualsOf(pdf, 1);
  ASSERT_EQ(equals.size(), 36U);
  // Indices into equals, so a mark found twice counts once. With one mark in each of 3 * 12 boxes,
  // a size of 36 means that no two boxes share a mark.
  std::set<std::size_t> boxed;
  for (std::size_t i = 1; i <= 3; ++i) {
    const std::vector<std::string> fields = Split(lines[i], ";");
    // Five columns and twelve answers; asserted because the loop below reads up to fields[16].
    ASSERT_EQ(fields.size(), 17U) << lines[i];
    EXPECT_EQ(fields[0], "1");
    EXPECT_EQ(fields[2], code);
    EXPECT_EQ(fields[3], std::to_string(3 + i));
    EXPECT_EQ(fields[4], students[i - 1]);
    for (std::size_t item = 1; item <= 12; ++item) {
      // Left, top, width and height, in pixels of the scanned picture.
      const std::vector<std::string> box = Split(fields[4 + item], " ");
      ASSERT_EQ(box.size(), 4U) << fields[4 + item];
      const double x = std::stod(box[0]), y = std::stod(box[1]);
      const double width = std::stod(box[2]), height = std::stod(box[3]);
      // Its own "=" just before the blank, and no other.
      std::size_t inside = 0;
      for (std::size_t e = 0; e < equals.size(); ++e) {
        const auto [ex, ey] = equals[e];
        if (ex < x || ex > x + width || ey < y || ey > y + height) continue;
        ++inside;
        boxed.insert(e);
      }
      EXPECT_EQ(inside, 1U) << "card " << fields[3] << " item " << item;
      EXPECT_TRUE(fs::is_regular_file(
          crops / (code + "-" + fields[3] + "-" + std::to_string(item) + ".png")));
    }
  }
  EXPECT_EQ(boxed.size(), 36U);
  // With the 36 names found above, an equal count leaves no room for an extra picture.
  std::size_t pictures = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(crops)) ++pictures;
  EXPECT_EQ(pictures, 36U);

  // All pages read: exit 0, nothing on the standard error.
  const Outcome clean = Run("--scan '" + page.string() + ".png'");
  EXPECT_EQ(clean.exitCode, 0);
  EXPECT_EQ(clean.err, "");
  EXPECT_EQ(Split(clean.out, "\r\n").size(), 5U);
}

// A command line that cannot be carried out exits with 2 and points to the help; a file that
// cannot be read as a scan exits with 1 and does not.
TEST_F(ToolScanTest, BadScansAndOptionsAreRefusedInOneLine) {
  const fs::path text = dir / "notes.txt";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // tool opens it.
  std::ofstream(text) << "VK2";
  struct Case {
    const char* name;
    std::string arguments;
    int exitCode;
    std::string err;
  };
  const std::vector<Case> cases = {
      {"no files", "--scan", 2,
       "vertikon-cards: у параметра --scan нет файлов\n(vertikon-cards --help: справка)\n"},
      {"beside a run", "--scan '" + text.string() + "' --kind 2", 2,
       "vertikon-cards: параметр --kind не сочетается с --scan: карточки берутся по QR-кодам "
       "со скана\n(vertikon-cards --help: справка)\n"},
      {"crops without a scan", "--crops '" + dir.string() + "'", 2,
       "vertikon-cards: параметр --crops действует только вместе с --scan\n(vertikon-cards "
       "--help: справка)\n"},
      {"not a scan", "--scan '" + text.string() + "'", 1,
       "vertikon-cards: Не удалось прочитать скан «" + text.string() +
           "»: это не PDF и не изображение PNG, JPEG или TIFF\n"},
      {"missing", "--scan '" + (dir / "нет.pdf").string() + "'", 1,
       "vertikon-cards: Не удалось прочитать скан «" + (dir / "нет.pdf").string() +
           "»: нет такого файла\n"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Run(c.arguments);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.name;
    EXPECT_EQ(outcome.err, c.err) << c.name;
    EXPECT_EQ(outcome.out, "") << c.name;
  }
}

}  // namespace
}  // namespace vertikon
