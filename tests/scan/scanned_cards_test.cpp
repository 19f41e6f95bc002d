// The cards of scans made from our own sheets: every card found with its number, every
// written answer inside its own crop and in no other, whatever the turn, the resolution and
// the copier's blur; and what cannot be read listed.

#include "scanned_cards.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "../output/qt_application.h"
#include "follow_up.h"
#include "made_scan.h"
#include "qr_code.h"
#include "qr_finder.h"
#include "scan_journal.h"
#include "series_code.h"

namespace vertikon {
namespace {

using testing::MadePage;
using testing::WrittenAnswer;

// The series most scan tests draw from. ReplayCards gives the same cards for the same series and
// numbers, so what ReadScan returns can be compared with the cards that were printed.
const Series kSeries{kAllOperations, 1000, 1, 4242, kDrawsVersion, NumberType::Integers};

// Makes the sheets of cards from to to, both included, so 5 to 8 at four per sheet fill exactly
// one page. AnsweredSheets then renders the document and writes the answers on it.
SheetsDocument DocumentOf(std::int32_t from, std::int32_t to, int perSheet,
                          bool landscape = false) {
  SheetsDocument document;
  document.cards = ReplayCards(kSeries, from, to);
  document.seriesCode = QString::fromStdString(EncodeSeries(kSeries));
  document.maxNumber = kSeries.maxNumber;
  document.options.cardsPerSheet = perSheet;
  document.options.landscape = landscape;
  // AnsweredSheets works out its number of pages from the cards and the cells alone, so the
  // document is kept to the card sheets.
  document.options.markingTable = false;
  return document;
}

// Every card of the pages found once with its number; each written answer inside its own
// card's crop of its item, and no answer's middle inside another crop.
void ExpectEveryAnswerInItsCrop(const ScanReading& reading,
                                const std::vector<std::vector<WrittenAnswer>>& answersByPage,
                                const Series& series = kSeries, bool layoutOfItsOwn = true,
                                bool followUps = false) {
  // Gathers a card number for each written answer, so a card comes up once per item; the set below
  // reduces these to the cards expected.
  std::multiset<std::int32_t> expected;
  for (const auto& answers : answersByPage)
    for (const WrittenAnswer& answer : answers) expected.insert(answer.card);
  std::set<std::int32_t> cards(expected.begin(), expected.end());
  // Kept as a multiset so that a card found twice shows. With 5, 5 and 6 found, the set equals {5,
  // 6}, but the sizes 3 and 2 differ.
  std::multiset<std::int32_t> found;
  for (const ScannedCard& card : reading.cards) found.insert(card.reference.card);
  EXPECT_EQ(std::set<std::int32_t>(found.begin(), found.end()), cards);
  EXPECT_EQ(found.size(), cards.size());
  for (const ScannedCard& card : reading.cards) {
    if (followUps) {
      // Guards the dereference on the next line. A failed ASSERT here leaves this helper only; the
      // calling test goes on.
      ASSERT_TRUE(card.reference.followUp);
      EXPECT_EQ(card.card, FollowUpCard(*card.reference.followUp));
    } else {
      EXPECT_EQ(card.reference.seriesCode, EncodeSeries(series));
    }
    EXPECT_EQ(card.layoutOfItsOwn, layoutOfItsOwn);
    // Scan pages count from 1 and this vector from 0. A page without answers still needs its empty
    // entry, or the later pages would be compared with the wrong answers.
    const auto& answers = answersByPage[static_cast<std::size_t>(card.page - 1)];
    for (std::size_t item = 0; item < kSlotCount; ++item) {
      // The crop's outline in the page image's pixels, the same coordinates as the answers' boxes,
      // which is what lets the two be compared. A closed outline of four corners has five points,
      // the first repeated.
      const QPolygonF& blank = card.blanks[item];
      ASSERT_EQ(blank.size(), 5) << "card " << card.reference.card << " item " << item + 1;
      EXPECT_FALSE(card.crops[item].isNull());
      for (const WrittenAnswer& answer : answers) {
        // Items in the reading count from 0, print positions from 1. Both the card and the item
        // must match, since all the cards of a page have the same item numbers.
        const bool own =
            answer.card == card.reference.card && answer.item == static_cast<int>(item) + 1;
        if (own) {
          // All corners have to be inside, so an answer clipped at one edge fails.
          for (const QPointF& corner : answer.box)
            EXPECT_TRUE(blank.containsPoint(corner, Qt::OddEvenFill))
                << "answer " << answer.text.toStdString() << " outside its crop at " << corner.x()
                << "," << corner.y();
        } else {
          // Tests just the middle of a foreign answer, so a crop may reach over a neighbour's edge
          // without failing.
          EXPECT_FALSE(blank.containsPoint(answer.box.boundingRect().center(), Qt::OddEvenFill))
              << "answer " << answer.text.toStdString() << " in the crop of card "
              << card.reference.card << " item " << item + 1;
        }
      }
    }
  }
}

// One way of printing and scanning a sheet. The name becomes part of the test's name, so it must
// be unique and hold only letters, digits and underscores. The suffix decides which format convert
// writes.
struct ScanCase {
  const char* name;
  int perSheet;
  bool landscape;
  int dpi;
  double degrees;
  std::string degrade;  // convert's options
  std::string suffix;   // the file type
};

class ScannedSheets : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScannedSheets, EveryCardFoundAndEveryAnswerInItsOwnCrop) {
  const ScanCase& c = GetParam();
  // Comes first because the sheets and the answers are drawn as text with Qt, which needs an
  // application object for its fonts.
  testing::EnsureApplication();
  const testing::TempFolder folder;
  // Ends at 4 + perSheet so that the cards fill one sheet: eight per sheet gives cards 5 to 12.
  const SheetsDocument document = DocumentOf(5, 4 + c.perSheet, c.perSheet, c.landscape);
  const std::vector<MadePage> sheets = testing::AnsweredSheets(document, c.dpi, folder);
  ASSERT_EQ(sheets.size(), 1U);
  // An unturned page is used as rendered, without the resampling that Turned brings.
  const MadePage page =
      c.degrees == 0 ? sheets.front() : testing::Turned(sheets.front(), c.degrees);
  const std::string file = folder / ("scan" + c.suffix);
  testing::SaveAs(page, file, c.degrade);
  const ScanReading reading = ReadScan({QString::fromStdString(file)});
  EXPECT_EQ(reading.pageCount, 1);
  EXPECT_EQ(ProblemLines(reading).toStdString(), "");
  // Uses the answers of the turned page, whose boxes Turned mapped together with the image. Those
  // of sheets.front() would lie in the wrong places after any turn.
  ExpectEveryAnswerInItsCrop(reading, {page.answers});
}

// Each instance joins a grid, a resolution, a turn and a degradation. The turns cover small tilts
// both ways, a quarter turn and a page upside down, so neither the page's orientation nor straight
// edges can be taken for granted.
INSTANTIATE_TEST_SUITE_P(
    Scans, ScannedSheets,
    ::testing::Values(ScanCase{"four_at_300_dpi", 4, false, 300, 0, "", ".png"},
                      ScanCase{"eight_at_150_dpi_blurred", 8, false, 150, 0, "-blur 0x1", ".png"},
                      ScanCase{"six_at_200_dpi_turned_3_degrees_jpeg_60", 6, false, 200, 3,
                               "-blur 0x0.8 -quality 60", ".jpg"},
                      ScanCase{"two_at_150_dpi_turned_back_3_degrees_noise", 2, false, 150, -3,
                               "-blur 0x1 -attenuate 0.3 +noise Gaussian", ".png"},
                      ScanCase{"one_at_200_dpi_upside_down_tiff", 1, false, 200, 180, "", ".tiff"},
                      ScanCase{"eight_turned_sheet_at_200_dpi_quarter_turn", 8, true, 200, 90,
                               "-blur 0x0.7", ".jpg"}),
    [](const ::testing::TestParamInfo<ScanCase>& param) { return std::string(param.param.name); });

// The codes of every grid read by the library as by ZXingReader: from the sheets at 150 dpi,
// blurred by a pixel, every card's code, with its corners on the code's square.
TEST(FindQrCodes, EveryGridsCodesReadFromABlurred150DpiPage) {
  testing::EnsureApplication();
  const testing::TempFolder folder;
  // Every grid upright, and the narrowest cells: eight on a turned sheet.
  for (const int perSheet : kCardsPerSheetChoices)
    for (const bool landscape : {false, true}) {
      // Leaves the turned sheet to the grid of eight; the other grids run upright only.
      if (landscape && perSheet != 8) continue;
      SCOPED_TRACE(std::to_string(perSheet) + (landscape ? " a turned sheet" : " a sheet"));
      // Fills one sheet whatever the grid: eight per sheet gives cards 9990 to 9997.
      SheetsDocument document = DocumentOf(9990, 9989 + perSheet, perSheet, landscape);
      const std::string pdf = folder / "sheets.pdf";
      testing::WriteFile(pdf, SheetsPdf(document));
      const std::string png = folder / "page";
      // With -singlefile pdftoppm adds .png to the name itself, which is why convert reads
      // page.png. It blurs that file in place, and the && makes a failure of either command fail
      // the check.
      ASSERT_EQ(std::system(("pdftoppm -r 150 -png -singlefile '" + pdf + "' '" + png +
                             "' && convert '" + png + ".png' -blur 0x1 '" + png + ".png'")
                                .c_str()),
                0);
      const QImage page =
          QImage(QString::fromStdString(png + ".png")).convertToFormat(QImage::Format_Grayscale8);
      // A set compares which cards were read: a missing or foreign number fails, a code reported
      // twice does not.
      std::set<std::int32_t> cards;
      for (const FoundCode& code : FindQrCodes(page))
        cards.insert(ParseCardReference(code.text).card);
      std::set<std::int32_t> expected;
      for (const Card& card : document.cards) expected.insert(card.number);
      EXPECT_EQ(cards, expected);
      // Reads the same blurred file with an independent reader. Its output has one line for each
      // code, so the line feeds are counted against the cards on the sheet.
      const std::string reader =
          testing::RunCommand("ZXingReader -1 -format QRCode '" + png + ".png'");
      EXPECT_EQ(static_cast<int>(std::count(reader.begin(), reader.end(), '\n')), perSheet)
          << reader;
    }
}

// Follow-up cards, a line longer for their cases' note, each found by its own code and every
// answer in its own crop.
TEST(ReadScan, FollowUpCardsByTheirOwnCodes) {
  testing::EnsureApplication();
  const testing::TempFolder folder;
  SheetsDocument document = DocumentOf(5, 10, 6);
  // These cards do not share a series code; each gets its own in cardCodes below.
  document.seriesCode.clear();
  document.cardTitle = QString::fromStdString(
      FollowUpTitle(kSeries.kind, kSeries.maxNumber, kSeries.numberType, "\u00A0"));
  // Replaces each card in place and adds its code and its note in the same order, so the three
  // lists stay matched by index.
  for (Card& card : document.cards) {
    // Varies the mask by card number: card 5 shifts 0x111 by 2 to 0x444, bits 2, 6 and 10, while
    // card 6 keeps bits 0, 4 and 8. The largest shift is 2, so the bits stay within the twelve
    // slots. The last flag alternates between odd and even numbers.
    const FollowUp followUp{kSeries, card.number, static_cast<SlotMask>(0x111 << (card.number % 3)),
                            card.number % 2 == 0};
    // Overwrites the card the number was read from, so followUp has to be built before this line.
    card = FollowUpCard(followUp);
    document.cardCodes.push_back(QString::fromStdString(EncodeFollowUp(followUp)));
    document.cardNotes.push_back(
        QString::fromStdString(FollowUpCasesNote(card, followUp.wrongSlots)));
  }
  const std::vector<MadePage> sheets = testing::AnsweredSheets(document, 300, folder);
  ASSERT_EQ(sheets.size(), 1U);
  const std::string file = folder / "scan.png";
  testing::SaveAs(sheets.front(), file, "");
  const ScanReading reading = ReadScan({QString::fromStdString(file)});
  EXPECT_EQ(ProblemLines(reading).toStdString(), "");
  // The last argument switches the helper to the follow-up check, which compares the whole card
  // with the one rebuilt from its code and does not look at the series.
  ExpectEveryAnswerInItsCrop(reading, {sheets.front().answers}, kSeries, true, true);
}

// A follow-up card scanned is held by the follow-up work that has its code, not by the work
// it follows.
TEST(ScanJournal, AFollowUpCardIsHeldByItsFollowUpWork) {
  const testing::TempFolder folder;
  Journal journal = Journal::Open(QString::fromStdString(folder / "j.sqlite"));
  const std::int64_t classId =
      journal.SaveClass(QStringLiteral("5А"), {{QStringLiteral("Ким"), QStringLiteral("Ли"), {}}});
  const std::int64_t student = journal.StudentsOf(classId).at(0).id;
  // Hands card 5 of the series to the student. The follow-up below gives the same student a card
  // with the same number.
  const std::int64_t followed = journal.RecordWork({QString::fromStdString(EncodeSeries(kSeries)),
                                                    QStringLiteral("Все действия"),
                                                    QDate(2027, 1, 9),
                                                    classId,
                                                    {{student, 5}}});
  const FollowUp followUp{kSeries, 5, 0x030, false};
  // The field that held the series code above is empty here; the follow-up is recorded with its
  // list of card codes instead, one for the one student.
  const std::int64_t followUpWork =
      journal.RecordFollowUpWork(followed,
                                 {QString(),
                                  QStringLiteral("Работа над ошибками"),
                                  QDate(2027, 1, 16),
                                  classId,
                                  {{student, 5}}},
                                 {QString::fromStdString(EncodeFollowUp(followUp))});
  // Filled by hand, without an image, as the lookup is tested here from the references alone.
  ScanReading reading;
  reading.cards.resize(2);
  // Both payloads are for card 5 of the same series, so the number cannot tell the works apart;
  // the follow-up's own code has to.
  reading.cards[0].reference = ParseCardReference(QrPayload(followUp));
  reading.cards[1].reference = ParseCardReference(QrPayload(kSeries, 5));
  const std::vector<std::optional<Holding>> holdings = HoldingsOfScan(reading, journal);
  ASSERT_EQ(holdings.size(), 2u);
  // Both holdings must exist before they are dereferenced below.
  ASSERT_TRUE(holdings[0] && holdings[1]);
  EXPECT_EQ(holdings[0]->workId, followUpWork);
  EXPECT_EQ(holdings[1]->workId, followed);
  EXPECT_TRUE(reading.problems.empty());
}

// A copier's PDF of pages in any order, one of them blank: the cards come with their pages
// and the blank page is listed.
TEST(ReadScan, ShuffledPagesOfAPdfAndABlankPage) {
  testing::EnsureApplication();
  const testing::TempFolder folder;
  // Twelve cards at four per sheet make three sheets: 1 to 4, 5 to 8 and 9 to 12.
  const SheetsDocument document = DocumentOf(1, 12, 4);
  const std::vector<MadePage> sheets = testing::AnsweredSheets(document, 200, folder);
  ASSERT_EQ(sheets.size(), 3U);
  MadePage blank;
  // As large as the other pages, so the blank one differs from them in content only.
  blank.image = QImage(sheets.front().image.size(), QImage::Format_RGB32);
  blank.image.fill(Qt::white);
  // Holds pointers into sheets and to blank, so both must stay unchanged while order is in use.
  const std::vector<const MadePage*> order = {&sheets[2], &blank, &sheets[0], &sheets[1]};
  std::vector<std::string> files;
  for (std::size_t i = 0; i < order.size(); ++i) {
    files.push_back(folder / ("page-" + std::to_string(i) + ".jpg"));
    testing::SaveAs(*order[i], files.back(), "-blur 0x0.8 -quality 60");
  }
  const std::string pdf = folder / "copier.pdf";
  // The 200 matches the resolution the sheets were rendered at and the one set for reading below.
  // If one of the three changed alone, the answers' boxes would no longer fit the page read back.
  testing::SaveAsPdf(files, pdf, 200);
  // Rendered at the resolution of its images, so that the answers stand where they were
  // written.
  ScanSettings settings;
  settings.pdfDpi = 200;
  const ScanReading reading = ReadScan({QString::fromStdString(pdf)}, settings);
  EXPECT_EQ(reading.pageCount, 4);
  // The blank page keeps its number in the count, so it is reported as page 2 and the sheets after
  // it are pages 3 and 4.
  EXPECT_EQ(ProblemLines(reading).toStdString(), "Страница 2: не прочитан ни один код карточки\n");
  ASSERT_EQ(reading.problems.size(), 1U);
  EXPECT_FALSE(reading.problems.front().thumbnail.isNull());
  std::map<std::int32_t, int> pageOf;
  for (const ScannedCard& card : reading.cards) pageOf[card.reference.card] = card.page;
  // Page 1 is the third sheet with cards 9 to 12, page 3 the first sheet and page 4 the second.
  const std::map<std::int32_t, int> expected = {{9, 1}, {10, 1}, {11, 1}, {12, 1}, {1, 3}, {2, 3},
                                                {3, 3}, {4, 3},  {5, 4},  {6, 4},  {7, 4}, {8, 4}};
  EXPECT_EQ(pageOf, expected);
  // One entry for each page in scan order, with an empty one for the blank page, because the
  // helper picks answers by page number.
  ExpectEveryAnswerInItsCrop(reading,
                             {order[0]->answers, {}, order[2]->answers, order[3]->answers});
}

// The cards printed before carry "VK1:<series>:<card>" in a code of 12 mm and no layout:
// they are read by the sheets' defaults, which find their answers where the cards' widths do
// not decide the size.
TEST(ReadScan, ACardOfTheFirstCodeIsReadByTheSheetsDefaults) {
  testing::EnsureApplication();
  const testing::TempFolder folder;
  const Series series{kAddition, 100, 1, 5, kDrawsVersion, NumberType::Integers};
  SheetsDocument document;
  // Six cards fill the default grid. The loop over the cells below takes a card for each cell, so
  // there must be as many cards as cells.
  document.cards = ReplayCards(series, 1, 6);
  document.seriesCode = QString::fromStdString(EncodeSeries(series));
  document.maxNumber = series.maxNumber;
  document.options.markingTable = false;
  constexpr int kDpi = 200;
  std::vector<MadePage> pages = testing::AnsweredSheets(document, kDpi, folder);
  ASSERT_EQ(pages.size(), 1U);
  {
    // The enclosing block ends the painter before the image is saved.
    QPainter painter(&pages.front().image);
    const double scale = kDpi / 72.0;
    const std::vector<QRectF> cells = CellsOf(document.options);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      // The code sits in the bottom right corner of the cell within its padding, so both squares
      // below are measured from there.
      const QRectF inner =
          cells[i].adjusted(kCellPadding, kCellPadding, -kCellPadding, -kCellPadding);
      const double side = QrSideOf(document.options);
      const double oldSide = 12 * kMillimetre;
      // Clears the code the sheet was printed with, then draws the older one into the same corner.
      // Its 12 mm come to about 94 pixels at 200 dpi. Without the clearing, remains of the first
      // code could show around the smaller one.
      painter.fillRect(
          QRectF((inner.bottomRight() - QPointF(side, side)) * scale, QSizeF(side, side) * scale),
          Qt::white);
      DrawQrCode(painter, (inner.bottomRight() - QPointF(oldSide, oldSide)) * scale,
                 oldSide * scale, QrMatrixOf(QrPayload(series, document.cards[i].number)));
    }
  }
  const std::string file = folder / "first.png";
  testing::SaveAs(pages.front(), file, "-blur 0x0.7");
  const ScanReading reading = ReadScan({QString::fromStdString(file)});
  EXPECT_EQ(ProblemLines(reading).toStdString(), "");
  ASSERT_EQ(reading.cards.size(), 6U);
  // An empty layout shows that the replaced code was the one read.
  EXPECT_EQ(reading.cards.front().reference.layout, "");
  // Passes false because these cards carry no layout, so their crops come from the defaults.
  ExpectEveryAnswerInItsCrop(reading, {pages.front().answers}, series, false);
}

