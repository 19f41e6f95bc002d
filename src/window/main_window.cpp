#include "main_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <array>

#include "about_window.h"
#include "anchors.h"
#include "bevel_panel.h"
#include "descriptions.h"
#include "error_report.h"
#include "gauge.h"
#include "generation_run.h"
#include "integer_text.h"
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
  edit->SetRange(1, 9999);
  edit->SetMaxTypedLength(4);
  edit->setText(QStringLiteral("1"));
  return edit;
}

QIcon ButtonIcon(const QString& name) {
  QIcon icon;
  icon.addFile(QStringLiteral(":/pictures/%1.png").arg(name), {}, QIcon::Normal);
  icon.addFile(QStringLiteral(":/pictures/%1_disabled.png").arg(name), {}, QIcon::Disabled);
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

}  // namespace

void DblClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  QLabel::mouseDoubleClickEvent(event);
  if (onDoubleClick) onDoubleClick();
}

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  InitPictures();
  setWindowTitle(QStringLiteral("Вертикон"));
  setWindowIcon(QIcon(QStringLiteral(":/pictures/gear.png")));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  setFont(SansFont(8));
  resize(kDesignClientSize);
  BuildControls();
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
  SpinEdit2 = MakeSpinEdit(GroupBox2, {101, 51, 60, 22});
  Label10 = MakeLabel(GroupBox2, QStringLiteral("Максимальное число:"), {14, 80, 80, 26});
  Label10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label10->setWordWrap(true);
  ComboBox1 = new QComboBox(GroupBox2);
  ComboBox1->setGeometry(101, 83, 92, 21);
  MakeBlack(ComboBox1);
  ComboBox1->addItems({QStringLiteral("100"), QStringLiteral("1000"), QStringLiteral("10000"),
                       QStringLiteral("100000"), QStringLiteral("1000000")});
  ComboBox1->setCurrentIndex(-1);

  GroupBox3 = MakeGroupBox(Panel2, QStringLiteral("Числа"), {8, 136, 210, 78});
  RadioButton8 = MakeRadioButton(GroupBox3, QStringLiteral("целые"), {32, 24, 113, 17});
  RadioButton9 = MakeRadioButton(GroupBox3, QStringLiteral("десятичные дроби"), {32, 48, 113, 17});
  RadioButton9->setEnabled(false);

  GroupBox1 = MakeGroupBox(Panel2, QStringLiteral("Действия"), {8, 222, 210, 198});
  const std::array<QString, 7> operations = {QStringLiteral("Сложение"),
                                             QStringLiteral("Вычитание"),
                                             QStringLiteral("Сложение и вычитание"),
                                             QStringLiteral("Умножение"),
                                             QStringLiteral("Деление"),
                                             QStringLiteral("Умножение и деление"),
                                             QStringLiteral("Все действия")};
  const std::array<QRadioButton**, 7> buttons = {&RadioButton1, &RadioButton2, &RadioButton3,
                                                 &RadioButton4, &RadioButton5, &RadioButton6,
                                                 &RadioButton7};
  for (int i = 0; i < 7; ++i)
    *buttons[static_cast<std::size_t>(i)] = MakeRadioButton(
        GroupBox1, operations[static_cast<std::size_t>(i)], {32, 24 + 24 * i, 153, 17}, i + 1);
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
  anchors_->Add(BitBtn1, {381, 446, 112, 25}, kAnchorLeft | kAnchorBottom);
  BitBtn2 = MakePictureButton(this, QStringLiteral("save"),
                              QStringLiteral("Сохранить примеры и ответы (рекомендуется)"));
  anchors_->Add(BitBtn2, {505, 446, 25, 25}, kAnchorLeft | kAnchorBottom);
  BitBtn3 = MakePictureButton(this, QStringLiteral("print"), QStringLiteral("Печать"));
  anchors_->Add(BitBtn3, {532, 446, 25, 25}, kAnchorLeft | kAnchorBottom);
}

