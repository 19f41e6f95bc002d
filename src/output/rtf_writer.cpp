#include "rtf_writer.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "text_encoding.h"

namespace vertikon {

namespace {

class RtfOut {
 public:
  explicit RtfOut(std::string& out) : out_(out) {}

  // A control word; the delimiter that separates it from following text comes later,
  // only where text follows.
  void Control(std::string_view word) {
    out_ += word;
    delimiterDue_ = true;
  }

  void Style(TextStyle style) {
    if (style.bold != style_.bold) Control(style.bold ? "\\b" : "\\b0");
    if (style.italic != style_.italic) Control(style.italic ? "\\i" : "\\i0");
    style_ = style;
  }

  void Text(std::string_view text) {
    // A byte that is no part of a UTF-8 character stands for U+FFFD on its own.
    while (!text.empty()) {
      const Utf8Character character = FirstUtf8Character(text);
      Character(character.length == 0 ? kReplacementCharacter : character.point);
      text.remove_prefix(character.length == 0 ? 1 : character.length);
    }
  }

  // Every paragraph ends, and so the next one starts, in the regular style: some readers
  // (unrtf) drop the character formatting at a paragraph's end instead of carrying it on.
  void EndParagraph() {
    Style(kRegular);
    out_ += "\\par\n";
    delimiterDue_ = false;
  }

 private:
  void Literal(char c) {
    if (delimiterDue_) out_ += ' ';
    delimiterDue_ = false;
    out_ += c;
  }

  void Symbol(std::string_view symbol) {
    out_ += symbol;
    delimiterDue_ = false;
  }

  void HexByte(unsigned char byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out_ += "\\'";
    out_ += kDigits[byte >> 4];
    out_ += kDigits[byte & 0x0F];
    delimiterDue_ = false;
  }

  // \uN takes a signed 16-bit N; the fallback \'3f ('?') is what readers without
  // Unicode show, and unlike a bare '?' it cannot swallow the text after it.
  void Unicode(char32_t unit) {
    const auto n = static_cast<std::int32_t>(unit) - (unit > 0x7FFF ? 0x10000 : 0);
    out_ += "\\u";
    out_ += std::to_string(n);
    HexByte('?');
  }

  void Character(char32_t c) {
    if (c == '\\' || c == '{' || c == '}') {
      const char escaped[] = {'\\', static_cast<char>(c), '\0'};
      Symbol(escaped);
    } else if (c >= 0x20 && c < 0x7F) {
      Literal(static_cast<char>(c));
    } else if (c == '\t') {
      Control("\\tab");
    } else if (c == '\n' || c == 0x2028 || c == 0x2029) {
      Control("\\line");
    } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
      // Control characters have no place in the text of a document.
    } else if (const unsigned char byte = Windows1251Byte(c); byte != 0) {
      HexByte(byte);
    } else if (c > 0xFFFF) {
      const char32_t offset = c - 0x10000;
      Unicode(0xD800 + (offset >> 10));
      Unicode(0xDC00 + (offset & 0x3FF));
    } else {
      Unicode(c);
    }
  }

  std::string& out_;
  TextStyle style_ = kRegular;
  bool delimiterDue_ = false;
};

constexpr std::string_view kHeader =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049"
    "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset204 Times New Roman;}}\n"
    "\\viewkind4\\uc1\\f0\\fs24\n";

std::string_view AlignmentWord(Alignment alignment) {
  return alignment == Alignment::Center ? "\\pard\\qc" : "\\pard\\ql";
}

}  // namespace

std::string WriteRtf(const DocumentSource& source) {
  std::string out(kHeader);
  RtfOut rtf(out);
  const std::string_view alignment = AlignmentWord(source.PaneAlignment());
  bool paragraphStarted = false;
  const auto startParagraph = [&] {
    if (!paragraphStarted) rtf.Control(alignment);
    paragraphStarted = true;
  };
  source.VisitPane(
      [&](std::string_view text, TextStyle style) {
        startParagraph();
        rtf.Style(style);
        rtf.Text(text);
      },
      [&] {
        startParagraph();
        rtf.EndParagraph();
        paragraphStarted = false;
      });
  out += "}\n";
  return out;
}

std::string WriteRtf(const PaneContent& content) { return WriteRtf(ContentSource(content)); }

}  // namespace vertikon
