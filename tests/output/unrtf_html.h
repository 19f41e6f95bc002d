#pragma once
// Reads a document through unrtf --html, a reader that shares no code with ours, back
// into paragraphs of styled runs.

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "rtf_reader.h"

namespace vertikon::testing {

inline bool UnrtfInstalled() { return std::system("command -v unrtf >/dev/null 2>&1") == 0; }

inline std::string RunUnrtfHtml(const std::string& path) {
  const std::string command = "unrtf --html '" + path + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run unrtf");
  std::string html;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) html.append(buffer, n);
  if (pclose(pipe) != 0) throw std::runtime_error("unrtf failed");
  return html;
}

class UnrtfHtmlReader {
 public:
  // unrtf writes a paragraph as its runs in <b>/<i>, ended by <br>, and a centred one
  // followed by </center>; the opening <center> may come late or, for an empty
  // paragraph, not at all.
  std::vector<ReadParagraph> Read(const std::string& html) {
    const std::size_t body = html.find("<body>");
    const std::size_t end = html.find("</body>");
    if (body == std::string::npos || end == std::string::npos) throw std::runtime_error(html);
    for (std::size_t pos = body + 6; pos < end;) {
      if (html[pos] == '<') {
        const std::size_t close = html.find('>', pos);
        Tag(html.substr(pos + 1, close - pos - 1));
        pos = close + 1;
      } else if (html[pos] == '&') {
        const std::size_t semicolon = html.find(';', pos);
        Entity(html.substr(pos + 1, semicolon - pos - 1));
        pos = semicolon + 1;
      } else if (html[pos] == '\n') {
        ++pos;
      } else {
        Text(std::string(1, html[pos++]));
      }
    }
    return paragraphs_;
  }

 private:
  void Tag(const std::string& tag) {
    if (tag == "b") ++bold_;
    if (tag == "/b") --bold_;
    if (tag == "i") ++italic_;
    if (tag == "/i") --italic_;
    if (tag == "/center" && !paragraphs_.empty()) paragraphs_.back().alignment = Alignment::Center;
    if (tag == "br") {
      paragraphs_.push_back(current_);
      current_ = {};
    }
  }

  void Entity(const std::string& name) {
    static const std::map<std::string, char32_t> kNamed = {
        {"nbsp", 0xA0}, {"middot", 0xB7}, {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}};
    char32_t c = 0;
    if (!name.empty() && name[0] == '#') {
      c = static_cast<char32_t>(std::stoul(name.substr(1)));
    } else if (const auto named = kNamed.find(name); named != kNamed.end()) {
      c = named->second;
    } else {
      throw std::runtime_error("unknown entity &" + name + ";");
    }
    // unrtf passes the two halves of a surrogate pair through as two references.
    if (c >= 0xD800 && c <= 0xDBFF) {
      high_ = c;
      return;
    }
    if (c >= 0xDC00 && c <= 0xDFFF && high_ != 0)
      c = 0x10000 + ((high_ - 0xD800) << 10) + (c - 0xDC00);
    high_ = 0;
    std::string text;
    AppendUtf8(text, c);
    Text(text);
  }

  void Text(const std::string& text) {
    const TextStyle style{bold_ > 0, italic_ > 0};
    auto& runs = current_.paragraph.runs;
    if (!runs.empty() && runs.back().style == style)
      runs.back().text += text;
    else
      runs.push_back({text, style});
  }

  int bold_ = 0;
  int italic_ = 0;
  char32_t high_ = 0;
  ReadParagraph current_;
  std::vector<ReadParagraph> paragraphs_;
};

}  // namespace vertikon::testing
