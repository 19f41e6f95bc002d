#pragma once
// A PDF's pages as poppler's pdftotext -bbox (or -bbox-layout) gives them: each page's size
// and every word with its box, in points from the page's top left corner.

#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace vertikon::testing {

struct Word {
  double xMin, yMin, xMax, yMax;
  std::string text;
};

struct Page {
  double width = 0;
  double height = 0;
  std::vector<Word> words;
};

inline std::string Unescaped(std::string text) {
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, plain] : entities)
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
      text.replace(at, std::string(entity).size(), plain);
  return text;
}

inline std::vector<Page> ReadPages(const std::string& bboxHtml) {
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

}  // namespace vertikon::testing
