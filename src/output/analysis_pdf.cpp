/*
 * Picks the special cases a class did worst in, finds a worked example of each on the cards and
 * lays them out as a PDF through HTML. WorstCases relies on the worst-first order that TallyWork
 * gives its cases, and its result is what AnalysisPdf prints.
 */
#include "analysis_pdf.h"

#include <QString>

#include "card_notation.h"
#include "marking_pdf.h"
#include "sheets_layout.h"
#include "slot_names.h"

namespace vertikon {

namespace {

QString Html(const std::string& text) { return SheetText(text).toHtmlEscaped(); }

// The example line without its position: "(−48) : (−1)".
std::string ExampleText(const Card& card, int position) {
  const ExampleLine line = ExampleLines(card)[static_cast<std::size_t>(position - 1)];
  std::string text;
  for (const TextRun& run : line.runs) text += run.text;
  // Cuts after the first ") " only, since the example may hold more of them: "3) (−48) : (−1)" has
  // it at index 1, and the text from index 3 on is "(−48) : (−1)".
  const std::size_t after = text.find(") ");
  return after == std::string::npos ? text : text.substr(after + 2);
}

}  // namespace

std::vector<WorkedCase> WorstCases(const WorkResults& results, std::span<const Card> cards) {
  std::vector<WorkedCase> worst;
  for (const CaseTally& tally : results.cases) {
    // Stopping here is enough: a case nobody got wrong has a share of 0 and sorts behind all those
    // with errors.
    if (tally.wrong == 0 || worst.size() == kWorkedCases) break;
    for (const Card& card : cards) {
      // Positions start at 1, so 0 means that this card has no sound example of the case and the
      // next card is tried.
      int found = 0;
      for (int position = 1; position <= kSlotCount && found == 0; ++position)
        if (card.At(position).sound && SpecialCaseName(card, card.At(position)) == tally.name)
          found = position;
      if (found == 0) continue;
      worst.push_back({tally, ExampleText(card, found), AnswerText(card.At(found))});
      break;
    }
  }
  return worst;
}

// Title, case lines, examples and answers pass through Html, so a "<" in them is printed rather
// than read as markup.
std::string AnalysisPdf(const std::string& title, const std::vector<WorkedCase>& cases) {
  QString html = QStringLiteral("<h3>Разбор: ") + Html(title) + QStringLiteral("</h3>");
  if (cases.empty()) html += QStringLiteral("<p>Все проверенные примеры решены верно.</p>");
  for (const WorkedCase& worked : cases)
    html += QStringLiteral("<p><b>") + Html(CaseLine(worked.tally)) + QStringLiteral("</b><br/>") +
            Html(worked.example) + QStringLiteral(" = ") + Html(worked.answer) +
            QStringLiteral("</p>");
  return PdfOfHtml("Разбор: " + title, html);
}

}  // namespace vertikon
