/*
 * Turns a scan of returned sheets into CSV text, a problem list and, if asked, PNG pictures of the
 * answers. ReadToolScan starts the Gui application, has the pages read into one ScanReading, and
 * passes that to the helpers. Students' names come from a second list matched to the cards by
 * index, so neither may be reordered alone. Nothing is printed here: the caller gets both texts.
 */
#include "tool_scan.h"

#include <QDir>
#include <QGuiApplication>
#include <optional>

#include "class_cards.h"
#include "marking_lines.h"
#include "scan_journal.h"
#include "scanned_cards.h"
#include "tool_sheets.h"

namespace vertikon {

namespace {

// "x y width height": the answer's place in the page's pixels, upright around it.
std::string BoxText(const QPolygonF& blank) {
  // An answer without an outline leaves its CSV field empty, so later answers stay in their
  // columns.
  if (blank.isEmpty()) return "";
  // Rounds outwards to whole pixels: x from 10.4 to 20.6 gives x 10, width 11.
  const QRect box = blank.boundingRect().toAlignedRect();
  return std::to_string(box.x()) + " " + std::to_string(box.y()) + " " +
         std::to_string(box.width()) + " " + std::to_string(box.height());
}

std::string CsvOf(const ScanReading& reading, const std::vector<std::optional<Holding>>& holdings) {
  std::string csv = "Страница;Файл;Код серии;Карточка;Ученик";
  for (int item = 1; item <= kSlotCount; ++item) csv += ";Ответ " + std::to_string(item);
  csv += "\r\n";
  for (std::size_t i = 0; i < reading.cards.size(); ++i) {
    const ScannedCard& card = reading.cards[i];
    // Without a journal the list is empty, and the bounds check leaves the name blank.
    const std::string student =
        i < holdings.size() && holdings[i] ? NameOnCard(holdings[i]->student).toStdString() : "";
    csv += std::to_string(card.page) + ";" + CsvField(card.file.toStdString()) + ";" +
           card.reference.seriesCode + ";" + std::to_string(card.reference.card) + ";" +
           CsvField(student);
    for (const QPolygonF& blank : card.blanks) csv += ";" + BoxText(blank);
    csv += "\r\n";
  }
  return csv;
}

// <series>-<card>-<item>.png: the series code is digits and capitals only.
void WriteCrops(const ScanReading& reading, const std::string& cropsPath) {
  const QString folder = QString::fromStdString(cropsPath);
  if (!QDir().mkpath(folder))
    throw std::runtime_error("Не удалось создать папку \"" + cropsPath + "\"");
  for (const ScannedCard& card : reading.cards)
    for (std::size_t item = 0; item < kSlotCount; ++item) {
      // A missing picture is skipped but keeps its number: without the second, files end in -1 and
      // -3.
      if (card.crops[item].isNull()) continue;
      const QString name = QStringLiteral("%1-%2-%3.png")
                               .arg(QString::fromStdString(card.reference.seriesCode))
                               .arg(card.reference.card)
                               .arg(item + 1);
      const QString path = QDir(folder).filePath(name);
      if (!card.crops[item].save(path, "PNG"))
        throw std::runtime_error("Не удалось записать файл \"" + path.toStdString() + "\"");
    }
}

}  // namespace

ToolScan ReadToolScan(const std::vector<std::string>& files, const std::string& cropsPath,
                      const std::string& dataPath) {
  EnsureToolGuiApplication();
  QStringList paths;
  for (const std::string& file : files) paths.push_back(QString::fromStdString(file));
  ScanReading reading = ReadScan(paths);
  std::vector<std::optional<Holding>> holdings;
  if (!dataPath.empty())
    holdings = HoldingsOfScan(
        reading, Journal::Open(QString::fromStdString(dataPath), JournalAccess::ReadOnly));
  // Pictures come before the texts, so a failed write throws and no CSV is returned.
  if (!cropsPath.empty()) WriteCrops(reading, cropsPath);
  return {CsvOf(reading, holdings), ProblemLines(reading).toStdString()};
}

}  // namespace vertikon
