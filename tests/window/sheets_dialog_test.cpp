// BitBtn4 and the sheets dialog on a real window: the last run's cards as sheets, a PDF
// saved to disk and read back, one job through the CUPS-PDF printer of a scheduler of the
// test's own, read back too, the options kept in the settings file beside the four keys.

#include "sheets_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>

#include "card_notation.h"
#include "class_list_dialog.h"
#include "gift.h"
#include "journal.h"
#include "marking_dialog.h"
#include "output/file_helpers.h"
#include "save_dialog.h"
#ifdef VERTIKON_CUPS
#include "output/own_scheduler.h"
#endif
#include "one_path_dialog.h"
#include "results_tab.h"
#include "series_code.h"
#include "spin_edit.h"
#include "status_bar.h"
#include "window_fixture.h"

namespace vertikon {
namespace {

using testing::OnePathDialog;

#ifdef VERTIKON_CUPS
// The rows of the marking table, one for each card, from its page as pdftotext -layout
// reads it. CUPS-PDF gets a job through Poppler's Cairo renderer, which puts some bold
// glyphs of the table's headings into a font without text, so only the rows can be read
// back.
std::vector<std::vector<std::string>> MarkingTableRows(const std::string& page) {
  std::vector<std::vector<std::string>> rows;
  // A row counts as a card's when its first word is two numbers, each closed by a dot, and nothing
  // more: "4.3." passes, while "4.3" or a word of a heading does not. That keeps the unreadable
  // headings out of the comparison.
  const QRegularExpression cardNumber(QStringLiteral("^\\d+\\.\\d+\\.$"));
  for (const QString& line : QString::fromStdString(page).split(u'\n')) {
    std::vector<std::string> words = testing::Words(line);
    // The emptiness test has to come first, since a line without words has no words[0] to look at.
    if (!words.empty() && cardNumber.match(QString::fromStdString(words[0])).hasMatch())
      rows.push_back(std::move(words));
  }
  return rows;
}
#endif

// The sheets write U+2212 where the panes have a hyphen-minus.
std::string TrueMinus(std::string text) {
  // Each pass swaps the first hyphen left for the minus sign, which holds no '-' byte in UTF-8, so
  // searching again from the start ends once the last one is gone. The text grows by two bytes for
  // each swap, so lengths must be taken after the call.
  for (std::size_t at; (at = text.find('-')) != std::string::npos;) text.replace(at, 1, "\u2212");
  return text;
}

// Fixture for the tests that need the whole window. The dialog belongs to the window and is
// reached through OpenSheetsDialog(), which gives null once it is closed, so a test that closes it
// must fetch the new one after the next click on BitBtn4 and leave the old reference alone.
class SheetsDialogTest : public WindowTest {
 protected:
  // Multiplication, maximum 1000, cards 1 to 8, with the window's fixed seed 7.
  SheetsDialog& OpenOverEightCards(bool decimals = false) {
    TForm1& w = Window();
    // The kind of number is chosen before the run, because the run's cards and their series code
    // are made from what the window shows when BitBtn1 is clicked.
    if (decimals) ClickRadio(w.RadioButton9);
    w.ComboBox1->setCurrentIndex(1);
    w.SpinEdit1->setText(QStringLiteral("1"));
    w.SpinEdit2->setText(QStringLiteral("8"));
    ClickRadio(w.RadioButton4);
    // The button is checked on both sides of the run: disabled while there are no cards of
    // multiplication, enabled as soon as BitBtn1 has made them. Without the run the click below
    // would open nothing.
    EXPECT_FALSE(w.BitBtn4->isEnabled());
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(w.BitBtn4->isEnabled());
    QTest::mouseClick(w.BitBtn4, Qt::LeftButton);
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so
    // cannot stand in a function that returns a reference.
    EXPECT_NE(w.OpenSheetsDialog(), nullptr);
    return *w.OpenSheetsDialog();
  }

