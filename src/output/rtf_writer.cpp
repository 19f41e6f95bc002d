#include "rtf_writer.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace vertikon {

namespace {

// Code points of the bytes 0x80..0xBF of Windows-1251; 0x98 has none. 0xC0..0xFF are
// U+0410..U+044F in order.
constexpr std::array<char32_t, 64> kWindows1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

constexpr char32_t kReplacement = 0xFFFD;

// The Windows-1251 byte of a non-ASCII code point, or 0 when the code page lacks it.
unsigned char Windows1251Byte(char32_t codePoint) {
  if (codePoint >= 0x0410 && codePoint <= 0x044F)
    return static_cast<unsigned char>(0xC0 + (codePoint - 0x0410));
  for (std::size_t i = 0; i < kWindows1251High.size(); ++i)
    if (kWindows1251High[i] == codePoint) return static_cast<unsigned char>(0x80 + i);
  return 0;
}

struct Decoded {
  char32_t codePoint;
  std::size_t length;
};

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// One code point from the front of text. Overlong forms, surrogates and values beyond
// U+10FFFF are not UTF-8: each such byte becomes U+FFFD on its own.
Decoded DecodeUtf8(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t codePoint = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, codePoint = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, codePoint = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, codePoint = lead & 0x07, minimum = 0x10000;
  } else {
    return {kReplacement, 1};
  }
  if (text.size() < length) return {kReplacement, 1};
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!IsContinuation(byte)) return {kReplacement, 1};
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  if (codePoint < minimum || codePoint > 0x10FFFF || surrogate) return {kReplacement, 1};
  return {codePoint, length};
}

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
    while (!text.empty()) {
      const Decoded decoded = DecodeUtf8(text);
      Character(decoded.codePoint);
      text.remove_prefix(decoded.length);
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
