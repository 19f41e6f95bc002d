// The sheets PDF of vertikon-cards, read back with pdftotext: every card whole in its cell,
// with the pane's lines; the marking table equal to the answers pane; series that replay.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "card_notation.h"
#include "generated_cards.h"
#include "journal.h"
#include "operation_kinds.h"
#include "pdf_words.h"
#include "series_code.h"
#include "tool_fixture.h"

namespace vertikon {
namespace {

namespace fs = std::filesystem;
using testing::Outcome;
using testing::Page;
using testing::ReadFile;
using testing::ReadPages;
using testing::Word;

constexpr double kMargin = 28.35;  // 10 mm around the grid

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

// The straight strokes of each page, as pdftocairo writes them to SVG: paths of segments
// "M x y L x y", scaled by their transforms. Closed shapes (the score box) are left out.
std::vector<std::vector<Stroke>> ReadStrokes(const std::string& svg) {
  static const std::regex path(
      R"re(<page>|<path style="fill:none;([^"]*)" d="([^"]*)"(?: transform="matrix\(([-0-9.]+),0,0,([-0-9.]+),([-0-9.]+),([-0-9.]+)\)")?)re");
  static const std::regex segment(R"re(M ([-0-9.]+) ([-0-9.]+) L ([-0-9.]+) ([-0-9.]+) (?=M|$))re");
  std::vector<std::vector<Stroke>> pages;
  for (std::sregex_iterator it(svg.begin(), svg.end(), path), end; it != end; ++it) {
    const std::smatch& m = *it;
    if (!m[1].matched) {
      pages.emplace_back();
      continue;
    }
    if (pages.empty()) pages.emplace_back();
    const double sx = m[3].matched ? std::stod(m[3]) : 1;
    const double sy = m[4].matched ? std::stod(m[4]) : 1;
    const double tx = m[5].matched ? std::stod(m[5]) : 0;
    const double ty = m[6].matched ? std::stod(m[6]) : 0;
    const bool dashed = m[1].str().find("stroke-dasharray") != std::string::npos;
    const std::string d = m[2];
    if (d.find('Z') != std::string::npos || d.find('C') != std::string::npos) continue;
    for (std::sregex_iterator s(d.begin(), d.end(), segment), none; s != none; ++s)
      pages.back().push_back({std::stod((*s)[1]) * sx + tx, std::stod((*s)[2]) * sy + ty,
                              std::stod((*s)[3]) * sx + tx, std::stod((*s)[4]) * sy + ty, dashed});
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
  std::string title;  // the card's title line: "Все действия, числа до 1 000 000"
};

// The sheets write U+2212 where the panes have a hyphen-minus, and nowhere else.
std::string TrueMinus(std::string text) {
  for (std::size_t at; (at = text.find('-')) != std::string::npos;) text.replace(at, 1, "\u2212");
  return text;
}

// "1 000 000": a maximum in groups of three digits.
std::string Grouped(std::string digits) {
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), " ");
  return digits;
}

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
                     replayed[i],
                     std::string(FactsOf(kind)->name) + ", " +
                         (numberType == NumberType::Integers ? "числа" : "десятичные дроби") +
                         " до " + Grouped(maximum)});
    EXPECT_EQ(AnswerLine(replayed[i]), cards.back().answerLine);
    for (const std::string& line : cards.back().lines)
      EXPECT_EQ(line.find("\u2212"), std::string::npos) << "the panes keep the hyphen-minus";
  }
  return cards;
}

// The marking table's row of a card as pdftotext reads it: "3.125. 12 −5 ...", where an
// example without an answer leaves nothing.
std::string TableRowText(const PaneCard& card) {
  std::string row = card.answerHeader;
  for (const CardExample& example : card.card.examples)
    if (example.sound) row += " " + TrueMinus(AnswerText(example));
  return row;
}

struct Layout {
  int perSheet = 6;
  bool landscape = false;
  bool blanks = true;
  bool nameLine = true;
  bool table = true;
  bool cutLines = true;
  bool title = true;
  bool date = false;
  bool score = true;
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
// What the sheet shows of a card, line by line, as pdftotext reads it back: the blanks
// are drawn rules, so only their words remain.
std::vector<std::string> ExpectedCardLines(const PaneCard& card, std::int32_t number,
                                           const std::string& code, const Layout& layout) {
  std::vector<std::string> lines;
  if (layout.nameLine) lines.push_back("Фамилия, имя Класс");
  if (layout.title) lines.push_back(card.title);
  lines.push_back(card.lines[0] + (layout.date ? " Дата" : ""));
  for (std::size_t i = 1; i < card.lines.size(); ++i) {
    std::string line = TrueMinus(card.lines[i]);
    if (layout.blanks) line.insert(line.size() - 1, " = ");
    lines.push_back(line);
  }
  if (layout.score) lines.push_back("Верно: из 12 Оценка:");
  lines.push_back(code + " · " + std::to_string(number));
  return lines;
}

// The name line in one row, where a narrow cell puts "Класс" on a row of its own.
std::vector<std::string> NameLineInOneRow(std::vector<std::string> lines) {
  if (lines.size() >= 2 && lines[0] == "Фамилия, имя" && lines[1] == "Класс") {
    lines[0] += " Класс";
    lines.erase(lines.begin() + 1);
  }
  return lines;
}

// What pdftotext gives for Liberation Serif: a word's box is this many times its size.
constexpr double kWordHeightPerPoint = 1.1074;
constexpr double kMillimetre = 72 / 25.4;

double SizeOf(const Word& word) { return (word.yMax - word.yMin) / kWordHeightPerPoint; }

// A line of words, left to right.
struct WordLine {
  std::vector<Word> words;
  double Top() const { return words.front().yMin; }
  double Bottom() const { return words.front().yMax; }
};

std::vector<WordLine> WordLinesOf(std::vector<Word> words) {
  std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
    return a.yMax + 1 < b.yMax || (std::abs(a.yMax - b.yMax) <= 1 && a.xMin < b.xMin);
  });
  std::vector<WordLine> lines;
  for (const Word& word : words) {
    if (lines.empty() || std::abs(word.yMax - lines.back().Bottom()) > 1) lines.emplace_back();
    lines.back().words.push_back(word);
  }
  return lines;
}