  // The "-" sends the text to standard output, where RunCommand can take it, and pdftotext's own
  // complaints are dropped. The path stands in single quotes for the shell, so Cyrillic names and
  // spaces pass, but a path given here must not hold a single quote itself.
  std::string PdfText(const std::string& path) {
    return testing::RunCommand("pdftotext '" + path + "' - 2>/dev/null");
  }
};

TEST_F(SheetsDialogTest, BitBtn4SitsRightOfPrintAndGoesWithSaveAndPrint) {
  TForm1& w = Window();
  EXPECT_EQ(w.BitBtn4->geometry().size(), w.BitBtn3->geometry().size());
  EXPECT_EQ(w.BitBtn4->geometry().top(), w.BitBtn3->geometry().top());
  EXPECT_EQ(w.BitBtn4->geometry().left(), 532);
  EXPECT_EQ(w.BitBtn4->toolTip().toStdString(), "Листы для класса");
  EXPECT_FALSE(w.BitBtn4->icon().isNull());
  ClickRadio(w.RadioButton1);
  QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
  EXPECT_TRUE(w.BitBtn4->isEnabled());
  // Choosing another operation after a run takes the button away again, together with BitBtn2: the
  // cards of the run belong to the operation that was chosen before.
  ClickRadio(w.RadioButton2);
  EXPECT_EQ(w.BitBtn4->isEnabled(), w.BitBtn2->isEnabled());
  EXPECT_FALSE(w.BitBtn4->isEnabled());
}

// Before any run there are no cards to make sheets of: the click says so.
TEST_F(SheetsDialogTest, BitBtn4BeforeAnyRunSaysWhatItNeeds) {
  TForm1& w = Window();
  ClickRadio(w.RadioButton4);
  ASSERT_FALSE(w.BitBtn4->isEnabled());
  // A disabled Qt button emits no clicked signal, so the sentence expected in the status bar has
  // to come from the window noticing the press on the disabled button by itself.
  QTest::mouseClick(w.BitBtn4, Qt::LeftButton);
  EXPECT_EQ(w.OpenSheetsDialog(), nullptr);
  EXPECT_EQ(w.StatusBar1->SimpleText().toStdString(),
            "Листы для класса делаются из карточек: сначала нажмите кнопку Сформировать.");
}

TEST_F(SheetsDialogTest, SheetsOfDecimalCardsCarryTheirNumberTypeInCodeNameAndTitle) {
  SheetsDialog& d = OpenOverEightCards(true);
  TForm1& w = Window();
  const Series series = DecodeSeries(d.SeriesCode->text().toStdString());
  // The code is decoded, not compared as text, so that each part is checked: operation 4, maximum
  // 1000, the seed 7, and the two parts that mark decimals, the version of the draws and the
  // number type.
  EXPECT_EQ(series, (Series{4, 1000, 1, 7, kDecimalDrawsVersion, NumberType::DecimalFractions}));
  ASSERT_EQ(d.Document().cards.size(), 8u);
  // Paragraph 0 of the pane is the card's header, so paragraph 1 is its first example, the one the
  // sheets' first card must begin with.
  EXPECT_EQ(ExampleParagraph(ExampleLines(d.Document().cards[0])[0]).Text(),
            ParagraphTexts(*w.RichEdit1)[1]);
  const std::string pdf = folder_.filePath(QStringLiteral("дроби.pdf")).toStdString();
  OnePathDialog dialogs(pdf);
  w.SetSaveDialogs(&dialogs);
  // Reopening lets the dialog take the save dialogs set just above. The reference d is not used
  // from here on; the cards are the same, as no new run was made.
  d.close();
  QTest::mouseClick(w.BitBtn4, Qt::LeftButton);
  QTest::mouseClick(w.OpenSheetsDialog()->SavePdf, Qt::LeftButton);
  EXPECT_EQ(errors_, std::vector<std::string>{});
  EXPECT_EQ(dialogs.asked,
            std::vector<std::string>{
                "Сохранение листов | УДД_1000_1-8_листы.pdf | Документ PDF (*.pdf)"});
  const std::string text = PdfText(pdf);
  // "1) " and the example, with the sheets' minus sign.
  const std::string example = TrueMinus(ParagraphTexts(*w.RichEdit1)[1]);
  // The piece searched for leaves out the three bytes of "1) " and the last byte of the paragraph:
  // of 12 bytes it takes the 8 from index 3 to 10. The minus signs are already replaced, so the
  // size counts the longer text that the sheets carry.
  EXPECT_NE(text.find(example.substr(3, example.size() - 4)), std::string::npos) << example << "\n"
                                                                                 << text;
  EXPECT_NE(testing::RunCommand("pdfinfo '" + pdf + "'")
                .find("Вертикон: Умножение, десятичные дроби до 1 000, карточки 1–8"),
            std::string::npos);
}

TEST_F(SheetsDialogTest, ShowsTheRunsCardsSavesTheSheetsPrintsOneJobAndKeepsTheOptions) {
  SheetsDialog& d = OpenOverEightCards();
  TForm1& w = Window();
  EXPECT_EQ(d.windowTitle().toStdString(), "Листы для класса");
  // Only four parts are given, and the rest of Series keeps its defaults; this is the code of a
  // run over whole numbers with seed 7.
  const std::string code = EncodeSeries({4, 1000, 1, 7});
  EXPECT_EQ(d.SeriesCode->text().toStdString(), code);
  ASSERT_EQ(d.Document().cards.size(), 8u);
  EXPECT_EQ(CardHeader(d.Document().cards[0]), ParagraphTexts(*w.RichEdit1)[0]);
  EXPECT_EQ(d.Preview->pageCount(), 3);  // six cards, two cards, the marking table

  d.CardsPerSheet->setCurrentIndex(d.CardsPerSheet->findText(QStringLiteral("4")));
  d.FontSize->setCurrentIndex(d.FontSize->findText(QStringLiteral("12")));
  d.AnswerBlanks->setChecked(false);
  d.DateLine->setChecked(true);
  d.ScoreBox->setChecked(false);
  d.PaperChoice->setCurrentIndex(1);  // Letter
  // The start is moved to 3 while the end is still 8, and only then the end to 5, so the range is
  // the right way round after each step and no refusal comes between.
  d.FromCard->setValue(3);
  d.ToCard->setValue(5);
  // Three cards, 3 to 5, go on one sheet of four, and the marking table is the second page.
  EXPECT_EQ(d.Preview->pageCount(), 2);
  EXPECT_TRUE(d.Message->text().isEmpty()) << d.Message->text().toStdString();

  const std::string pdf = folder_.filePath(QStringLiteral("листы.pdf")).toStdString();
  OnePathDialog dialogs(pdf);
  w.SetSaveDialogs(&dialogs);
  // The dialog was opened with the window's dialogs; a fresh one takes the test's.
  d.close();
  QTest::mouseClick(w.BitBtn4, Qt::LeftButton);
  SheetsDialog& again = *w.OpenSheetsDialog();
  EXPECT_EQ(again.CardsPerSheet->currentText().toStdString(), "4");  // the options stayed
  // The range is set anew because it is not among the kept options: the settings file compared at
  // the end has no entry for it, unlike the number of cards a sheet and the font size.
  again.FromCard->setValue(3);
  again.ToCard->setValue(5);
  QTest::mouseClick(again.SavePdf, Qt::LeftButton);
  EXPECT_EQ(errors_, std::vector<std::string>{});
  EXPECT_EQ(dialogs.asked,
            std::vector<std::string>{
                "Сохранение листов | УЦЧ_1000_3-5_листы.pdf | Документ PDF (*.pdf)"});
  const std::string text = PdfText(pdf);
  for (const char* header : {"Вариант 4.3.", "Вариант 4.4.", "Вариант 4.5.", "Ответы · серия"})
    EXPECT_NE(text.find(header), std::string::npos) << header << "\n" << text;
  // Card 2 lies just outside the range 3 to 5, so its absence shows that the range, and not the
  // whole run, went into the file.
  EXPECT_EQ(text.find("Вариант 4.2."), std::string::npos);
  EXPECT_EQ(text.find('='), std::string::npos);  // no answer blanks
  EXPECT_NE(text.find("Дата"), std::string::npos);
  // The score box was unchecked, while the date line checked one line above was turned on. Both
  // differ from what the dialog began with, so the file proves that the options reached the PDF.
  EXPECT_EQ(text.find("Верно:"), std::string::npos);
  EXPECT_NE(testing::RunCommand("pdfinfo '" + pdf + "'")
                .find("Вертикон: Умножение, числа до 1 000, карточки 3–5"),
            std::string::npos);

  // Another code makes other cards and leaves the panes alone; a typo is refused.
  const auto panesBefore = ParagraphTexts(*w.RichEdit1);
  // A copy, because setting another code in the next step replaces the document's cards, and the
  // old card is needed for the comparison.
  const Card runsThird = again.Document().cards.front();
  // Just the seed differs, 8 for 7. The header depends on the operation and the card's number and
  // so stays, while the examples are drawn anew.
  again.SeriesCode->setText(QString::fromStdString(EncodeSeries({4, 1000, 1, 8})));
  ASSERT_EQ(again.Document().cards.size(), 3u);
  EXPECT_EQ(CardHeader(again.Document().cards.front()), CardHeader(runsThird));
  EXPECT_NE(again.Document().cards.front().examples, runsThird.examples);
  EXPECT_EQ(ParagraphTexts(*w.RichEdit1), panesBefore);
  std::string typo = code;
  // The swap changes the character whatever it was: an 'A' becomes 'B' and anything else becomes
  // 'A'. Both are letters a code may have, so the refusal comes from the check character and not
  // from a forbidden sign.
  typo[3] = typo[3] == 'A' ? 'B' : 'A';
  again.SeriesCode->setText(QString::fromStdString(typo));
  EXPECT_EQ(
      again.Message->text().toStdString(),
      "Код серии \"" + typo + "\" не принят: он набран с ошибкой (не сходится проверочный знак).");
  EXPECT_FALSE(again.SavePdf->isEnabled());
  EXPECT_FALSE(again.PrintSheetsButton->isEnabled());
  // The right code put back must enable the buttons again, so an error leaves no trace in the
  // dialog.
  again.SeriesCode->setText(QString::fromStdString(code));
  EXPECT_TRUE(again.SavePdf->isEnabled());

  // A size chosen where it fits is refused in smaller cells with the size that does.
  again.CardsPerSheet->setCurrentIndex(again.CardsPerSheet->findText(QStringLiteral("1")));
  // The order matters: the list offers the sizes that fit the present cells, so 28 can be found
  // while there is one card a sheet. Looked up after the change to 8 it might be missing, and
  // findText would give -1.
  again.FontSize->setCurrentIndex(again.FontSize->findText(QStringLiteral("28")));
  again.CardsPerSheet->setCurrentIndex(again.CardsPerSheet->findText(QStringLiteral("8")));
  EXPECT_EQ(again.FontSize->currentText().toStdString(), "28");
  EXPECT_FALSE(again.SavePdf->isEnabled());
  EXPECT_NE(again.Message->text().toStdString().find("не помещаются"), std::string::npos);
  QTest::mouseClick(again.TakeFittingSize, Qt::LeftButton);
  EXPECT_TRUE(again.SavePdf->isEnabled()) << again.Message->text().toStdString();
  // Back to 4 cards and 12 pt, since the printed pages and the settings file are checked against
  // these values further down.
  again.CardsPerSheet->setCurrentIndex(again.CardsPerSheet->findText(QStringLiteral("4")));
  again.FontSize->setCurrentIndex(again.FontSize->findText(QStringLiteral("12")));

#ifdef VERTIKON_CUPS
  testing::OwnScheduler scheduler;
  // An empty string means that the scheduler runs. A reason why it does not is reported as a
  // failure in the else branch, not passed over, so a build with CUPS cannot leave the printing
  // untested unnoticed.
  if (const std::string why = scheduler.Unavailable(); why.empty()) {
    // Takes the place of the printer dialog: it names the test's printer and returns true, as if
    // the user had accepted.
    w.SetPrinterChoice([](QPrinter& printer) {
      printer.setPrinterName(testing::kPdfPrinter);
      return true;
    });
    // The reopened dialog covers the whole run again and not 3 to 5. Eight cards at four a sheet
    // are two sheets, and with the marking table three pages, the number asserted below.
    again.close();
    QTest::mouseClick(w.BitBtn4, Qt::LeftButton);
    QTest::mouseClick(w.OpenSheetsDialog()->PrintSheetsButton, Qt::LeftButton);
    EXPECT_EQ(errors_, std::vector<std::string>{});
    const std::vector<int> jobs = scheduler.CompletedJobs(1);
    ASSERT_EQ(jobs.size(), 1u) << "completed jobs on " << testing::kPdfPrinter;
    // What CUPS-PDF wrote reads as the sheets' own PDF: two sheets of four cards, then the
    // marking table, of which only the rows are read (MarkingTableRows).
    const std::string expectedPdf = folder_.filePath(QStringLiteral("expected.pdf")).toStdString();
    // The expected PDF is made from the document of the very dialog that printed, so both sides
    // have the same cards and options, and a difference can come only from the way through the
    // printer.
    testing::WriteFile(expectedPdf, SheetsPdf(w.OpenSheetsDialog()->Document()));
    const std::vector<std::string> expected = testing::OwnScheduler::PageTexts(expectedPdf);
    const std::vector<std::string> printed = scheduler.PagesOfJob(jobs[0]);
    ASSERT_EQ(expected.size(), 3u);
    ASSERT_EQ(printed.size(), 3u);
    testing::ExpectSheetsPrintedAsDrawn({printed[0], printed[1]}, {expected[0], expected[1]});
    EXPECT_EQ(MarkingTableRows(printed[2]), MarkingTableRows(expected[2]));
    EXPECT_EQ(MarkingTableRows(printed[2]).size(), 8u);
  } else {
    ADD_FAILURE() << why;
  }
#endif

  // The dialog closes first and the window after it; the settings are read when both are done, so
  // the text holds the last options of the dialog.
  w.OpenSheetsDialog()->CloseButton->click();
  EXPECT_EQ(w.OpenSheetsDialog(), nullptr);
  w.close();
  const std::string settings = ReadSettings();
  // The whole file is compared, so a key added, dropped or moved fails here. The values are those
  // left by the steps above: 4 cards, 12 pt, no blanks, the date line on, no score box, Letter as
  // 1, and 0 for no class.
  EXPECT_EQ(settings,
            "[MaxNumber]\nMNumber=1\n[BegNumber]\nBNumber=1\n[EndNumber]\nENumber=8\n"
            "[TypNumber]\nTNumber=1\n"
            "[Sheets]\nPerSheet=4\nFontSize=12\nAnswerBlanks=0\nNameLine=1\nCutLines=1\n"
            "MarkingTable=1\nLandscape=0\nTitleLine=1\nDateLine=1\nScoreBox=0\nQrCode=1\nPaper=1\n"
            "Class=0\n");
}

// A class of ten pasted into «Список класса», chosen for eight cards: the two missing cards
// added, the names on the sheets, the PDF saved and the work found in the journal.
TEST_F(SheetsDialogTest, AClassGetsACardEachWithItsNamesAndTheSavedSheetsAreAWorkOfTheJournal) {
  const std::string pdf = folder_.filePath(QStringLiteral("класс.pdf")).toStdString();
  OnePathDialog dialogs(pdf);
  // Set before the dialog is opened, because the dialog works with the save dialogs the window had
  // at that moment.
  Window().SetSaveDialogs(&dialogs);
  SheetsDialog& d = OpenOverEightCards();
  EXPECT_EQ(d.ClassChoice->count(), 1);
  EXPECT_EQ(d.ClassChoice->currentText().toStdString(), "нет");
  EXPECT_TRUE(d.Document().pupilNames.empty());
  EXPECT_TRUE(d.Document().className.isEmpty());
  EXPECT_TRUE(d.ClassMessage->text().isEmpty()) << d.ClassMessage->text().toStdString();
  // «QR-код» on by default, and an option of the sheets like the others.
  EXPECT_TRUE(d.QrCode->isChecked());
  EXPECT_TRUE(d.Document().options.qrCode);
  d.QrCode->setChecked(false);
  EXPECT_FALSE(d.Document().options.qrCode);
  d.QrCode->setChecked(true);
  const std::vector<std::string> names = {
      "Иванов Пётр",  "Петрова Анна", "Сидоров Олег", "Ёлкина Мария",  "Ким Ли",
      "Орлов Гордей", "Яковлева Ева", "Белов Иван",   "Зайцева Ольга", "Носов Денис"};
  // The function given here runs instead of showing the class list dialog, which would wait for a
  // user. It has to leave the dialog accepted, and the order counts: the pasted text is parsed
  // into pupils first, then the class is named and saved.
  d.SetRunClassList([&](ClassListDialog& list) {
    std::string text;
    for (const std::string& name : names) text += name + "\n";
    list.PastedText->setPlainText(QString::fromStdString(text));
    QTest::mouseClick(list.ParseButton, Qt::LeftButton);
    list.ClassName->setText(QStringLiteral("5Б"));
    QTest::mouseClick(list.SaveButton, Qt::LeftButton);
    EXPECT_EQ(list.result(), QDialog::Accepted) << list.Message->text().toStdString();
  });
  QTest::mouseClick(d.ClassListButton, Qt::LeftButton);
  EXPECT_EQ(d.ClassChoice->count(), 2);
  EXPECT_EQ(d.ClassChoice->currentText().toStdString(), "5Б");
  // Ten pupils and eight cards leave 10 - 8 = 2 pupils without one. The sheets can still be made
  // meanwhile, with the first eight names in the order of the list.
  EXPECT_EQ(d.ClassMessage->text().toStdString(),
            "Карточек с 1 по 8 меньше, чем учеников в классе (10): не хватает 2.");
  EXPECT_FALSE(d.AddCards->isHidden());
  EXPECT_EQ(d.AddCards->text().toStdString(), "Добавить 2 карточки");
  std::vector<QString> firstEight;
  for (std::size_t i = 0; i < 8; ++i) firstEight.push_back(QString::fromStdString(names[i]));
  EXPECT_EQ(d.Document().pupilNames, firstEight);
  EXPECT_EQ(d.Document().className.toStdString(), "5Б");

  // The same series, continued past the run's last card.
  const std::vector<Card> runsCards = d.Document().cards;
  QTest::mouseClick(d.AddCards, Qt::LeftButton);
  EXPECT_EQ(d.ToCard->value(), 10);
  ASSERT_EQ(d.Document().cards.size(), 10u);
  EXPECT_EQ(std::vector<Card>(d.Document().cards.begin(), d.Document().cards.begin() + 8),
            runsCards);
  // The tenth card is compared with the one drawn from the code alone, so anyone who has the code
  // printed on the sheets gets the same card, though the run itself ended at 8.
  EXPECT_EQ(d.Document().cards.back().examples,
            ReplayCards(DecodeSeries(d.SeriesCode->text().toStdString()), 10, 10)[0].examples);
  EXPECT_TRUE(d.ClassMessage->text().isEmpty()) << d.ClassMessage->text().toStdString();
  EXPECT_TRUE(d.AddCards->isHidden());

  QTest::mouseClick(d.SavePdf, Qt::LeftButton);
  EXPECT_EQ(errors_, std::vector<std::string>{});
  const std::string text = PdfText(pdf);
  for (const std::string& name : names)
    EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
  EXPECT_NE(text.find("Ученик"), std::string::npos);

  // The journal is opened anew from its file, so what is checked is what saving the PDF has
  // stored, and not what the dialog still holds in memory.
  Journal journal = Journal::Open(JournalPath());
  const std::vector<StoredClass> classes = journal.Classes();
  ASSERT_EQ(classes.size(), 1u);
  const std::vector<StoredStudent> students = journal.StudentsOf(classes[0].id);
  ASSERT_EQ(students.size(), names.size());
  const std::vector<StoredWork> works = journal.Works();
  ASSERT_EQ(works.size(), 1u);
  EXPECT_EQ(works[0].work.seriesCode, d.SeriesCode->text());
  EXPECT_EQ(works[0].work.title.toStdString(),
            "Вертикон: Умножение, числа до 1 000, карточки 1–10");
  EXPECT_EQ(works[0].work.date, QDate::currentDate());
  EXPECT_EQ(works[0].work.classId, classes[0].id);
  std::vector<Assignment> expected;
  // Pupils get cards in the order of the class: the first has card 1 and the tenth card 10, hence
  // i + 1.
  for (std::size_t i = 0; i < students.size(); ++i)
    expected.push_back({students[i].id, static_cast<std::int32_t>(i + 1)});
  EXPECT_EQ(works[0].work.assignments, expected);

  // The class is kept with the options and chosen again next time.
  d.CloseButton->click();
  QTest::mouseClick(Window().BitBtn4, Qt::LeftButton);
  EXPECT_EQ(Window().OpenSheetsDialog()->ClassChoice->currentText().toStdString(), "5Б");
  Window().OpenSheetsDialog()->CloseButton->click();
  Window().close();
  // The line ends on both sides make this match the whole entry: without the last one, "Class=1"
  // would also be found in "Class=12".
  EXPECT_NE(ReadSettings().find("\nClass=" + std::to_string(classes[0].id) + "\n"),
            std::string::npos)
      << ReadSettings();
}

TEST_F(SheetsDialogTest, AJournalThatCannotBeOpenedIsSaidAndTheSheetsGoOnWithoutClasses) {
  {
    // The braces close the file before the journal is opened on it, so the bytes are on disk and
    // not in QFile's buffer.
    QFile damaged(JournalPath());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(4096, 'x'));
  }
  std::string refusal;
  // The same opening is tried here directly to learn the reason in the journal's own words, so the
  // test does not depend on how the refusal is phrased. If nothing is thrown, refusal stays empty
  // and the next assertion stops the test.
  try {
    Journal::Open(JournalPath());
  } catch (const JournalError& error) {
    refusal = error.what();
  }
  ASSERT_FALSE(refusal.empty());
  // The dialog puts ". " and a second sentence after the reason, so a reason that ended with a
  // full stop itself would give two in a row.
  ASSERT_NE(refusal.back(), '.');
  const std::string pdf = folder_.filePath(QStringLiteral("листы.pdf")).toStdString();
  OnePathDialog dialogs(pdf);
  Window().SetSaveDialogs(&dialogs);
  SheetsDialog& d = OpenOverEightCards();
  EXPECT_EQ(d.ClassMessage->text().toStdString(), refusal + ". Листы делаются без классов.");
  EXPECT_EQ(d.ClassChoice->count(), 1);
  EXPECT_FALSE(d.ClassListButton->isEnabled());
  QTest::mouseClick(d.SavePdf, Qt::LeftButton);
  EXPECT_EQ(errors_, std::vector<std::string>{});
  // Card 8 is the last of the run: finding it shows that the sheets are complete although no class
  // can be chosen.
  EXPECT_NE(PdfText(pdf).find("Вариант 4.8."), std::string::npos);
}

// VERTIKON_DATA naming a folder: the sentence ends, and says that a file is wanted.
TEST_F(SheetsDialogTest, AFolderNamedForTheJournalIsSaidToBeNoFile) {
  const QString folder = folder_.filePath(QStringLiteral("журналы"));
  ASSERT_TRUE(QDir().mkpath(folder));
  // This has to come before the dialog is opened, since its message must already speak of the
  // folder.
  qputenv("VERTIKON_DATA", folder.toUtf8());
  SheetsDialog& d = OpenOverEightCards();
  EXPECT_EQ(d.ClassMessage->text().toStdString(),
            "Не удалось открыть журнал \"" + folder.toStdString() +
                "\": это папка, а нужен файл журнала: VERTIKON_DATA называет файл. Листы "
                "делаются без классов.");
}

// A class's sheets saved again and printed are one work; card 5 alone bears the name of the
// student who had it; a journal that refuses the work leaves no file and prints nothing.
TEST_F(SheetsDialogTest, TheSameSheetsAgainAreOneWorkAndACardReprintedBearsItsStudent) {
  const std::vector<std::string> names = {"Иванов Пётр",  "Петрова Анна", "Сидоров Олег",
                                          "Ёлкина Мария", "Ким Ли",       "Орлов Гордей",
                                          "Яковлева Ева", "Белов Иван"};
  std::vector<Student> students;
  for (const std::string& name : names) {
    const QString text = QString::fromStdString(name);
    // The first word is the surname and everything after the first space the given name: "Иванов
    // Пётр" becomes "Иванов" and "Пётр".
    students.push_back(
        {text.section(QLatin1Char(' '), 0, 0), text.section(QLatin1Char(' '), 1), {}});
  }
  Journal::Open(JournalPath()).SaveClass(QStringLiteral("5Б"), students);
  const std::string pdf = folder_.filePath(QStringLiteral("класс.pdf")).toStdString();
  OnePathDialog dialogs(pdf);
  Window().SetSaveDialogs(&dialogs);
  const QString printed = folder_.filePath(QStringLiteral("печать.pdf"));
  // Printing goes into a PDF file, so whether anything was printed can later be told from whether
  // the file exists.
  Window().SetPrinterChoice([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    return true;
  });
  SheetsDialog& d = OpenOverEightCards();
  d.ClassChoice->setCurrentIndex(1);
  // Opens the journal afresh on each call, checks that it holds exactly one work and returns that
  // work without its id. An empty Work stands for none, because EXPECT does not stop the test and
  // works[0] would not exist.
  const auto workOf = [&] {
    const std::vector<StoredWork> works = Journal::Open(JournalPath()).Works();
    EXPECT_EQ(works.size(), 1u);
    return works.empty() ? Work{} : works[0].work;
  };
  QTest::mouseClick(d.SavePdf, Qt::LeftButton);
  const Work first = workOf();
  ASSERT_EQ(first.assignments.size(), names.size());
  // Saved a second time and then printed: three outputs of the same sheets in all, which must
  // leave the one work exactly as the first saving wrote it.
  QTest::mouseClick(d.SavePdf, Qt::LeftButton);
  QTest::mouseClick(d.PrintSheetsButton, Qt::LeftButton);
  EXPECT_EQ(errors_, std::vector<std::string>{});
  EXPECT_EQ(workOf(), first);

  d.FromCard->setValue(5);
  d.ToCard->setValue(5);
  // Card 5 belongs to the fifth pupil, names[4]. With one card in the range the names must follow
  // the card's number; counting from the start of the range would give names[0].
  EXPECT_EQ(d.Document().pupilNames, std::vector<QString>{QString::fromStdString(names[4])});
  EXPECT_TRUE(d.ClassMessage->text().isEmpty()) << d.ClassMessage->text().toStdString();
  QTest::mouseClick(d.SavePdf, Qt::LeftButton);
  EXPECT_NE(PdfText(pdf).find(names[4]), std::string::npos);
  EXPECT_EQ(PdfText(pdf).find(names[0]), std::string::npos);
  // The reprint of one card must not shrink the work to that card: all eight assignments are still
  // there.
  EXPECT_EQ(workOf(), first);

  // «Карточки для отсутствующих»: just the cards of the two marked absent, with their names.
  EXPECT_TRUE(d.AbsentOnly->isEnabled());
  d.AbsentOnly->setChecked(true);
  // Nobody is marked absent yet, so no card is left to print, and the dialog says why in place of
  // showing an empty document without a word.
  EXPECT_TRUE(d.Document().cards.empty());
  EXPECT_EQ(d.Message->text().toStdString(),
            "В работе класса по этой серии нет отсутствовавших учеников.");
  {
    Journal other = Journal::Open(JournalPath());
    const std::int64_t workId = other.Works()[0].id;
    const std::vector<StoredAssignment> cards = other.AssignmentsOf(workId);
    // Cards 7 and 2 are marked, in this order on purpose of the check below, which expects them by
    // rising number and not in the order of marking.
    other.MarkAbsent(cards[6].id, true);
    other.MarkAbsent(cards[1].id, true);
  }
  // The marks were written through another Journal object, and turning the box off and on makes
  // the dialog look them up again.
  d.AbsentOnly->setChecked(false);
  d.AbsentOnly->setChecked(true);
  std::vector<std::int32_t> numbers;
  for (const Card& card : d.Document().cards) numbers.push_back(card.number);
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{2, 7}));
  EXPECT_EQ(d.Document().pupilNames, (std::vector<QString>{QString::fromStdString(names[1]),
                                                           QString::fromStdString(names[6])}));
  // Index 1 is card 7, the second of the two, and its examples must be those the absent pupil
  // would have had, drawn from the same code.
  EXPECT_EQ(d.Document().cards[1].examples,
            ReplayCards(DecodeSeries(d.SeriesCode->text().toStdString()), 7, 7)[0].examples);
  QTest::mouseClick(d.SavePdf, Qt::LeftButton);
  EXPECT_NE(PdfText(pdf).find(names[6]), std::string::npos);
  EXPECT_EQ(PdfText(pdf).find(names[4]), std::string::npos);
  EXPECT_EQ(workOf(), first);
  d.AbsentOnly->setChecked(false);
  // The count is taken from the two fields, so it holds for whatever range they show: from 5 to 5
  // it is 5 - 5 + 1 = 1 card.
  EXPECT_EQ(d.Document().cards.size(),
            static_cast<std::size_t>(d.ToCard->value() - d.FromCard->value() + 1));

  // The class changed since the dialog planned its cards: the work is refused, and with it
  // the file and the printing.
  d.FromCard->setValue(1);
  d.ToCard->setValue(9);
  {
    Journal other = Journal::Open(JournalPath());
    const std::int64_t classId = other.Classes()[0].id;
    other.AddStudent(classId, {QStringLiteral("Новикова"), QStringLiteral("Нина"), {}});
    // Choosing no class and then the class again makes the dialog read its pupils anew, so the
    // ninth card gets the new pupil. She is removed only after that; removed earlier, she would
    // not be in the plan, and there would be nothing to refuse.
    d.ClassChoice->setCurrentIndex(0);
    d.ClassChoice->setCurrentIndex(1);
    ASSERT_EQ(d.Document().pupilNames.back().toStdString(), "Новикова Нина");
    other.RemoveStudent(other.StudentsOf(classId).back().id);
  }
  const std::string refused = folder_.filePath(QStringLiteral("отказ.pdf")).toStdString();
  // A path not used so far, and the earlier printed file removed: otherwise files left by the
  // steps above would be taken for output of the refused attempts.
  dialogs.SetPath(refused);
  QFile::remove(printed);
  QTest::mouseClick(d.SavePdf, Qt::LeftButton);
  QTest::mouseClick(d.PrintSheetsButton, Qt::LeftButton);
  // One error for the saving and one for the printing: each of the two tries to record the work on
  // its own and is refused.
  ASSERT_EQ(errors_.size(), 2u);
  EXPECT_NE(errors_[0].find("ученика нет в классе этой работы"), std::string::npos) << errors_[0];
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(refused)));
  EXPECT_FALSE(QFileInfo::exists(printed));
  EXPECT_EQ(workOf(), first);
}

