#pragma once
// A small RTF reader for the tests: enough of the format to read back what a word
// processor would show of our documents (paragraphs, their alignment, bold and italic
// runs, the text) and the font settings, independently of the writer's own tables:
// \'xx is decoded through the C library's iconv.

#include <iconv.h>

#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "memory_pane.h"

namespace vertikon::testing {

// Keeps the alignment with each paragraph, as RTF does, whereas PaneContent has one for the whole
// pane.
struct ReadParagraph {
  Paragraph paragraph;
  Alignment alignment = Alignment::Left;
};

struct ReadDocument {
  std::vector<ReadParagraph> paragraphs;
  std::string trailingText;  // text after the last \par
  int codePage = 0;          // \ansicpg
  // -1 means that no \fcharset was met; 0 is a charset number in its own right.
  int charset = -1;          // \fcharset of font 0
  std::string fontName;      // font 0
  int halfPoints = 0;        // \fs
  bool ansi = false;

  // The paragraphs as a pane's content, when all share one alignment.
  PaneContent Content() const {
    PaneContent content;
    // The first paragraph sets the alignment the others must share; a document without paragraphs
    // keeps the default of PaneContent.
    if (!paragraphs.empty()) content.alignment = paragraphs.front().alignment;
    for (const ReadParagraph& read : paragraphs) {
      if (read.alignment != content.alignment)
        throw std::runtime_error("paragraphs of different alignment");
      content.paragraphs.push_back(read.paragraph);
    }
    return content;
  }
};

inline std::string Windows1251ToUtf8(std::string_view bytes) {
  iconv_t cd = iconv_open("UTF-8", "CP1251");
  // iconv_open reports failure as -1 cast to the handle type, not as a null pointer.
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP1251 in iconv");
  std::string in(bytes);
  // A character of this code page takes at most three bytes in UTF-8, so four per input byte
  // cannot run out.
  std::string out(in.size() * 4 + 4, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size();
  const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  // Closed before the result is looked at, so that the throw below does not leak the descriptor.
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1)) throw std::runtime_error("not Windows-1251");
  // iconv lowers outLeft by what it wrote: for the one byte 0xC2 there is room for 8, 6 are left,
  // and the text is cut to 2.
  out.resize(out.size() - outLeft);
  return out;
}

// Encodes one code point in one to four bytes; U+2192 takes the three-byte branch and gives E2 86
// 92.
inline void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// One object reads one document: Read rewinds the position but does not clear the paragraphs, the
// open text or the styles gathered so far.
class RtfReader {
 public:
  ReadDocument Read(std::string_view rtf) {
    rtf_ = rtf;
    pos_ = 0;
    while (pos_ < rtf_.size()) Step();
    FlushBytes();
    if (!stack_.empty()) throw std::runtime_error("unbalanced groups");
    document_.trailingText = current_.Text();
    return document_;
  }

 private:
  enum class Destination { Text, FontTable, Skip };
  // What a group may change for itself: saved at '{' and put back at '}'.
  struct State {
    TextStyle style;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
  };

  void Step() {
    const char c = rtf_[pos_++];
    if (c == '{') {
      FlushBytes();
      stack_.push_back(state_);
    } else if (c == '}') {
      // Must precede the restoring of state_, or the last text of the group would get the style of
      // the group around it.
      FlushBytes();
      if (stack_.empty()) throw std::runtime_error("unbalanced '}'");
      state_ = stack_.back();
      stack_.pop_back();
    } else if (c == '\\') {
      Escape();
    } else if (c == '\r' || c == '\n') {
    } else {
      Byte(static_cast<unsigned char>(c));
    }
  }

  void Escape() {
    if (pos_ >= rtf_.size()) throw std::runtime_error("'\\' at the end");
    const char c = rtf_[pos_];
    // pos_ still points at the letter, so ControlWord reads the word from its beginning.
    if (std::isalpha(static_cast<unsigned char>(c))) return ControlWord();
    ++pos_;
    if (c == '\'') {
      const std::string hex(rtf_.substr(pos_, 2));
      pos_ += 2;
      Byte(static_cast<unsigned char>(std::stoi(hex, nullptr, 16)));
    } else if (c == '*') {
      // Drops the text of the rest of this group; the closing brace brings back the former
      // destination.
      state_.destination = Destination::Skip;
    } else if (c == '~') {
      Character(0xA0);
    } else {
      Byte(static_cast<unsigned char>(c));
    }
  }

