/*
 * Turns a series of cards into GIFT text: a category line, then one numerical question per sound
 * example. Names, headers and example text pass through AppendGiftEscaped, while the format's own
 * marks are appended raw.
 */
#include "gift.h"

#include "card_notation.h"

namespace vertikon {

namespace {

constexpr std::string_view kGiftSpecial = "~=#{}:\\";

void AppendGiftEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    // Escaping works character by character, so runs escaped one at a time give the same text as
    // the whole line would: "a=b" becomes "a\=b".
    if (kGiftSpecial.find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
}

void AppendRunsText(std::string& out, const std::vector<TextRun>& runs) {
  for (const TextRun& run : runs) AppendGiftEscaped(out, run.text);
}

// An example that is not sound has no answer to mark, so it gets no question.
void AppendCardQuestions(std::string& out, const Card& card) {
  const auto lines = ExampleLines(card);
  const std::string header = CardHeader(card);
  for (int position = 1; position <= kSlotCount; ++position) {
    const CardExample& example = card.At(position);
    const ExampleLine& line = lines[static_cast<std::size_t>(position - 1)];
    // Both the card's example and its rendered line must be sound; a skipped one leaves a gap in
    // the numbering, since the name uses the position.
    if (!example.sound || !line.sound) continue;
    out += "::";
    AppendGiftEscaped(out, ExampleQuestionName(card, position));
    out += ":: ";
    AppendGiftEscaped(out, header);
    out += ' ';
    AppendRunsText(out, line.runs);
    // This equals sign is question text, so it is escaped by hand; the brace and # after it open
    // the numerical answer and must stay bare. The ":0" that closes it is a tolerance of zero.
    out += " \\= {#";
    out += PlatformNumber(example.result);
    out += ":0}\n\n";
  }
}

}  // namespace

const FileType kGiftFileType = {"Вопросы в формате GIFT", "gift"};

std::string GiftEscaped(std::string_view text) {
  std::string out;
  AppendGiftEscaped(out, text);
  return out;
}

std::string Gift(const SeriesExport& series) {
  std::string out = "$CATEGORY: " + CategoryPath(series) + "\n\n";
  for (const Card& card : series.cards) AppendCardQuestions(out, card);
  return out;
}

}  // namespace vertikon