// The numbers cover the three Russian forms. 1 and 21 take the singular, 3 the form for two to
// four, 5 the plural; 12 and 114 take the plural too, although they end in 2 and 4, because their
// last two digits lie between 11 and 14.
TEST(SheetsDialogCards, AddCardsSaysHowManyInRussian) {
  for (const auto& [missing, text] :
       {std::pair{1, "Добавить 1 карточку"}, std::pair{3, "Добавить 3 карточки"},
        std::pair{5, "Добавить 5 карточек"}, std::pair{12, "Добавить 12 карточек"},
        std::pair{21, "Добавить 21 карточку"}, std::pair{114, "Добавить 114 карточек"}})
    EXPECT_EQ(AddCardsText(missing).toStdString(), text);
}

}  // namespace
}  // namespace vertikon

namespace vertikon {
namespace {

// Within the run's own cards as elsewhere: a range the wrong way round is refused in words.
// «Экспорт для Moodle…» writes the cards the sheets show, in the format of the chosen file
// type; through Qt's own dialog, a bare name gets that type's suffix.
TEST_F(SheetsDialogTest, ExportsTheSheetsCardsForMoodleInTheChosenFormat) {
  // The returned reference is not needed: this dialog was opened before the test's save dialogs
  // were set and is closed again a few lines below.
  OpenOverEightCards();
  TForm1& w = Window();
  const std::string gift = folder_.filePath(QStringLiteral("серия.gift")).toStdString();
  OnePathDialog dialogs(gift);
  w.SetSaveDialogs(&dialogs);
  w.OpenSheetsDialog()->close();
  QTest::mouseClick(w.BitBtn4, Qt::LeftButton);
  SheetsDialog& d = *w.OpenSheetsDialog();
  d.FromCard->setValue(2);
  d.ToCard->setValue(4);
  QTest::mouseClick(d.MoodleExport, Qt::LeftButton);
  EXPECT_EQ(errors_, std::vector<std::string>{});
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0],
            "Экспорт для Moodle | УЦЧ_1000_2-4_moodle.xml | Вопросы в формате Moodle XML (*.xml)");
  SeriesExport expected;
  expected.code = d.Document().seriesCode.toStdString();
  expected.kind = 4;
  expected.maxNumber = 1000;
  expected.cards = d.Document().cards;
  ASSERT_EQ(expected.cards.size(), 3u);
  // The name offered ends in .xml, but the path chosen ends in .gift, and the file must hold GIFT:
  // the chosen path decides the format, not the suggestion.
  EXPECT_EQ(testing::ReadFile(gift), Gift(expected));