  // Reads letters, an optional signed number and at most one space. That space ends the word and
  // is not text: in "\i0  :" the first space is swallowed and the second is kept.
  void ControlWord() {
    const std::size_t start = pos_;
    while (pos_ < rtf_.size() && std::isalpha(static_cast<unsigned char>(rtf_[pos_]))) ++pos_;
    const std::string word(rtf_.substr(start, pos_ - start));
    bool hasParameter = false;
    int parameter = 0;
    const std::size_t numberStart = pos_;
    if (pos_ < rtf_.size() && rtf_[pos_] == '-') ++pos_;
    while (pos_ < rtf_.size() && std::isdigit(static_cast<unsigned char>(rtf_[pos_]))) ++pos_;
    if (pos_ > numberStart && rtf_[pos_ - 1] != '-') {
      hasParameter = true;
      parameter = std::stoi(std::string(rtf_.substr(numberStart, pos_ - numberStart)));
    } else {
      // No digits followed, so a lone '-' is given back and read as text.
      pos_ = numberStart;
    }
    if (pos_ < rtf_.size() && rtf_[pos_] == ' ') ++pos_;
    Apply(word, hasParameter, parameter);
  }

  void Apply(const std::string& word, bool hasParameter, int parameter) {
    // \b and \b1 switch on, \b0 switches off.
    const bool on = !hasParameter || parameter != 0;
    if (word == "b") {
      FlushBytes();
      state_.style.bold = on;
    } else if (word == "i") {
      FlushBytes();
      state_.style.italic = on;
    } else if (word == "plain") {
      FlushBytes();
      state_.style = kRegular;
    } else if (word == "par") {
      EndParagraph();
    } else if (word == "pard" || word == "ql") {
      alignment_ = Alignment::Left;
    } else if (word == "qc") {
      alignment_ = Alignment::Center;
    } else if (word == "line") {
      Character('\n');
    } else if (word == "tab") {
      Character('\t');
    } else if (word == "u") {
      FlushBytes();
      // The parameter is a signed 16-bit number: -1279 + 65536 = 64257, which is U+FB01.
      Unicode(parameter < 0 ? parameter + 0x10000 : parameter);
      toSkip_ = state_.unicodeSkip;
    } else if (word == "uc") {
      state_.unicodeSkip = parameter;
    } else if (word == "ansi") {
      document_.ansi = true;
    } else if (word == "ansicpg") {
      document_.codePage = parameter;
    } else if (word == "fonttbl") {
      // Groups opened inside the table copy this state, so the entry of a font in its own braces
      // is still read as font data.
      state_.destination = Destination::FontTable;
    } else if (word == "fcharset" && state_.destination == Destination::FontTable) {
      document_.charset = parameter;
    } else if (word == "fs") {
      document_.halfPoints = parameter;
    } else if (word == "colortbl" || word == "stylesheet" || word == "info") {
      state_.destination = Destination::Skip;
    }
  }

  // Joins surrogate halves: 0xD83D waits in highSurrogate_, then 0xDE00 gives 0x10000 + (0x3D <<
  // 10) + 0x200 = 0x1F600.
  void Unicode(int unit) {
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      highSurrogate_ = static_cast<char32_t>(unit);
      return;
    }
    char32_t c = static_cast<char32_t>(unit);
    if (unit >= 0xDC00 && unit <= 0xDFFF && highSurrogate_ != 0)
      c = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (c - 0xDC00);
    highSurrogate_ = 0;
    Character(c);
  }

  void Byte(unsigned char byte) {
    // Fallback bytes are counted off before the destination is considered, so they reach neither
    // the text nor the font name.
    if (toSkip_ > 0) {
      --toSkip_;
      return;
    }
    if (state_.destination == Destination::FontTable) {
      if (byte == ';') return;
      document_.fontName += static_cast<char>(byte);
      return;
    }
    if (state_.destination != Destination::Text) return;
    bytes_ += static_cast<char>(byte);
  }

  void FlushBytes() {
    if (bytes_.empty()) return;
    const std::string text = Windows1251ToUtf8(bytes_);
    bytes_.clear();
    AppendText(text);
  }

  void Character(char32_t c) {
    if (state_.destination != Destination::Text) return;
    // Bytes read earlier must go into the paragraph ahead of this character.
    FlushBytes();
    std::string text;
    AppendUtf8(text, c);
    AppendText(text);
  }

  void AppendText(const std::string& text) {
    auto& runs = current_.runs;
    // Pieces of the same style are joined, so that text split by escapes or flushes still reads
    // back as one run.
    if (!runs.empty() && runs.back().style == state_.style)
      runs.back().text += text;
    else
      runs.push_back({text, state_.style});
  }

  void EndParagraph() {
    FlushBytes();
    document_.paragraphs.push_back({current_, alignment_});
    current_ = {};
  }

  // A view, not a copy: the caller's text must live until Read returns.
  std::string_view rtf_;
  std::size_t pos_ = 0;
  State state_;
  std::vector<State> stack_;
  Alignment alignment_ = Alignment::Left;
  Paragraph current_;
  std::string bytes_;
  int toSkip_ = 0;
  char32_t highSurrogate_ = 0;
  ReadDocument document_;
};

inline ReadDocument ReadRtf(std::string_view rtf) { return RtfReader().Read(rtf); }

}  // namespace vertikon::testing
