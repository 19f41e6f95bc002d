// «Результаты параллели» from the results of a work: the kind and grade of the work shown
// chosen, the grade's cases with each class's figure, another grade or kind chosen.

#include "grade_results_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

#include "results_tab.h"
#include "series_code.h"

namespace vertikon {
namespace {

// Follows one path from stored marks to the table: three classes are written to a journal, the
// results tab shows one work, and the dialog opened from it has to start at that work's kind and
// grade.
TEST(GradeResultsDialogTest, ShowsTheGradeOfTheWorkShownAndAnotherOneChosen) {
  QTemporaryDir folder;
  Journal journal = Journal::Open(folder.filePath(QStringLiteral("journal.sqlite")));
  std::int64_t lastWork = 0;
  // 6А all wrong, 6 Б all right, 7А all wrong: one card each, a series each.
  const std::pair<const char*, StoredMark> classes[] = {
      {"6А", StoredMark::Wrong}, {"6 Б", StoredMark::Right}, {"7А", StoredMark::Wrong}};
  std::uint64_t seed = 1;
  for (const auto& [name, mark] : classes) {
    const std::int64_t classId = journal.SaveClass(
        QString::fromUtf8(name), {{QStringLiteral("Иванова"), QStringLiteral("Анна"), {}}});
    // The seed grows before each use, so the three works have the seeds 2, 3 and 4 and therefore
    // three different series codes.
    const Series series{kDivision, 100, 1, ++seed, kDrawsVersion, NumberType::Integers};
    lastWork = journal.RecordWork({QString::fromStdString(EncodeSeries(series)),
                                   QStringLiteral("Деление"),
                                   QDate(2027, 3, 12),
                                   classId,
                                   {{journal.StudentsOf(classId).at(0).id, 1}}});
    std::vector<ItemResult> items;
    // Each slot of a card gets the same mark, so a class's figure for a case is either all wrong
    // or none wrong.
    for (int item = 1; item <= kSlotCount; ++item)
      items.push_back({item, {}, mark, QDateTime::currentDateTimeUtc()});
    journal.SaveResults(journal.AssignmentsOf(lastWork).at(0).id, items);
  }
  const std::int64_t firstWork = journal.Works().at(0).id;

  SeriesCards seriesCards;
  const MarkScale scale;
  ResultsTab tab(seriesCards, scale, nullptr);
  // The tab needs the journal before it can look up the work shown next.
  tab.SetJournal(&journal);
  tab.ShowResults(firstWork);
  GradeResultsDialog* dialog = tab.OpenGradeResults();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->KindChoice->currentData().toInt(), kDivision);
  EXPECT_EQ(dialog->GradeChoice->value(), 6);
  QTableWidget& table = *dialog->CasesTable;
  // Two fixed columns, the case and the figure of the grade, and then one for each class of grade
  // 6. The class 7А must not appear.
  ASSERT_EQ(table.columnCount(), 4);
  EXPECT_EQ(table.horizontalHeaderItem(2)->text(), QStringLiteral("6А"));
  EXPECT_EQ(table.horizontalHeaderItem(3)->text(), QStringLiteral("6 Б"));
  ASSERT_GT(table.rowCount(), 1);
  // The worst first: a case of 6А's card only, then those of both cards.
  EXPECT_EQ(table.item(0, 0)->text().toStdString(), dialog->Results().cases[0].total.name);
  for (int row = 0; row < table.rowCount(); ++row) {
    SCOPED_TRACE(table.item(row, 0)->text().toStdString());
    const QString grade = table.item(row, 1)->text();
    // The figure is wrong answers out of cards that have the case. Only in 6А's card it is 1 of 1,
    // only in 6 Б's 0 of 1, and in both 0 + 1 wrong of 2 cards.
    EXPECT_TRUE(grade == QStringLiteral("1 из 1") || grade == QStringLiteral("1 из 2") ||
                grade == QStringLiteral("0 из 1"))
        << grade.toStdString();
    // 6 Б made no mistakes, so its column has no other count. The dash marks a case its card does
    // not contain, which differs from a case answered rightly.
    const QString ofB = table.item(row, 3)->text();
    EXPECT_TRUE(ofB == QStringLiteral("0 из 1") || ofB == QStringLiteral("—")) << ofB.toStdString();
  }

  // Changing the value refills the table at once, without a button. Grade 7 has one class, hence 2
  // + 1 columns, and its only card is all wrong.
  dialog->GradeChoice->setValue(7);
  EXPECT_EQ(dialog->CasesTable->columnCount(), 3);
  EXPECT_EQ(dialog->CasesTable->item(0, 1)->text(), QStringLiteral("1 из 1"));
  dialog->GradeChoice->setValue(8);
  // The rows of grade 7 have to be gone, and the message explains the empty table.
  EXPECT_EQ(dialog->CasesTable->rowCount(), 0);
  EXPECT_EQ(dialog->GradeMessage->text(),
            QStringLiteral("В классах этой параллели нет проверенных работ этого действия"));
}

}  // namespace
}  // namespace vertikon
