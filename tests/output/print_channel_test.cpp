/*
 * Checks printing of cards and answers at two levels. The layout tests feed LayOutJob invented
 * metrics and compare exact sheets and positions. The PrintToPdf tests send both panes through
 * PrintCardsAndAnswers into PDF files and read those back, as raw bytes or by pdftotext. The
 * fixture's Layout joins the two levels: it runs LayOutJob with the real printer's metrics, so
 * sheets and positions on paper can be compared with computed ones. The remaining tests provoke
 * refused jobs and drive the print dialog, the real one by a timer that fires while it is open.
 */
#include "print_channel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "file_helpers.h"
#include "qt_application.h"

namespace vertikon {
namespace {

// A printer of 10 dots a character, 20 dots a line, 100 x 200 dots printable.
PrintMetrics TestMetrics(int pageHeight = 200) {
  PrintMetrics metrics;
  metrics.pageWidth = 100;
  metrics.pageHeight = pageHeight;
  metrics.fontHeight = 20;
  // A 'W' is wider than the whole line of 100 dots, for the case where one character cannot fit.
  // The low half of a surrogate pair counts 0, so a pair measures 10 dots like other characters.
  metrics.textWidth = [](const QString& text) {
    int width = 0;
    for (const QChar c : text) width += c == 'W' ? 150 : c.isLowSurrogate() ? 0 : 10;
    return width;
  };
  return metrics;
}

QStringList Lines(int count, const QString& text = "line") {
  QStringList lines;
  for (int i = 0; i < count; ++i) lines << text;
  return lines;
}

// In a piece the first number is the sheet and the third the height y. With 22 dots after a text
// and 20 after an empty line, c lies at 22 + 22 + 20 = 64 and d at 64 + 22 + 20 + 20 = 126.
TEST(LayOutJob, TextLinesAdvanceByTheirHeightPlusTwoEmptyLinesByTheFontHeight) {
  const JobLayout layout = LayOutJob({"a", "b", "", "c", "", "", "d"}, TestMetrics());
  EXPECT_EQ(layout.pieces,
            (std::vector<PrintedPiece>{
                {0, 0, 0, "a"}, {0, 0, 22, "b"}, {0, 0, 64, "c"}, {0, 0, 126, "d"}}));
  EXPECT_EQ(layout.sheets, 1);
}

// Ten characters measure exactly 100 dots and still fit, so 25 characters become pieces of 10, 10
// and 5. Each piece advances by a full text line, which puts the following line at 3 * 22 = 66.
TEST(LayOutJob, TooWidePieceIsCutAfterTheLastCharacterThatFits) {
  const JobLayout layout = LayOutJob({"0123456789abcdefghijKLMNO", "next"}, TestMetrics());
  EXPECT_EQ(layout.pieces, (std::vector<PrintedPiece>{{0, 0, 0, "0123456789"},
                                                      {0, 0, 22, "abcdefghij"},
                                                      {0, 0, 44, "KLMNO"},
                                                      {0, 0, 66, "next"}}));
}

// The first piece is 100 dots wide but 11 QChars long: nine digits and both halves of the emoji. A
// cut after ten QChars would tear the pair apart.
TEST(LayOutJob, SurrogatePairIsNeverCut) {
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // 10 dots wide here
  const JobLayout layout = LayOutJob({"012345678" + emoji + emoji}, TestMetrics());
  ASSERT_EQ(layout.pieces.size(), 2u);
  EXPECT_EQ(layout.pieces[0].text, "012345678" + emoji);
  EXPECT_EQ(layout.pieces[1].text, emoji);
}

// A piece has to take at least one character even when that character alone is too wide, or the
// cutting would never get past the W.
TEST(LayOutJob, CharacterWiderThanTheLineGoesOnALineOfItsOwn) {
  const JobLayout layout = LayOutJob({"aWb"}, TestMetrics());
  EXPECT_EQ(layout.pieces,
            (std::vector<PrintedPiece>{{0, 0, 0, "a"}, {0, 0, 22, "W"}, {0, 0, 44, "b"}}));
}

// 200 dots, 22 a line: after the 8th line the position 176 lies below 200 - 2 * 22.
TEST(LayOutJob, NewSheetOnceTextLinesPassTheHeightLessTwoAdvances) {
  // After the 7th line the position is 154, not yet beyond 156, so an 8th line still goes on the
  // sheet. Seventeen lines therefore fall into 8, 8 and 1.
  const JobLayout layout = LayOutJob(Lines(17), TestMetrics());
  ASSERT_EQ(layout.pieces.size(), 17u);
  for (std::size_t i = 0; i < 17; ++i) {
    EXPECT_EQ(layout.pieces[i].sheet, static_cast<int>(i / 8)) << i;
    EXPECT_EQ(layout.pieces[i].y, static_cast<int>(i % 8 * 22)) << i;
  }
  EXPECT_EQ(layout.sheets, 3);
}

// Empty lines move on by 20 dots; only past 200 does a sheet end.
TEST(LayOutJob, NewSheetAfterEmptyLinesOnlyBeyondTheHeight) {
  // Ten empty lines end at exactly 200, which is not beyond the height, so x stays on the first
  // sheet at its very bottom edge.
  QStringList lines = Lines(10, "");
  lines << "x";
  EXPECT_EQ(LayOutJob(lines, TestMetrics()).pieces, (std::vector<PrintedPiece>{{0, 0, 200, "x"}}));
  // The eleventh empty line moves the position to 220, beyond 200, so x starts the second sheet at
  // 0.
  lines.insert(0, "");
  EXPECT_EQ(LayOutJob(lines, TestMetrics()).pieces, (std::vector<PrintedPiece>{{1, 0, 0, "x"}}));
}

// At a height of 40 the limit for text is 40 - 2 * 22 = -4, so each piece of text ends its sheet,
// even between two pieces of one line.
TEST(LayOutJob, LinesCutAcrossTheEndOfASheetGoOnOnTheNext) {
  const JobLayout layout = LayOutJob({"0123456789abcdefghij"}, TestMetrics(40));
  EXPECT_EQ(layout.pieces,
            (std::vector<PrintedPiece>{{0, 0, 0, "0123456789"}, {1, 0, 0, "abcdefghij"}}));
}

// Eight lines reach the limit for a new sheet, but it counts only once text is put on it. Trailing
// empty lines add none either, while a ninth text line does.
TEST(LayOutJob, JobEndsOnItsLastTextNotOnABlankSheet) {
  EXPECT_EQ(LayOutJob(Lines(8), TestMetrics()).sheets, 1);
  QStringList lines = Lines(8);
  lines << ""
        << "";
  EXPECT_EQ(LayOutJob(lines, TestMetrics()).sheets, 1);
  EXPECT_EQ(LayOutJob(Lines(9), TestMetrics()).sheets, 2);
}

// Forty empty lines make 800 dots, four times the height, and still give a single sheet, the same
// as no lines at all.
TEST(LayOutJob, NoTextIsOneBlankSheet) {
  for (const QStringList& lines : {QStringList{}, Lines(40, "")}) {
    const JobLayout layout = LayOutJob(lines, TestMetrics());
    EXPECT_TRUE(layout.pieces.empty());
    EXPECT_EQ(layout.sheets, 1);
  }
}

TEST(PrinterFont, IsThePaneFontInTheRegularFace) {
  QFont pane("Times New Roman", 12);
  pane.setBold(true);
  pane.setItalic(true);
  const QFont printed = PrinterFont(pane);
  EXPECT_EQ(printed.family(), "Times New Roman");
  EXPECT_EQ(printed.pointSize(), 12);
  EXPECT_FALSE(printed.bold());
  EXPECT_FALSE(printed.italic());
}

// --- Jobs on PDF files ---------------------------------------------------------------

bool PopplerInstalled() { return std::system("command -v pdftotext >/dev/null 2>&1") == 0; }

// Qt writes each page object uncompressed as "/Type /Page".
int PageCount(const std::string& pdf) {
  // Latin-1 turns each byte into one character, so the binary streams of the PDF pass through
  // without disturbing the search.
  const QString bytes = QString::fromLatin1(testing::ReadFile(pdf));
  // The lookahead leaves out "/Type /Pages", the nodes of the page tree, which would otherwise be
  // counted as pages.
  return static_cast<int>(bytes.count(QRegularExpression("/Type\\s*/Page(?!s)")));
}

// Pages count from 1. Giving the same number as first and last page limits pdftotext to that page,
// and the final "-" sends the text to standard output, where RunCommand picks it up.
std::string PageText(const std::string& pdf, int page) {
  const std::string n = std::to_string(page);
  return testing::RunCommand("pdftotext -layout -f " + n + " -l " + n + " '" + pdf + "' -");
}

// Collects the font names from the raw bytes, each once. An embedded subset carries a tag before
// its name, as in "ABCDEF+Name", so callers search within a name instead of comparing it whole.
std::set<std::string> BaseFonts(const std::string& pdf) {
  const QString bytes = QString::fromLatin1(testing::ReadFile(pdf));
  std::set<std::string> fonts;
  for (const auto& match : QRegularExpression("/BaseFont\\s*/([^\\s/]+)").globalMatch(bytes))
    fonts.insert(match.captured(1).toStdString());
  return fonts;
}

class PrintToPdf : public ::testing::Test {
 protected:
  // Runs before the first fixture object is built, so the application already exists when the
  // members printer_ and font_ are constructed.
  static void SetUpTestSuite() { testing::EnsureApplication(); }

