// vertikon-cards: the generation run without a window, into memory panes, out as text or,
// for a file name ending in .rtf, as the RTF document the window saves.

#include <cctype>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "../generator/generation_run.h"
#include "../generator/integer_text.h"
#include "../generator/memory_pane.h"
#include "../output/atomic_file.h"
#include "../output/rtf_writer.h"
#include "tool_options.h"

namespace {

using namespace vertikon;

std::string JoinLines(const MemoryPane& pane) {
  std::string text;
  for (const std::string& line : pane.Lines()) {
    text += line;
    text += '\n';
  }
  return text;
}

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

bool IsRtfPath(const std::string& path) {
  static constexpr std::string_view kSuffix = ".rtf";
  if (path.size() <= kSuffix.size()) return false;
  const std::string_view end = std::string_view(path).substr(path.size() - kSuffix.size());
  for (std::size_t i = 0; i < kSuffix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(end[i])) != kSuffix[i]) return false;
  return true;
}

// What goes to path: the pane as RTF for an .rtf file, its lines otherwise.
std::string PaneOutput(const std::string& path, const MemoryPane& pane) {
  return IsRtfPath(path) ? WriteRtf(pane.Content()) : JoinLines(pane);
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
      std::cout << ToolUsage();
      FlushStandardOutput();
      return 0;
    }
    return Run(options);
  } catch (const UsageError& error) {
    std::cerr << error.what() << "\n(vertikon-cards --help: справка)\n";
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "vertikon-cards: " << error.what() << '\n';
    return 1;
  }
}
