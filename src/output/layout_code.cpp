/*
 * Packs the sheet settings that decide where a card's lines fall into a five-character base-36
 * code, and unpacks them again. LayoutCode folds the fields into one integer in which each field
 * has its own radix, and ReadLayoutCode peels them off in reverse. The field order, the counts and
 * the order of kCardsPerSheetChoices are therefore the format itself: changing one changes what
 * existing codes mean. The product of the counts must not exceed 36^5 = 60,466,176, or five digits
 * cannot hold every value.
 */
#include "layout_code.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace vertikon {

namespace {

constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::size_t kCodeLength = 5;
constexpr int kHalfPoints = 2;  // font sizes go in half points
constexpr int kSmallestHalfPoints = static_cast<int>(kSmallestAutoFontSize * kHalfPoints);
constexpr int kLargestHalfPoints = static_cast<int>(kLargestAutoFontSizeAlone * kHalfPoints);
constexpr int kSmallestPitchSteps = static_cast<int>(kTightestPitch * 1000);
constexpr int kLargestPitchSteps = static_cast<int>(kLoosestPitch * 1000);
// The pitch bounds above multiply by a literal 1000, which is right only for this step.
static_assert(kPitchStep == 0.001);

// A field of the code: its value below its count.
struct Field {
  std::uint64_t value;
  std::uint64_t count;
};

// A count that is not among the choices is coded as the first choice.
std::uint64_t ChoiceIndex(int cardsPerSheet) {
  for (std::size_t i = 0; i < kCardsPerSheetChoices.size(); ++i)
    if (kCardsPerSheetChoices[i] == cardsPerSheet) return i;
  return 0;
}

// The first flag ends up as the highest of five bits: nameLine and answerBlanks alone give 10001
// in binary, 17.
std::uint64_t Flags(const SheetOptions& options) {
  const bool flags[] = {options.nameLine, options.titleLine, options.dateLine, options.scoreBox,
                        options.answerBlanks};
  std::uint64_t bits = 0;
  for (const bool flag : flags) bits = bits * 2 + (flag ? 1 : 0);
  return bits;
}

void SetFlags(SheetOptions& options, std::uint64_t bits) {
  // The reverse of the order in Flags, because the lowest bit is taken first. A new flag must go
  // into both lists, and the count of 32 must grow with it in both coding functions.
  bool* const flags[] = {&options.answerBlanks, &options.scoreBox, &options.dateLine,
                         &options.titleLine, &options.nameLine};
  for (bool* flag : flags) {
    *flag = bits % 2 == 1;
    bits /= 2;
  }
}

}  // namespace

// Copies only the options that the code carries and leaves the others at their defaults, so that
// they cannot make two results unequal.
PrintedSheets PrintedSheetsOf(const SheetsLayout& layout) {
  PrintedSheets sheets;
  const SheetOptions& options = layout.options;
  sheets.options.cardsPerSheet = options.cardsPerSheet;
  sheets.options.paper = options.paper;
  sheets.options.landscape = options.landscape;
  sheets.options.nameLine = options.nameLine;
  sheets.options.titleLine = options.titleLine;
  sheets.options.dateLine = options.dateLine;
  sheets.options.scoreBox = options.scoreBox;
  sheets.options.answerBlanks = options.answerBlanks;
  sheets.fontSize = layout.fontSize;
  sheets.pitch = layout.pitch;
  return sheets;
}

std::string LayoutCode(const PrintedSheets& sheets) {
  const SheetOptions& options = sheets.options;
  // Rounded rather than cut, so floating-point error cannot shift a step: 12.5 pt is 25 half
  // points, less the smallest. The size and the pitch must lie within their bounds, since a value
  // outside its count would spill into the neighbouring fields.
  const auto halfPoints =
      static_cast<std::uint64_t>(std::lround(sheets.fontSize * kHalfPoints) - kSmallestHalfPoints);
  const auto pitchSteps =
      static_cast<std::uint64_t>(std::lround(sheets.pitch / kPitchStep) - kSmallestPitchSteps);
  const Field fields[] = {
      {ChoiceIndex(options.cardsPerSheet), kCardsPerSheetChoices.size()},
      {options.paper == Paper::Letter ? 1U : 0U, 2},
      {options.landscape ? 1U : 0U, 2},
      {Flags(options), 32},
      {halfPoints, kLargestHalfPoints - kSmallestHalfPoints + 1},
      {pitchSteps, kLargestPitchSteps - kSmallestPitchSteps + 1},
  };
  // With counts 2 and 32, the values 1 and 17 fold to 1 * 32 + 17 = 49; taking 49 % 32 and then 49
  // / 32 gives them back.
  std::uint64_t value = 0;
  for (const Field& field : fields) value = value * field.count + field.value;
  std::string code(kCodeLength, '0');
  // Filled from the right, so small values keep leading zeros: 37 becomes "00011".
  for (std::size_t i = kCodeLength; i-- > 0; value /= kDigits.size())
    code[i] = kDigits[value % kDigits.size()];
  return code;
}

std::optional<PrintedSheets> ReadLayoutCode(std::string_view code) {
  if (code.size() != kCodeLength) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : code) {
    const std::size_t digit = kDigits.find(c);
    // The search is case-sensitive, so lower-case letters are refused.
    if (digit == std::string_view::npos) return std::nullopt;
    value = value * kDigits.size() + digit;
  }
  // Last field first.
  const auto take = [&value](std::uint64_t count) {
    const std::uint64_t field = value % count;
    value /= count;
    return field;
  };
  PrintedSheets sheets;
  sheets.pitch =
      static_cast<double>(static_cast<int>(take(kLargestPitchSteps - kSmallestPitchSteps + 1)) +
                          kSmallestPitchSteps) *
      kPitchStep;
  sheets.fontSize =
      static_cast<double>(static_cast<int>(take(kLargestHalfPoints - kSmallestHalfPoints + 1)) +
                          kSmallestHalfPoints) /
      kHalfPoints;
  SetFlags(sheets.options, take(32));
  sheets.options.landscape = take(2) == 1;
  sheets.options.paper = take(2) == 1 ? Paper::Letter : Paper::A4;
  const std::uint64_t choice = take(kCardsPerSheetChoices.size());
  // Anything left after the last field means that the number is beyond the largest the fields can
  // form.
  if (value != 0) return std::nullopt;
  sheets.options.cardsPerSheet = kCardsPerSheetChoices[choice];
  return sheets;
}

SheetsLayout CardLayoutOf(const PrintedSheets& sheets, const TextMeasure& measure) {
  return PrintedCardLayout(sheets.options, sheets.fontSize, sheets.pitch, measure);
}

}  // namespace vertikon