  FileSaveDialogs real(&d);
  // Qt's own dialog is needed because the test finds the name field in it as a child widget, and a
  // native dialog of the desktop has no such child.
  real.Dialog().setOption(QFileDialog::DontUseNativeDialog);
  real.Dialog().setDirectory(folder_.path());
  w.SetSaveDialogs(&real);
  d.close();
  QTest::mouseClick(w.BitBtn4, Qt::LeftButton);
  SheetsDialog& again = *w.OpenSheetsDialog();
  again.MoodleSeparate->setChecked(true);
  // Queued before the click, since the click does not return while the file dialog is open. The
  // timer fires inside the dialog's own event loop, fills it in and accepts it, which lets the
  // click go on.
  QTimer::singleShot(0, [&] {
    QFileDialog& dialog = real.Dialog();
    dialog.selectNameFilter(QStringLiteral("Вопросы в формате GIFT (*.gift)"));
    // filterSelected is the signal for a choice made by the user; selecting the filter from code
    // does not stand for that, so the test emits it itself for whoever sets the suffix by it.
    emit dialog.filterSelected(QStringLiteral("Вопросы в формате GIFT (*.gift)"));
    dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("банк"));
    // accept is protected in QFileDialog, so it is called by name through the meta-object,
    // directly and within this function.
    QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
  });
  QTest::mouseClick(again.MoodleExport, Qt::LeftButton);
  EXPECT_EQ(errors_, std::vector<std::string>{});
  // The reopened dialog shows the run's full range, so the cards are taken again; code, operation
  // and maximum are unchanged. Nothing in expected reflects the MoodleSeparate box, so the GIFT
  // text must be the same with it checked.
  expected.cards = again.Document().cards;
  EXPECT_EQ(testing::ReadFile(folder_.filePath(QStringLiteral("банк.gift")).toStdString()),
            Gift(expected));
  // The window outlives this function's local objects, so it must let go of real before real is
  // destroyed.
  w.SetSaveDialogs(nullptr);
}

