#pragma once
// The cards of a scan: every QR code of every page read as a card's reference, the card's own
// layout (the one its code carries, or the sheets' defaults for the cards printed before)
// mapped onto the image by the code's corners, and each of its 12 answers cut out, upright,
// with a margin. What cannot be read is listed, never dropped: a page without a card, a code
// that is no card's, a card found again, a card of another series, answers beyond the image.

#include <QImage>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "card.h"
#include "card_reference.h"
#include "scan_pages.h"
#include "sheet_options.h"

namespace vertikon {

struct ScannedCard {
  int page = 1;  // in the whole scan, from 1
  QString file;
  int pageInFile = 1;
  CardReference reference;
  Card card;                   // as the series draws it again: the keys
  bool layoutOfItsOwn = true;  // false: a card printed before, read by the sheets' defaults
  // From the card's cell (points, the cell's top left at its place on the sheet) to the page
  // image's pixels.
  QTransform cellToImage;
  // By print position, in the image: each answer's place with its margin, and its crop
  // (upright, grey; null for an example that has no answer).
  std::array<QPolygonF, kSlotCount> blanks;
  std::array<QImage, kSlotCount> crops;
  QImage thumbnail;  // of the card's cell, small
  // false: a card whose code did not read, named by the teacher; its place on the page is
  // not known, so it has no crops, and the page is shown whole instead.
  bool placed = true;
};

enum class ScanProblemKind {
  NoCard,         // a page where no card's code reads
  NotACard,       // a QR code that names no card this program reads
  FoundAgain,     // a card already found: the later one is left out
  OtherSeries,    // a card of a series other than the pile's
  NoWork,         // a card that no work of the journal holds
  BlanksOutside,  // answers that lie partly beyond the image
};

struct ScanProblem {
  ScanProblemKind kind = ScanProblemKind::NoCard;
  int page = 1;
  QString file;
  int pageInFile = 1;
  QString text;  // in Russian, after «Страница N: »
  QImage thumbnail;
  std::optional<CardReference> card;
};

struct ScanReading {
  int pageCount = 0;
  std::vector<ScannedCard> cards;  // in the scan's order
  std::vector<ScanProblem> problems;
};

struct ScanSettings {
  // The layout of the cards whose codes carry none.
  SheetOptions sheetDefaults;
  double pdfDpi = kScanPdfDpi;
  // Around each answer's place, in millimetres across.
  double margin = 3;
};

// Reads the cards of one page after another. Each page's image is let go once its cards
// are cut out.
class ScanReader {
 public:
  explicit ScanReader(ScanSettings settings = {});
  ScanReader(ScanReader&&) noexcept;
  ~ScanReader();

  // The page's cards and problems, added to the reading.
  void ReadPage(const ScanPage& page, ScanReading& reading);
  // The card whose cell the map places on the page, cut out as ReadPage cuts it; none for a
  // layout code of another version.
  std::optional<ScannedCard> CardAt(const ScanPage& page, const CardReference& reference,
                                    const QTransform& cellToImage);
  // The cards of another series than the most of the pile's, listed once all are read.
  static void ListOtherSeries(ScanReading& reading);

 private:
  class Cards;
  ScanSettings settings_;
  std::unique_ptr<Cards> cards_;
};

// Every page of the files. Throws ScanFileError for a file that cannot be read.
ScanReading ReadScan(const QStringList& files, const ScanSettings& settings = {});

// Where a card lies in its scan, as the journal keeps it: "m11 m12 m21 m22 dx dy" of the map
// from its cell to the page's image, then the layout code of its payload when it has one.
QString PlaceText(const QTransform& cellToImage, const std::string& layout);
struct CardPlace {
  QTransform cellToImage;
  std::string layout;
};
// None for a text that is not PlaceText's.
std::optional<CardPlace> ReadPlaceText(const QString& text);

// The card again from the page of the file it was scanned on, with the map and layout of
// its place: the crops as they were cut when it was marked. Throws ScanFileError, in
// Russian, when the file or its page is gone or no longer holds the card.
ScannedCard ReadCardAgain(const QString& file, int pageInFile, CardReference reference,
                          const QString& place, const ScanSettings& settings = {});

// A card whose code did not read, named by the code the teacher typed, on the page of the
// problem: its keys, and no crops. Throws SeriesCodeError for a code that names no card.
ScannedCard TypedCard(const ScanProblem& problem, const QString& code);

// The page of the file, to be shown whole. Throws ScanFileError when it is gone.
QImage PageImage(const QString& file, int pageInFile, const ScanSettings& settings = {});

// «Страница 3: ...» for every problem, one a line.
QString ProblemLines(const ScanReading& reading);

}  // namespace vertikon
