// The sheets PDF of vertikon-cards, read back with pdftotext: every card whole in its cell,
// with the pane's lines; the marking table equal to the answers pane; series that replay.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "card_notation.h"
#include "generated_cards.h"
#include "series_code.h"
#include "tool_fixture.h"

namespace vertikon {
namespace {

namespace fs = std::filesystem;
using testing::Outcome;
using testing::ReadFile;

constexpr double kMargin = 28.35;  // 10 mm around the grid

struct Word {
  double xMin, yMin, xMax, yMax;
  std::string text;
};

struct Page {
  double width = 0;
  double height = 0;
  std::vector<Word> words;
};

std::string Unescaped(std::string text) {
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, plain] : entities)
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
      text.replace(at, std::string(entity).size(), plain);
  return text;
}

std::vector<Page> ReadPages(const std::string& bboxHtml) {
  static const std::regex element(
      R"re(<page width="([0-9.]+)" height="([0-9.]+)">|<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::vector<Page> pages;
  for (std::sregex_iterator it(bboxHtml.begin(), bboxHtml.end(), element), end; it != end; ++it) {
    const std::smatch& m = *it;
    if (m[1].matched) {
      pages.push_back({std::stod(m[1]), std::stod(m[2]), {}});
    } else if (!pages.empty()) {
      pages.back().words.push_back(
          {std::stod(m[3]), std::stod(m[4]), std::stod(m[5]), std::stod(m[6]), Unescaped(m[7])});
    }
  }
  return pages;
}

// Words joined into lines, top to bottom, each left to right, words by one blank.
std::vector<std::string> LinesOf(std::vector<Word> words) {
  std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
    return a.yMax + 1 < b.yMax || (std::abs(a.yMax - b.yMax) <= 1 && a.xMin < b.xMin);
  });
  std::vector<std::string> lines;
  double lineBottom = -100;
  for (const Word& word : words) {
    if (std::abs(word.yMax - lineBottom) > 1) {
      lines.emplace_back();
      lineBottom = word.yMax;
    } else {
      lines.back() += ' ';
    }
    lines.back() += word.text;
  }
  return lines;
}

// A straight line the PDF strokes, in points from the page's top left corner.
struct Stroke {
  double x1, y1, x2, y2;
  bool dashed;
};

