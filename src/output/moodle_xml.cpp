/*
 * Builds the XML text by appending to one string that is passed down by reference, from the
 * category through the cards to the closing tag. Card text is escaped twice over: first as HTML
 * while the question's body is assembled in a string of its own, then as a whole by a CDATA
 * wrapper. Names, answers and id numbers skip the HTML stage and are escaped directly as element
 * text. The order of the calls is the order of the elements in the output, and no state survives
 * between calls.
 */
#include "moodle_xml.h"

#include "integer_text.h"

namespace vertikon {

namespace {

// Braces stay as they are in element text; in question text they are written as character
// references, so that no text can open or close a cloze blank.
enum class Braces { Kept, AsReferences };

// Works in one pass over the input, so the ampersands of the references it writes are not escaped
// again: "a<{" with AsReferences gives "a&lt;&#123;". Quotes pass unchanged, so the result suits
// element text but not attribute values.
void AppendEscaped(std::string& out, std::string_view text, Braces braces) {
  for (const char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (braces == Braces::AsReferences && c == '{') {
      out += "&#123;";
    } else if (braces == Braces::AsReferences && c == '}') {
      out += "&#125;";
    } else {
      out += c;
    }
  }
}

void AppendStyledRun(std::string& out, const TextRun& run) {
  if (run.style.bold) out += "<b>";
  if (run.style.italic) out += "<i>";
  // The tags around this call are written raw and close in reverse order, so a run both bold and
  // italic nests properly.
  AppendEscaped(out, run.text, Braces::AsReferences);
  if (run.style.italic) out += "</i>";
  if (run.style.bold) out += "</b>";
}

void AppendRuns(std::string& out, const std::vector<TextRun>& runs) {
  for (const TextRun& run : runs) AppendStyledRun(out, run);
}

void AppendHeaderHtml(std::string& out, const Card& card) {
  out += "<p>";
  AppendRuns(out, HeaderParagraph(card).runs);
  out += "</p>";
}

// The example's line without its blank: what a numerical question of its own asks.
std::string ExampleStemHtml(const ExampleLine& line) {
  std::string html = "<p>";
  AppendRuns(html, line.runs);
  if (line.sound) html += " =";
  html += "</p>";
  return html;
}

// Only text is escaped; indent and tag go out as given and must already be valid XML.
void AppendElement(std::string& out, std::string_view indent, std::string_view tag,
                   std::string_view text) {
  out += indent;
  out += '<';
  out += tag;
  out += '>';
  AppendEscaped(out, text, Braces::Kept);
  out += "</";
  out += tag;
  out += ">\n";
}

void AppendName(std::string& out, std::string_view name) {
  out += "    <name>\n";
  AppendElement(out, "      ", "text", name);
  out += "    </name>\n";
}

void AppendQuestionText(std::string& out, std::string_view html) {
  out += "    <questiontext format=\"html\">\n      <text>";
  // CDATA keeps the HTML's tags and character references from being read as XML, so they reach
  // Moodle's HTML intact.
  out += CdataSection(html);
  out += "</text>\n    </questiontext>\n";
}

void AppendCategory(std::string& out, const SeriesExport& series) {
  out += "  <question type=\"category\">\n    <category>\n";
  AppendElement(out, "      ", "text", CategoryPath(series));
  out += "    </category>\n  </question>\n";
}

void AppendClozeQuestion(std::string& out, const SeriesExport& series, const Card& card) {
  const auto lines = ExampleLines(card);
  std::string html;
  AppendHeaderHtml(html, card);
  // Positions count from 1 while lines counts from 0, so lines must hold at least kSlotCount
  // entries.
  for (int position = 1; position <= kSlotCount; ++position)
    html += ExampleHtml(lines[static_cast<std::size_t>(position - 1)], card.At(position));
  out += "  <question type=\"cloze\">\n";
  AppendName(out, QuestionName(card));
  AppendQuestionText(out, html);
  AppendElement(out, "    ", "idnumber", series.code + "-" + IntToStr(card.number));
  out += "  </question>\n";
}

void AppendNumericalQuestion(std::string& out, const SeriesExport& series, const Card& card,
                             const ExampleLine& line, int position) {
  std::string html;
  AppendHeaderHtml(html, card);
  html += ExampleStemHtml(line);
  out += "  <question type=\"numerical\">\n";
  AppendName(out, ExampleQuestionName(card, position));
  AppendQuestionText(out, html);
  out += "    <answer fraction=\"100\">\n";
  AppendElement(out, "      ", "text", PlatformNumber(card.At(position).result));
  out += "      <tolerance>0</tolerance>\n    </answer>\n";
  // The position is the example's place on the card, so skipped examples leave gaps: with example
  // 2 unsound, the ids end in -1, -3 and so on.
  AppendElement(out, "    ", "idnumber",
                series.code + "-" + IntToStr(card.number) + "-" + IntToStr(position));
  out += "  </question>\n";
}

// An example that is not sound has no answer to mark, so it gets no question.
void AppendNumericalQuestions(std::string& out, const SeriesExport& series, const Card& card) {
  const auto lines = ExampleLines(card);
  for (int position = 1; position <= kSlotCount; ++position)
    if (card.At(position).sound)
      AppendNumericalQuestion(out, series, card, lines[static_cast<std::size_t>(position - 1)],
                              position);
}

}  // namespace

const FileType kMoodleXmlFileType = {"Вопросы в формате Moodle XML", "xml"};

std::string ExampleHtml(const ExampleLine& line, const CardExample& example) {
  std::string html = "<p>";
  AppendRuns(html, line.runs);
  if (line.sound && example.sound) {
    // These braces bypass AppendEscaped on purpose: they have to stay literal to open the blank.
    html += " = {1:NUMERICAL:=";
    html += PlatformNumber(example.result);
    html += ":0}";
  }
  html += "</p>";
  return html;
}

std::string CdataSection(std::string_view text) {
  std::string out = "<![CDATA[";
  for (std::size_t at = 0;;) {
    const std::size_t end = text.find("]]>", at);
    if (end == std::string_view::npos) {
      out += text.substr(at);
      break;
    }
    // "]]" closes this section, ">" opens the next.
    out += text.substr(at, end + 2 - at);
    out += "]]><![CDATA[";
    // Resumes at the ">" itself, so nothing is lost: for "a]]>b", end is 1, "a]]" is copied, and
    // the next section starts from index 3 with ">b".
    at = end + 2;
  }
  out += "]]>";
  return out;
}

std::string MoodleXml(const SeriesExport& series) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
  // Moodle's import files questions under the category that precedes them, so this must come
  // before the cards.
  AppendCategory(out, series);
  for (const Card& card : series.cards) {
    if (series.separateExamples)
      AppendNumericalQuestions(out, series, card);
    else
      AppendClozeQuestion(out, series, card);
  }
  out += "</quiz>\n";
  return out;
}

}  // namespace vertikon
