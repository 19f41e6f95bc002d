#pragma once
// «Журнал школы…»: the school's journal on its PostgreSQL server, by server, database and
// user, and the password asked for it. Connecting tries the journal first and says in
// Russian why it cannot be opened; once it opens, the window's dialogs work on it
// (journal_source.h), and the settings keep its address without the password, which lives
// in memory only. «Журнал на этом компьютере» goes back to the file.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vertikon {

inline constexpr char kSchoolJournalTitle[] = "Журнал школы";

class SchoolJournalDialog : public QDialog {
 public:
  explicit SchoolJournalDialog(QWidget* parent = nullptr);

  QLineEdit* Server;  // a host name, or the folder of the server's socket
  QLineEdit* Port;    // empty: libpq's default
  QLineEdit* Database;
  QLineEdit* User;
  QLineEdit* Password;
  QLabel* Message;
  QPushButton* Connect;
  QPushButton* LocalFile;

  // The address the fields name, without the password: "postgresql://…".
  QString Address() const;
  void ConnectClick();
  void LocalFileClick();
};

}  // namespace vertikon
