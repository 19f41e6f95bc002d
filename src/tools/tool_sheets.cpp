#include "tool_sheets.h"

// Before Qt's headers, whose "slots" keyword would rename a member of the options.
#include "tool_options.h"

#include <QGuiApplication>
#include <cstdio>

#include "../output/sheets_painter.h"

namespace vertikon {

namespace {

// The Gui application only the PDF needs, so the text and RTF runs start no platform.
void EnsureGuiApplication() {
  if (QGuiApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The platform's notes (no runtime folder, ...) are no business of the tool's user;
  // its errors still show.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
      std::fprintf(stderr, "%s\n", qPrintable(message));
  });
  static int argc = 1;
  static char name[] = "vertikon-cards";
  static char* argv[] = {name, nullptr};
  // Lives to the end of the process: nothing of Qt is torn down after main returns.
  new QGuiApplication(argc, argv);
}

template <typename Draw>
auto RefusingMisfits(Draw draw) {
  try {
    return draw();
  } catch (const SheetsFitError& error) {
    throw UsageError(std::string("vertikon-cards: ") + error.what());
  }
}

}  // namespace

void EnsureToolGuiApplication() { EnsureGuiApplication(); }

void CheckSheetsFit(const SheetOptions& options) {
  EnsureGuiApplication();
  RefusingMisfits([&options] { CheckSheetsPdfFitsAnyCards(options); });
}

namespace {

QString TitleOf(const ToolSheets& sheets) {
  if (!sheets.title.empty()) return QString::fromStdString(sheets.title);
  const std::int32_t first = sheets.cards.empty() ? 0 : sheets.cards.front().number;
  const std::int32_t last = sheets.cards.empty() ? 0 : sheets.cards.back().number;
  return SheetsTitle(sheets.kind, sheets.maxNumber, first, last, sheets.numberType);
}

}  // namespace

std::string ToolSheetsTitle(const ToolSheets& sheets) { return TitleOf(sheets).toStdString(); }

std::string ToolSheetsPdf(const ToolSheets& sheets) {
  EnsureGuiApplication();
  SheetsDocument document;
  document.cards = sheets.cards;
  document.options = sheets.options;
  document.seriesCode = QString::fromStdString(sheets.seriesCode);
  document.maxNumber = sheets.maxNumber;
  document.title = TitleOf(sheets);
  for (const std::string& name : sheets.pupilNames)
    document.pupilNames.push_back(QString::fromStdString(name));
  document.className = QString::fromStdString(sheets.className);
  document.cardTitle = QString::fromStdString(sheets.cardTitle);
  for (const std::string& note : sheets.cardNotes)
    document.cardNotes.push_back(QString::fromStdString(note));
  for (const std::string& code : sheets.cardCodes)
    document.cardCodes.push_back(QString::fromStdString(code));
  QString smallTextNote;
  std::string pdf = RefusingMisfits([&] { return SheetsPdf(document, &smallTextNote); });
  if (!smallTextNote.isEmpty())
    std::fprintf(stderr, "vertikon-cards: %s\n", qPrintable(smallTextNote));
  return pdf;
}

}  // namespace vertikon
