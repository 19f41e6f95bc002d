#include "main_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "about_window.h"
#include "anchors.h"
#include "bevel_panel.h"
#include "descriptions.h"
#include "error_report.h"
#include "gauge.h"
#include "generate_choices.h"
#include "generation_run.h"
#include "integer_text.h"
#include "journal_source.h"
#include "output.h"
#include "rich_edit_pane.h"
#include "spin_edit.h"
#include "status_bar.h"
#include "window_look.h"

// The pictures live in this static library; naming their initialiser keeps them linked.
static void InitPictures() { Q_INIT_RESOURCE(vertikon); }

namespace vertikon {

namespace {

constexpr int kBlinkPeriodMs = 500;
constexpr int kStatusBarHeight = 20;
const char* const kTagProperty = "Tag";

const QString kStartStatus = QStringLiteral("Выберите действие.");
const QString kGenerateHint = QStringLiteral("Нажмите кнопку Сформировать.");
const QString kDoneStatus = QStringLiteral("Готово.");
const QString kSheetsNeedARun =
    QStringLiteral("Листы для класса делаются из карточек: сначала нажмите кнопку Сформировать.");

// A click on a disabled button, which Qt otherwise swallows without a word: the watched
// button's filter sees it all the same.
class DisabledClick : public QObject {
 public:
  DisabledClick(QWidget* button, std::function<void()> clicked)
      : QObject(button), clicked_(std::move(clicked)) {
    button->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease && !static_cast<QWidget*>(watched)->isEnabled())
      clicked_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> clicked_;
};

void SetTextColour(QWidget* widget, QColor colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::ButtonText, colour);
  widget->setPalette(palette);
}

// Navy bold: the titles of the group boxes and panes, and the credits.
void MakeNavyBold(QWidget* widget) {
  widget->setFont(SansFont(8, true));
  SetTextColour(widget, kNavy);
}

// The children of a navy group box keep the window's black regular look.
void MakeBlack(QWidget* widget) {
  widget->setFont(SansFont(8));
  SetTextColour(widget, Qt::black);
}

QLabel* MakeLabel(QWidget* parent, const QString& text, QRect rect) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(rect);
  MakeBlack(label);
  return label;
}

QGroupBox* MakeGroupBox(QWidget* parent, const QString& title, QRect rect) {
  auto* box = new QGroupBox(title, parent);
  box->setGeometry(rect);
  MakeNavyBold(box);
  return box;
}

QRadioButton* MakeRadioButton(QWidget* parent, const QString& text, QRect rect, int tag = 0) {
  auto* button = new QRadioButton(text, parent);
  MakeBlack(button);
  // The substitute fonts run wider than the original; a caption is never cut off.
  rect.setWidth(std::max(rect.width(), button->sizeHint().width()));
  button->setGeometry(rect);
  if (tag != 0) button->setProperty(kTagProperty, tag);
  return button;
}

SpinEdit* MakeSpinEdit(QWidget* parent, QRect rect) {
  auto* edit = new SpinEdit(parent);
  edit->setGeometry(rect);
  MakeBlack(edit);
  edit->SetRange(kLowestCardNumber, kHighestCardNumber);
  edit->SetMaxTypedLength(4);
  edit->setText(QStringLiteral("1"));
  return edit;
}

// A picture as drawn for one device pixel a pixel and for two: a screen scaled by two shows
// the second, not the first enlarged.
void AddPicture(QIcon& icon, const QString& name, QIcon::Mode mode = QIcon::Normal) {
  icon.addFile(QStringLiteral(":/pictures/%1.png").arg(name), {}, mode);
  icon.addFile(QStringLiteral(":/pictures/%1@2x.png").arg(name), {}, mode);
}

QIcon ButtonIcon(const QString& name) {
  QIcon icon;
  AddPicture(icon, name);
  AddPicture(icon, name + QStringLiteral("_disabled"), QIcon::Disabled);
  return icon;
}

QIcon WindowIcon() {
  QIcon icon;
  AddPicture(icon, QStringLiteral("gear"));
  return icon;
}

QPushButton* MakePictureButton(QWidget* parent, const QString& picture, const QString& tooltip) {
  auto* button = new QPushButton(parent);
  button->setIcon(ButtonIcon(picture));
  button->setIconSize(QSize(16, 16));
  button->setToolTip(tooltip);
  button->setEnabled(false);
  return button;
}

// Labels size themselves to their text, as they always have: a longer title is not cut.
void SetCaption(QLabel* label, const QString& text) {
  label->setText(text);
  label->adjustSize();
}

