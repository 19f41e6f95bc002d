// What a screen reader hears of the window: a Russian name for every control, read through
// Qt's accessibility interfaces as an assistive technology reads them.

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <functional>
#include <set>

#include "about_window.h"
#include "gauge.h"
#include "spin_edit.h"
#include "window_fixture.h"

namespace vertikon {
namespace {

// Falls back to a fixed text when Qt has no accessibility interface for the widget, so a
// comparison fails with a readable value instead of crashing on a null pointer. The fallback holds
// no Cyrillic letter either.
QString Spoken(QWidget* widget, QAccessible::Text text) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible ? accessible->text(text) : QStringLiteral("<not accessible>");
}

// The names of the labels that a control is labelled by, innermost first.
std::string LabelledBy(QWidget* widget) {
  QStringList names;
  // Each relation pairs a labelling interface with its kind; passing the Label flag filters out
  // the other kinds.
  for (const auto& [label, relation] :
       QAccessible::queryAccessibleInterface(widget)->relations(QAccessible::Label))
    names << label->text(QAccessible::Name);
  // A control with no label gives an empty string, which HasCyrillic then rejects.
  return names.join(QStringLiteral(" | ")).toStdString();
}

bool HasCyrillic(const QString& text) {
  // Static, so the pattern is compiled once. It matches a single letter anywhere: a mixed name
  // such as "PDF или печать" passes, a purely Latin one does not.
  static const QRegularExpression kCyrillic(QStringLiteral("\\p{Cyrillic}"));
  return text.contains(kCyrillic);
}

class AccessibleNamesTest : public WindowTest {};

struct NamedControl {
  const char* control;
  // Takes the form as an argument, so the table can be written before a form is at hand. Each
  // lambda returns its own widget type, which std::function converts to QWidget*.
  std::function<QWidget*(TForm1&)> widget;
  const char* name;
  // An empty string is an expectation too: the control must then speak no description.
  const char* description;
};

TEST_F(AccessibleNamesTest, ControlsWithoutTheirOwnCaptionAreNamedAndDescribed) {
  const NamedControl controls[] = {
      {"SpinEdit1", [](TForm1& f) { return f.SpinEdit1; }, "Начальный №",
       "Номер первой карточки, от 1 до 9999"},
      {"SpinEdit2", [](TForm1& f) { return f.SpinEdit2; }, "Конечный №",
       "Номер последней карточки, от 1 до 9999"},
      {"BitBtn1", [](TForm1& f) { return f.BitBtn1; }, "Сформировать",
       "Сформировать примеры с ответами"},
      {"BitBtn2", [](TForm1& f) { return f.BitBtn2; }, "Сохранить",
       "Сохранить примеры и ответы (рекомендуется)"},
      {"BitBtn3", [](TForm1& f) { return f.BitBtn3; }, "Печать", "Напечатать карточки и ответы"},
      {"BitBtn4", [](TForm1& f) { return f.BitBtn4; }, "Листы для класса",
       "Карточки на листах для разрезания и таблица ответов: PDF или печать"},
      {"BitBtn5", [](TForm1& f) { return f.BitBtn5; }, "Проверка работ", "Проверка работ"},
      {"RichEdit1", [](TForm1& f) { return f.RichEdit1; }, "Описание",
       "Описание, виды примеров выбранного действия или сформированные карточки"},
      {"RichEdit2", [](TForm1& f) { return f.RichEdit2; }, "Ответы",
       "Ответы к сформированным карточкам"},
      {"Gauge1", [](TForm1& f) { return f.Gauge1; }, "Ход формирования",
       "Доля сформированных примеров"},
      {"About window", [](TForm1& f) { return f.Form2; }, "О программе", ""},
      {"About text", [](TForm1& f) { return f.Form2->Memo1; }, "Сведения о программе", ""},
      {"About close button", [](TForm1& f) { return f.Form2->BitBtn1; }, "Закрыть", ""},
  };
  for (const NamedControl& c : controls) {
    QWidget* widget = c.widget(Window());
    // EXPECT rather than ASSERT, so one wrong row does not hide the rest; the control's label
    // tells which row failed.
    EXPECT_EQ(Spoken(widget, QAccessible::Name), QString::fromUtf8(c.name)) << c.control;
    EXPECT_EQ(Spoken(widget, QAccessible::Description), QString::fromUtf8(c.description))
        << c.control;
  }
}

TEST_F(AccessibleNamesTest, TheListOfMaximaIsLabelledByItsCaption) {
  QComboBox* list = Window().ComboBox1;
  // Two labels are expected, the caption with its colon and then the surrounding group. The
  // accessible name checked next is the same caption without the colon.
  EXPECT_EQ(LabelledBy(list), "Максимальное число: | Параметры");
  EXPECT_EQ(list->accessibleName(), QStringLiteral("Максимальное число"));
  EXPECT_EQ(Spoken(list, QAccessible::Description),
            QStringLiteral("Наибольшее по модулю число в примерах"));
}

TEST_F(AccessibleNamesTest, EveryControlOfBothWindowsHasARussianName) {
  TForm1& window = Window();
  // Must come before the loop, which skips invisible widgets: the second window is checked only if
  // it is showing by then.
  window.Label5DblClick();
  const std::set<QAccessible::Role> controlRoles = {
      QAccessible::PushButton, QAccessible::RadioButton,  QAccessible::CheckBox,
      QAccessible::ComboBox,   QAccessible::EditableText, QAccessible::ProgressBar,
      QAccessible::SpinBox,    QAccessible::Slider};
  // The search is recursive, so inner widgets of compound controls are reached as well; the window
  // itself is not in the result.
  QList<QWidget*> widgets = window.findChildren<QWidget*>();
  for (QWidget* widget : widgets) {
    if (!widget->isVisible()) continue;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(accessible, nullptr);
    // Skips a widget only if it takes no focus and its role is not listed. A progress bar without
    // focus is still checked, a plain label is not, and a focusable widget is checked whatever its
    // role.
    if (widget->focusPolicy() == Qt::NoFocus && !controlRoles.count(accessible->role())) continue;
    // On Linux a list speaks its current item as its name and its caption as its label.
    const QString name = accessible->role() == QAccessible::ComboBox
                             ? QString::fromStdString(LabelledBy(widget))
                             : accessible->text(QAccessible::Name);
    EXPECT_TRUE(HasCyrillic(name))
        << widget->metaObject()->className() << " named \"" << name.toStdString() << "\"";
  }
}

TEST_F(AccessibleNamesTest, ThePanesAreNamedByTheirTitlesInEveryState) {
  TForm1& window = Window();
  // Reads both names anew on each call, so the same lambda serves all three states. The states
  // build on one another in a single window, and their order matters.
  const auto names = [&] {
    return Spoken(window.RichEdit1, QAccessible::Name) + u'|' +
           Spoken(window.RichEdit2, QAccessible::Name);
  };
  EXPECT_EQ(names(), QStringLiteral("Описание|Ответы")) << "Start";
  window.ComboBox1->setCurrentIndex(0);
  ClickRadio(window.RadioButton4);
  EXPECT_EQ(names(), QStringLiteral("Виды примеров|Ответы")) << "Operation chosen";
  QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
  EXPECT_EQ(names(), QStringLiteral("Карточки|Ответы")) << "Generated";
}

struct GaugeCase {
  const char* name;
  std::int64_t maximum;
  std::int32_t progress;
  int percent;
};

TEST_F(AccessibleNamesTest, TheGaugeIsAProgressBarWhoseValueIsThePercentShown) {
  Gauge* gauge = Window().Gauge1;
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(gauge);
  EXPECT_EQ(accessible->role(), QAccessible::ProgressBar);
  QAccessibleValueInterface* value = accessible->valueInterface();
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->minimumValue().toInt(), 0);
  EXPECT_EQ(value->maximumValue().toInt(), 100);
  // The percent is cut, not rounded: 359 of 360 is 99.7 and must show 99, so 100 appears only when
  // the work is done. 20 of 12 would be 166 and is held at 100.
  const GaugeCase cases[] = {
      {"nothing done", 12, 0, 0},
      {"half a card", 12, 6, 50},
      {"a card done", 12, 12, 100},
      {"one example short of 30 cards", 360, 359, 99},
      {"beyond the end is held", 12, 20, 100},
  };
  for (const GaugeCase& c : cases) {
    // The gauge carries over from row to row, so the maximum is set first: the last row lowers it
    // from 360 to 12 while the progress is still 359, and nothing is checked until the new
    // progress is in.
    gauge->SetMaximum(c.maximum);
    gauge->SetProgress(c.progress);
    // The interface was fetched once, before the loop, and must follow the gauge as it changes.
    EXPECT_EQ(accessible->text(QAccessible::Value), QString::number(c.percent) + u'%') << c.name;
    EXPECT_EQ(value->currentValue().toInt(), c.percent) << c.name;
  }
}

}  // namespace
}  // namespace vertikon
