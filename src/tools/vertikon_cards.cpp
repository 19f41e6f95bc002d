// vertikon-cards: the generation run without a window, into memory panes, out in the
// format that each file's name asks for: the RTF document the window saves for a name
// ending in .rtf, the panes' text otherwise. The sheets PDF and the question bank's files
// are made from the run's cards. With --mark it makes no run and marks a class's answers;
// with --scan it reads the cards of a scan of the returned sheets.

#include <array>
#include <cstdio>
#include <exception>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../files/atomic_file.h"
#include "../files/file_access.h"
#include "../files/standard_streams.h"
#include "../generator/card_notation.h"
#include "../generator/generation_run.h"
#include "../generator/integer_text.h"
#include "../generator/memory_pane.h"
#include "../output/document_format.h"
#include "../output/gift.h"
#include "../output/moodle_xml.h"
#include "run_record.h"
#include "tool_class.h"
#include "tool_follow_up.h"
#include "tool_marking.h"
#include "tool_options.h"
#include "tool_scan.h"
#include "tool_sheets.h"

namespace {

using namespace vertikon;

// "CARD: a1 b1; a2 b2; ...; a12 b12": each slot's operands in slot order, as the card prints
// them ("3,25 -0,5" for decimal fractions; a subtraction slot as the pair it prints).
void AppendSlotLine(std::string& out, const Card& card) {
  std::array<const CardExample*, kSlotCount> bySlot{};
  for (const CardExample& example : card.examples)
    bySlot[static_cast<std::size_t>(example.slot - 1)] = &example;
  AppendInt(out, card.number);
  out += ':';
  for (const CardExample* example : bySlot) {
    out += ' ';
    out += ValueText(example->first);
    out += ' ';
    out += ValueText(example->second);
    if (example != bySlot.back()) out += ';';
  }
  out += '\n';
}

// What goes to path ("-" included): the pane in the format of the file's name.
std::string PaneOutput(const std::string& path, const MemoryPane& pane) {
  return FormatForFileName(path).write(MemoryPaneSource(pane));
}

void Emit(const std::string& path, const std::string& text) {
  if (path == "-") {
    std::cout << text;
  } else {
    WriteFileAtomically(path, text);
  }
}

// A full disk or a closed pipe behind standard output is a failure, not a success.
void FlushStandardOutput() {
  std::cout.flush();
  if (!std::cout)
    throw FileWriteError("Не удалось записать стандартный вывод" + StandardOutputFailure());
}

// "-" is standard output and "" nothing (the cards and answers beside --sheets).
bool IsFilePath(const std::string& path) { return !path.empty() && path != "-"; }

// Where outputs go one after another, as standard output takes the cards and the answers.
bool TakesOutputsInTurn(const std::string& path) {
  return path == "-" || NamesAStream(PathOfBytes(path));
}

// Two outputs in one file would leave only the last, so the command line is refused
// before the run. A stream (standard output, a device, an open descriptor) takes the cards
// and the answers one after another, but a PDF shares its file with nothing.
void RefuseOneFileForTwo(const std::string& option1, const std::string& path1,
                         const std::string& option2, const std::string& path2, bool inTurn) {
  if (path1.empty() || path2.empty()) return;
  const bool standard1 = path1 == "-", standard2 = path2 == "-";
  const bool same = standard1 || standard2 ? standard1 && standard2
                                           : SameFile(PathOfBytes(path1), PathOfBytes(path2));
  if (!same) return;
  if (inTurn && TakesOutputsInTurn(path1) && TakesOutputsInTurn(path2)) return;
  throw UsageError("vertikon-cards: " + option1 + " \"" + path1 + "\" и " + option2 + " \"" +
                   path2 + "\" называют один и тот же файл");
}

// Every output of the run with its option; the cards and the answers may share a stream.
void RefuseOneFileForAny(const ToolOptions& options) {
  const struct {
    std::string option;
    const std::string& path;
    bool inTurn;
  } outputs[] = {
      {"--cards", options.cardsPath, true},    {"--answers", options.answersPath, true},
      {"--sheets", options.sheetsPath, false}, {"--moodle", options.moodlePath, false},
      {"--gift", options.giftPath, false},     {"--data", options.dataPath, false},
  };
  for (std::size_t i = 0; i < std::size(outputs); ++i)
    for (std::size_t j = i + 1; j < std::size(outputs); ++j)
      RefuseOneFileForTwo(outputs[i].option, outputs[i].path, outputs[j].option, outputs[j].path,
                          outputs[i].inTurn && outputs[j].inTurn);
}

// A pane that lets text through from a given card on: --series --first N drops the
// cards the run draws before N.
class CardsFromPane final : public RichTextPane {
 public:
  CardsFromPane(RichTextPane& target, bool open) : target_(target), open_(open) {}
  void Open() { open_ = true; }
  void Clear() override { target_.Clear(); }
  void SetAlignment(Alignment alignment) override { target_.SetAlignment(alignment); }
  void SetCaretStyle(TextStyle style) override { target_.SetCaretStyle(style); }
  void AppendLine(std::string_view text) override {
    if (open_) target_.AppendLine(text);
  }
  void InsertAtCaret(std::string_view text) override {
    if (open_) target_.InsertAtCaret(text);
  }
  void Enable() override { target_.Enable(); }