// Two cards cut apart and laid on one page, each turned its own way.
TEST(ReadScan, TwoCutCardsOnOnePage) {
  testing::EnsureApplication();
  const testing::TempFolder folder;
  const SheetsDocument document = DocumentOf(20, 23, 4);
  constexpr int kDpi = 200;
  const std::vector<MadePage> sheets = testing::AnsweredSheets(document, kDpi, folder);
  const std::vector<QRectF> cells = CellsOf(document.options);
  const double scale = kDpi / 72.0;
  // Cells are in points and the image in pixels, so the corner and the size are both scaled, by
  // 200/72 here.
  const auto cut = [&](std::size_t cell) {
    const QRectF& c = cells[cell];
    return QRectF(c.topLeft() * scale, c.size() * scale);
  };
  const QSize size = sheets.front().image.size();
  // PastedTogether turns a part about its top left corner. At 178 degrees the part reaches left
  // and up from there, so its anchor is near the page's bottom right corner, while the part turned
  // by 2 degrees starts near the top left.
  const MadePage page = testing::PastedTogether(
      size, {{&sheets.front(), cut(3), 2, QPointF(60, 80)},
             {&sheets.front(), cut(0), 178, QPointF(size.width() - 60, size.height() - 60)}});
  const std::string file = folder / "cut.png";
  testing::SaveAs(page, file, "-blur 0x0.8");
  const ScanReading reading = ReadScan({QString::fromStdString(file)});
  EXPECT_EQ(ProblemLines(reading).toStdString(), "");
  ASSERT_EQ(reading.cards.size(), 2U);
  // Only answers lying wholly inside the pasted cells are in page.answers, so the two cards not
  // pasted are not expected.
  ExpectEveryAnswerInItsCrop(reading, {page.answers});
}

