#pragma once
// «Результаты работы»: the works of the journal, the latest first; for the one chosen, the
// students × items table with each student's score and mark, the special cases the class
// got wrong, and the same as CSV (the students in one file, the special cases in another,
// as a register's import wants one table a file), as PDF or on paper. The marking window
// holds it as a tab.

#include <QPrinter>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "card.h"
#include "journal.h"
#include "journal_results.h"  // WorkTitle
#include "marking_session.h"  // ItemMarkOf: the mark of an item as the journal keeps it
#include "print_channel.h"
#include "save_dialog.h"
#include "save_flow.h"
#include "scoring.h"
#include "series_cards.h"
#include "work_results.h"

class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QTableWidget;

namespace vertikon {
class FollowUpDialog;
class GradeResultsDialog;
}  // namespace vertikon

namespace vertikon {

class ResultsTab : public QWidget {
 public:
  // The cards come from seriesCards and the marks by scale, both the marking window's.
  // saveDialogs replaces the file dialog when given (tests).
  ResultsTab(SeriesCards& seriesCards, const MarkScale& scale, SaveDialogs* saveDialogs,
             QWidget* parent = nullptr);
  ~ResultsTab() override;

  // The journal whose works are shown; nullptr when there is none. The list of works is
  // read again from it, and again whenever a window records a work (TellWorkRecorded).
  void SetJournal(const Journal* journal);

  QComboBox* WorkChoice;
  QTableWidget* ResultsTable;
  QLabel* Cases;
  QPushButton* SaveCsv;
  QPushButton* SaveCasesCsv;
  QPushButton* SavePdf;
  QPushButton* PrintResults;
  QLabel* ResultsMessage;
  QPushButton* SaveAnalysis;  // «Разбор»: the worst cases, each with an example worked out
  QPushButton* FollowUpButton;  // «Работа над ошибками…» of the work shown
  QPushButton* ScanButton;  // «Скан…»: the answers of the student chosen, from their scan
  QPushButton* GradeButton;  // «Результаты параллели…» of the work shown's kind and grade

  // Replaces the print dialog (tests).
  void SetChoosePrinter(ChoosePrinter choose) { choosePrinter_ = std::move(choose); }

  // The work shown; 0 for none.
  std::int64_t ShownWork() const;
  // Chooses the work in the list, to be shown when the tab is.
  void ChooseWork(std::int64_t workId);
  void ShowResults(std::int64_t workId);
  // The list of works read again, the chosen work kept, and its results shown.
  void Refresh();
  const WorkResults& Results() const { return results_; }
  void SaveCsvClick();
  void SaveCasesCsvClick();
  void SavePdfClick();
  void PrintClick();
  void SaveAnalysisClick();
  // The answers of the table's row, cut again from the scan they were marked from, beside
  // their keys; nullptr (and the message says why) when there is none to show.
  QDialog* ShowScanOf(int row);
  // The follow-up dialog of the work shown; nullptr when none is shown.
  FollowUpDialog* OpenFollowUp();
  // The grade's results, of the kind and grade of the work shown; nullptr without a journal.
  GradeResultsDialog* OpenGradeResults();

 private:
  void BuildControls();
  void FillWorkChoice();
  void ShowTable();
  WorkResults TallyOf(const StoredWork& shown, std::vector<Card>& cards);
  void SaveResultsAs(const std::string& name, const FileType& format,
                     std::string (*write)(const WorkResults&));

  SeriesCards& seriesCards_;
  const MarkScale& scale_;
  SaveDialogs* saveDialogs_;
  FileSaveDialogs fileDialog_{this};
  const Journal* journal_ = nullptr;
  ChoosePrinter choosePrinter_;
  QPrinter printer_{QPrinter::HighResolution};
  WorkResults results_;
  // What the files' proposed names say of the work shown: «6Б деление 26.12.2026».
  std::string fileNamePart_;
  std::vector<Card> resultCards_;             // the cards of the work shown, kept for results_
  std::vector<StoredAssignment> shownCards_;  // of the work shown, a row each
  std::optional<StoredWork> shownWork_;
  // For a follow-up work: its cases beside those of the work it follows.
  std::vector<std::string> comparedCases_;
};

}  // namespace vertikon