 private:
  RichTextPane& target_;
  bool open_;
};

ToolSheets SheetsOf(const ToolOptions& options, const RunRecord& record,
                    std::vector<Card>&& cards) {
  ToolSheets sheets;
  sheets.cards = std::move(cards);
  sheets.options = options.sheetOptions;
  sheets.seriesCode = record.seriesCode;
  sheets.kind = record.series.kind;
  sheets.maxNumber = record.series.maxNumber;
  sheets.numberType = record.GetNumberType();
  return sheets;
}

SeriesExport ExportOf(const ToolOptions& options, const RunRecord& record,
                      std::vector<Card>&& cards) {
  SeriesExport series;
  series.code = record.seriesCode;
  series.kind = record.series.kind;
  series.maxNumber = record.series.maxNumber;
  series.numberType = record.GetNumberType();
  series.cards = std::move(cards);
  series.separateExamples = options.moodleSeparate;
  return series;
}

// --class: the list read, --data: the journal opened, and the last card set to give every
// student one.
std::optional<ToolClass> ClassOf(ToolOptions& options) {
  if (options.classPath.empty() && options.dataPath.empty()) return std::nullopt;
  ToolClass toolClass;
  if (!options.classPath.empty()) toolClass = ReadToolClass(options.classPath);
  if (!options.dataPath.empty()) OpenToolJournal(toolClass, options.dataPath);
  options.last = LastCardOfToolClass(options, options.keepFrom, toolClass);
  // Names that came out wrong (a list in another code page) are seen before the printing.
  if (!toolClass.encodingNote.empty()) std::cerr << toolClass.encodingNote << '\n';
  return toolClass;
}

// The students' names on their cards, from the first kept card on.
void NameTheCards(ToolSheets& sheets, const std::optional<ToolClass>& toolClass,
                  std::int32_t first) {
  if (!toolClass || sheets.cards.empty()) return;
  sheets.pupilNames = NamesOfToolCards(*toolClass, sheets.seriesCode, first, first,
                                       first + static_cast<std::int32_t>(sheets.cards.size()) - 1);
  sheets.className = ToolClassName(*toolClass, sheets.seriesCode, first);
}

struct OutputBytes {
  std::string cards, answers, sheets, moodle, gift;
};

// Files first, so a failed file write leaves standard output without half a result; the
// last step (a record of them) runs once they are in place, and when it throws they are put
// back as they were.
void WriteOutputs(const ToolOptions& options, const OutputBytes& bytesOf,
                  const std::function<void()>& lastStep) {
  const std::pair<const std::string&, const std::string&> outputs[] = {
      {options.cardsPath, bytesOf.cards},   {options.answersPath, bytesOf.answers},
      {options.sheetsPath, bytesOf.sheets}, {options.moodlePath, bytesOf.moodle},
      {options.giftPath, bytesOf.gift},
  };
  std::vector<FileBytes> files;
  for (const auto& [path, bytes] : outputs)
    if (IsFilePath(path)) files.push_back({path, bytes});
  WriteFilesAtomically(files, lastStep);
  for (const auto& [path, bytes] : outputs)
    if (path == "-") Emit("-", bytes);
  FlushStandardOutput();
}

int Run(const ToolOptions& options, const std::optional<ToolClass>& toolClass) {
  MemoryPane cards;
  MemoryPane answers;
  RunParameters parameters;
  parameters.kind = options.kind;
  parameters.first = options.first;
  parameters.last = options.last;
  parameters.maxNumberText = options.maxNumber;
  parameters.numberType = options.numberType;
  parameters.seed = options.seed;

  // The cards before keepFrom are drawn and dropped (--series --first N): the panes open
  // just before card keepFrom; the slots and the kept cards start with it.
  const bool openFromStart = options.keepFrom == options.first;
  CardsFromPane keptCards(cards, openFromStart);
  CardsFromPane keptAnswers(answers, openFromStart);
  std::string slotLines;
  std::vector<Card> keptCardsOfRun;  // for the sheets and the question bank's files
  const bool keepsCards = WritesFromCards(options);
  RunHooks hooks;
  hooks.onCard = [&](const Card& card) {
    if (card.number + 1 == options.keepFrom) {
      keptCards.Open();
      keptAnswers.Open();
    }
    if (card.number < options.keepFrom) return;
    if (options.slots) AppendSlotLine(slotLines, card);
    if (keepsCards) keptCardsOfRun.push_back(card);
  };
  const RunRecord record = RecordOf(
      parameters, HeadlessRun(parameters, keptCards, keptAnswers, hooks), options.seriesCode);
  // Without its code the series cannot be printed again: no output goes without it.
  std::cerr << "Серия: " << record.seriesCode << '\n';
  if (!std::cerr) throw FileWriteError("Не удалось записать стандартный поток ошибок");

  if (options.slots) {
    Emit(options.cardsPath, slotLines);
    FlushStandardOutput();
    return 0;
  }
  // Files first, so a failed file write leaves standard output without half a result.
  const std::string cardText = PaneOutput(options.cardsPath, cards);
  const std::string answerText = PaneOutput(options.answersPath, answers);
  SeriesExport questions = ExportOf(options, record, std::move(keptCardsOfRun));
  const std::string moodleXml = options.moodlePath.empty() ? "" : MoodleXml(questions);
  const std::string gift = options.giftPath.empty() ? "" : Gift(questions);
  ToolSheets sheets = SheetsOf(options, record, std::move(questions.cards));
  NameTheCards(sheets, toolClass, options.keepFrom);
  const std::string sheetsPdf = options.sheetsPath.empty() ? "" : ToolSheetsPdf(sheets);
  const std::pair<const std::string&, const std::string&> outputs[] = {
      {options.cardsPath, cardText},   {options.answersPath, answerText},
      {options.sheetsPath, sheetsPdf}, {options.moodlePath, moodleXml},
      {options.giftPath, gift},
  };
  std::vector<FileBytes> files;
  for (const auto& [path, bytes] : outputs)
    if (IsFilePath(path)) files.push_back({path, bytes});
  // Standard output before any file replaces its own, so that a reader gone from its pipe
  // leaves the files as they were; the work is recorded as the files' last step, so that a
  // journal that refuses it leaves them too.
  const auto writeStreams = [&outputs] {
    for (const auto& [path, bytes] : outputs)
      if (path == "-") {
        Emit("-", bytes);
        FlushStandardOutput();
      }
  };
  // The sheets' title only for a work recorded: a build without the sheets has none.
  const bool records = toolClass && !options.classPath.empty() && !options.dataPath.empty();
  WriteToolFiles(files, writeStreams, records ? &*toolClass : nullptr, record.seriesCode,
                 records ? ToolSheetsTitle(sheets) : std::string(), options.keepFrom);
  return 0;
}

// Each follow-up card's code, with the student's name, goes to standard error as a series
// code does: without it the card cannot be printed again.
void ReportFollowUpCodes(const ToolFollowUp& followUp) {
  for (std::size_t i = 0; i < followUp.cards.size(); ++i) {
    std::cerr << "Карточка " << followUp.cards[i].number;
    if (i < followUp.names.size()) std::cerr << " (" << followUp.names[i] << ')';
    std::cerr << ": " << followUp.codes[i] << '\n';
  }
  if (!std::cerr) throw FileWriteError("Не удалось записать стандартный поток ошибок");
}

ToolSheets SheetsOfFollowUp(const ToolOptions& options, const ToolFollowUp& followUp) {
  ToolSheets sheets;
  sheets.cards = followUp.cards;
  sheets.options = options.sheetOptions;
  sheets.kind = followUp.series.kind;
  sheets.maxNumber = followUp.series.maxNumber;
  sheets.numberType = followUp.series.numberType;
  sheets.pupilNames = followUp.names;
  sheets.title = sheets.cardTitle = followUp.title;
  sheets.cardNotes = followUp.notes;
  sheets.cardCodes = followUp.codes;
  return sheets;
}

// --follow-up and --series of a follow-up card's code: the cards of the work or the code,
// out as a run's are.
int RunFollowUp(const ToolOptions& options) {
  const ToolFollowUp followUp =
      options.followUpCode
          ? ToolFollowUpOf(*options.followUpCode)
          : ReadToolFollowUp(options.dataPath, *options.followUpWork, options.review);
  ReportFollowUpCodes(followUp);
  MemoryPane cards;
  MemoryPane answers;
  for (const Card& card : followUp.cards) WriteCard(card, cards, answers);
  SeriesExport questions;
  // The questions' names keep apart from those of the work followed.
  questions.code = EncodeSeries(followUp.series) + "-РО";
  questions.kind = followUp.series.kind;
  questions.maxNumber = followUp.series.maxNumber;
  questions.numberType = followUp.series.numberType;
  questions.cards = followUp.cards;
  questions.separateExamples = options.moodleSeparate;
  WriteOutputs(
      options,
      {PaneOutput(options.cardsPath, cards), PaneOutput(options.answersPath, answers),
       options.sheetsPath.empty() ? "" : ToolSheetsPdf(SheetsOfFollowUp(options, followUp)),
       options.moodlePath.empty() ? "" : MoodleXml(questions),
       options.giftPath.empty() ? "" : Gift(questions)},
      [&] {
        if (!options.dataPath.empty()) RecordToolFollowUp(options.dataPath, followUp);
      });
  return 0;
}

// Exit code 1 when a line could not be read: the other lines are marked all the same; with
// a journal, nothing is saved in it then.
int Mark(const std::string& path, const std::string& dataPath) {
  const MarkScale scale = SettingsMarkScale();
  const std::size_t unread =
      dataPath.empty() ? MarkAnswersFile(path, std::cout, std::cerr, scale)
                       : MarkAnswersIntoJournal(path, dataPath, std::cout, std::cerr, scale);
  FlushStandardOutput();
  return unread == 0 ? 0 : 1;
}

// Exit code 1 when a page had no card or anything else was found that is not a card read.
int Scan(const ToolOptions& options) {
  const ToolScan scan = ReadToolScan(options.scanPaths, options.cropsPath, options.dataPath);
  std::cout << scan.csv;
  FlushStandardOutput();
  std::cerr << scan.problems;
  return scan.problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  IgnoreBrokenPipes();
  try {
    ToolOptions options = ParseToolArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help || options.list) {
      std::cout << (options.help ? ToolUsage() : ToolList());
      FlushStandardOutput();
      return 0;
    }
    if (!options.markPath.empty()) return Mark(options.markPath, options.dataPath);
    if (!options.schoolJournal.empty()) return InitSchoolJournal(options.schoolJournal);
    if (options.gradeKind != 0)
      return PrintGradeResults(options.gradeKind, options.grade, options.dataPath);
    if (!options.scanPaths.empty()) return Scan(options);
    RefuseOneFileForAny(options);
    if (options.FollowsUp()) {
      if (!options.sheetsPath.empty()) CheckSheetsFit(options.sheetOptions);
      return RunFollowUp(options);
    }
    const std::optional<ToolClass> toolClass = ClassOf(options);
    if (!options.sheetsPath.empty()) CheckSheetsFit(options.sheetOptions);
    return Run(options, toolClass);
  } catch (const UsageError& error) {
    std::cerr << error.what() << "\n(vertikon-cards --help: справка)\n";
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "vertikon-cards: " << error.what() << '\n';
    return 1;
  }
}
