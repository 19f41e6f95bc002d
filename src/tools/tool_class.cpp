/*
 * Ties a class list and a journal to the cards of a command-line run. ReadToolClass and
 * OpenToolJournal fill a ToolClass, whose file and journal may each be absent; the later functions
 * choose their source by which is present. JournalPlan serves both the last card's number and the
 * names, so students keep the cards they already hold. Finally, WriteToolFiles writes the output
 * and records the work, which needs both parts.
 */
#include "tool_class.h"

#include <iostream>

// After the options' header, whose "slots" member Qt's keyword would rename.
#include "class_cards.h"
#include "journal_results.h"
#include "operation_kinds.h"
#include "school_server.h"
#include "series_code.h"

namespace vertikon {

// A wrapper the header can declare without including the journal's Qt types. The shared pointer is
// made here, where the type is complete, so other code can release it without knowing its content.
struct ToolJournal {
  Journal journal;
};

ToolClass ReadToolClass(const std::string& path) {
  auto file = std::make_shared<ClassFile>(ReadClassFile(QString::fromStdString(path)));
  ToolClass toolClass;
  for (const Student& student : file->list.students)
    toolClass.names.push_back(NameOnCard(student).toStdString());
  toolClass.encodingNote = EncodingNote(file->list).toStdString();
  // Moved last, because the names and the note above are still read through this pointer.
  toolClass.file = std::move(file);
  return toolClass;
}

void OpenToolJournal(ToolClass& toolClass, const std::string& dataPath) {
  toolClass.journal =
      std::make_shared<ToolJournal>(ToolJournal{Journal::Open(QString::fromStdString(dataPath))});
}

namespace {

// The class's plan from first on, with the cards its work of the series holds; none without
// a list, a journal or the class in it.
std::optional<ClassCardsPlan> JournalPlan(const ToolClass& toolClass, const QString& seriesCode,
                                          std::int32_t first, std::int32_t last) {
  if (!toolClass.file || !toolClass.journal) return std::nullopt;
  const Journal& journal = toolClass.journal->journal;
  const std::optional<std::int64_t> classId = SameClassOf(journal, *toolClass.file);
  if (!classId) return std::nullopt;
  // Plans over the journal's students of the class, not those of the list file, because the held
  // cards belong to the journal's records.
  return PlanClassCards(first, last, journal.StudentsOf(*classId),
                        HeldCardsOf(journal, *classId, seriesCode));
}

}  // namespace

std::int32_t LastCardOfToolClass(const ToolOptions& options, std::int32_t first,
                                 const ToolClass& toolClass) {
  // Keeps "not given" apart from a number, as options.last holds a value in either case.
  const std::optional<std::int32_t> last =
      options.lastGiven ? std::optional<std::int32_t>(options.last) : std::nullopt;
  if (!toolClass.file) return options.last;
  try {
    const std::optional<ClassCardsPlan> plan =
        options.series
            ? JournalPlan(toolClass, QString::fromStdString(EncodeSeries(*options.series)), first,
                          last.value_or(first))
            : std::nullopt;
    if (!plan) return LastCardForClass(first, last, toolClass.names.size());
    if (last && plan->missing > 0) throw ClassCardsError(MissingCardsMessage(*plan).toStdString());
    if (last) return *last;
    // Takes the larger end so that held cards beyond the list's count are included: a plan ending
    // at 27 and a count ending at 25 give 27.
    return std::max(plan->Last(), LastCardForClass(first, last, toolClass.names.size()));
  } catch (const ClassCardsError& error) {
    // Turned into a usage error with the program's name in front, since the card range comes from
    // the options. Other exceptions pass through.
    throw UsageError(std::string("vertikon-cards: ") + error.what());
  }
}

std::vector<std::string> NamesOfToolCards(const ToolClass& toolClass, const std::string& seriesCode,
                                          std::int32_t first, std::int32_t from, std::int32_t to) {
  const QString code = QString::fromStdString(seriesCode);
  std::vector<QString> names;
  // Tries the journal's plan first, then the list alone, then the journal alone. The last branch
  // uses the journal unchecked, so the caller must supply a list or a journal.
  if (const std::optional<ClassCardsPlan> plan = JournalPlan(toolClass, code, first, to)) {
    names = NamesOfCards(*plan, from, to);
  } else if (toolClass.file) {
    names = NamesOfCards(PlanClassCards(first, to, toolClass.file->list.students), from, to);
  } else {
    for (std::int32_t card = from; card <= to; ++card) {
      const std::optional<Holding> holding = toolClass.journal->journal.WorkHolding(code, card);
      // A card nobody holds still adds an empty name, which keeps the entry for a card at index
      // card - from.
      names.push_back(holding ? NameOnCard(holding->student) : QString());
    }
  }
  std::vector<std::string> utf8;
  for (const QString& name : names) utf8.push_back(name.toStdString());
  return utf8;
}

std::string ToolClassName(const ToolClass& toolClass, const std::string& seriesCode,
                          std::int32_t card) {
  // The list decides for every card; the series and card number matter only when the journal is
  // asked.
  if (toolClass.file) return ClassNameOf(*toolClass.file).toStdString();
  if (!toolClass.journal) return {};
  const std::optional<Holding> holding =
      toolClass.journal->journal.WorkHolding(QString::fromStdString(seriesCode), card);
  return holding ? holding->className.toStdString() : std::string();
}

void WriteToolFiles(const std::vector<FileBytes>& files, const std::function<void()>& writeStreams,
                    const ToolClass* toolClass, const std::string& seriesCode,
                    const std::string& title, std::int32_t first) {
  if (!toolClass || !toolClass->file || !toolClass->journal) {
    WriteFilesAtomically(files, writeStreams, nullptr);
    return;
  }
  // Recording is handed over as a step of the write instead of following it, as a failure
  // afterwards would leave new files without their work in the journal.
  WriteFilesAtomically(files, writeStreams, [&] {
    RecordClassFileWork(toolClass->journal->journal, *toolClass->file,
                        QString::fromStdString(seriesCode), QString::fromStdString(title),
                        QDate::currentDate(), first);
  });
}

int InitSchoolJournal(const std::string& address) {
  const QString text = QString::fromStdString(address);
  // The QString argument selects the other overload, so this does not call itself.
  const int version = vertikon::InitSchoolJournal(text);
  std::cerr << "Журнал школы готов: " << ParseServerAddress(text).Shown().toStdString()
            << ", версия " << version << '\n';
  return 0;
}

int PrintGradeResults(int kind, int grade, const std::string& dataPath) {
  // Opened read-only, as the report changes nothing in the journal.
  const Journal journal = Journal::Open(QString::fromStdString(dataPath), JournalAccess::ReadOnly);
  const GradeResults results = GradeResultsOf(journal, kind, grade, ReplayedCards());
  // Only result lines go to standard output, so they can be redirected without the summary.
  for (const std::string& line : GradeResultLines(results)) std::cout << line << '\n';
  std::cerr << "Результаты параллели " << grade << ", " << FactsOf(kind)->nameInSentence
            << ": классов " << results.classes.size() << ", особых случаев " << results.cases.size()
            << '\n';
  return 0;
}

}  // namespace vertikon