// The strokes of each page, as pdftocairo writes them to SVG: one path "M x y L x y" each,
// scaled by its transform.
std::vector<std::vector<Stroke>> ReadStrokes(const std::string& svg) {
  static const std::regex path(
      R"re(<page>|<path style="fill:none;([^"]*)" d="M ([-0-9.]+) ([-0-9.]+) L ([-0-9.]+) ([-0-9.]+) "(?: transform="matrix\(([-0-9.]+),0,0,([-0-9.]+),([-0-9.]+),([-0-9.]+)\)")?)re");
  std::vector<std::vector<Stroke>> pages;
  for (std::sregex_iterator it(svg.begin(), svg.end(), path), end; it != end; ++it) {
    const std::smatch& m = *it;
    if (!m[1].matched) {
      pages.emplace_back();
      continue;
    }
    if (pages.empty()) pages.emplace_back();
    const double sx = m[6].matched ? std::stod(m[6]) : 1;
    const double sy = m[7].matched ? std::stod(m[7]) : 1;
    const double tx = m[8].matched ? std::stod(m[8]) : 0;
    const double ty = m[9].matched ? std::stod(m[9]) : 0;
    pages.back().push_back({std::stod(m[2]) * sx + tx, std::stod(m[3]) * sy + ty,
                            std::stod(m[4]) * sx + tx, std::stod(m[5]) * sy + ty,
                            m[1].str().find("stroke-dasharray") != std::string::npos});
  }
  return pages;
}

struct Grid {
  int columns;
  int rows;
};

// The grid of the sheet: upright for portrait, turned for landscape.
Grid GridOf(int perSheet, bool landscape) {
  const std::map<int, Grid> portrait = {
      {1, {1, 1}}, {2, {1, 2}}, {4, {2, 2}}, {6, {2, 3}}, {8, {2, 4}}};
  const Grid grid = portrait.at(perSheet);
  return landscape ? Grid{grid.rows, grid.columns} : grid;
}

struct Cell {
  double left, top, right, bottom;
  bool Holds(const Word& w) const {
    return w.xMin >= left && w.xMax <= right && w.yMin >= top && w.yMax <= bottom;
  }
};

std::vector<Cell> CellsOf(const Page& page, Grid grid) {
  const double width = (page.width - 2 * kMargin) / grid.columns;
  const double height = (page.height - 2 * kMargin) / grid.rows;
  std::vector<Cell> cells;
  for (int row = 0; row < grid.rows; ++row)
    for (int column = 0; column < grid.columns; ++column)
      cells.push_back({kMargin + column * width, kMargin + row * height,
                       kMargin + (column + 1) * width, kMargin + (row + 1) * height});
  return cells;
}

// A card as the panes hold it: its lines in the cards pane, its two answer lines; and the
// card itself, whose answers the marking table shows.
struct PaneCard {
  std::vector<std::string> lines;  // header and 12 examples
  std::string answerHeader;
  std::string answerLine;
  Card card;
};

std::vector<PaneCard> PaneCards(int kind, std::int32_t first, std::int32_t last,
                                const std::string& maximum, std::uint64_t seed,
                                NumberType numberType = NumberType::Integers) {
  testing::GeneratedCards panes;
  testing::Generate(panes, kind, first, last, maximum, seed, numberType);
  const std::vector<std::string> cardLines = panes.cards.Lines();
  const std::vector<std::string> answerLines = panes.answers.Lines();
  const std::vector<Card> replayed = ReplayCards(
      Series{kind, std::stoi(maximum), first, seed, DrawsVersionOf(numberType), numberType}, first,
      last);
  std::vector<PaneCard> cards;
  for (std::size_t i = 0; i < static_cast<std::size_t>(last - first + 1); ++i) {
    cards.push_back({{cardLines.begin() + static_cast<std::ptrdiff_t>(i * 14),
                      cardLines.begin() + static_cast<std::ptrdiff_t>(i * 14 + 13)},
                     answerLines[i * 3],
                     answerLines[i * 3 + 1],
                     replayed[i]});
    EXPECT_EQ(AnswerLine(replayed[i]), cards.back().answerLine);
  }
  return cards;
}

// The marking table's row of a card as pdftotext reads it: "3.125. 12 -5 ...", where an
// example without an answer leaves nothing.
std::string TableRowText(const PaneCard& card) {
  std::string row = card.answerHeader;
  for (const CardExample& example : card.card.examples)
    if (example.sound) row += " " + AnswerText(example);
  return row;
}

struct Layout {
  int perSheet = 6;
  bool landscape = false;
  bool blanks = true;
  bool nameLine = true;
  bool table = true;
  bool cutLines = true;
};

// The dashed lines of a sheet of cards: exactly the edges between its cells.
void ExpectCutLines(const std::vector<Stroke>& strokes, const std::vector<Cell>& cells,
                    const Layout& layout) {
  std::vector<Stroke> dashed;
  std::copy_if(strokes.begin(), strokes.end(), std::back_inserter(dashed),
               [](const Stroke& s) { return s.dashed; });
  std::vector<Stroke> expected;
  if (layout.cutLines)
    for (const Cell& cell : cells) {
      if (cell.left > kMargin + 1)  // the edge to the cell on its left
        expected.push_back({cell.left, cell.top, cell.left, cell.bottom, true});
      if (cell.top > kMargin + 1)  // the edge to the cell above
        expected.push_back({cell.left, cell.top, cell.right, cell.top, true});
    }
  // Each expected edge lies on one dashed line that runs its whole length.
  const auto covers = [](const Stroke& line, const Stroke& edge) {
    constexpr double kTolerance = 0.5;
    const bool vertical = edge.x1 == edge.x2;
    if (vertical)
      return std::abs(line.x1 - edge.x1) < kTolerance && std::abs(line.x2 - edge.x1) < kTolerance &&
             std::min(line.y1, line.y2) <= edge.y1 + kTolerance &&
             std::max(line.y1, line.y2) >= edge.y2 - kTolerance;
    return std::abs(line.y1 - edge.y1) < kTolerance && std::abs(line.y2 - edge.y1) < kTolerance &&
           std::min(line.x1, line.x2) <= edge.x1 + kTolerance &&
           std::max(line.x1, line.x2) >= edge.x2 - kTolerance;
  };
  for (const Stroke& edge : expected)
    EXPECT_TRUE(std::any_of(dashed.begin(), dashed.end(),
                            [&](const Stroke& line) { return covers(line, edge); }))
        << "no cut line along " << edge.x1 << "," << edge.y1 << "–" << edge.x2 << "," << edge.y2;
  for (const Stroke& line : dashed)
    EXPECT_TRUE(std::any_of(expected.begin(), expected.end(),
                            [&](const Stroke& edge) { return covers(line, edge); }))
        << "a cut line off the cells' edges: " << line.x1 << "," << line.y1 << "–" << line.x2 << ","
        << line.y2;
}

// What the sheet shows of a card, line by line, as pdftotext reads it back.
std::vector<std::string> ExpectedCardLines(const PaneCard& card, std::int32_t number,
                                           const std::string& code, const Layout& layout) {
  std::vector<std::string> lines;
  if (layout.nameLine) lines.push_back("Фамилия, имя ______________ Класс ______");
  for (std::size_t i = 0; i < card.lines.size(); ++i) {
    std::string line = card.lines[i];
    if (i > 0 && layout.blanks) line.insert(line.size() - 1, " = ______");
    lines.push_back(line);
  }
  lines.push_back(code + " · " + std::to_string(number));
  return lines;
}

class SheetsPdfTest : public testing::ToolTest {
 protected:
  // The series code that a run printed.
  static std::string CodeOf(const Outcome& outcome) {
    const std::string mark = "Серия: ";
    const std::size_t at = outcome.err.find(mark);
    if (at == std::string::npos) return "<none>";
    return outcome.err.substr(at + mark.size(), outcome.err.find('\n', at) - at - mark.size());
  }

  std::vector<Page> Pages(const fs::path& pdf) {
    const fs::path html = dir / "bbox.html";
    const std::string command =
        "pdftotext -bbox-layout '" + pdf.string() + "' '" + html.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadPages(ReadFile(html));
  }

  std::vector<std::vector<Stroke>> Strokes(const fs::path& pdf) {
    const fs::path svg = dir / "strokes.svg";
    const std::string command = "pdftocairo -svg '" + pdf.string() + "' '" + svg.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadStrokes(ReadFile(svg));
  }

  // Every card on the page and in the cell it belongs to, whole, with exactly its lines; no
  // word outside a cell or across a cut line; then the marking table.
  void ExpectSheets(const fs::path& pdf, const std::vector<PaneCard>& cards, std::int32_t first,
                    const std::string& code, const Layout& layout) {
    const std::vector<Page> pages = Pages(pdf);
    const auto perSheet = static_cast<std::size_t>(layout.perSheet);
    const std::size_t cardPages = (cards.size() + perSheet - 1) / perSheet;
    ASSERT_GE(pages.size(), cardPages);
    const std::vector<std::vector<Stroke>> strokes = Strokes(pdf);
    ASSERT_EQ(strokes.size(), pages.size());
    for (std::size_t p = 0; p < cardPages; ++p) {
      const std::vector<Cell> cells = CellsOf(pages[p], GridOf(layout.perSheet, layout.landscape));
      ExpectCutLines(strokes[p], cells, layout);
      std::vector<std::vector<Word>> inCell(cells.size());
      for (const Word& word : pages[p].words) {
        const auto cell =
            std::find_if(cells.begin(), cells.end(), [&](const Cell& c) { return c.Holds(word); });
        ASSERT_NE(cell, cells.end())
            << "page " << p + 1 << ": \"" << word.text << "\" at " << word.xMin << "," << word.yMin
            << "–" << word.xMax << "," << word.yMax << " lies in no cell";
        inCell[static_cast<std::size_t>(cell - cells.begin())].push_back(word);
      }
      for (std::size_t c = 0; c < cells.size(); ++c) {
        const std::size_t card = p * perSheet + c;
        if (card >= cards.size()) {
          EXPECT_TRUE(inCell[c].empty()) << "page " << p + 1 << " cell " << c;
          continue;
        }
        const auto number = static_cast<std::int32_t>(first + static_cast<std::int32_t>(card));
        EXPECT_EQ(LinesOf(inCell[c]), ExpectedCardLines(cards[card], number, code, layout))
            << "page " << p + 1 << " cell " << c;
      }
    }
    if (!layout.table) {
      EXPECT_EQ(pages.size(), cardPages);
      return;
    }
    std::vector<std::string> rows;
    for (std::size_t p = cardPages; p < pages.size(); ++p) {
      const std::vector<std::string> lines = LinesOf(pages[p].words);
      ASSERT_GE(lines.size(), 3u);
      EXPECT_EQ(lines[0], "Ответы · серия " + code);
      EXPECT_EQ(lines[1], "Карточка 1) 2) 3) 4) 5) 6) 7) 8) 9) 10) 11) 12)");
      rows.insert(rows.end(), lines.begin() + 2, lines.end());
    }
    std::vector<std::string> expectedRows;
    for (const PaneCard& card : cards) expectedRows.push_back(TableRowText(card));
    EXPECT_EQ(rows, expectedRows);
  }
};

TEST_F(SheetsPdfTest, CardsStandWholeInTheirCellsForEveryGridAndPaperAtTheLongestCards) {
  for (const auto& [numbers, numberType] : {std::pair{"integers", NumberType::Integers},
                                            std::pair{"decimals", NumberType::DecimalFractions}}) {
    const std::vector<PaneCard> cards = PaneCards(7, 1, 17, "1000000", 11, numberType);
    for (const int perSheet : {1, 2, 4, 6, 8})
      for (const std::string paper : {"a4", "letter", "a4,landscape", "letter,landscape"}) {
        SCOPED_TRACE(std::to_string(perSheet) + " per sheet, " + paper + ", " + numbers);
        const fs::path pdf = dir / "sheets.pdf";
        const Outcome outcome =
            Run("--kind 7 --max 1000000 --first 1 --last 17 --seed 11 --numbers " +
                std::string(numbers) + " --per-sheet " + std::to_string(perSheet) + " --paper " +
                paper + " --sheets " + pdf.string());
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
        EXPECT_EQ(outcome.out, "");
        Layout layout;
        layout.perSheet = perSheet;
        layout.landscape = paper.find("landscape") != std::string::npos;
        ExpectSheets(pdf, cards, 1, CodeOf(outcome), layout);
      }
  }
}

TEST_F(SheetsPdfTest, OptionsChangeWhatACardShows) {
  struct Case {
    const char* name;
    int kind;
    std::string maximum;
    std::string options;
    Layout layout;
  };
  const std::vector<Case> cases = {
      {"addition, defaults", 1, "100", "", {}},
      {"multiplication, no blanks, no name line",
       4,
       "10000",
       "--no-blanks --no-name-line --per-sheet 4 --paper letter",
       {4, false, false, false, true}},
      {"division, one card a sheet at 28 pt, no table",
       5,
       "1000",
       "--per-sheet 1 --font-size 28 --no-marking-table --no-cut-lines",
       {1, false, true, true, false, false}},
      {"all operations, two a turned sheet at 12 pt",
       7,
       "100000",
       "--per-sheet 2 --font-size 12 --paper a4,landscape",
       {2, true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path pdf = dir / "sheets.pdf";
    const Outcome outcome =
        Run("--kind " + std::to_string(c.kind) + " --max " + c.maximum +
            " --first 3 --last 15 --seed 5 " + c.options + " --sheets " + pdf.string());
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    ExpectSheets(pdf, PaneCards(c.kind, 3, 15, c.maximum, 5), 3, CodeOf(outcome), c.layout);
  }
}

TEST_F(SheetsPdfTest, TheMarkingTableRepeatsItsHeaderOnEverySheet) {
  const fs::path pdf = dir / "sheets.pdf";
  const Outcome outcome =
      Run("--kind 3 --max 1000 --first 1 --last 130 --seed 2 --sheets " + pdf.string());
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  const std::vector<Page> pages = Pages(pdf);
  EXPECT_GT(pages.size(), 23u);  // 22 sheets of cards and the table on more than one
  ExpectSheets(pdf, PaneCards(3, 1, 130, "1000", 2), 1, CodeOf(outcome), {});
}

TEST_F(SheetsPdfTest, TheTitleNamesKindMaximumAndCards) {
  const fs::path pdf = dir / "sheets.pdf";
  const std::string command =
      "pdfinfo '" + pdf.string() + "' >'" + (dir / "info.txt").string() + "'";
  for (const auto& [numbers, title] : {
           std::pair{"integers", "Вертикон: сложение, до 1000, карточки 1–30"},
           std::pair{"decimals", "Вертикон: сложение, десятичные дроби, до 1000, карточки 1–30"},
       }) {
    ASSERT_EQ(Run("--kind 1 --max 1000 --first 1 --last 30 --numbers " + std::string(numbers) +
                  " --sheets " + pdf.string())
                  .exitCode,
              0);
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_NE(ReadFile(dir / "info.txt").find("Title:           " + std::string(title)),
              std::string::npos)
        << ReadFile(dir / "info.txt");
  }
  const std::string fonts =
      "pdffonts '" + pdf.string() + "' >'" + (dir / "fonts.txt").string() + "'";
  ASSERT_EQ(std::system(fonts.c_str()), 0);
  for (const char* face :
       {"LiberationSerif ", "LiberationSerif-Bold ", "LiberationSerif-BoldItalic "}) {
    const std::string table = ReadFile(dir / "fonts.txt");
    const std::size_t row = table.find(face);
    ASSERT_NE(row, std::string::npos) << face << table;
    EXPECT_NE(table.substr(row, table.find('\n', row) - row).find(" yes "), std::string::npos)
        << "embedded: " << table;
  }
}

TEST_F(SheetsPdfTest, ASeriesReplaysItsCardsAndAnyOneOfThem) {
  const Outcome full = Run("--kind 6 --max 10000 --first 5 --last 25 --seed 99");
  ASSERT_EQ(full.exitCode, 0) << full.err;
  const std::string code = CodeOf(full);
  EXPECT_EQ(code, EncodeSeries({6, 10000, 5, 99}));

  const Outcome again = Run("--series " + code + " --last 25");
  EXPECT_EQ(again.out, full.out);
  EXPECT_EQ(CodeOf(again), code);

  const std::vector<PaneCard> cards = PaneCards(6, 5, 25, "10000", 99);
  const Outcome one = Run("--series " + code + " --first 17 --last 17");
  ASSERT_EQ(one.exitCode, 0) << one.err;
  const PaneCard& card = cards[17 - 5];
  std::string expected;
  for (const std::string& line : card.lines) expected += line + "\n";
  expected += "\n" + card.answerHeader + "\n" + card.answerLine + "\n\n";
  EXPECT_EQ(one.out, expected);

  // The operand tables too, from card 17 on.
  const std::string slots = Run("--kind 6 --max 10000 --first 5 --last 25 --seed 99 --slots").out;
  const std::string from17 = slots.substr(slots.find("\n17:") + 1);
  EXPECT_EQ(Run("--series " + code + " --first 17 --last 18 --slots").out,
            from17.substr(0, from17.find("\n19:") + 1));

  const fs::path pdf = dir / "one.pdf";
  ASSERT_EQ(Run("--series " + code + " --first 17 --last 17 --sheets " + pdf.string()).exitCode, 0);
  ExpectSheets(pdf, {card}, 17, code, {});
}

TEST_F(SheetsPdfTest, ACodeWithOneCharacterChangedIsRefused) {
  const std::string code = EncodeSeries({2, 100, 1, 1234567});
  const std::string alphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
  for (std::size_t at = 0; at < code.size(); ++at) {
    std::string typo = code;
    typo[at] = alphabet[(alphabet.find(code[at]) + 1) % alphabet.size()];
    const Outcome outcome = Run("--series " + typo);
    EXPECT_EQ(outcome.exitCode, 2) << typo;
    EXPECT_EQ(outcome.err, "vertikon-cards: Код серии \"" + typo +
                               "\" не принят: он набран с ошибкой (не сходится проверочный "
                               "знак).\n(vertikon-cards --help: справка)\n");
    EXPECT_EQ(outcome.out, "");
  }
}

TEST_F(SheetsPdfTest, BadSheetOptionsAreRefusedInOneLine) {
  const std::string pdf = (dir / "s.pdf").string();
  struct Case {
    std::string arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"--sheets " + pdf + " --per-sheet 5",
       "vertikon-cards: карточек на листе 5 - не 1, 2, 4, 6 или 8"},
      {"--sheets " + pdf + " --font-size 13",
       "vertikon-cards: размер шрифта 13 не из списка 12, 14, 16, 18, 20, 24, 28, auto"},
      {"--sheets " + pdf + " --paper a5",
       "vertikon-cards: бумага \"a5\" не из a4, letter, a4,landscape, letter,landscape"},
      {"--no-blanks", "vertikon-cards: параметр --no-blanks действует только вместе с --sheets"},
      {"--series " + EncodeSeries({1, 100, 1, 7}) + " --seed 3",
       "vertikon-cards: --series заменяет --kind, --max, --numbers и --seed"},
      {"--series " + EncodeSeries({1, 100, 10, 7}) + " --first 9 --last 12",
       "vertikon-cards: карточка 9 раньше первой карточки серии (10)"},
      {"--kind 7 --max 1000000 --per-sheet 8 --font-size 28 --sheets " + pdf,
       "vertikon-cards: Карточки не помещаются в клетки шрифтом 28 пт; помещаются шрифтом 10 пт."},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Run(c.arguments);
    EXPECT_EQ(outcome.exitCode, 2) << c.arguments;
    const std::string firstLine = outcome.err.substr(outcome.err.find("vertikon-cards:"));
    EXPECT_EQ(firstLine, c.message + "\n(vertikon-cards --help: справка)\n") << c.arguments;
    EXPECT_FALSE(fs::exists(pdf)) << c.arguments;
  }
}

}  // namespace
}  // namespace vertikon
