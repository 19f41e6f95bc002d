// Time from a marked class of 40 to its follow-up sheets PDF in memory: each student's
// follow-up card composed from the cases they got wrong (one to five cases, every third
// student with «и повторение»), its code and note, and the sheets of the 40 cards with the
// students' names, laid out and painted. The students' own cards are drawn once beforehand,
// as the journal's follow-up draws them once for the class. The fastest of five rounds, for
// every kind and number type.
// Timing line, one per kind and number type:
// kind=K numbers=T compose_40_ms=X follow_up_40_ms=Y pages=N

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "follow_up.h"
#include "sheets_painter.h"

namespace {

using namespace vertikon;
using Clock = std::chrono::steady_clock;

constexpr int kClassSize = 40;
constexpr int kRounds = 5;

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// Student i's wrong cases: one to five slots spread over the plan.
SlotMask WrongSlotsOf(int student) {
  SlotMask mask = 0;
  for (int k = 0; k <= student % 5; ++k) mask |= SlotBit((student * 7 + k * 5) % kSlotCount + 1);
  return mask;
}

// The pages of a PDF as Qt writes them: its page objects, the page tree apart.
int PageCount(const std::string& pdf) {
  int pages = 0;
  for (std::size_t at = 0; (at = pdf.find("/Type /Page", at)) != std::string::npos; ++at)
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
  return pages;
}

struct Timing {
  double compose = 1e300;
  double whole = 1e300;
  int pages = 0;
};

Timing TimeFollowUp(const Series& series, const std::vector<Card>& originals) {
  Timing timing;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = Clock::now();
    SheetsDocument document;
    for (int student = 0; student < kClassSize; ++student) {
      const Card& original = originals[static_cast<std::size_t>(student)];
      const FollowUp followUp{series, original.number, WrongSlotsOf(student), student % 3 == 0};
      document.cards.push_back(FollowUpCard(followUp, original));
      document.cardCodes.push_back(QString::fromStdString(EncodeFollowUp(followUp)));
      document.cardNotes.push_back(
          QString::fromStdString(FollowUpCasesNote(document.cards.back(), followUp.wrongSlots)));
      document.pupilNames.push_back(QStringLiteral("Ученик %1").arg(student + 1));
    }
    const auto composed = Clock::now();
    document.maxNumber = series.maxNumber;
    document.title = document.cardTitle = QString::fromStdString(
        FollowUpTitle(series.kind, series.maxNumber, series.numberType, "\u00A0"));
    const std::string pdf = SheetsPdf(document);
    const auto end = Clock::now();
    timing.compose = std::min(timing.compose, Milliseconds(composed - start));
    timing.whole = std::min(timing.whole, Milliseconds(end - start));
    timing.pages = PageCount(pdf);
  }
  return timing;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  for (OperationKind kind = 1; kind <= kKindCount; ++kind)
    for (const NumberType numberType : {NumberType::Integers, NumberType::DecimalFractions}) {
      const Series series{kind, 1000, 1, 20261226, DrawsVersionOf(numberType), numberType};
      const std::vector<Card> originals = ReplayCards(series, 1, kClassSize);
      const Timing timing = TimeFollowUp(series, originals);
      std::printf("kind=%d numbers=%s compose_40_ms=%.2f follow_up_40_ms=%.2f pages=%d\n", kind,
                  numberType == NumberType::Integers ? "integers" : "decimals", timing.compose,
                  timing.whole, timing.pages);
    }
  return 0;
}
