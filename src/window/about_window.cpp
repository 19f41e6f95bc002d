/*
 * Builds the About window once and reuses it: a read-only text and a close button sit in a
 * bevelled panel that fills the window. ShowOver places the window on its first call, then shows,
 * raises and activates it. The button only hides it, so the widgets and the position last until
 * the next call.
 */
#include "about_window.h"

#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

#include "bevel_panel.h"
#include "error_report.h"
#include "window_look.h"

namespace vertikon {

namespace {

constexpr QSize kClientSize(341, 232);

const QString kAboutLines[] = {
    QString(),
    QStringLiteral("ВЕРТИКОН"),
    QStringLiteral("(генератор примеров)"),
    QStringLiteral("Версия 1.0"),
    QStringLiteral("Программа для учителей математики"),
    QStringLiteral("© Команда Вертикона, 2026"),
};

QTextEdit* MakeMemo(QWidget* parent) {
  auto* memo = new QTextEdit(parent);
  // The window is 341 by 232 and the two bevels take 5 + 5 pixels on each side, so 321 by 212
  // fills the inside without covering a bevel.
  memo->setGeometry(10, 10, 321, 212);
  memo->setReadOnly(true);
  memo->setFrameShape(QFrame::NoFrame);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setFont(SerifFont(12, true));
  QPalette palette = memo->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  palette.setColor(QPalette::Text, kNavy);
  memo->setPalette(palette);
  memo->setPlainText(QStringList(std::begin(kAboutLines), std::end(kAboutLines)).join(u'\n'));
  QTextCursor all(memo->document());
  all.select(QTextCursor::Document);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  all.mergeBlockFormat(centred);
  return memo;
}

}  // namespace

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  // Qt leaves this window out when it decides whether the last one has closed and the program
  // should quit.
  setAttribute(Qt::WA_QuitOnClose, false);
  setFixedSize(kClientSize);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);

  Panel1 = new BevelPanel(this, 5, 5);
  Panel1->setGeometry(rect());
  Memo1 = MakeMemo(Panel1);
  setAccessibleName(QStringLiteral("О программе"));
  Memo1->setAccessibleName(QStringLiteral("Сведения о программе"));

  // Made after the memo, which covers the same corner: later siblings stack on top, so the button
  // stays visible and clickable.
  BitBtn1 = new QPushButton(QStringLiteral("Х"), Panel1);
  BitBtn1->setGeometry(294, 187, 23, 22);
  BitBtn1->setFont(SansFont(10, true));
  // The caption is a letter standing for a cross; a screen reader says what it does.
  BitBtn1->setAccessibleName(QStringLiteral("Закрыть"));
  QPalette palette = BitBtn1->palette();
  palette.setColor(QPalette::ButtonText, kNavy);
  BitBtn1->setPalette(palette);
  connect(BitBtn1, &QPushButton::clicked, this, &TForm2::BitBtn1Click);
}

void TForm2::ShowOver(const QWidget& owner) {
  if (!placed_) {
    const QRect frame = owner.frameGeometry();
    // The halves are 170 and 116, so an owner centred on (500, 400) puts the top left corner at
    // (330, 284).
    move(frame.center() - QPoint(width() / 2, height() / 2));
    placed_ = true;
  }
  show();
  raise();
  activateWindow();
}

void TForm2::BitBtn1Click() {
  Guarded(this, [this] { hide(); });
}

}  // namespace vertikon
