// A class of 27 marked in the marking window as a teacher with a scanner marks it, the
// wrong items only ticked: each card scanned (its payload and Enter typed into the field
// with the focus), its k wrong items ticked with the keys 1-9, 0, -, =, then Enter. Counts
// the inputs a card takes after its scan and times every step the window takes: from the
// scan's Enter to the card shown, each tick (written at the next pause, one write for the
// card's ticks), and from the last tick to the card committed and written (Enter: the
// journal's write of a change, `journal_bench`'s save_ms, is most of it). Then the same class
// typed, answer by answer. Usage:
// marking_flow_bench (offscreen platform; the journal and the settings file go to a
// temporary folder).
//
// Last line: inputs_k0=.. inputs_k1=.. ... scan_to_card_ms=S tick_ms=T commit_ms=C
// answer_enter_ms=A worst_step_ms=W (the worst over every step, the target 20)

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "bench_timing.h"
#include "card_notation.h"
#include "card_reference.h"
#include "journal.h"
#include "marking_dialog.h"

namespace {

using namespace vertikon;
using bench::Clock;
using bench::Milliseconds;

constexpr int kStudents = 27;
constexpr std::array<Qt::Key, kSlotCount> kItemKeys = {
    Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,     Qt::Key_6,
    Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0, Qt::Key_Minus, Qt::Key_Equal};

void RecordClass(const QString& journalPath, const Series& series) {
  Journal journal = Journal::Open(journalPath);
  std::vector<Student> students;
  for (int i = 1; i <= kStudents; ++i)
    students.push_back({QStringLiteral("Ученик%1").arg(i), QStringLiteral("Имя"), {}});
  const std::int64_t classId = journal.SaveClass(QStringLiteral("6В"), students);
  Work work{QString::fromStdString(EncodeSeries(series)),
            QStringLiteral("Деление"),
            QDate(2027, 3, 12),
            classId,
            {}};
  std::int32_t card = series.first;
  for (const StoredStudent& student : journal.StudentsOf(classId))
    work.assignments.push_back({student.id, card++});
  journal.RecordWork(work);
}

// The slowest of the steps and their mean.
struct Steps {
  std::vector<double> ms;
  void Add(Clock::time_point start) { ms.push_back(Milliseconds(Clock::now() - start)); }
  double Worst() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
  double Mean() const {
    double sum = 0;
    for (const double each : ms) sum += each;
    return ms.empty() ? 0 : sum / static_cast<double>(ms.size());
  }
};

// Sends one key where the focus is, as a keyboard does.
void Key(MarkingDialog& dialog, Qt::Key key) { QTest::keyClick(dialog.focusWidget(), key); }

// The scanner: the payload typed where the focus is, then Enter, timed from the Enter.
void Scan(MarkingDialog& dialog, const Series& series, int card, Steps& scans) {
  QTest::keyClicks(dialog.focusWidget(), QString::fromStdString(QrPayload(series, card)));
  const auto start = Clock::now();
  Key(dialog, Qt::Key_Return);
  scans.Add(start);
  if (!dialog.ShownCard() || dialog.ShownCard()->number != card)
    std::fprintf(stderr, "card %d did not open\n", card);
}

}  // namespace

int main(int, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  QTemporaryDir folder;
  const QString journalPath = folder.filePath("vertikon.sqlite");
  qputenv("VERTIKON_DATA", journalPath.toUtf8());
  qputenv("VERTIKON_SETTINGS", folder.filePath("vertikon.INI").toUtf8());
  const Series series{kDivision, 10000, 1, 2027, kDrawsVersion, NumberType::Integers};
  RecordClass(journalPath, series);

  Steps scans;
  Steps ticks;
  Steps commits;
  std::map<int, int> inputsForWrong;  // k wrong items → inputs after the scan
  {
    MarkingDialog dialog;
    dialog.show();
    dialog.FastWay->setChecked(true);
    dialog.CodeField->setFocus();
    for (int card = 1; card <= kStudents; ++card) {
      Scan(dialog, series, card, scans);
      const int wrong = card % 5;
      int inputs = 0;
      for (int k = 0; k < wrong; ++k) {
        const auto start = Clock::now();
        Key(dialog, kItemKeys[static_cast<std::size_t>((card + 5 * k) % kSlotCount)]);
        ticks.Add(start);
        ++inputs;
      }
      const auto start = Clock::now();
      Key(dialog, Qt::Key_Return);
      commits.Add(start);
      ++inputs;
      inputsForWrong[wrong] = inputs;
    }
  }
  // Typed: the same class again, each answer and Enter.
  Steps answers;
  {
    MarkingDialog dialog;
    dialog.show();
    dialog.FastWay->setChecked(false);
    dialog.CodeField->setFocus();
    for (int card = 1; card <= kStudents; ++card) {
      Scan(dialog, series, card, scans);
      for (const CardExample& example : dialog.ShownCard()->examples) {
        QTest::keyClicks(dialog.focusWidget(), QString::fromStdString(AnswerText(example)));
        const auto start = Clock::now();
        Key(dialog, Qt::Key_Return);
        answers.Add(start);
      }
    }
  }
  const Journal journal = Journal::Open(journalPath);
  std::size_t saved = 0;
  for (const StoredWork& work : journal.Works()) saved += journal.ResultsOf(work.id).size();
  std::printf("%d cards ticked, then typed; %zu items in the journal\n", kStudents, saved);
  std::printf("%-28s %10s %10s\n", "step", "mean_ms", "worst_ms");
  const std::pair<const char*, const Steps*> table[] = {{"scan's Enter to card shown", &scans},
                                                        {"tick", &ticks},
                                                        {"last tick to committed", &commits},
                                                        {"typed answer's Enter", &answers}};
  double worst = 0;
  for (const auto& [name, steps] : table) {
    std::printf("%-28s %10.2f %10.2f\n", name, steps->Mean(), steps->Worst());
    worst = std::max(worst, steps->Worst());
  }
  for (const auto& [wrong, inputs] : inputsForWrong) std::printf("inputs_k%d=%d ", wrong, inputs);
  std::printf(
      "scan_to_card_ms=%.2f tick_ms=%.2f commit_ms=%.2f answer_enter_ms=%.2f "
      "worst_step_ms=%.2f\n",
      scans.Mean(), ticks.Mean(), commits.Mean(), answers.Mean(), worst);
}