// A card that comes twice, a card of another series and a code that is no card's are listed;
// so is a card whose answers the scanner cut off, and a file that is no scan is refused.
TEST(ReadScan, WhatCannotBeReadIsListed) {
  testing::EnsureApplication();
  const testing::TempFolder folder;
  const SheetsDocument document = DocumentOf(1, 2, 2);
  const std::vector<MadePage> sheets = testing::AnsweredSheets(document, 150, folder);
  // The same sheet is saved twice, so both of its cards come again on page 2.
  const std::string first = folder / "first.png";
  const std::string again = folder / "again.png";
  testing::SaveAs(sheets.front(), first, "");
  testing::SaveAs(sheets.front(), again, "");
  // The lower half, whose card's answers go on above the cut.
  const QImage& image = sheets.front().image;
  const std::string cutOff = folder / "cut-off.png";
  ASSERT_TRUE(image.copy(0, image.height() * 2 / 3, image.width(), image.height() / 3)
                  .save(QString::fromStdString(cutOff)));
  SheetsDocument other = document;
  const Series otherSeries{kAddition, 100, 1, 99, kDrawsVersion, NumberType::Integers};
  other.cards = ReplayCards(otherSeries, 1, 1);
  other.seriesCode = QString::fromStdString(EncodeSeries(otherSeries));
  other.options.cardsPerSheet = 1;
  // AnsweredSheets writes the same file names on each call, so a second folder keeps this sheet
  // from overwriting the first one's files.
  const testing::TempFolder otherFolder;
  const std::string otherFile = folder / "other.png";
  testing::SaveAs(testing::AnsweredSheets(other, 150, otherFolder).front(), otherFile, "");
  const std::string notACard = folder / "not-a-card.png";
  QImage hello(400, 400, QImage::Format_RGB32);
  hello.fill(Qt::white);
  {
    // The painter's block closes before hello is saved, so the drawing is finished by then.
    QPainter painter(&hello);
    DrawQrCode(painter, QPointF(50, 50), 300, QrMatrixOf("HELLO"));
  }
  ASSERT_TRUE(hello.save(QString::fromStdString(notACard)));

  const ScanReading reading = ReadScan(
      {QString::fromStdString(first), QString::fromStdString(again), QString::fromStdString(cutOff),
       QString::fromStdString(otherFile), QString::fromStdString(notACard)});
  const std::string code = EncodeSeries(kSeries);
  const std::string otherCode = EncodeSeries(otherSeries);
  // Pages are numbered through all the files in the order given, one for each image. The cut-off
  // card appears here as a repeat of page 1, and the page with HELLO gives two lines: one for the
  // code that is no card's and one for having no card at all.
  EXPECT_EQ(ProblemLines(reading).toStdString(),
            "Страница 2: карточка 1 серии " + code +
                " найдена ещё раз (впервые на странице 1)\n"
                "Страница 2: карточка 2 серии " +
                code +
                " найдена ещё раз (впервые на странице 1)\n"
                "Страница 3: карточка 2 серии " +
                code +
                " найдена ещё раз (впервые на странице 1)\n"
                "Страница 4: карточка 1 серии " +
                otherCode + " другой серии: у остальных карточек серия " + code +
                "\n"
                "Страница 5: QR-код «HELLO» не прочитан как код карточки: В «HELLO» нет номера "
                "карточки: наберите его после кода серии через пробел\n"
                "Страница 5: не прочитан ни один код карточки\n");
  // Six card codes are read on pages 1 to 4 and three of them are repeats. The three left include
  // the card of the other series, which is kept although it is listed.
  EXPECT_EQ(reading.cards.size(), 3U);

  // Read alone, card 2 is no longer a repeat, so the complaint about its answers running off the
  // scan comes out.
  const ScanReading cut = ReadScan({QString::fromStdString(cutOff)});
  EXPECT_EQ(ProblemLines(cut).toStdString(),
            "Страница 1: карточка 2 серии " + code + ": ответы выходят за край скана\n");
  // The cut-off card is listed as a problem and still returned.
  ASSERT_EQ(cut.cards.size(), 1U);

  const std::string text = folder / "text.txt";
  testing::WriteFile(text, "VK2");
  // A file that is no scan and a file that does not exist both stop the reading with an exception,
  // where an unreadable page only adds a line.
  EXPECT_THROW(ReadScan({QString::fromStdString(text)}), ScanFileError);
  EXPECT_THROW(ReadScan({QString::fromStdString(folder / "missing.pdf")}), ScanFileError);
}

}  // namespace
}  // namespace vertikon