std::string Utf8(const QString& text) { return text.toStdString(); }
QString Qt8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The operation radio buttons in the order of the kinds; the Tag of the button is its kind.
constexpr auto kOperationButtons = std::to_array<QRadioButton * TForm1::*>(
    {&TForm1::RadioButton1, &TForm1::RadioButton2, &TForm1::RadioButton3, &TForm1::RadioButton4,
     &TForm1::RadioButton5, &TForm1::RadioButton6, &TForm1::RadioButton7});
static_assert(kOperationButtons.size() == kKindCount, "one radio button per operation kind");

// What a screen reader says of the controls whose caption is elsewhere or missing. A
// button's tooltip is its description unless one is set. A label's buddy is the control it
// labels; the panes take their names from their titles, which change with the window's
// state, and on Linux the list is named by its current item and labelled by its caption.
void DescribeForScreenReaders(TForm1& form) {
  form.Label2->setBuddy(form.SpinEdit1);
  form.Label1->setBuddy(form.SpinEdit2);
  form.Label10->setBuddy(form.ComboBox1);
  form.SpinEdit1->setAccessibleName(QStringLiteral("Начальный №"));
  form.SpinEdit1->setAccessibleDescription(QStringLiteral("Номер первой карточки, от 1 до 9999"));
  form.SpinEdit2->setAccessibleName(QStringLiteral("Конечный №"));
  form.SpinEdit2->setAccessibleDescription(
      QStringLiteral("Номер последней карточки, от 1 до 9999"));
  form.ComboBox1->setAccessibleName(QStringLiteral("Максимальное число"));
  form.ComboBox1->setAccessibleDescription(QStringLiteral("Наибольшее по модулю число в примерах"));
  form.BitBtn2->setAccessibleName(QStringLiteral("Сохранить"));
  form.BitBtn3->setAccessibleName(QStringLiteral("Печать"));
  form.BitBtn3->setAccessibleDescription(QStringLiteral("Напечатать карточки и ответы"));
  form.BitBtn4->setAccessibleName(QStringLiteral("Листы для класса"));
  form.BitBtn4->setAccessibleDescription(
      QStringLiteral("Карточки на листах для разрезания и таблица ответов: PDF или печать"));
  form.BitBtn5->setAccessibleName(QStringLiteral("Проверка работ"));
  form.Label6->setBuddy(form.RichEdit1);
  form.RichEdit1->setAccessibleDescription(
      QStringLiteral("Описание, виды примеров выбранного действия или сформированные карточки"));
  form.Label7->setBuddy(form.RichEdit2);
  form.RichEdit2->setAccessibleDescription(QStringLiteral("Ответы к сформированным карточкам"));
  form.Gauge1->setAccessibleName(QStringLiteral("Ход формирования"));
  form.Gauge1->setAccessibleDescription(QStringLiteral("Доля сформированных примеров"));
}

}  // namespace

std::array<QRadioButton*, kKindCount> TForm1::OperationButtons() const {
  std::array<QRadioButton*, kKindCount> buttons{};
  for (std::size_t i = 0; i < buttons.size(); ++i) buttons[i] = this->*kOperationButtons[i];
  return buttons;
}

void DblClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  QLabel::mouseDoubleClickEvent(event);
  if (onDoubleClick) onDoubleClick();
}

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  InitPictures();
  setWindowTitle(QStringLiteral("Вертикон"));
  setWindowIcon(WindowIcon());
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  setFont(SansFont(8));
  resize(kDesignClientSize);
  BuildControls();
  DescribeForScreenReaders(*this);
  SetTabOrder();
  Connect();
  Guarded(this, [this] { FormCreate(); });
  Form2 = new TForm2(this);
  FormResize();
}

TForm1::~TForm1() = default;

void TForm1::BuildControls() {
  anchors_ = new AnchorLayout(this, kDesignClientSize);
  BuildParameterPanel();
  BuildPanes();
  BuildButtons();

  Gauge1 = new Gauge(this);
  anchors_->Add(Gauge1, {240, 8, 36, 428}, kAnchorLeft | kAnchorTop | kAnchorBottom);

  Label4 = new QLabel(QStringLiteral("©"), this);
  Label4->setGeometry(8, 446, 18, 20);
  Label4->setFont(SansFont(12, true));
  SetTextColour(Label4, kNavy);

  Label5 = new DblClickLabel(QStringLiteral("Команда Вертикона, 2026"), this);
  MakeNavyBold(Label5);
  Label5->move(27, 450);
  Label5->adjustSize();

  StatusBar1 = new StatusBar(this);
  anchors_->Add(StatusBar1,
                {0, kDesignClientSize.height() - kStatusBarHeight, kDesignClientSize.width(),
                 kStatusBarHeight},
                kAnchorLeft | kAnchorRight | kAnchorBottom);
  Timer1 = new QTimer(this);
  Timer1->setInterval(kBlinkPeriodMs);
}