TEST(SheetsDialogRange, AnEndBeforeTheStartIsRefusedInRussian) {
  SheetOptions options;
  const Series series{3, 100, 1, 7};
  SheetsDialog dialog(SheetsRun{series, 1, 520}, options, nullptr);
  // The end goes down to 100 while the start is still 1, which is a good range; only the start of
  // 500 turns it round. Both lie within the run's 520 cards, so the refusal is about the order
  // alone.
  dialog.ToCard->setValue(100);
  dialog.FromCard->setValue(500);
  EXPECT_EQ(dialog.Message->text().toStdString(), "Конечный номер 100 меньше начального 500");
  EXPECT_FALSE(dialog.SavePdf->isEnabled());
  EXPECT_FALSE(dialog.PrintSheetsButton->isEnabled());
  // Start and end equal is the smallest range allowed and gives one card, 500 - 500 + 1.
  dialog.ToCard->setValue(500);
  EXPECT_TRUE(dialog.SavePdf->isEnabled()) << dialog.Message->text().toStdString();
  EXPECT_EQ(dialog.Document().cards.size(), 1u);
}

}  // namespace
}  // namespace vertikon

namespace vertikon {
namespace {

TEST(SheetsDialogCode, ARussianLetterInTheCodeIsShownWholeAndNamed) {
  SheetOptions options;
  SheetsDialog dialog(SheetsRun{Series{3, 100, 1, 7}, 1, 2}, options, nullptr);
  // The letter before the W is the Cyrillic К, which looks just like the Latin one, so keep it
  // when editing this line. With the Latin letter the same code is accepted, as the next test
  // shows.
  dialog.SeriesCode->setText(QStringLiteral("3EJ22DSHEB28КW"));
  EXPECT_EQ(dialog.Message->text().toStdString(),
            "Код серии \"3EJ22DSHEB28КW\" не принят: знак \"К\" — русская К вместо латинской K "
            "(в кодах только цифры 2–9 и латинские буквы без I и O).");
  EXPECT_FALSE(dialog.SavePdf->isEnabled());
}

// A code of the sheets printed before, typed as it comes, prints its cards under that code:
// a card printed again carries its classmates' code. An address is no code at all.
TEST(SheetsDialogCode, ACodePrintedBeforeIsPrintedAsItStands) {
  SheetOptions options;
  SheetsDialog dialog(SheetsRun{Series{3, 100, 1, 7}, 1, 2}, options, nullptr);
  // Small letters and the hyphen are forgiven on input, while the document carries the code in
  // capitals without the hyphen, so that one series has one spelling on paper.
  dialog.SeriesCode->setText(QStringLiteral("3ej22-dsheb28kw"));
  EXPECT_EQ(dialog.Document().seriesCode.toStdString(), "3EJ22DSHEB28KW");
  EXPECT_EQ(dialog.Document().cards, ReplayCards(DecodeSeries("3EJ22DSHEB28KW"), 1, 2));
  EXPECT_TRUE(dialog.SavePdf->isEnabled()) << dialog.Message->text().toStdString();
  dialog.SeriesCode->setText(QStringLiteral("https://example.org/17"));
  EXPECT_EQ(dialog.Message->text().toStdString(),
            "Код серии \"https://example.org/17\" не принят: это не код этой программы, а адрес "
            "в интернете или текст QR-кода другой программы.");
}

}  // namespace
}  // namespace vertikon

