#pragma once
// «Работа над ошибками…» of a work in «Результаты работы»: the students of the work whose
// marked card has an item wrong or unanswered, each with the cases of those items, ticked
// in or out; «и повторение»; the sheets of their follow-up cards saved as PDF, and the
// follow-up work recorded in the journal, linked to the work, as the file's last step.

#include <QDialog>
#include <QString>
#include <cstdint>
#include <vector>

#include "follow_up_work.h"
#include "save_flow.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace vertikon {

class FollowUpDialog : public QDialog {
 public:
  // The journal is opened again at its path, so that the dialog records on its own
  // connection. saveDialogs replaces the file dialog when given (tests).
  FollowUpDialog(const QString& journalPath, std::int64_t workId, SaveDialogs* saveDialogs,
                 QWidget* parent = nullptr);

  QListWidget* Students;
  QCheckBox* Review;
  QPushButton* SaveSheets;
  QLabel* Message;

  // The follow-up of the students ticked; what SaveSheets saves.
  FollowUpWork Chosen() const;
  void SaveSheetsClick();

 private:
  QString journalPath_;
  std::int64_t workId_;
  SaveDialogs* saveDialogs_;
  FollowUpWork candidates_;  // every student with an item not right
};

}  // namespace vertikon
