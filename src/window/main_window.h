#pragma once
// The window floor (Qt Widgets) on top of the generator and output floors.
//
//   main.cpp          start-up: application, fonts, TForm1, event loop
//   desktop_session   a graphical session to start in, Qt's own texts in Russian
//   main_window       TForm1: the controls, the three states (Start, Operation chosen,
//                     Generated), the named handlers, each guarded so that an error
//                     ends the handler in a message box (error_report)
//   rich_edit_pane    RichEdit1/RichEdit2: the generator's RichTextPane, a read-only view
//                     that lays out only what is on screen (pane_layout)
//   gauge             Gauge1: the generator's ProgressSink, a vertical percentage bar
//   spin_edit         SpinEdit1/SpinEdit2: the numeric spin fields
//   status_bar        StatusBar1 with its simple text, blinked by Timer1
//   (src/settings)    the INI file of the four Parameters, and what Generate hands the run
//                     (generate_choices); Qt Core only: vertikon_settings
//   descriptions      IntroText and the example-type descriptions of the seven kinds
//   about_window      TForm2
//   (src/output)      BitBtn2Click saves both panes as RTF, BitBtn3Click prints them
//   sheets_dialog     BitBtn4Click: the last run's cards as sheets for a class (PDF, print)
//   marking_dialog    BitBtn5Click: the students' answers marked, saved in the journal
//   anchors, bevel_panel, window_look   layout by anchors, bevelled panels, fonts/colours
//
// Widgets never generate numbers: BitBtn1Click reads the controls into RunParameters and
// lets GenerationRun write into the panes and the gauge.

#include <QLabel>
#include <QPrinter>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "card_model.h"
#include "marking_dialog.h"
#include "output.h"
#include "random_source.h"
#include "run_record.h"
#include "settings_file.h"
#include "sheets_dialog.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTimer;

namespace vertikon {

class AnchorLayout;
class BevelPanel;
class Gauge;
class RichEditPane;
class SpinEdit;
class StatusBar;
class TForm2;

// A label that reports double-clicks; single clicks do nothing.
class DblClickLabel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> onDoubleClick;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class TForm1 : public QWidget {
 public:
  // Builds the controls, runs FormCreate and creates the hidden About window.
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The smallest outer size; the window is never smaller.
  static constexpr QSize kMinimumOuterSize{608, 533};
  // The client size the control positions are designed for.
  static constexpr QSize kDesignClientSize{600, 499};

  // Replace the save dialogs and the print dialog (tests); nullptr / empty restores them.
  void SetSaveDialogs(SaveDialogs* dialogs) { saveDialogs_ = dialogs; }
  void SetPrinterChoice(ChoosePrinter choose) { choosePrinter_ = std::move(choose); }
  QPrinter& Printer() { return printer_; }

  // Seeds the next runs with a fixed seed instead of the clock (tests, benchmarks).
  void SetRunSeed(std::optional<std::uint64_t> seed) { runSeed_ = seed; }
  const Parameters& CurrentParameters() const { return parameters_; }
  // The last run that ended; none before the first.
  const std::optional<RunRecord>& LastRun() const { return lastRun_; }
  QString SettingsPath() const { return settingsPath_; }

  // The controls, by the names they have always had.
  BevelPanel* Panel1;
  BevelPanel* Panel2;
  BevelPanel* Panel3;
  Gauge* Gauge1;
  QLabel* Label4;
  DblClickLabel* Label5;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  QPushButton* BitBtn3;
  QPushButton* BitBtn4;
  QPushButton* BitBtn5;
  StatusBar* StatusBar1;
  QTimer* Timer1;
  QGroupBox* GroupBox1;
  QGroupBox* GroupBox2;
  QGroupBox* GroupBox3;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label10;
  SpinEdit* SpinEdit1;
  SpinEdit* SpinEdit2;
  QComboBox* ComboBox1;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  QRadioButton* RadioButton3;
  QRadioButton* RadioButton4;
  QRadioButton* RadioButton5;
  QRadioButton* RadioButton6;
  QRadioButton* RadioButton7;
  QRadioButton* RadioButton8;
  QRadioButton* RadioButton9;
  QLabel* Label6;
  QLabel* Label7;
  RichEditPane* RichEdit1;
  RichEditPane* RichEdit2;
  TForm2* Form2;

  // The handlers, public so that tests can raise them as the events would.
  void FormCreate();
  void FormClose();
  void SayUnreadSettings();
  void FormResize();
  void Timer1Timer();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();
  // The sheets dialog that BitBtn4 opened, while it is open.
  SheetsDialog* OpenSheetsDialog() const {
    return sheetsDialog_ != nullptr && sheetsDialog_->isVisible() ? sheetsDialog_ : nullptr;
  }
  const SheetOptions& CurrentSheetOptions() const { return sheetOptions_; }
  // «Проверка работ»: one marking window, kept with the cards it has drawn once opened.
  void BitBtn5Click();
  MarkingDialog* OpenMarkingDialog() const { return markingDialog_; }
  void RadioButton1Click(QRadioButton* sender);
  void RadioButton8Click();
  void RadioButton9Click();
  void SpinEdit1Change();
  void SpinEdit2Change();
  void ComboBox1Change(int index);
  void Label5DblClick();

  void StartStatusBlink();
  void StopStatusBlink();
  bool StatusBlinking() const;
  // The OperationKind of the selected operation button, 0 when none is selected.
  OperationKind SelectedKind() const;
  // Integers while "целые" is selected, decimal fractions otherwise.
  NumberType SelectedNumberType() const;
  // RadioButton1..RadioButton7, in the order of the kinds.
  std::array<QRadioButton*, kKindCount> OperationButtons() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void BuildParameterPanel();
  void BuildPanes();
  void BuildButtons();
  void SetTabOrder();
  void Connect();
  QSize FrameExtra() const;

  SaveControls CurrentSaveControls() const;
  // The state "Виды примеров": the kind's description for the selected number type.
  void ShowKindDescription(OperationKind kind);

  SeededRandom random_;
  CardModel model_{random_};
  Parameters parameters_;
  QString settingsPath_;
  // A settings file that could not be read at the start is said then and never written.
  bool settingsUnread_ = false;
  std::optional<std::uint64_t> runSeed_;
  SheetOptions sheetOptions_;
  std::optional<RunRecord> lastRun_;  // the last run that ended: the sheets and the marking
  SheetsDialog* sheetsDialog_ = nullptr;
  MarkingDialog* markingDialog_ = nullptr;
  QString markingJournal_;  // the address its journal was opened from
  AnchorLayout* anchors_ = nullptr;
  bool centred_ = false;
  FileSaveDialogs SaveDialog1{this};  // one dialog for every save: it keeps the last folder
  SaveDialogs* saveDialogs_ = nullptr;
  QPrinter printer_{QPrinter::HighResolution};  // keeps the chosen printer between prints
  ChoosePrinter choosePrinter_;
};

}  // namespace vertikon
