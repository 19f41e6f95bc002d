#pragma once
// Command line of vertikon-cards.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../marking/sheet_options.h"
#include "follow_up.h"
#include "series_code.h"

namespace vertikon {

struct ToolOptions {
  int kind = 1;
  std::int32_t first = 1;
  std::int32_t last = 1;
  std::string maxNumber = "100";
  NumberType numberType = NumberType::Integers;
  std::optional<std::uint64_t> seed;
  std::string cardsPath = "-";  // "-": standard output
  std::string answersPath = "-";
  bool slots = false;
  bool help = false;
  bool list = false;  // --list: the kinds and the maxima, for scripts
  // --series: the run it names, and the first card to keep (first above is then the
  // series' own first card).
  std::optional<Series> series;
  std::string seriesCode;  // as given: the run prints it, of whichever form
  std::int32_t keepFrom = 1;
  std::string sheetsPath;  // "": no sheets
  SheetOptions sheetOptions;
  // The question bank's files ("": none) and «12 отдельных вопросов» in the Moodle XML.
  std::string moodlePath;
  std::string giftPath;
  bool moodleSeparate = false;
  // --mark: the students' answers to mark ("-": standard input) in place of a run;
  // "": a run.
  std::string markPath;
  // --init-school-journal: the address of a school's journal on a PostgreSQL server to
  // install or bring up to date, alone on the command line; "": none.
  std::string schoolJournal;
  // --grade-results KIND GRADE with --data: the special cases of the kind over the classes of
  // the grade in that journal, printed in place of a run; gradeKind 0: none.
  int gradeKind = 0;
  int grade = 0;
  // --class: the sheets go to the students of the file, one card each from --first on;
  // --data: the journal that records the work. "": none.
  std::string classPath;
  std::string dataPath;
  // --scan: the files of a scan of the returned sheets, read in place of a run (with --data,
  // the journal that names the students); --crops: the folder for each answer's picture.
  std::vector<std::string> scanPaths;
  std::string cropsPath;
  bool lastGiven = false;
  // --follow-up: the work of the journal (--data) whose follow-up cards are made, and
  // --review: «и повторение» on them; --series of a follow-up card's code: that card.
  std::optional<std::int64_t> followUpWork;
  bool review = false;
  std::optional<FollowUp> followUpCode;
  bool FollowsUp() const { return followUpWork || followUpCode; }
};

// A bad command line; the message names the bad option or value.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

ToolOptions ParseToolArguments(const std::vector<std::string>& arguments);

// Whether the run writes outputs made from its cards rather than its panes: the sheets and
// the question bank's files.
bool WritesFromCards(const ToolOptions& options);

// The text of --list: the kinds' numbers on one line, the maxima on the next, each
// separated by a space.
std::string ToolList();
// The text of --help.
std::string ToolUsage();

}  // namespace vertikon