  void SetUp() override {
    printer_.setOutputFormat(QPrinter::PdfFormat);
    font_ = QFont("Times New Roman", 12);
  }

  std::string CardsPdf() const { return folder_ / "карточки.pdf"; }
  std::string AnswersPdf() const { return folder_ / "ответы.pdf"; }

  void PrintBoth(const QStringList& cards, const QStringList& answers) {
    // The callback receives the number of the job, 0 for the cards and 1 for the answers, and
    // gives each a file of its own; with one name the second job would overwrite the first.
    PrintCardsAndAnswers(printer_, {cards, font_}, {answers, font_}, [this](QPrinter& p, int job) {
      p.setOutputFileName(QString::fromStdString(job == 0 ? CardsPdf() : AnswersPdf()));
    });
  }

  // The layout the channel follows, with the printer's own metrics.
  JobLayout Layout(const QStringList& lines) {
    // Opening a painter starts a document on printer_, so callers first name a throwaway file such
    // as layout.pdf. The painter has to end before the real jobs can begin on the same printer.
    QPainter painter(&printer_);  // metrics of the printer as it draws
    painter.setFont(PrinterFont(font_));
    const QFontMetrics fm = painter.fontMetrics();
    // The width function holds fm by reference, so these metrics may be used only within this
    // method.
    PrintMetrics metrics{printer_.width(), printer_.height(), fm.height(),
                         [&](const QString& text) { return fm.horizontalAdvance(text); }};
    JobLayout layout = LayOutJob(lines, metrics);
    painter.end();
    return layout;
  }