void TForm1::BuildParameterPanel() {
  Panel2 = new BevelPanel(this, 1);
  anchors_->Add(Panel2, {8, 8, 226, 428});

  GroupBox2 = MakeGroupBox(Panel2, QStringLiteral("Параметры"), {8, 8, 210, 120});
  Label2 = MakeLabel(GroupBox2, QStringLiteral("Начальный №:"), {20, 24, 74, 13});
  SpinEdit1 = MakeSpinEdit(GroupBox2, {101, 19, 60, 22});
  Label1 = MakeLabel(GroupBox2, QStringLiteral("Конечный №:"), {27, 55, 67, 13});
  // Text runs a little wider on a scaled screen, where the font is not squeezed onto the
  // pixel grid: the two captions are never cut off.
  for (QLabel* label : {Label2, Label1})
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
  SpinEdit2 = MakeSpinEdit(GroupBox2, {101, 51, 60, 22});
  Label10 = MakeLabel(GroupBox2, QStringLiteral("Максимальное число:"), {14, 80, 80, 26});
  Label10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label10->setWordWrap(true);
  ComboBox1 = new QComboBox(GroupBox2);
  ComboBox1->setGeometry(101, 83, 92, 21);
  MakeBlack(ComboBox1);
  for (const std::string_view maximum : kMaxNumberTexts) ComboBox1->addItem(Qt8(maximum));
  ComboBox1->setCurrentIndex(-1);

  GroupBox3 = MakeGroupBox(Panel2, QStringLiteral("Числа"), {8, 136, 210, 78});
  RadioButton8 = MakeRadioButton(GroupBox3, QStringLiteral("целые"), {32, 24, 113, 17});
  RadioButton9 = MakeRadioButton(GroupBox3, QStringLiteral("десятичные дроби"), {32, 48, 113, 17});

  GroupBox1 = MakeGroupBox(Panel2, QStringLiteral("Действия"), {8, 222, 210, 198});
  for (int i = 0; i < kKindCount; ++i) {
    const auto row = static_cast<std::size_t>(i);
    this->*kOperationButtons[row] =
        MakeRadioButton(GroupBox1, Qt8(Kinds()[row].name), {32, 24 + 24 * i, 153, 17}, i + 1);
  }
}

void TForm1::BuildPanes() {
  Panel1 = new BevelPanel(this, 1);
  anchors_->Add(Panel1, {282, 8, 310, 210}, kAnchorAll);
  Panel3 = new BevelPanel(this, 1);
  anchors_->Add(Panel3, {282, 228, 310, 210}, kAnchorLeft | kAnchorRight | kAnchorBottom);

  Label6 = new QLabel(QStringLiteral("Карточки"), Panel1);
  Label6->setGeometry(8, 4, 56, 13);
  MakeNavyBold(Label6);
  Label7 = new QLabel(QStringLiteral("Ответы"), Panel3);
  Label7->setGeometry(8, 4, 45, 13);
  MakeNavyBold(Label7);

  RichEdit1 = new RichEditPane(Panel1);
  RichEdit1->SetAlignment(Alignment::Center);
  RichEdit1->setEnabled(false);
  RichEdit2 = new RichEditPane(Panel3);
  RichEdit2->setEnabled(false);
  auto* cardsAnchors = new AnchorLayout(Panel1, {310, 210});
  cardsAnchors->Add(RichEdit1, {8, 24, 294, 178}, kAnchorAll);
  auto* answersAnchors = new AnchorLayout(Panel3, {310, 210});
  answersAnchors->Add(RichEdit2, {8, 24, 294, 178}, kAnchorAll);
}

