// Printing through a real print system, by way of the window's header: a CUPS scheduler
// of the test's own with the PDF printer CUPS-PDF (own_scheduler.h). What CUPS-PDF wrote
// is read back and compared with what was printed, so that a blank page fails.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "generated_cards.h"
#include "output.h"
#include "own_scheduler.h"
#include "qt_application.h"
#include "series_code.h"
#include "sheets_painter.h"
#include "sheets_printing.h"

namespace vertikon {
namespace {

using testing::kPdfPrinter;
using testing::OwnScheduler;
using testing::Words;

QStringList Lines(const MemoryPane& pane) {
  QStringList lines;
  for (const std::string& line : pane.Lines()) lines << QString::fromStdString(line);
  return lines;
}

class PrintThroughCups : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureApplication(); }

  void SetUp() override {
    if (const std::string why = scheduler_.Unavailable(); !why.empty()) GTEST_SKIP() << why;
    printer_.setPrinterName(kPdfPrinter);
    ASSERT_EQ(printer_.printerName(), kPdfPrinter);
    ASSERT_EQ(printer_.outputFormat(), QPrinter::NativeFormat);
  }

  // Shows the real print dialog for printer_, lets choose set it up and presses Print.
  bool InTheDialog(const std::function<void(QPrintDialog&)>& choose) {
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      choose(*dialog);
      dialog->accept();
    });
    return ShowPrintDialog(printer_, nullptr);
  }

  // The dialog's choice of odd or even sheets ("Набор страниц"), by its CUPS value.
  static void ChoosePageSet(QPrintDialog& dialog, int cupsPageSet, bool reverse) {
    auto* pageSet = dialog.findChild<QComboBox*>(QStringLiteral("pageSetCombo"));
    ASSERT_NE(pageSet, nullptr);
    ASSERT_EQ(pageSet->count(), 3);  // all, odd, even
    pageSet->setCurrentIndex(cupsPageSet);
    auto* reverseOrder = dialog.findChild<QCheckBox*>(QStringLiteral("reverse"));
    ASSERT_NE(reverseOrder, nullptr);
    reverseOrder->setChecked(reverse);
  }

  // The pages of a job as it is drawn, into a PDF file set up like printer_.
  std::vector<std::string> DrawnPages(const std::function<void(QPrinter&)>& print) {
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(QString::fromStdString(folder_ / "drawn.pdf"));
    pdf.setPageLayout(printer_.pageLayout());
    print(pdf);
    return OwnScheduler::PageTexts(folder_ / "drawn.pdf");
  }

  OwnScheduler scheduler_;
  testing::TempFolder folder_;
  QPrinter printer_{QPrinter::HighResolution};
  const QFont font_{"Times New Roman", 12};
};

TEST_F(PrintThroughCups, CardsAndAnswersAreTwoJobsWhosePagesHoldThePanes) {
  testing::GeneratedCards run;
  testing::Generate(run, 3, 1, 40, "1000");
  PrintCardsAndAnswers(printer_, {Lines(run.cards), font_}, {Lines(run.answers), font_});

  const std::vector<int> jobs = scheduler_.CompletedJobs(2);
  ASSERT_EQ(jobs.size(), 2u) << "completed jobs on " << kPdfPrinter;
  const std::vector<std::string> cards = scheduler_.PagesOfJob(jobs[0]);
  const std::vector<std::string> answers = scheduler_.PagesOfJob(jobs[1]);
  ASSERT_GT(cards.size(), 1u) << "the cards job";
  EXPECT_EQ(Words(cards), Words(Lines(run.cards).join(u'\n')));
  EXPECT_EQ(Words(answers), Words(Lines(run.answers).join(u'\n')));
}