  // Members are destroyed in reverse order, so printer_ is gone before the folder its files lie
  // in.
  testing::TempFolder folder_;
  QPrinter printer_{QPrinter::HighResolution};
  QFont font_;
};

TEST_F(PrintToPdf, TwoJobsEachOnItsOwnSheetsWithLongCardsContinuing) {
  QStringList cards;
  for (int i = 1; i <= 150; ++i) cards << QString("%1) (-44) + (+56);").arg(i);
  const QStringList answers{"1.1.", "1)\u00A012; 2)\u00A00.", ""};
  printer_.setOutputFileName(QString::fromStdString(folder_ / "layout.pdf"));
  // The expected number of sheets is computed, not written down, because it depends on the fonts
  // and metrics of the machine.
  const int cardSheets = Layout(cards).sheets;
  ASSERT_GT(cardSheets, 1) << "the cards should not fit on one sheet";

  PrintBoth(cards, answers);
  EXPECT_EQ(PageCount(CardsPdf()), cardSheets);
  EXPECT_EQ(PageCount(AnswersPdf()), 1);
  // The page counts above need no pdftotext, so they are checked even where the texts cannot be.
  if (!PopplerInstalled()) GTEST_SKIP() << "pdftotext (poppler-utils) missing: texts unchecked";
  EXPECT_NE(PageText(CardsPdf(), 1).find("1) (-44) + (+56);"), std::string::npos);
  EXPECT_NE(PageText(CardsPdf(), cardSheets).find("150) (-44) + (+56);"), std::string::npos);
  const std::string answerText = PageText(AnswersPdf(), 1);
  EXPECT_NE(answerText.find("1.1."), std::string::npos) << answerText;
  EXPECT_EQ(answerText.find("(-44)"), std::string::npos) << "answers share a sheet with cards";
}

struct WordOnPaper {
  double top;  // points from the top of the page
  std::string text;
};

// With -bbox pdftotext writes one word element per word, with its box in points. The text is taken
// as it stands in the markup, entities undecoded, so the printed words should be plain letters and
// digits.
std::vector<WordOnPaper> WordsOnFirstPage(const std::string& pdf) {
  const QString html = QString::fromStdString(
      testing::RunCommand("pdftotext -bbox -f 1 -l 1 '" + pdf + "' - 2>/dev/null"));
  std::vector<WordOnPaper> words;
  const QRegularExpression word("<word [^>]*yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
  for (const auto& match : word.globalMatch(html))
    words.push_back({match.captured(1).toDouble(), match.captured(2).toStdString()});
  return words;
}

// On paper the lines sit where the layout puts them: text lines 2 dots further apart
// than the font is high, an empty line the font's height, a too-wide line cut in pieces.
TEST_F(PrintToPdf, LinesOnPaperSitWhereTheLayoutPutsThem) {
  if (!PopplerInstalled()) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
  QString wide;
  // 400 digits without a space: each piece of the cut line is then a single word on paper, and
  // words and pieces can be matched one to one.
  for (int i = 0; i < 40; ++i) wide += "0123456789";
  const QStringList cards{"a1", "a2", "", "a3", wide, "a4"};
  printer_.setOutputFileName(QString::fromStdString(folder_ / "layout.pdf"));
  const JobLayout layout = Layout(cards);
  // Four short texts give four pieces, so exceeding the six lines means the wide one was cut into
  // at least three.
  ASSERT_GT(layout.pieces.size(), cards.size()) << "the wide line should be cut";

  PrintBoth(cards, {});
  const std::vector<WordOnPaper> words = WordsOnFirstPage(CardsPdf());
  ASSERT_EQ(words.size(), layout.pieces.size());
  const double pointsPerDot = 72.0 / printer_.resolution();
  for (std::size_t i = 0; i < words.size(); ++i) {
    EXPECT_EQ(words[i].text, layout.pieces[i].text.toStdString()) << i;
    // Heights are compared relative to the first word, which cancels the page margin. At 1200 dots
    // an inch a dot is 0.06 points, so a shift by a single dot would already exceed the tolerance.
    EXPECT_NEAR(words[i].top - words[0].top, layout.pieces[i].y * pointsPerDot, 0.05) << i;
  }
  const int fontHeight = QFontMetrics(PrinterFont(font_), &printer_).height();
  EXPECT_EQ(layout.pieces[1].y, fontHeight + 2);                     // a2
  EXPECT_EQ(layout.pieces[2].y, 2 * (fontHeight + 2) + fontHeight);  // a3
}

TEST_F(PrintToPdf, BlankPanesGiveOneBlankSheetPerJob) {
  PrintBoth({}, {"", ""});
  EXPECT_EQ(PageCount(CardsPdf()), 1);
  EXPECT_EQ(PageCount(AnswersPdf()), 1);
}

TEST_F(PrintToPdf, BoldItalicPaneFontPrintsInTheRegularFace) {
  font_.setBold(true);
  font_.setItalic(true);
  PrintBoth({"Вариант 1.1."}, {"1.1."});
  const std::set<std::string> fonts = BaseFonts(CardsPdf());
  // Without any font name found the loop below would check nothing and pass.
  ASSERT_FALSE(fonts.empty());
  for (const std::string& font : fonts) {
    EXPECT_EQ(font.find("Bold"), std::string::npos) << font;
    EXPECT_EQ(font.find("Italic"), std::string::npos) << font;
  }
}

TEST_F(PrintToPdf, CopiesAreWholeSetsWhenCollatedAndRepeatedSheetsOtherwise) {
  if (!PopplerInstalled()) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
  QStringList cards;
  for (int i = 1; i <= 150; ++i) cards << QString("%1) a").arg(i);
  printer_.setCopyCount(2);
  for (const bool collate : {true, false}) {
    printer_.setCollateCopies(collate);
    PrintBoth(cards, {"1.1."});
    ASSERT_EQ(PageCount(CardsPdf()), 6) << "collate " << collate;  // 3 sheets, twice
    std::vector<bool> startsAtOne;
    // The text must stand at the start of a line, since "11) a" also contains "1) a". Collated
    // copies run 1 2 3 1 2 3, so pages 1 and 4 match; otherwise they run 1 1 2 2 3 3, and pages 1
    // and 2 do.
    for (int page = 1; page <= 6; ++page)
      startsAtOne.push_back(PageText(CardsPdf(), page).find("1) a") == 0 ||
                            PageText(CardsPdf(), page).find("\n1) a") != std::string::npos);
    EXPECT_EQ(startsAtOne, collate ? (std::vector<bool>{1, 0, 0, 1, 0, 0})
                                   : (std::vector<bool>{1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(PageCount(AnswersPdf()), 2) << "copies apply to the answers too";
  }
}

// The message of a refused job, or "" when printing reported success.
std::string RefusalOf(QPrinter& printer, const QFont& font) {
  // Only PrintError becomes a message; another exception escapes and fails the test.
  try {
    PrintCardsAndAnswers(printer, {{"a"}, font}, {{"b"}, font});
    return "";
  } catch (const PrintError& error) {
    return error.what();
  }
}

// The message must name both the job, here the cards because they go first, and the file that
// could not be written.
TEST_F(PrintToPdf, JobThePrintingSystemRefusesIsAnErrorNotASuccess) {
  const std::string nowhere = folder_ / "missing-folder/x.pdf";
  printer_.setOutputFileName(QString::fromStdString(nowhere));
  const std::string refusal = RefusalOf(printer_, font_);
  EXPECT_NE(refusal.find("карточек"), std::string::npos) << refusal;
  EXPECT_NE(refusal.find(nowhere), std::string::npos) << refusal;
}

// Without a print system (no cupsd) Qt offers a printer without a name that writes PDF
// into no file, and its jobs fail to begin. The test points the CUPS client at a
// scheduler that is not there.
TEST(PrintWithoutPrintSystem, IsAnErrorNotASuccess) {
  // Has to come before the first search for printers. The 1 replaces a value already set, and the
  // setting stays for the rest of the process.
  setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1);
  testing::EnsureApplication();
  // With a printer about (found before the variable took effect), Qt would print on it.
  if (!QPrinterInfo::availablePrinterNames().isEmpty())
    GTEST_SKIP() << "printers were found already; run this test in a process of its own";
  QPrinter printer(QPrinter::HighResolution);
  EXPECT_EQ(RefusalOf(printer, QFont("Times New Roman", 12)),
            "Печать карточек не удалась: система печати не отвечает (принтер не найден).");
}

TEST_F(PrintToPdf, CancelledDialogPrintsNothing) {
  printer_.setOutputFileName(QString::fromStdString(CardsPdf()));
  int asked = 0;
  // The comma expression counts the question and then answers false, as a cancelled dialog does.
  // One question covers both jobs.
  PrintPanes(printer_, [&](QPrinter&) { return ++asked, false; }, {{"a"}, font_}, {{"b"}, font_});
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(std::filesystem::is_empty(folder_.Path()));
}

TEST_F(PrintToPdf, PrintDialogOffersNoPageRangeSelectionOrFile) {
  QPrintDialog dialog(&printer_);
  ConfigurePrintDialog(dialog);
  EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintPageRange));
  EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintSelection));
  EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintToFile));
  EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintCurrentPage));
  EXPECT_TRUE(dialog.testOption(QAbstractPrintDialog::PrintCollateCopies));
}