void TForm1::BuildButtons() {
  BitBtn1 = new QPushButton(QStringLiteral("&Сформировать"), this);
  BitBtn1->setToolTip(QStringLiteral("Сформировать примеры с ответами"));
  BitBtn1->setEnabled(false);
  // The row ends where it always has, one picture button longer.
  anchors_->Add(BitBtn1, {354, 446, 112, 25}, kAnchorLeft | kAnchorBottom);
  BitBtn2 = MakePictureButton(this, QStringLiteral("save"),
                              QStringLiteral("Сохранить примеры и ответы (рекомендуется)"));
  anchors_->Add(BitBtn2, {478, 446, 25, 25}, kAnchorLeft | kAnchorBottom);
  BitBtn3 = MakePictureButton(this, QStringLiteral("print"), QStringLiteral("Печать"));
  anchors_->Add(BitBtn3, {505, 446, 25, 25}, kAnchorLeft | kAnchorBottom);
  BitBtn4 = MakePictureButton(this, QStringLiteral("sheets"), QStringLiteral("Листы для класса"));
  anchors_->Add(BitBtn4, {532, 446, 25, 25}, kAnchorLeft | kAnchorBottom);
  BitBtn5 = MakePictureButton(this, QStringLiteral("marking"), QStringLiteral("Проверка работ"));
  BitBtn5->setEnabled(true);
  anchors_->Add(BitBtn5, {559, 446, 25, 25}, kAnchorLeft | kAnchorBottom);
}

void TForm1::SetTabOrder() {
  // The window's order runs Generate, the cards pane, the parameter panel (card numbers and
  // list, operations, number type), the answers pane, Save, Print, the sheets, the marking.
  std::vector<QWidget*> order = {BitBtn1, RichEdit1, SpinEdit1, SpinEdit2, ComboBox1};
  for (QRadioButton* button : OperationButtons()) order.push_back(button);
  order.insert(order.end(),
               {RadioButton8, RadioButton9, RichEdit2, BitBtn2, BitBtn3, BitBtn4, BitBtn5});
  for (std::size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
}

void TForm1::Connect() {
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
  connect(BitBtn4, &QPushButton::clicked, this, &TForm1::BitBtn4Click);
  new DisabledClick(BitBtn4, [this] { StatusBar1->SetSimpleText(kSheetsNeedARun); });
  connect(BitBtn5, &QPushButton::clicked, this, &TForm1::BitBtn5Click);
  for (QRadioButton* button : OperationButtons())
    connect(button, &QRadioButton::toggled, this, [this, button](bool checked) {
      if (checked) RadioButton1Click(button);
    });
  connect(RadioButton8, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked) RadioButton8Click();
  });
  connect(RadioButton9, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked) RadioButton9Click();
  });
  connect(SpinEdit1, &QLineEdit::textChanged, this, &TForm1::SpinEdit1Change);
  connect(SpinEdit2, &QLineEdit::textChanged, this, &TForm1::SpinEdit2Change);
  // activated: the user's choice only; a selection by the program raises no change.
  connect(ComboBox1, &QComboBox::activated, this, &TForm1::ComboBox1Change);
  Label5->onDoubleClick = [this] { Label5DblClick(); };
}

// ---- start and end ----------------------------------------------------------------------

void TForm1::FormCreate() {
  settingsPath_ = SettingsFilePath();
  parameters_ = ReadParameters(settingsPath_);
  sheetOptions_ = ReadSheetOptions(settingsPath_);
  SayUnreadSettings();
  SetCaption(Label6, QStringLiteral("Описание"));
  StartStatusBlink();
  StatusBar1->SetSimpleText(kStartStatus);
  ComboBox1->setCurrentIndex(parameters_.MaxNumberIndex >= 0 &&
                                     parameters_.MaxNumberIndex < ComboBox1->count()
                                 ? parameters_.MaxNumberIndex
                                 : -1);
  SpinEdit1->setText(QString::number(parameters_.BegNumber));
  SpinEdit2->setText(QString::number(parameters_.EndNumber));
  if (NumberTypeOfTypNumber(parameters_.TypNumber) == NumberType::Integers)
    RadioButton8->setChecked(true);
  else
    RadioButton9->setChecked(true);
  WriteInBatch(*RichEdit1, *RichEdit2, [this] {
    for (std::string_view line : IntroText()) RichEdit1->AppendLine(line);
  });
  RichEdit1->Enable();
}

// Said as the window opens, over it: closing would only refuse the write.
void TForm1::SayUnreadSettings() {
  const std::string failure = SettingsReadFailure(settingsPath_);
  settingsUnread_ = !failure.empty();
  if (!settingsUnread_) return;
  const QString message = QString::fromStdString(failure) +
                          QStringLiteral(
                              ". Программа начинает с обычных настроек и при закрытии "
                              "не сохранит их.");
  QTimer::singleShot(0, this, [this, message] { ReportError(this, message); });
}