namespace vertikon {
namespace {

// Gives the line "Pages:" of pdfinfo for a PDF held in memory, without its line end. If there is
// no such line, all that pdfinfo printed comes back, so that a failing assertion shows what
// happened. The temporary folder lives until the return, after pdfinfo has read the file.
std::string PagesLine(const std::string& pdf) {
  const testing::TempFolder folder;
  testing::WriteFile(folder / "sheets.pdf", pdf);
  const std::string info = testing::RunCommand("pdfinfo '" + (folder / "sheets.pdf") + "'");
  const std::size_t at = info.find("Pages:");
  return at == std::string::npos ? info : info.substr(at, info.find('\n', at) - at);
}

// Beside an error the preview and its tools are hidden, not a blank sheet; they come back
// with the sheets.
TEST(SheetsDialogPreview, NoSheetIsShownBesideAnError) {
  SheetOptions options;
  SheetsDialog dialog(SheetsRun{Series{3, 100, 1, 7}, 1, 8}, options, nullptr);
  const QString code = dialog.SeriesCode->text();
  const auto shown = [&] {
    // The dialog is never shown in this test, so isVisible would be false throughout. isVisibleTo
    // tells whether the widget would appear if the dialog did, which is what hiding it changes.
    return dialog.Preview->isVisibleTo(&dialog) && dialog.SheetNumber->isVisibleTo(&dialog) &&
           dialog.NextSheet->isVisibleTo(&dialog);
  };
  ASSERT_TRUE(shown());
  EXPECT_GT(dialog.Preview->pageCount(), 0);
  const std::pair<const char*, std::function<void()>> errors[] = {
      {"a mistyped code", [&] { dialog.SeriesCode->setText(code.left(code.size() - 1)); }},
      {"the range the wrong way round", [&] { dialog.FromCard->setValue(9); }},
      {"a size that no longer fits",
       [&] {
         // One card a sheet first, so that 28 is in the list of sizes, and only then eight, where
         // it no longer fits.
         dialog.CardsPerSheet->setCurrentIndex(dialog.CardsPerSheet->findText("1"));
         dialog.FontSize->setCurrentIndex(dialog.FontSize->findText("28"));
         dialog.CardsPerSheet->setCurrentIndex(dialog.CardsPerSheet->findText("8"));
       }},
  };
  for (const auto& [what, makeError] : errors) {
    SCOPED_TRACE(what);
    makeError();
    EXPECT_FALSE(dialog.Message->text().isEmpty());
    EXPECT_FALSE(shown());
    // All three causes are undone whichever was made, so each round starts without an error. Index
    // 0 of the sizes is «авто», which finds a size for the eight cards a sheet left by the last
    // case.
    dialog.SeriesCode->setText(code);
    dialog.FromCard->setValue(1);
    dialog.FontSize->setCurrentIndex(0);
    EXPECT_TRUE(dialog.Message->text().isEmpty()) << dialog.Message->text().toStdString();
    EXPECT_TRUE(shown());
    EXPECT_GT(dialog.Preview->pageCount(), 0);
  }
}

// The preview holds a few sheets at a time; the arrows go through every sheet of the PDF.
TEST(SheetsDialogPreview, TheArrowsGoThroughEverySheetAFewAtATime) {
  SheetOptions options;
  options.cardsPerSheet = 1;
  SheetsDialog dialog(SheetsRun{Series{3, 100, 1, 7}, 1, 30}, options, nullptr);
  const std::string pages = PagesLine(SheetsPdf(dialog.Document()));
  // The number is what follows the last space of the line: "Pages:   31" gives 31. The total thus
  // comes from the finished PDF and not from the dialog whose label it checks.
  const int total = std::stoi(pages.substr(pages.find_last_of(' ') + 1));
  ASSERT_GT(total, 30) << pages;  // the cards, then the marking table
  const auto number = [&](int sheet) {
    return "лист " + std::to_string(sheet) + " из " + std::to_string(total);
  };
  EXPECT_EQ(dialog.SheetNumber->text().toStdString(), number(1));
  EXPECT_EQ(dialog.Preview->pageCount(), kPreviewSheetLimit);
  // One press more than there are sheets to go: the last finds the final sheet already shown and
  // must stay there, hence the smaller of sheet and total.
  for (int sheet = 2; sheet <= total + 1; ++sheet) {
    dialog.NextSheet->click();
    const int expected = std::min(sheet, total);
    ASSERT_EQ(dialog.SheetNumber->text().toStdString(), number(expected));
    EXPECT_LE(dialog.Preview->pageCount(), kPreviewSheetLimit);
  }
  // Likewise backwards: the press for sheet 0 is made on sheet 1, and the label must still say 1.
  for (int sheet = total - 1; sheet >= 0; --sheet) {
    dialog.PreviousSheet->click();
    ASSERT_EQ(dialog.SheetNumber->text().toStdString(), number(std::max(sheet, 1)));
  }
  // An option changed keeps the sheet shown.
  for (int i = 0; i < 11; ++i) dialog.NextSheet->click();
  dialog.CutLines->setChecked(false);
  EXPECT_EQ(dialog.SheetNumber->text().toStdString(), number(12));
}

}  // namespace
}  // namespace vertikon