// The answers of the marking table, by card ("3.125.") and position, as drawn: the table at
// 10 pt on every sheet, its numbers right-aligned in columns that do not overlap, within
// the sheet.
using TableWords = std::map<std::string, std::map<int, Word>>;
TableWords ReadTable(const std::vector<Page>& pages, std::size_t cardPages) {
  TableWords table;
  for (std::size_t p = cardPages; p < pages.size(); ++p) {
    SCOPED_TRACE("table sheet " + std::to_string(p + 1));
    const Page& page = pages[p];
    std::vector<WordLine> lines = WordLinesOf(page.words);
    std::vector<int> positions;  // of the block's columns after the card's
    std::map<int, double> rights;
    for (std::size_t l = 1; l < lines.size(); ++l) {
      const std::vector<Word>& words = lines[l].words;
      for (const Word& word : words) {
        EXPECT_NEAR(SizeOf(word), 10, 0.05) << word.text;
        EXPECT_GE(word.xMin, kMargin - 0.5) << word.text;
        EXPECT_LE(word.xMax, page.width - kMargin + 0.5) << word.text;
      }
      for (std::size_t w = 1; w < words.size(); ++w)
        EXPECT_LT(words[w - 1].xMax, words[w].xMin) << words[w - 1].text << " " << words[w].text;
      if (words.front().text == "Карточка") {
        positions.clear();
        rights.clear();
        for (std::size_t w = 1; w < words.size(); ++w) {
          positions.push_back(std::stoi(words[w].text));
          rights[positions.back()] = words[w].xMax;
        }
        rights[0] = words[0].xMax;
        continue;
      }
      EXPECT_EQ(words.size(), positions.size() + 1) << "a row with an empty cell";
      if (words.size() != positions.size() + 1) continue;
      EXPECT_NEAR(words[0].xMax, rights[0], 0.3) << words[0].text;
      for (std::size_t w = 1; w < words.size(); ++w) {
        const int position = positions[w - 1];
        EXPECT_NEAR(words[w].xMax, rights[position], 0.3) << words[w].text << " right-aligned";
        table[words[0].text][position] = words[w];
      }
    }
  }
  return table;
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

  // What the sheets' PDF holds: the words and strokes of each page, the words of each card.
  struct Reading {
    std::vector<Page> pages;
    std::vector<std::vector<Stroke>> strokes;
    std::vector<Cell> cells;
    std::vector<std::vector<Word>> cardWords;  // in card order
    std::vector<std::size_t> cardCells;        // the cell of each card on its page
    std::size_t cardPages = 0;
  };

  // Every card on the page and in the cell it belongs to, whole, with exactly its lines; no
  // word outside a cell or across a cut line; then the marking table.
  Reading ExpectSheets(const fs::path& pdf, const std::vector<PaneCard>& cards, std::int32_t first,
                       const std::string& code, const Layout& layout) {
    Reading reading;
    reading.pages = Pages(pdf);
    const std::vector<Page>& pages = reading.pages;
    const auto perSheet = static_cast<std::size_t>(layout.perSheet);
    const std::size_t cardPages = (cards.size() + perSheet - 1) / perSheet;
    reading.cardPages = cardPages;
    EXPECT_GE(pages.size(), cardPages);
    if (pages.size() < cardPages) return reading;
    reading.strokes = Strokes(pdf);
    const std::vector<std::vector<Stroke>>& strokes = reading.strokes;
    EXPECT_EQ(strokes.size(), pages.size());
    if (strokes.size() != pages.size()) return reading;
    for (std::size_t p = 0; p < cardPages; ++p) {
      const std::vector<Cell> cells = CellsOf(pages[p], GridOf(layout.perSheet, layout.landscape));
      reading.cells = cells;
      ExpectCutLines(strokes[p], cells, layout);
      std::vector<std::vector<Word>> inCell(cells.size());
      for (const Word& word : pages[p].words) {
        const auto cell =
            std::find_if(cells.begin(), cells.end(), [&](const Cell& c) { return c.Holds(word); });
        EXPECT_NE(cell, cells.end())
            << "page " << p + 1 << ": \"" << word.text << "\" at " << word.xMin << "," << word.yMin
            << "–" << word.xMax << "," << word.yMax << " lies in no cell";
        if (cell == cells.end()) return reading;
        inCell[static_cast<std::size_t>(cell - cells.begin())].push_back(word);
      }
      for (std::size_t c = 0; c < cells.size(); ++c) {
        const std::size_t card = p * perSheet + c;
        if (card >= cards.size()) {
          EXPECT_TRUE(inCell[c].empty()) << "page " << p + 1 << " cell " << c;
          continue;
        }
        const auto number = static_cast<std::int32_t>(first + static_cast<std::int32_t>(card));
        EXPECT_EQ(NameLineInOneRow(LinesOf(inCell[c])),
                  ExpectedCardLines(cards[card], number, code, layout))
            << "page " << p + 1 << " cell " << c;
        reading.cardWords.push_back(inCell[c]);
        reading.cardCells.push_back(c);
      }
    }
    if (!layout.table) {
      EXPECT_EQ(pages.size(), cardPages);
      return reading;
    }
    // Rows in the order of the cards; a table in two blocks shows each card in both.
    std::vector<std::string> keys;
    std::map<std::string, std::string> rows;
    for (std::size_t p = cardPages; p < pages.size(); ++p) {
      const std::vector<std::string> lines = LinesOf(pages[p].words);
      EXPECT_GE(lines.size(), 3u);
      if (lines.size() < 3) continue;
      EXPECT_EQ(lines[0], "Ответы · серия " + code);
      EXPECT_TRUE(lines[1] == "Карточка 1) 2) 3) 4) 5) 6) 7) 8) 9) 10) 11) 12)" ||
                  lines[1] == "Карточка 1) 2) 3) 4) 5) 6)")
          << lines[1];
      for (std::size_t l = 1; l < lines.size(); ++l) {
        if (lines[l] == "Карточка 7) 8) 9) 10) 11) 12)") continue;
        if (lines[l].rfind("Карточка", 0) == 0) continue;
        const std::string key = lines[l].substr(0, lines[l].find(' '));
        if (!rows.count(key)) {
          keys.push_back(key);
          rows[key] = key;
        }
        rows[key] += lines[l].substr(key.size());
      }
    }
    std::vector<std::string> expectedRows, readRows;
    for (const PaneCard& card : cards) expectedRows.push_back(TableRowText(card));
    for (const std::string& key : keys) readRows.push_back(rows[key]);
    EXPECT_EQ(readRows, expectedRows);
    return reading;
  }

  // Room to write on every card: each answer blank at least 25 mm and as long as its answer
  // written at the card's size; lines at least 1.5 sizes apart; the name rule at least 60 mm
  // at up to four cards a sheet; the text down to 80 % of the cell. Returns the cards' size.
  double ExpectRoomToWrite(const Reading& reading, const Layout& layout) {
    const TableWords table = ReadTable(reading.pages, reading.cardPages);
    const auto perSheet = static_cast<std::size_t>(layout.perSheet);
    double cardSize = 0;
    for (std::size_t card = 0; card < reading.cardWords.size(); ++card) {
      SCOPED_TRACE("card " + std::to_string(card + 1));
      const std::size_t page = card / perSheet;
      const Cell& cell = reading.cells[reading.cardCells[card]];
      std::vector<Stroke> rules;
      for (const Stroke& s : reading.strokes[page])
        if (!s.dashed && s.y1 == s.y2 && cell.left <= s.x1 && s.x2 <= cell.right &&
            cell.top <= s.y1 && s.y1 <= cell.bottom)
          rules.push_back(s);
      const std::vector<WordLine> lines = WordLinesOf(reading.cardWords[card]);
      const auto header = std::find_if(lines.begin(), lines.end(), [](const WordLine& line) {
        return line.words.front().text == "Вариант";
      });
      if (header == lines.end()) {
        ADD_FAILURE() << "no header";
        continue;
      }
      const double size = SizeOf(header->words.front());
      cardSize = size;
      const std::string key = header->words.back().text == "Дата"
                                  ? header->words[header->words.size() - 2].text
                                  : header->words.back().text;
      // The rule a little below a line's baseline, right of its last word but one.
      const auto ruleOf = [&](const WordLine& line, double from) {
        std::vector<Stroke> found;
        for (const Stroke& rule : rules)
          if (rule.y1 > line.Top() && rule.y1 < line.Bottom() + 1 && rule.x1 >= from - 0.5)
            found.push_back(rule);
        return found;
      };
      const WordLine* previous = nullptr;
      for (int position = 1; position <= kSlotCount; ++position) {
        const std::string mark = std::to_string(position) + ")";
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const WordLine& l) {
          return l.words.front().text == mark;
        });
        if (line == lines.end()) {
          ADD_FAILURE() << "no example " << mark;
          break;
        }
        if (previous) {
          EXPECT_GE(line->Bottom() - previous->Bottom(), 1.5 * size - 0.01) << "pitch at " << mark;
        }
        previous = &*line;
        if (!layout.blanks) continue;
        const std::vector<Stroke> blank = ruleOf(*line, line->words[line->words.size() - 2].xMax);
        EXPECT_EQ(blank.size(), 1u) << mark;
        if (blank.size() != 1) continue;
        const double length = blank[0].x2 - blank[0].x1;
        EXPECT_GE(length, 25 * kMillimetre - 0.01) << mark;
        if (layout.table) {
          const Word& answer = table.at(key).at(position);
          // The answer at the card's size and two digits more (Liberation Serif's digits
          // are half a size wide).
          EXPECT_GE(length, (answer.xMax - answer.xMin) * size / 10 + size - 0.01)
              << mark << " " << answer.text;
        }
      }
      if (layout.nameLine && layout.perSheet <= 4) {
        const WordLine& name = lines.front();
        EXPECT_EQ(name.words.front().text, "Фамилия,");
        const std::vector<Stroke> nameRule = ruleOf(name, name.words[1].xMax);
        EXPECT_FALSE(nameRule.empty());
        if (!nameRule.empty()) {
          EXPECT_GE(nameRule.front().x2 - nameRule.front().x1, 60 * kMillimetre - 0.01);
        }
      }
      // Below the last line of text only the corner's series code and card number. In the
      // narrowest cells the text ends above the QR code, which takes their lowest fifth.
      if (lines.size() >= 2) {
        EXPECT_GE(lines[lines.size() - 2].Bottom(), cell.top + 0.75 * (cell.bottom - cell.top));
      }
    }
    return cardSize;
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
        const double size =
            ExpectRoomToWrite(ExpectSheets(pdf, cards, 1, CodeOf(outcome), layout), layout);
        // The name line never decides the examples' size.
        const Outcome nameless =
            Run("--kind 7 --max 1000000 --first 1 --last 17 --seed 11 --numbers " +
                std::string(numbers) + " --per-sheet " + std::to_string(perSheet) + " --paper " +
                paper + " --no-name-line --sheets " + pdf.string());
        ASSERT_EQ(nameless.exitCode, 0) << nameless.err;
        layout.nameLine = false;
        EXPECT_NEAR(ExpectRoomToWrite(ExpectSheets(pdf, cards, 1, CodeOf(outcome), layout), layout),
                    size, 0.01);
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
    NumberType numberType = NumberType::Integers;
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
      {"subtraction, the date, no title, no score box",
       2,
       "1000",
       "--date --no-title --no-score --per-sheet 4",
       {4, false, true, true, true, true, false, true, false}},
      {"decimal addition, eight a turned sheet, only the date",
       1,
       "100",
       "--numbers decimals --date --per-sheet 8 --paper letter,landscape",
       {8, true, true, true, true, true, true, true, true},
       NumberType::DecimalFractions},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path pdf = dir / "sheets.pdf";
    const Outcome outcome =
        Run("--kind " + std::to_string(c.kind) + " --max " + c.maximum +
            " --first 3 --last 15 --seed 5 " + c.options + " --sheets " + pdf.string());
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    ExpectRoomToWrite(ExpectSheets(pdf, PaneCards(c.kind, 3, 15, c.maximum, 5, c.numberType), 3,
                                   CodeOf(outcome), c.layout),
                      c.layout);
  }
}