struct PageSetCase {
  const char* name;
  int pageSet;  // 0 all, 1 odd, 2 even
  bool reverse;
  std::vector<int> sheets;  // of the five drawn, as they come out
  friend void PrintTo(const PageSetCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class PageSetThroughCups : public PrintThroughCups,
                           public ::testing::WithParamInterface<PageSetCase> {};

// What the dialog offers is what the job does: odd or even sheets only, and the reverse
// order, reach CUPS, which picks and orders the sheets.
TEST_P(PageSetThroughCups, TheDialogsChoiceOfSheetsAndOrderReachesTheJob) {
  QStringList lines;
  for (int i = 1; i <= 250; ++i) lines << QStringLiteral("%1) (-44) + (+56);").arg(i);
  const PaneLines pane{lines, font_};
  const std::vector<std::string> drawn =
      DrawnPages([&](QPrinter& pdf) { PrintJob(pdf, pane, QStringLiteral("карточек")); });
  ASSERT_EQ(drawn.size(), 5u);

  ASSERT_TRUE(InTheDialog([&](QPrintDialog& dialog) {
    ChoosePageSet(dialog, GetParam().pageSet, GetParam().reverse);
  }));
  PrintJob(printer_, pane, QStringLiteral("карточек"));
  const std::vector<int> jobs = scheduler_.CompletedJobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  const std::vector<std::string> printed = scheduler_.PagesOfJob(jobs[0]);
  ASSERT_EQ(printed.size(), GetParam().sheets.size());
  for (std::size_t i = 0; i < printed.size(); ++i)
    EXPECT_EQ(Words({printed[i]}),
              Words({drawn[static_cast<std::size_t>(GetParam().sheets[i] - 1)]}))
        << "page " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Choices, PageSetThroughCups,
                         ::testing::Values(PageSetCase{"All", 0, false, {1, 2, 3, 4, 5}},
                                           PageSetCase{"OddReversed", 1, true, {5, 3, 1}},
                                           PageSetCase{"Even", 2, false, {2, 4}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The sheets for a class follow the same rule as the panes.
TEST_F(PrintThroughCups, TheSheetsJobTakesTheDialogsChoiceOfSheets) {
  const Series series{5, 1000, 1, 31};
  SheetsDocument document;
  document.cards = ReplayCards(series, 1, 8);
  document.seriesCode = QString::fromStdString(EncodeSeries(series));
  document.title = SheetsTitle(5, 1000, 1, 8);
  document.options.cardsPerSheet = 2;
  const std::vector<std::string> drawn =
      DrawnPages([&](QPrinter& pdf) { PrintSheets(pdf, document); });
  ASSERT_GE(drawn.size(), 4u);

  ASSERT_TRUE(InTheDialog([](QPrintDialog& dialog) { ChoosePageSet(dialog, 2, true); }));
  PrintSheets(printer_, document);
  const std::vector<int> jobs = scheduler_.CompletedJobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  std::vector<std::string> evenReversed;
  for (std::size_t sheet = drawn.size() / 2 * 2; sheet >= 2; sheet -= 2)
    evenReversed.push_back(drawn[sheet - 1]);
  testing::ExpectSheetsPrintedAsDrawn(scheduler_.PagesOfJob(jobs[0]), evenReversed);
}

// The refusal of a job, or "" when printing reported success.
std::string RefusalOf(const std::function<void()>& print) {
  try {
    print();
    return "";
  } catch (const PrintError& error) {
    return error.what();
  }
}

// Print pressed in the dialog after the scheduler went away: the job cannot be submitted,
// and the user is told that the print system does not answer, not the reason libcups gives
// for a socket nobody made.
TEST_F(PrintThroughCups, ASchedulerThatDoesNotAnswerIsSaidSo) {
  testing::GeneratedCards run;
  testing::Generate(run, 1, 1, 2, "100");
  std::string shownPrinter;
  const std::string refusal = RefusalOf([&] {
    PrintPanes(printer_,
               [&](QPrinter& chosen) {
                 return InTheDialog([&](QPrintDialog&) {
                   scheduler_.Stop();
                   shownPrinter = chosen.printerName().toStdString();
                 });
               },
               {Lines(run.cards), font_}, {Lines(run.answers), font_});
  });
  EXPECT_EQ(refusal,
            "Печать карточек не удалась: система печати не отвечает (принтер \"CUPS-PDF\").");
  EXPECT_EQ(shownPrinter, kPdfPrinter);
}

// A scheduler without printers: Qt offers a printer without a name, and the user is told
// where printers are set up.
TEST_F(PrintThroughCups, NoPrinterIsSaidSoWithWherePrintersAreSetUp) {
  scheduler_.RemovePrinters();
  QPrinter printer(QPrinter::HighResolution);
  ASSERT_EQ(printer.printerName(), "");
  EXPECT_EQ(RefusalOf([&] {
              PrintCardsAndAnswers(printer, {{"a"}, font_}, {{"b"}, font_});
            }),
            "Печать карточек не удалась: принтер не найден. Принтеры настраиваются в разделе "
            "«Параметры системы → Принтеры» или на странице CUPS http://localhost:631.");
}

}  // namespace
}  // namespace vertikon
