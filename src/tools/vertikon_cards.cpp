// vertikon-cards: the generation run without a window, into memory panes, out in the
// format that each file's name asks for: the RTF document the window saves for a name
// ending in .rtf, the panes' text otherwise.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "../generator/generation_run.h"
#include "../generator/integer_text.h"
#include "../generator/memory_pane.h"
#include "../output/atomic_file.h"
#include "../output/document_format.h"
#include "../output/file_access.h"
#include "tool_options.h"

namespace {

using namespace vertikon;

// "CARD: a1 b1; a2 b2; ...; a12 b12"
void AppendSlotLine(std::string& out, const CardModel& model) {
  AppendInt(out, model.CardNumber);
  out += ':';
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    out += ' ';
    AppendInt(out, model.OperandTable[slot].first);
    out += ' ';
    AppendInt(out, model.OperandTable[slot].second);
    if (slot < kSlotCount) out += ';';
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
  if (!std::cout) throw FileWriteError("Не удалось записать стандартный вывод");
}

// Two outputs in one file would leave only the second, so the command line is refused
// before the run. A character device (/dev/null, a terminal) takes both, one after the other.
void RefuseOneFileForBoth(const ToolOptions& options) {
  if (options.cardsPath == "-" || options.answersPath == "-") return;
  const std::filesystem::path cards = PathOfBytes(options.cardsPath);
  if (!SameFile(cards, PathOfBytes(options.answersPath))) return;
  std::error_code ignored;
  if (std::filesystem::status(cards, ignored).type() == std::filesystem::file_type::character)
    return;
  throw UsageError("vertikon-cards: --cards \"" + options.cardsPath + "\" и --answers \"" +
                   options.answersPath + "\" называют один и тот же файл");
}

int Run(const ToolOptions& options) {
  SeededRandom random;
  CardModel model(random);
  MemoryPane cards;
  MemoryPane answers;
  MemoryProgress progress;
  RunParameters parameters;
  parameters.kind = options.kind;
  parameters.first = options.first;
  parameters.last = options.last;
  parameters.maxNumberText = options.maxNumber;
  parameters.seed = options.seed;

  std::string slotLines;
  RunHooks hooks;
  if (options.slots) hooks.onCardFilled = [&](const CardModel& m) { AppendSlotLine(slotLines, m); };
  GenerationRun(parameters, model, cards, answers, progress, hooks);

  if (options.slots) {
    Emit(options.cardsPath, slotLines);
    FlushStandardOutput();
    return 0;
  }
  // Files first, so a failed file write leaves standard output without half a result.
  const std::string cardText = PaneOutput(options.cardsPath, cards);
  const std::string answerText = PaneOutput(options.answersPath, answers);
  std::vector<FileBytes> files;
  if (options.cardsPath != "-") files.push_back({options.cardsPath, cardText});
  if (options.answersPath != "-") files.push_back({options.answersPath, answerText});
  WriteFilesAtomically(files);
  if (options.cardsPath == "-") Emit("-", cardText);
  if (options.answersPath == "-") Emit("-", answerText);
  FlushStandardOutput();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const ToolOptions options = ParseToolArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
      std::cout << kToolUsage;
      FlushStandardOutput();
      return 0;
    }
    RefuseOneFileForBoth(options);
    return Run(options);
  } catch (const UsageError& error) {
    std::cerr << error.what() << "\n(vertikon-cards --help: справка)\n";
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "vertikon-cards: " << error.what() << '\n';
    return 1;
  }
}