void TForm1::FormClose() {
  if (!settingsUnread_) WriteParameters(settingsPath_, parameters_, &sheetOptions_);
}

void TForm1::closeEvent(QCloseEvent* event) {
  // A failed write is reported and the window closes all the same: the file was replaced
  // as a whole or not at all, so it still holds the settings of the last good write, and
  // the user is not kept in a window that cannot be closed.
  Guarded(this, [this] { FormClose(); });
  event->accept();
}

// ---- size -------------------------------------------------------------------------------

QSize TForm1::FrameExtra() const {
  // Zero where no window manager draws a frame; the window's size is its outer size then.
  return isWindow() && isVisible() ? frameGeometry().size() - size() : QSize(0, 0);
}

void TForm1::FormResize() {
  const QSize frame = FrameExtra();
  setMinimumSize(kMinimumOuterSize - frame);
  // Width and height snap each on its own; a dimension at or above its minimum stays.
  const QSize outer = size() + frame;
  const QSize snapped = outer.expandedTo(kMinimumOuterSize);
  if (snapped != outer) resize(snapped - frame);
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Guarded(this, [this] { FormResize(); });
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (centred_ || !isWindow()) return;
  centred_ = true;
  // The initial outer size is the minimum; where the frame is not known yet (or there is
  // none) the window's own size counts as its outer size.
  resize(kMinimumOuterSize - FrameExtra());
  FormResize();
  if (const QScreen* screen = this->screen()) {
    const QRect available = screen->availableGeometry();
    move(available.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
  }
}

// ---- status blink -----------------------------------------------------------------------

void TForm1::StartStatusBlink() {
  Timer1->start();
  StatusBar1->SetSimplePanel(true);
}

void TForm1::StopStatusBlink() {
  Timer1->stop();
  StatusBar1->SetSimplePanel(true);
}

bool TForm1::StatusBlinking() const { return Timer1->isActive(); }

void TForm1::Timer1Timer() {
  Guarded(this, [this] { StatusBar1->SetSimplePanel(!StatusBar1->SimplePanel()); });
}

// ---- generation -------------------------------------------------------------------------

OperationKind TForm1::SelectedKind() const {
  OperationKind kind = 0;
  for (QRadioButton* button : OperationButtons())
    if (button->isChecked()) kind = button->property(kTagProperty).toInt();
  return kind;
}

void TForm1::BitBtn1Click() {
  Guarded(this, [this] {
    SetCaption(Label6, QStringLiteral("Карточки"));
    StopStatusBlink();
    GenerateChoices choices;
    choices.kind = SelectedKind();
    choices.firstField = SpinEdit1->Value();
    choices.lastField = SpinEdit2->Value();
    choices.maxNumberText = Utf8(ComboBox1->currentText());
    choices.numberType = SelectedNumberType();
    RunParameters parameters = RunParametersOf(choices);
    parameters.seed = runSeed_;
    std::optional<RunRecord> record;
    // Presented after an error too: what the run wrote before it stays visible.
    WriteInBatch(*RichEdit1, *RichEdit2, [&] {
      const RunResult result = GenerationRun(parameters, model_, *RichEdit1, *RichEdit2, *Gauge1);
      record = RecordOf(parameters, result);
    });
    lastRun_ = std::move(record);
    BitBtn2->setEnabled(true);
    BitBtn3->setEnabled(true);
    BitBtn4->setEnabled(true);
    StatusBar1->SetSimpleText(kDoneStatus);
  });
}

SaveControls TForm1::CurrentSaveControls() const {
  SaveControls controls;
  controls.kind = SelectedKind();
  if (RadioButton8->isChecked()) controls.numberType = NumberType::Integers;
  if (RadioButton9->isChecked()) controls.numberType = NumberType::DecimalFractions;
  controls.maxNumberText = ComboBox1->currentText().toStdString();
  controls.firstCard = SpinEdit1->Value();
  controls.lastCard = SpinEdit2->Value();
  return controls;
}

void TForm1::BitBtn2Click() {
  Guarded(this, [this] {
    SaveDialogs& dialogs = saveDialogs_ ? *saveDialogs_ : SaveDialog1;
    SaveCardsAndAnswers(dialogs, CurrentSaveControls(), RichEdit1->Content(), RichEdit2->Content(),
                        kRtfFormat);
  });
}

void TForm1::BitBtn3Click() {
  Guarded(this, [this] {
    const PaneLines cards{RichEdit1->LaidOutLines(), RichEdit1->font()};
    const PaneLines answers{RichEdit2->LaidOutLines(), RichEdit2->font()};
    if (choosePrinter_)
      PrintPanes(printer_, choosePrinter_, cards, answers);
    else
      PrintPanes(this, printer_, cards, answers);
  });
}

void TForm1::BitBtn4Click() {
  Guarded(this, [this] {
    if (OpenSheetsDialog() != nullptr) {
      sheetsDialog_->raise();
      return;
    }
    if (!lastRun_) {
      StatusBar1->SetSimpleText(kSheetsNeedARun);
      return;
    }
    // The sheets get the run's cards by replaying its series when they are asked for, so
    // that a run pays nothing for them.
    SheetsRun run{lastRun_->series, lastRun_->First(), lastRun_->Last()};
    auto* dialog =
        new SheetsDialog(std::move(run), sheetOptions_, this, saveDialogs_, choosePrinter_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QObject::destroyed, this, [this, dialog] {
      if (sheetsDialog_ == dialog) sheetsDialog_ = nullptr;
    });
    sheetsDialog_ = dialog;
    dialog->open();
  });
}

void TForm1::BitBtn5Click() {
  Guarded(this, [this] {
    // Another journal chosen since the marking window was made: a window of its own.
    if (markingDialog_ != nullptr && markingJournal_ != CurrentJournalAddress()) {
      markingDialog_->close();
      delete markingDialog_;
      markingDialog_ = nullptr;
    }
    if (markingDialog_ == nullptr) {
      markingDialog_ = new MarkingDialog(this, saveDialogs_);
      markingJournal_ = CurrentJournalAddress();
    }
    // The cards in the panes are the ones most likely to come back for marking.
    if (BitBtn4->isEnabled() && lastRun_) markingDialog_->PrepareSeries(lastRun_->series);
    markingDialog_->show();
    markingDialog_->raise();
    markingDialog_->activateWindow();
  });
}

// ---- operation choice -------------------------------------------------------------------

void TForm1::RadioButton1Click(QRadioButton* sender) {
  Guarded(this, [this, sender] { ShowKindDescription(sender->property(kTagProperty).toInt()); });
}

NumberType TForm1::SelectedNumberType() const {
  return RadioButton9->isChecked() ? NumberType::DecimalFractions : NumberType::Integers;
}

void TForm1::ShowKindDescription(OperationKind kind) {
  SetCaption(Label6, QStringLiteral("Виды примеров"));
  WriteInBatch(*RichEdit1, *RichEdit2, [this, kind] {
    RichEdit1->SetAlignment(Alignment::Center);
    RichEdit1->Clear();
    RichEdit2->Clear();
    for (std::string_view line : KindDescription(kind, SelectedNumberType()))
      RichEdit1->AppendLine(line);
  });
  BitBtn1->setEnabled(true);
  BitBtn2->setEnabled(false);
  BitBtn3->setEnabled(false);
  BitBtn4->setEnabled(false);
  if (!ComboBox1->currentText().isEmpty()) StatusBar1->SetSimpleText(kGenerateHint);
}

// ---- parameters -------------------------------------------------------------------------

// With an operation chosen, the other number type shows that operation's description for
// it: the cards of a run of the other type would be saved under this type's file names.
void TForm1::RadioButton8Click() {
  Guarded(this, [this] {
    parameters_.TypNumber = TypNumberOf(NumberType::Integers);
    if (SelectedKind() != 0) ShowKindDescription(SelectedKind());
  });
}

void TForm1::RadioButton9Click() {
  Guarded(this, [this] {
    parameters_.TypNumber = TypNumberOf(NumberType::DecimalFractions);
    if (SelectedKind() != 0) ShowKindDescription(SelectedKind());
  });
}

void TForm1::SpinEdit1Change() {
  Guarded(this, [this] {
    if (!SpinEdit1->text().isEmpty()) parameters_.BegNumber = StrToInt(Utf8(SpinEdit1->text()));
  });
}

void TForm1::SpinEdit2Change() {
  Guarded(this, [this] {
    if (!SpinEdit2->text().isEmpty()) parameters_.EndNumber = StrToInt(Utf8(SpinEdit2->text()));
  });
}

void TForm1::ComboBox1Change(int index) {
  Guarded(this, [this, index] { parameters_.MaxNumberIndex = index; });
}

// ---- about ------------------------------------------------------------------------------

void TForm1::Label5DblClick() {
  Guarded(this, [this] { Form2->ShowOver(*this); });
}

}  // namespace vertikon