namespace vertikon {
namespace {

std::vector<std::string> Items(const QComboBox& box) {
  std::vector<std::string> items;
  for (int i = 0; i < box.count(); ++i) items.push_back(box.itemText(i).toStdString());
  return items;
}

// For every paper and number of cards a sheet: the list offers «авто» and the sizes that fit,
// and a text below 10 pt is said with the most cards a sheet that give 10 pt.
TEST(SheetsDialogSizes, OffersTheSizesThatFitAndSaysWhereTheTextIsSmall) {
  SheetOptions options;
  SheetsDialog dialog(SheetsRun{Series{7, 1000000, 1, 5}, 1, 30}, options, nullptr);
  QPrinter printer(QPrinter::HighResolution);
  const TextMeasure measure = MeasureOn(printer);
  // Works out, apart from the dialog, the largest size that fits at a given number of cards a
  // sheet; a font size of 0 asks for the automatic one. The document is a copy, so the dialog
  // keeps its options, but it is taken at each call and so has the paper chosen at that moment.
  const auto autoSizeAt = [&](int perSheet) {
    SheetsDocument document = dialog.Document();
    document.options.cardsPerSheet = perSheet;
    document.options.fontSize = 0;
    return LayOutSheets(document, measure).fittingFontSize;
  };
  for (const char* paper : {"A4", "Letter"})
    for (const int perSheet : kCardsPerSheetChoices) {
      SCOPED_TRACE(std::string(paper) + ", " + std::to_string(perSheet) + " a sheet");
      dialog.PaperChoice->setCurrentIndex(dialog.PaperChoice->findText(paper));
      dialog.CardsPerSheet->setCurrentIndex(dialog.CardsPerSheet->findData(perSheet));
      const double fitting = autoSizeAt(perSheet);
      std::vector<std::string> offered{"авто"};
      // The sizes fit up to the automatic one, which need not be in the list itself: were it 14.5,
      // then 14 would be offered and anything above 14.5 left out.
      for (const int choice : kFontSizeChoices)
        if (choice <= fitting) offered.push_back(std::to_string(choice));
      EXPECT_EQ(Items(*dialog.FontSize), offered);
      const std::string note = dialog.SmallText->text().toStdString();
      if (fitting >= 10) {
        EXPECT_EQ(note, "");
        continue;
      }
      const std::string small =
          "Шрифт " + PointSizeText(fitting).toStdString() + " пт мелок для письма от руки";
      // This has to stop the test if the beginning differs, because the rest of the note is cut
      // off at small.size() below, and substr throws when the note is shorter than that.
      ASSERT_EQ(note.substr(0, small.size()), small) << note;
      // The last match of the loop is kept, so this is the largest number only as long as the
      // choices are in rising order. 0 means that no smaller number of cards reaches 10 pt either,
      // and the note then ends without advice.
      int most = 0;
      for (const int fewer : kCardsPerSheetChoices)
        if (fewer < perSheet && autoSizeAt(fewer) >= 10) most = fewer;
      const std::string ending = most == 0
                                     ? "."
                                     : "; шрифт не меньше 10 пт будет при " + std::to_string(most) +
                                           (most == 1 ? " карточке" : " карточках") + " на листе.";
      EXPECT_EQ(note.substr(small.size()), ending);
    }
}

// A size that no longer fits stays chosen and is refused with the largest size of the list
// that does, or with «авто» where none does.
TEST(SheetsDialogSizes, ARefusalNamesASizeTheListOffers) {
  SheetOptions options;
  options.cardsPerSheet = 1;
  options.fontSize = 28;
  SheetsDialog dialog(SheetsRun{Series{7, 1000000, 1, 5}, 1, 30}, options, nullptr);
  ASSERT_TRUE(dialog.Message->text().isEmpty()) << dialog.Message->text().toStdString();
  // Two ways out of a refusal: at 2 cards a sheet the size that fits, 14, is in the list and is
  // named; at 8 it is 7, below what the list has, so «авто» is offered. TakeFittingSize must
  // choose just what the message said.
  const std::pair<int, std::string> cases[] = {
      {2, "Карточки не помещаются в клетки шрифтом 28 пт; помещаются шрифтом 14 пт."},
      {8,
       "Карточки не помещаются в клетки ни шрифтом 28 пт, ни другим размером из списка; "
       "помещаются шрифтом 7 пт: его берёт «авто» (auto)."},
  };
  for (const auto& [perSheet, message] : cases) {
    SCOPED_TRACE(perSheet);
    dialog.CardsPerSheet->setCurrentIndex(dialog.CardsPerSheet->findData(perSheet));
    EXPECT_EQ(dialog.FontSize->currentText().toStdString(), "28");
    EXPECT_EQ(dialog.Message->text().toStdString(), message);
    dialog.TakeFittingSize->click();
    EXPECT_TRUE(dialog.Message->text().isEmpty()) << dialog.Message->text().toStdString();
    EXPECT_EQ(dialog.FontSize->currentText().toStdString(), perSheet == 2 ? "14" : "авто");
    // Back to one card a sheet before 28 is looked up, as the list holds it only where it fits;
    // the next case starts from there.
    dialog.CardsPerSheet->setCurrentIndex(dialog.CardsPerSheet->findData(1));
    dialog.FontSize->setCurrentIndex(dialog.FontSize->findText("28"));
  }
}

// The marking window open beside: its list of works holds the work as soon as the sheets
// record it, not only once its tab is shown again.
TEST_F(SheetsDialogTest, TheMarkingWindowsListOfWorksHoldsTheWorkOnceRecorded) {
  // One pupil is enough, and with eight cards there is one for him, so a work can be recorded. The
  // class must be stored before the sheets dialog is opened, where it becomes choice 1.
  Journal::Open(JournalPath())
      .SaveClass(QStringLiteral("5Б"), {{QStringLiteral("Белов"), QStringLiteral("Иван"), {}}});
  OnePathDialog dialogs(folder_.filePath(QStringLiteral("класс.pdf")).toStdString());
  Window().SetSaveDialogs(&dialogs);
  QTest::mouseClick(Window().BitBtn5, Qt::LeftButton);
  MarkingDialog* marking = Window().OpenMarkingDialog();
  ASSERT_NE(marking, nullptr);
  // The list is empty before the sheets are saved, so the single entry found afterwards can only
  // be the work recorded by that saving.
  QComboBox& works = *marking->Results->WorkChoice;
  EXPECT_EQ(works.count(), 0);
  SheetsDialog& d = OpenOverEightCards();
  d.ClassChoice->setCurrentIndex(1);
  QTest::mouseClick(d.SavePdf, Qt::LeftButton);
  // The first tab is still the current one, so the list did not grow because somebody changed
  // tabs.
  EXPECT_EQ(marking->Tabs->currentIndex(), 0);
  ASSERT_EQ(works.count(), 1);
  // The entry carries the id of the work as its data, and it is compared with the id read from the
  // journal file itself.
  EXPECT_EQ(works.currentData().toLongLong(), Journal::Open(JournalPath()).Works().at(0).id);
  EXPECT_TRUE(marking->Results->ResultsMessage->text().isEmpty())
      << marking->Results->ResultsMessage->text().toStdString();
}

}  // namespace
}  // namespace vertikon