TEST_F(SheetsPdfTest, TheMarkingTableRepeatsItsHeaderOnEverySheet) {
  const fs::path pdf = dir / "sheets.pdf";
  const Outcome outcome =
      Run("--kind 3 --max 1000 --first 1 --last 130 --seed 2 --sheets " + pdf.string());
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  const std::vector<Page> pages = Pages(pdf);
  EXPECT_GT(pages.size(), 23u);  // 22 sheets of cards and the table on more than one
  const Reading reading =
      ExpectSheets(pdf, PaneCards(3, 1, 130, "1000", 2), 1, CodeOf(outcome), {});
  ExpectRoomToWrite(reading, {});
}

// A text below 10 pt is said on standard error with the most cards a sheet that give 10 pt;
// the sheets are written all the same.
TEST_F(SheetsPdfTest, AnAutoSizeSmallForHandwritingIsSaid) {
  const fs::path pdf = dir / "sheets.pdf";
  const std::string note = "vertikon-cards: Шрифт ";
  const std::pair<const char*, const char*> cases[] = {
      {"--per-sheet 8",
       "vertikon-cards: Шрифт 7 пт мелок для письма от руки; шрифт не меньше 10 пт будет при 4 "
       "карточках на листе.\n"},
      {"--per-sheet 8 --paper letter",
       "vertikon-cards: Шрифт 6 пт мелок для письма от руки; шрифт не меньше 10 пт будет при 4 "
       "карточках на листе.\n"},
      {"--per-sheet 4", ""},
  };
  for (const auto& [options, said] : cases) {
    SCOPED_TRACE(options);
    const Outcome outcome = Run("--kind 7 --max 1000000 --last 30 --seed 5 " +
                                std::string(options) + " --sheets " + pdf.string());
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const std::size_t at = outcome.err.find(note);
    EXPECT_EQ(at == std::string::npos ? "" : outcome.err.substr(at), said) << outcome.err;
    EXPECT_TRUE(fs::exists(pdf));
  }
}

