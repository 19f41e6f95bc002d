#include "pane_layout.h"

#include <QFontMetricsF>
#include <QTextCharFormat>
#include <QTextDocument>
#include <algorithm>

#include "text_encoding.h"

namespace vertikon {

namespace {

constexpr qreal kBreakTolerance = 0.5;

QFont StyledFont(QFont font, TextStyle style) {
  font.setBold(style.bold);
  font.setItalic(style.italic);
  return font;
}

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Characters around which Qt breaks a line only at a blank, whatever their neighbours
// (digits, letters, the no-break space, the signs and brackets of the cards). A hyphen
// before a letter and a closing bracket before an opening one are break points of their
// own, so they are left to Qt. So is a word with a decimal comma that has to move to the
// next line: after "12) " Qt may break "(-53,046)" after its comma, so whether it does
// depends on what stands before the word.
bool BreaksOnlyAtBlanks(char32_t point) {
  if ((point >= U'0' && point <= U'9') || (point >= U'A' && point <= U'Z') ||
      (point >= U'a' && point <= U'z') || (point >= 0x410 && point <= 0x44F))
    return true;
  switch (point) {
    case U' ':
    case 0xA0:
    case 0xB7:
    case 0x401:
    case 0x451:
    case U'(':
    case U')':
    case U'+':
    case U'-':
    case U';':
    case U':':
    case U'.':
    case U',':
      return true;
    default:
      return false;
  }
}

bool IsLetter(char32_t point) { return point > U'9' && point != 0xA0 && point != 0xB7; }

}  // namespace

PaneLayout::PaneLayout() { Index(); }

void PaneLayout::SetContent(MemoryPane content) {
  content_ = std::move(content);
  Index();
  Measure();
}

void PaneLayout::SetFont(const QFont& font) {
  font_ = font;
  MeasureFont();
  Measure();
}

void PaneLayout::SetWidth(int width) {
  if (width == width_) return;
  width_ = width;
  Measure();
}

void PaneLayout::Index() {
  runs_.clear();
  firstRun_.assign(1, 0);
  const std::string& text = content_.Text();
  if (!text.empty()) {
    content_.VisitParagraphs(
        [&](std::string_view run, TextStyle style) {
          runs_.push_back({run, style});
        },
        [&] { firstRun_.push_back(runs_.size()); });
    firstRun_.push_back(runs_.size());
  }
  // The caret's line below a finished last paragraph.
  if (!text.empty() && text.back() == '\n') firstRun_.push_back(runs_.size());
  if (firstRun_.size() == 1) firstRun_.push_back(0);  // an empty pane shows one empty line
}

void PaneLayout::MeasureFont() {
  lineAdvance_ = 0;
  for (std::size_t style = 0; style < metrics_.size(); ++style) {
    const QFont font = StyledFont(font_, StyleAt(style));
    // The advance of a line as QTextDocument sets lines one below the other.
    QTextDocument line;
    line.setDocumentMargin(0);
    line.setDefaultFont(font);
    line.setPlainText(QStringLiteral("0"));
    lineAdvance_ = std::max(lineAdvance_, static_cast<int>(std::ceil(line.size().height())));
    const QFontMetricsF metrics(font);
    Metrics& measured = metrics_[style];
    measured.advance.resize(kMeasuredBelow);
    measured.overhang.resize(kMeasuredBelow);
    for (char32_t point = 0; point < kMeasuredBelow; ++point) {
      const QChar character(static_cast<char16_t>(point));
      measured.advance[point] = static_cast<float>(metrics.horizontalAdvance(character));
      measured.overhang[point] =
          static_cast<float>(std::max(0.0, -metrics.rightBearing(character)));
    }
  }
}

void PaneLayout::Measure() {
  lineTops_.assign(1, 0);
  lineTops_.reserve(firstRun_.size());
  for (int paragraph = 0; paragraph + 1 < static_cast<int>(firstRun_.size()); ++paragraph) {
    int lines = LinesByAdvances(paragraph);
    if (lines == 0) lines = LinesByQt(paragraph);
    lineTops_.push_back(lineTops_.back() + lines);
  }
}

// Breaks as Qt does: a word goes on the line when the line with it, and with the blanks
// before it, fits the width; the blanks after the last word of a line hang beyond it.
// 0 where that cannot be told for certain.
int PaneLayout::LinesByAdvances(int paragraph) const {
  const qreal width = TextWidth();
  int lines = 1;
  qreal lineWidth = 0;  // up to the end of the last blank on the line
  qreal word = 0;
  qreal overhang = 0;
  bool wordHasComma = false;
  bool lineHasText = false;
  char32_t previous = 0;
  // Places the word ended before a blank or the paragraph's end; false when unsure.
  const auto placeWord = [&]() {
    if (word == 0) return true;
    if (word + overhang > width - kBreakTolerance) return false;  // Qt breaks inside it
    const qreal withWord = lineWidth + word + overhang;
    if (lineHasText && withWord > width - kBreakTolerance) {
      if (wordHasComma || lineWidth + word <= width + kBreakTolerance) return false;
      ++lines;
      lineWidth = 0;
    }
    lineWidth += word;
    lineHasText = true;
    word = 0;
    wordHasComma = false;
    return true;
  };
  for (std::size_t r = firstRun_[static_cast<std::size_t>(paragraph)];
       r < firstRun_[static_cast<std::size_t>(paragraph) + 1]; ++r) {
    const Metrics& metrics = metrics_[StyleIndex(runs_[r].style)];
    const std::string_view text = runs_[r].text;
    for (std::size_t pos = 0; pos < text.size();) {
      const Utf8Character character = FirstUtf8Character(text.substr(pos));
      if (character.length == 0) return 0;  // the generator writes nothing but UTF-8
      pos += character.length;
      const char32_t point = character.point;
      if (point >= kMeasuredBelow || !BreaksOnlyAtBlanks(point)) return 0;
      if ((previous == U'-' && IsLetter(point)) || (previous == U')' && point == U'(')) return 0;
      previous = point;
      if (point == U' ') {
        if (!placeWord()) return 0;
        lineWidth += metrics.advance[point];
        lineHasText = true;
      } else {
        word += metrics.advance[point];
        overhang = metrics.overhang[point];
        wordHasComma = wordHasComma || point == U',';
      }
    }
  }
  return placeWord() ? lines : 0;
}

int PaneLayout::LinesByQt(int paragraph) const { return Layout(paragraph)->lineCount(); }

int PaneLayout::LineCount(int paragraph) const {
  return lineTops_[static_cast<std::size_t>(paragraph) + 1] -
         lineTops_[static_cast<std::size_t>(paragraph)];
}

int PaneLayout::Top(int paragraph) const {
  return kMargin + lineTops_[static_cast<std::size_t>(paragraph)] * lineAdvance_;
}

int PaneLayout::Height() const { return 2 * kMargin + lineTops_.back() * lineAdvance_; }

int PaneLayout::ParagraphAt(int y) const {
  const int line = lineAdvance_ > 0 ? (y - kMargin) / lineAdvance_ : 0;
  const auto after = std::upper_bound(lineTops_.begin(), lineTops_.end() - 1, line);
  const int paragraph = static_cast<int>(after - lineTops_.begin()) - 1;
  return std::clamp(paragraph, 0, ParagraphCount() - 1);
}

QString PaneLayout::Text(int paragraph) const {
  QString text;
  for (std::size_t r = firstRun_[static_cast<std::size_t>(paragraph)];
       r < firstRun_[static_cast<std::size_t>(paragraph) + 1]; ++r)
    text += FromUtf8(runs_[r].text);
  return text;
}

int PaneLayout::TextLength(int paragraph) const {
  int length = 0;
  for (std::size_t r = firstRun_[static_cast<std::size_t>(paragraph)];
       r < firstRun_[static_cast<std::size_t>(paragraph) + 1]; ++r)
    for (const char byte : runs_[r].text) {
      const auto unit = static_cast<unsigned char>(byte);
      // A lead byte starts a UTF-16 unit; a four-byte one a surrogate pair.
      if ((unit & 0xC0) != 0x80) ++length;
      if (unit >= 0xF0) ++length;
    }
  return length;
}

QList<QTextLayout::FormatRange> PaneLayout::Formats(int paragraph) const {
  QList<QTextLayout::FormatRange> formats;
  int start = 0;
  for (std::size_t r = firstRun_[static_cast<std::size_t>(paragraph)];
       r < firstRun_[static_cast<std::size_t>(paragraph) + 1]; ++r) {
    QTextLayout::FormatRange range;
    range.start = start;
    range.length = static_cast<int>(FromUtf8(runs_[r].text).size());
    range.format.setFontWeight(runs_[r].style.bold ? QFont::Bold : QFont::Normal);
    range.format.setFontItalic(runs_[r].style.italic);
    formats.append(range);
    start += range.length;
  }
  return formats;
}

std::unique_ptr<QTextLayout> PaneLayout::Layout(int paragraph) const {
  auto layout = std::make_unique<QTextLayout>(Text(paragraph), font_);
  QTextOption option(GetAlignment() == Alignment::Center ? Qt::AlignHCenter : Qt::AlignLeft);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout->setTextOption(option);
  layout->setFormats(Formats(paragraph));
  layout->setCacheEnabled(true);
  layout->beginLayout();
  for (int y = 0;; y += lineAdvance_) {
    QTextLine line = layout->createLine();
    if (!line.isValid()) break;
    line.setLineWidth(TextWidth());
    line.setPosition(QPointF(0, y));
  }
  layout->endLayout();
  return layout;
}

QStringList PaneLayout::LaidOutLines() const {
  QStringList lines;
  const std::string& text = content_.Text();
  if (text.empty()) return lines;
  const int paragraphs = ParagraphCount() - (text.back() == '\n' ? 1 : 0);
  for (int paragraph = 0; paragraph < paragraphs; ++paragraph) {
    const std::unique_ptr<QTextLayout> layout = Layout(paragraph);
    const QString paragraphText = layout->text();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      lines.append(paragraphText.mid(line.textStart(), line.textLength()));
    }
  }
  return lines;
}

}  // namespace vertikon