void TForm1::SetTabOrder() {
  // The window's order runs Generate, the cards pane, the parameter panel (card numbers and
  // list, operations, number type), the answers pane, Save, Print.
  const std::array<QWidget*, 17> order = {
      BitBtn1,      RichEdit1,    SpinEdit1,    SpinEdit2,    ComboBox1,    RadioButton1,
      RadioButton2, RadioButton3, RadioButton4, RadioButton5, RadioButton6, RadioButton7,
      RadioButton8, RadioButton9, RichEdit2,    BitBtn2,      BitBtn3};
  for (std::size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
}

void TForm1::Connect() {
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
  for (QRadioButton* button : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5,
                               RadioButton6, RadioButton7})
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
  SetCaption(Label6, QStringLiteral("Описание"));
  StartStatusBlink();
  StatusBar1->SetSimpleText(kStartStatus);
  ComboBox1->setCurrentIndex(parameters_.MaxNumberIndex >= 0 &&
                                     parameters_.MaxNumberIndex < ComboBox1->count()
                                 ? parameters_.MaxNumberIndex
                                 : -1);
  SpinEdit1->setText(QString::number(parameters_.BegNumber));
  SpinEdit2->setText(QString::number(parameters_.EndNumber));
  if (parameters_.TypNumber == 1)
    RadioButton8->setChecked(true);
  else
    RadioButton9->setChecked(true);
  WriteInBatch(*RichEdit1, *RichEdit2, [this] {
    for (std::string_view line : IntroText()) RichEdit1->AppendLine(line);
  });
  RichEdit1->Enable();
}

void TForm1::FormClose() { WriteParameters(settingsPath_, parameters_); }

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

int TForm1::SelectedKind() const {
  int kind = 0;
  for (QRadioButton* button : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5,
                               RadioButton6, RadioButton7})
    if (button->isChecked()) kind = button->property(kTagProperty).toInt();
  return kind;
}

void TForm1::BitBtn1Click() {
  Guarded(this, [this] {
    SetCaption(Label6, QStringLiteral("Карточки"));
    StopStatusBlink();
    RunParameters parameters;
    parameters.kind = SelectedKind();
    parameters.first = SpinEdit1->Value();
    parameters.last = SpinEdit2->Value();
    parameters.maxNumberText = Utf8(ComboBox1->currentText());
    parameters.numberType =
        RadioButton9->isChecked() ? NumberType::DecimalFractions : NumberType::Integers;
    parameters.seed = runSeed_;
    // Presented after an error too: what the run wrote before it stays visible.
    WriteInBatch(*RichEdit1, *RichEdit2,
                 [&] { GenerationRun(parameters, model_, *RichEdit1, *RichEdit2, *Gauge1); });
    BitBtn2->setEnabled(true);
    BitBtn3->setEnabled(true);
    StatusBar1->SetSimpleText(kDoneStatus);
  });
}

SaveControls TForm1::CurrentSaveControls() const {
  SaveControls controls;
  controls.kind = SelectedKind();
  if (RadioButton8->isChecked()) controls.numberType = NumberType::Integers;
  if (RadioButton9->isChecked()) controls.numberType = NumberType::DecimalFractions;
  controls.maxNumberText = ComboBox1->currentText().toStdString();
  controls.firstCardText = SpinEdit1->text().toStdString();
  controls.lastCardText = SpinEdit2->text().toStdString();
  return controls;
}

void TForm1::BitBtn2Click() {
  Guarded(this, [this] {
    SaveDialogs& dialogs = saveDialogs_ ? *saveDialogs_ : SaveDialog1;
    SaveCardsAndAnswers(dialogs, CurrentSaveControls(), RichEdit1->Content(), RichEdit2->Content());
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

// ---- operation choice -------------------------------------------------------------------

void TForm1::RadioButton1Click(QRadioButton* sender) {
  Guarded(this, [this, sender] {
    SetCaption(Label6, QStringLiteral("Виды примеров"));
    const int kind = sender->property(kTagProperty).toInt();
    WriteInBatch(*RichEdit1, *RichEdit2, [this, kind] {
      RichEdit1->SetAlignment(Alignment::Center);
      RichEdit1->Clear();
      RichEdit2->Clear();
      for (std::string_view line : KindDescription(kind)) RichEdit1->AppendLine(line);
    });
    BitBtn1->setEnabled(true);
    BitBtn2->setEnabled(false);
    BitBtn3->setEnabled(false);
    if (!ComboBox1->currentText().isEmpty()) StatusBar1->SetSimpleText(kGenerateHint);
  });
}

// ---- parameters -------------------------------------------------------------------------

void TForm1::RadioButton8Click() {
  Guarded(this, [this] { parameters_.TypNumber = 1; });
}

void TForm1::RadioButton9Click() {
  Guarded(this, [this] { parameters_.TypNumber = 2; });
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