// Qt's dialog shows its print range on Unix whatever the options say. What it offers
// there is only what reaches the job: the choice of odd or even sheets; copies, collation
// and the reverse order stay on their tab.
TEST_F(PrintToPdf, TheRealDialogShowsNoPageRangeButOddOrEvenSheets) {
  std::map<std::string, bool> shown;
  // ShowPrintDialog blocks in the dialog's own event loop, so the timer is set beforehand and
  // fires once that loop runs.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    const auto* settings = dialog->findChild<QWidget*>("QPrintSettingsOutput");
    ASSERT_NE(settings, nullptr);
    for (const char* name :
         {"printAll", "printRange", "from", "to", "pagesRadioButton", "pagesLineEdit",
          "printCurrentPage", "printSelection", "pageSetCombo", "copies", "collate", "reverse"}) {
      const auto* widget = settings->findChild<QWidget*>(name);
      ASSERT_NE(widget, nullptr) << name;
      // Visibility is asked relative to the settings widget, so the answer does not depend on
      // whether that widget is itself on screen.
      shown[name] = widget->isVisibleTo(settings);
    }
    // Closes the dialog, which lets ShowPrintDialog return with the map filled.
    dialog->reject();
  });
  ShowPrintDialog(printer_, nullptr);
  EXPECT_EQ(shown, (std::map<std::string, bool>{{"printAll", false},
                                                {"printRange", false},
                                                {"from", false},
                                                {"to", false},
                                                {"pagesRadioButton", false},
                                                {"pagesLineEdit", false},
                                                {"printCurrentPage", false},
                                                {"printSelection", false},
                                                {"pageSetCombo", true},
                                                {"copies", true},
                                                {"collate", true},
                                                {"reverse", true}}));
}

TEST_F(PrintToPdf, CancellingTheRealDialogReturnsFalse) {
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
  });
  EXPECT_FALSE(ShowPrintDialog(printer_, nullptr));
}

}  // namespace
}  // namespace vertikon