// The widest answers, multiplied decimals: the table stays at 10 pt and turns its sheets,
// and where even a turned sheet is too narrow it goes in two blocks of six answers.
TEST_F(SheetsPdfTest, AMarkingTableTooWideTurnsItsSheetsThenSplitsInTwoBlocks) {
  struct Case {
    std::string paper;
    bool landscape;
    bool turned;  // the table's sheets, from the cards' sheets
    std::size_t blocks;
  };
  const std::vector<PaneCard> cards =
      PaneCards(4, 1, 40, "1000000", 11, NumberType::DecimalFractions);
  for (const Case& c : {Case{"a4", false, true, 1}, Case{"letter,landscape", true, false, 2},
                        Case{"letter", false, true, 2}}) {
    SCOPED_TRACE(c.paper);
    const fs::path pdf = dir / "sheets.pdf";
    const Outcome outcome =
        Run("--kind 4 --max 1000000 --numbers decimals --first 1 --last 40 --seed 11 --paper " +
            c.paper + " --sheets " + pdf.string());
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    Layout layout;
    layout.landscape = c.landscape;
    const Reading reading = ExpectSheets(pdf, cards, 1, CodeOf(outcome), layout);
    ExpectRoomToWrite(reading, layout);
    ASSERT_GT(reading.pages.size(), reading.cardPages);
    for (std::size_t p = reading.cardPages; p < reading.pages.size(); ++p) {
      const Page& page = reading.pages[p];
      EXPECT_EQ(page.width > page.height, c.landscape != c.turned) << "sheet " << p + 1;
      const std::vector<std::string> lines = LinesOf(page.words);
      EXPECT_EQ(static_cast<std::size_t>(std::count_if(
                    lines.begin(), lines.end(),
                    [](const std::string& l) { return l.rfind("Карточка", 0) == 0; })),
                c.blocks)
          << "sheet " << p + 1;
    }
  }
}

TEST_F(SheetsPdfTest, TheTitleNamesKindMaximumAndCards) {
  const fs::path pdf = dir / "sheets.pdf";
  const std::string command =
      "pdfinfo '" + pdf.string() + "' >'" + (dir / "info.txt").string() + "'";
  for (const auto& [numbers, title] : {
           std::pair{"integers", "Вертикон: Сложение, числа до 1 000, карточки 1–30"},
           std::pair{"decimals", "Вертикон: Сложение, десятичные дроби до 1 000, карточки 1–30"},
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

// What can be refused without the cards is refused before the run, so no series is
// printed for a PDF that is never written; only the cards' own widths wait for the cards.
TEST_F(SheetsPdfTest, BadSheetOptionsAreRefusedInOneLine) {
  const std::string pdf = (dir / "s.pdf").string();
  struct Case {
    std::string arguments;
    std::string message;
    std::string seriesBefore;  // the code printed before the message, if any
  };
  const std::vector<Case> cases = {
      {"--sheets " + pdf + " --per-sheet 5",
       "vertikon-cards: карточек на листе 5 - не 1, 2, 4, 6 или 8", ""},
      {"--sheets " + pdf + " --font-size 13",
       "vertikon-cards: размер шрифта 13 не из списка 12, 14, 16, 18, 20, 24, 28, auto", ""},
      {"--sheets " + pdf + " --paper a5",
       "vertikon-cards: бумага \"a5\" не из a4, letter, a4,landscape, letter,landscape", ""},
      {"--no-blanks", "vertikon-cards: параметр --no-blanks действует только вместе с --sheets",
       ""},
      {"--series " + EncodeSeries({1, 100, 1, 7}) + " --seed 3",
       "vertikon-cards: --series заменяет --kind, --max, --numbers и --seed", ""},
      {"--series " + EncodeSeries({1, 100, 10, 7}) + " --first 9 --last 12",
       "vertikon-cards: карточка 9 раньше первой карточки серии (10)", ""},
      // No card fits eight to a sheet at 28 pt, whatever its examples.
      {"--kind 7 --max 1000000 --per-sheet 8 --font-size 28 --sheets " + pdf,
       "vertikon-cards: Карточки не помещаются в клетки ни шрифтом 28 пт, ни другим размером из "
       "списка; помещаются шрифтом не больше 7 пт: его берёт «авто» (auto).",
       ""},
      {"--kind 7 --max 100 --last 9999 --per-sheet 4 --font-size 28 --paper a4,landscape "
       "--sheets " +
           pdf,
       "vertikon-cards: Карточки не помещаются в клетки ни шрифтом 28 пт, ни другим размером из "
       "списка; помещаются шрифтом не больше 10 пт: его берёт «авто» (auto).",
       ""},
      // These cards are too wide at 28 pt, where cards of their height would fit: the size
      // named is the largest of the list below the 27,5 pt that fit.
      {"--kind 6 --max 1000000 --seed 1 --last 50 --per-sheet 1 --font-size 28 --sheets " + pdf,
       "vertikon-cards: Карточки не помещаются в клетки шрифтом 28 пт; помещаются шрифтом 24 пт.",
       EncodeSeries({6, 1000000, 1, 1})},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Run(c.arguments);
    EXPECT_EQ(outcome.exitCode, 2) << c.arguments;
    const std::string series = c.seriesBefore.empty() ? "" : "Серия: " + c.seriesBefore + "\n";
    EXPECT_EQ(outcome.err, series + c.message + "\n(vertikon-cards --help: справка)\n")
        << c.arguments;
    EXPECT_FALSE(fs::exists(pdf)) << c.arguments;
  }
}

// "-" is standard output for the sheets as it is for the cards and the answers, and so is
// the name of the open stream; a PDF shares its stream with nothing.
TEST_F(SheetsPdfTest, DashAndTheOpenStreamsNameAreStandardOutput) {
  const std::string run = "--kind 6 --max 10000 --first 5 --last 8 --seed 99";
  const std::vector<PaneCard> cards = PaneCards(6, 5, 8, "10000", 99);
  const Outcome outcome = Run(run + " --sheets -", "cd " + dir.string() + " && ");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_FALSE(fs::exists(dir / "-"));
  std::ofstream(dir / "out.pdf", std::ios::binary) << outcome.out;
  ExpectSheets(dir / "out.pdf", cards, 5, CodeOf(outcome), {});

  const Outcome piped = Script("TOOL " + run + " --sheets /dev/stdout | cat >DIR/piped.pdf");
  ASSERT_EQ(piped.exitCode, 0) << piped.err;
  ExpectSheets(dir / "piped.pdf", cards, 5, CodeOf(piped), {});

  for (const char* other : {"--cards", "--answers"}) {
    const Outcome both = Run(run + " --sheets - " + other + " -");
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_EQ(both.err, "vertikon-cards: " + std::string(other) +
                            " \"-\" и --sheets \"-\" называют один и тот же файл\n"
                            "(vertikon-cards --help: справка)\n");
  }
}

// ---- a class: a card for every student, a QR code on every card ---------------------------

// A class of seven, one name much longer than the others.
constexpr char kClassFile[] =
    "Фамилия;Имя;Отчество\n"
    "Иванов;Пётр;Сергеевич\n"
    "Петрова;Анна;\n"
    "Сидоренко;Максим;Олегович\n"
    "Константинопольская-Закревская;Александра-Виктория;Вячеславовна\n"
    "Ким;Ли;\n"
    "Орлов;Гордей;\n"
    "Яковлева;Ева;\n";
const std::vector<std::string> kClassNames = {
    "Иванов Пётр",      "Петрова Анна",
    "Сидоренко Максим", "Константинопольская-Закревская Александра-Виктория",
    "Ким Ли",           "Орлов Гордей",
    "Яковлева Ева"};

// Liberation Serif's ascent, of the word's box.
double BaselineOf(const Word& word) {
  return word.yMin + (word.yMax - word.yMin) * 0.891 / kWordHeightPerPoint;
}

std::string Joined(const std::vector<Word>& words) {
  std::string text;
  for (const Word& word : words) text += (text.empty() ? "" : " ") + word.text;
  return text;
}

class ClassSheetsTest : public SheetsPdfTest {
 protected:
  std::string ClassFile() {
    const fs::path path = dir / "7А.csv";
    std::ofstream(path, std::ios::binary) << kClassFile;
    return path.string();
  }

  // The QR codes of a page as ZXing reads them from a 150 dpi rendering.
  // As a copier gives the page: at 150 dpi, blurred by a pixel.
  std::vector<std::string> QrCodesOf(const fs::path& pdf, int page) {
    const fs::path png = dir / "page";
    const std::string render = "pdftoppm -r 150 -png -singlefile -f " + std::to_string(page) +
                               " -l " + std::to_string(page) + " '" + pdf.string() + "' '" +
                               png.string() + "' && convert '" + png.string() +
                               ".png' -blur 0x1 '" + png.string() + ".png'";
    EXPECT_EQ(std::system(render.c_str()), 0) << render;
    const fs::path found = dir / "codes.txt";
    const std::string read =
        "ZXingReader -1 -format QRCode '" + png.string() + ".png' >'" + found.string() + "'";
    std::system(read.c_str());
    std::vector<std::string> codes;
    static const std::regex line(R"re(QRCode "([^"]*)")re");
    const std::string text = ReadFile(found);
    for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it)
      codes.push_back((*it)[1]);
    std::sort(codes.begin(), codes.end());
    return codes;
  }
};

// Each student's name on the name line of their own card, in its cell at 8 pt or more; the
// marking table pairs each card with its student's name.
TEST_F(ClassSheetsTest, EveryNameLiesOnItsOwnCardAndBesideItsCardInTheTable) {
  const std::string classFile = ClassFile();
  for (const auto& [perSheet, paper] :
       {std::pair{1, "a4"}, std::pair{4, "letter"}, std::pair{6, "a4"},
        std::pair{8, "a4,landscape"}, std::pair{8, "letter"}}) {
    SCOPED_TRACE(std::to_string(perSheet) + " per sheet, " + paper);
    const fs::path pdf = dir / "class.pdf";
    const Outcome outcome =
        Run("--kind 7 --max 1000000 --first 3 --seed 5 --class '" + classFile + "' --per-sheet " +
            std::to_string(perSheet) + " --paper " + paper + " --sheets " + pdf.string());
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const std::string code = CodeOf(outcome);
    const std::vector<Page> pages = Pages(pdf);
    const auto per = static_cast<std::size_t>(perSheet);
    const std::size_t cardPages = (kClassNames.size() + per - 1) / per;
    ASSERT_GT(pages.size(), cardPages);
    const bool landscape = std::string(paper).find("landscape") != std::string::npos;
    std::size_t named = 0;
    for (std::size_t p = 0; p < cardPages; ++p) {
      const std::vector<Cell> cells = CellsOf(pages[p], GridOf(perSheet, landscape));
      for (std::size_t c = 0; c < cells.size(); ++c) {
        const std::size_t card = p * per + c;
        if (card >= kClassNames.size()) break;
        std::vector<Word> inCell;
        for (const Word& word : pages[p].words)
          if (cells[c].Holds(word)) inCell.push_back(word);
        const std::vector<WordLine> lines = WordLinesOf(inCell);
        ASSERT_FALSE(lines.empty());
        // "Фамилия, имя <name> Класс" (or "Класс" on the row below), the name on the
        // line's baseline at a size of its own.
        const auto label = std::find_if(inCell.begin(), inCell.end(),
                                        [](const Word& w) { return w.text == "Фамилия,"; });
        ASSERT_NE(label, inCell.end());
        // "Класс" and the class's name on its rule: the list's file is named for its class.
        const auto klass = std::find_if(inCell.begin(), inCell.end(),
                                        [](const Word& w) { return w.text == "Класс"; });
        ASSERT_NE(klass, inCell.end());
        const bool oneRow = std::abs(BaselineOf(*klass) - BaselineOf(*label)) < 0.5;
        std::vector<Word> className;
        for (const Word& word : inCell)
          if (std::abs(BaselineOf(word) - BaselineOf(*klass)) < 0.5 && word.xMin > klass->xMax)
            className.push_back(word);
        EXPECT_EQ(Joined(className), "7А") << "page " << p + 1 << " cell " << c;
        // The name on the label's line, and for a long one also on a line of its own above:
        // the name line is the card's first, so every word above the label is the name's.
        std::vector<Word> name;
        for (const Word& word : inCell)
          if ((std::abs(BaselineOf(word) - BaselineOf(*label)) < 0.5 && word.xMin > label->xMax &&
               word.text != "имя" && (!oneRow || word.xMax < klass->xMin)) ||
              BaselineOf(word) < BaselineOf(*label) - 0.5)
            name.push_back(word);
        std::sort(name.begin(), name.end(), [](const Word& a, const Word& b) {
          return BaselineOf(a) + 0.5 < BaselineOf(b) ||
                 (std::abs(BaselineOf(a) - BaselineOf(b)) <= 0.5 && a.xMin < b.xMin);
        });
        // Never cut: whole, wrapped before it goes below 8 pt; smaller only where even its
        // two halves at 8 pt are wider than the rule of a small cell (the 50 letters here at
        // six and eight a sheet).
        EXPECT_EQ(Joined(name), kClassNames[card]) << "page " << p + 1 << " cell " << c;
        const double smallest = perSheet <= 4 ? 8 : 7;
        for (const Word& word : name) {
          EXPECT_GE(SizeOf(word), smallest - 0.05) << word.text;
          EXPECT_LE(SizeOf(word), SizeOf(*label) + 0.05) << word.text;
        }
        EXPECT_EQ(Joined(lines.back().words),
                  code + " · " + std::to_string(3 + static_cast<int>(card)));
        ++named;
      }
      // No word outside the cells.
      for (const Word& word : pages[p].words)
        EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [&](const Cell& cell) {
          return cell.Holds(word);
        })) << word.text;
    }
    EXPECT_EQ(named, kClassNames.size());
    // Every row of the table, in each of its blocks: the card, then its student's name.
    std::map<std::string, int> rowsOfCard;
    for (std::size_t p = cardPages; p < pages.size(); ++p)
      for (const WordLine& line : WordLinesOf(pages[p].words)) {
        const std::string first = line.words.front().text;
        if (first == "Карточка") {
          EXPECT_EQ(line.words.at(1).text, "Ученик");
          continue;
        }
        const std::smatch key = [&] {
          std::smatch m;
          std::regex_match(first, m, std::regex(R"(7\.([0-9]+)\.)"));
          return m;
        }();
        if (key.empty()) continue;
        const std::size_t card = static_cast<std::size_t>(std::stoi(key[1]) - 3);
        ASSERT_LT(card, kClassNames.size()) << first;
        // The name beside the card, on the row's line or, wrapped in its column, on the
        // lines just above and below it.
        const double left = line.words.at(1).xMin - 0.5;
        const auto answer = std::find_if(
            line.words.begin() + 1, line.words.end(),
            [](const Word& w) { return std::regex_search(w.text, std::regex("^(−|\\+)?[0-9]")); });
        ASSERT_NE(answer, line.words.end()) << Joined(line.words);
        const double right = answer->xMin;
        std::vector<Word> name;
        for (const Word& word : pages[p].words)
          if (word.xMin >= left && word.xMax < right &&
              std::abs(word.yMin - line.Top()) < 1.5 * (line.Bottom() - line.Top()))
            name.push_back(word);
        std::sort(name.begin(), name.end(), [](const Word& a, const Word& b) {
          return a.yMin + 1 < b.yMin || (std::abs(a.yMin - b.yMin) <= 1 && a.xMin < b.xMin);
        });
        std::string written;
        for (const Word& word : name)
          written += (written.empty() || written.back() == '-' ? "" : " ") + word.text;
        EXPECT_EQ(written, kClassNames[card]) << Joined(line.words);
        ++rowsOfCard[first];
      }
    EXPECT_EQ(rowsOfCard.size(), kClassNames.size());
  }
}

// A name of 73 wide letters wraps in the table's «Ученик» column: every word of the table
// stays on its sheet, all 12 answer columns are there, and the name is whole.
TEST_F(ClassSheetsTest, AWideNameWrapsInTheTableAndKeepsEveryAnswerColumnOnTheSheet) {
  std::string wide = "Петров ";
  for (int i = 0; i < 66; ++i) wide += "Ж";
  const fs::path list = dir / "6Б.txt";
  std::ofstream(list, std::ios::binary) << "Иванов Пётр\n" << wide << "\nСидорова Анна\n";
  const fs::path pdf = dir / "wide.pdf";
  const Outcome outcome = Run("--kind 7 --max 1000000 --first 1 --seed 5 --class '" +
                              list.string() + "' --per-sheet 4 --sheets " + pdf.string());
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  const std::vector<Page> pages = Pages(pdf);
  ASSERT_EQ(pages.size(), 2u);
  const Page& table = pages[1];
  std::set<std::string> columns;
  std::string name;
  for (const Word& word : table.words) {
    EXPECT_GE(word.xMin, 0) << word.text;
    EXPECT_GE(word.yMin, 0) << word.text;
    EXPECT_LE(word.xMax, table.width) << word.text;
    EXPECT_LE(word.yMax, table.height) << word.text;
    if (std::regex_match(word.text, std::regex(R"([0-9]+\))"))) columns.insert(word.text);
    if (word.text == "Петров" || word.text.starts_with("Ж")) name += word.text;
  }
  EXPECT_EQ(columns.size(), 12u);
  std::string joined = wide;
  joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
  EXPECT_EQ(name, joined);
}

// One QR code for each card of a sheet, for every grid and paper, carrying the card's series,
// number and the layout of its sheets; the longest codes, of the last cards of a series, read
// from a blurred page of 150 dpi.
TEST_F(ClassSheetsTest, EveryCardsQrCodeReadsAsItsSeriesAndNumber) {
  for (const int perSheet : {1, 2, 4, 6, 8})
    for (const std::string paper : {"a4", "letter", "a4,landscape", "letter,landscape"}) {
      SCOPED_TRACE(std::to_string(perSheet) + " per sheet, " + paper);
      const std::int32_t first = 9999 - perSheet + 1;
      const fs::path pdf = dir / "codes.pdf";
      const Outcome outcome =
          Run("--kind 7 --max 1000000 --numbers decimals --seed 77 --first " +
              std::to_string(first) + " --last 9999 --per-sheet " + std::to_string(perSheet) +
              " --paper " + paper + " --sheets " + pdf.string());
      ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
      const std::vector<std::string> codes = QrCodesOf(pdf, 1);
      ASSERT_EQ(codes.size(), static_cast<std::size_t>(perSheet));
      // One layout for all the cards of the sheets, five digits and capitals.
      const std::string layout = codes.front().substr(codes.front().rfind(':') + 1);
      EXPECT_TRUE(std::regex_match(layout, std::regex("[0-9A-Z]{5}"))) << layout;
      std::vector<std::string> expected;
      for (std::int32_t card = first; card <= 9999; ++card)
        expected.push_back("VK2:" + CodeOf(outcome) + ":" + std::to_string(card) + ":" + layout);
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(codes, expected);
    }
  // --no-qr leaves them out.
  const fs::path pdf = dir / "plain.pdf";
  ASSERT_EQ(Run("--kind 1 --first 1 --last 6 --no-qr --sheets " + pdf.string()).exitCode, 0);
  EXPECT_EQ(QrCodesOf(pdf, 1), std::vector<std::string>{});
}

TEST_F(ClassSheetsTest, AClassNeedsTheSheetsAndALastThatGivesEveryStudentACard) {
  const std::string classFile = ClassFile();
  const std::string pdf = (dir / "s.pdf").string();
  const std::string missing = (dir / "нет.csv").string();
  struct Case {
    std::string arguments;
    int exitCode;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"--first 3 --last 8 --class '" + classFile + "' --sheets " + pdf, 2,
       "vertikon-cards: Карточек с 3 по 8 меньше, чем учеников в классе (7): не хватает 1.\n"
       "(vertikon-cards --help: справка)\n"},
      {"--class '" + classFile + "'", 2,
       "vertikon-cards: параметр --class действует только вместе с --sheets\n"
       "(vertikon-cards --help: справка)\n"},
      {"--data j.sqlite --sheets " + pdf, 2,
       "vertikon-cards: параметр --data действует только вместе с --class или --series\n"
       "(vertikon-cards --help: справка)\n"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Run(c.arguments);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.arguments;
    EXPECT_EQ(outcome.err, c.message) << c.arguments;
    EXPECT_FALSE(fs::exists(pdf)) << c.arguments;
  }
  // A list that cannot be read is named, before any series is drawn.
  const Outcome unreadable = Run("--class '" + missing + "' --sheets " + pdf);
  EXPECT_EQ(unreadable.exitCode, 1);
  EXPECT_NE(unreadable.err.find(missing), std::string::npos) << unreadable.err;
  EXPECT_EQ(unreadable.err.find("Серия"), std::string::npos) << unreadable.err;
  EXPECT_FALSE(fs::exists(pdf));
  // A --last past the class's last student leaves the cards after it unnamed.
  ASSERT_EQ(Run("--first 3 --last 12 --class '" + classFile + "' --sheets " + pdf).exitCode, 0);
  EXPECT_EQ(Pages(pdf).size(), 3u);  // ten cards, six a sheet, and the table
}

TEST_F(ClassSheetsTest, DataRecordsTheClassAndWhoHadWhichCard) {
  const std::string classFile = ClassFile();
  const fs::path data = dir / "журнал.sqlite";
  const fs::path pdf = dir / "s.pdf";
  for (int run = 0; run < 2; ++run) {
    const Outcome outcome = Run("--kind 1 --max 100 --first 3 --seed 5 --class '" + classFile +
                                "' --data '" + data.string() + "' --sheets " + pdf.string());
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    Journal journal = Journal::Open(QString::fromStdString(data.string()));
    const std::vector<StoredClass> classes = journal.Classes();
    ASSERT_EQ(classes.size(), 1u) << "the same list, the same class";
    EXPECT_EQ(classes[0].name.toStdString(), "7А");
    const std::vector<StoredStudent> students = journal.StudentsOf(classes[0].id);
    ASSERT_EQ(students.size(), kClassNames.size());
    // The same series for the same class again is the same work.
    const std::vector<StoredWork> works = journal.Works();
    ASSERT_EQ(works.size(), 1u);
    const Work& work = works.back().work;
    EXPECT_EQ(work.seriesCode.toStdString(), CodeOf(outcome));
    EXPECT_EQ(work.title.toStdString(), "Вертикон: Сложение, числа до 100, карточки 3–9");
    EXPECT_EQ(work.date, QDate::currentDate());
    EXPECT_EQ(work.classId, classes[0].id);
    std::vector<Assignment> expected;
    for (std::size_t i = 0; i < students.size(); ++i)
      expected.push_back({students[i].id, static_cast<std::int32_t>(3 + i)});
    EXPECT_EQ(work.assignments, expected);
  }
}

// The encoding the list was read in goes to standard error with its first names, before
// the sheets: a list in another code page shows its names wrong there.
TEST_F(ClassSheetsTest, TheListsEncodingIsShownWithItsFirstNames) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string note;
  };
  const Case cases[] = {
      {"UTF-8", kClassFile,
       "Кодировка файла: UTF-8; первые имена: Иванов Пётр Сергеевич, Петрова Анна, Сидоренко "
       "Максим Олегович, …\n"},
      {"Latin-1, read as Windows-1251", "M\xfcller Hans\n",
       "Кодировка файла: Windows-1251; первые имена: Mьller Hans\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir / "list.txt", std::ios::binary | std::ios::trunc) << c.bytes;
    const Outcome outcome =
        Run("--class '" + (dir / "list.txt").string() + "' --sheets " + (dir / "s.pdf").string());
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_TRUE(outcome.err.starts_with(c.note)) << outcome.err;
  }
}

// A lost card printed again from the code on its classmates' sheets carries that code, of
// whichever form it is, on the card, in the table, on standard error and in the journal.
TEST_F(ClassSheetsTest, AReplayedCodeIsPrintedAsItWasGiven) {
  const std::string classFile = ClassFile();
  const std::string printedBefore = "3EJ22DSHEB28KW";
  for (const std::string& code : {printedBefore, EncodeSeries(DecodeSeries(printedBefore))}) {
    SCOPED_TRACE(code);
    const fs::path data = dir / (code + ".sqlite");
    const fs::path pdf = dir / (code + ".pdf");
    std::string typed = code.substr(0, 5) + "-" + code.substr(5);
    for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const Outcome outcome = Run("--series " + typed + " --first 3 --class '" + classFile +
                                "' --data '" + data.string() + "' --sheets " + pdf.string());
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(CodeOf(outcome), code);
    const std::vector<StoredWork> works =
        Journal::Open(QString::fromStdString(data.string())).Works();
    ASSERT_EQ(works.size(), 1u);
    EXPECT_EQ(works[0].work.seriesCode.toStdString(), code);
    std::size_t shown = 0;
    for (const Page& page : Pages(pdf))
      for (const Word& word : page.words) shown += word.text.find(code) != std::string::npos;
    EXPECT_EQ(shown, kClassNames.size() + 1) << "each card's corner and the table's title";
  }
}

}  // namespace
}  // namespace vertikon
