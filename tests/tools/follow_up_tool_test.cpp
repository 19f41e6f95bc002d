// vertikon-cards --follow-up on a real journal: a class work recorded by the tool, marked with
// a known pattern of wrong cases, its follow-up cards made, printed with their names, cases
// and codes, recorded linked to the work, replayed from their codes and marked.

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "card_notation.h"
#include "follow_up.h"
#include "journal.h"
#include "tool_fixture.h"

namespace vertikon {
namespace {

namespace fs = std::filesystem;
using testing::Outcome;
using testing::ReadFile;

constexpr char kClassFile[] =
    "Фамилия;Имя\n"
    "Иванов;Пётр\n"
    "Петрова;Анна\n"
    "Сидоренко;Максим\n"
    "Ким;Ли\n";

// Every item right but the wrong ones.
std::vector<ItemResult> MarkedBut(const std::vector<int>& wrong) {
  std::vector<ItemResult> items;
  for (int item = 1; item <= kSlotCount; ++item)
    items.push_back(
        {item, QStringLiteral("0"),
         std::count(wrong.begin(), wrong.end(), item) ? StoredMark::Wrong : StoredMark::Right,
         QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC)});
  return items;
}

struct Printed {
  std::int32_t card;
  std::string name;
  std::string code;
};

// "Карточка 2 (Петрова Анна): CODE" lines of standard error.
std::vector<Printed> PrintedCodes(const std::string& err) {
  static const std::regex line(R"re(Карточка (\d+) \(([^)]*)\): ([0-9A-Z]+))re");
  std::vector<Printed> printed;
  for (std::sregex_iterator it(err.begin(), err.end(), line), end; it != end; ++it)
    printed.push_back({std::stoi((*it)[1]), (*it)[2], (*it)[3]});
  return printed;
}

class FollowUpToolTest : public testing::ToolTest {
 protected:
  // The class work of the tool, cards 1..4 of a division series, marked: the first student
  // all right, the second wrong on item 3, the third on items 2 and 5, the fourth not marked.
  void RecordMarkedWork() {
    data = dir / "журнал.sqlite";
    const fs::path list = dir / "5Б.csv";
    std::ofstream(list, std::ios::binary) << kClassFile;
    const Outcome made =
        Run("--kind 5 --max 100 --seed 5 --class '" + list.string() + "' --data '" + data.string() +
            "' --sheets " + (dir / "work.pdf").string());
    ASSERT_EQ(made.exitCode, 0) << made.err;
    Journal journal = Journal::Open(QString::fromStdString(data.string()));
    const StoredWork work = journal.Works().at(0);
    workId = work.id;
    series = DecodeSeries(work.work.seriesCode.toStdString());
    originals = ReplayCards(series, 1, 4);
    const std::vector<StoredAssignment> cards = journal.AssignmentsOf(work.id);
    journal.SaveResults(cards[0].id, MarkedBut({}));
    journal.SaveResults(cards[1].id, MarkedBut({3}));
    journal.SaveResults(cards[2].id, MarkedBut({2, 5}));
  }

  // The QR codes of a page as ZXing reads them from a 150 dpi rendering.
  std::vector<std::string> QrCodesOf(const fs::path& pdf) {
    const fs::path png = dir / "page";
    const std::string render =
        "pdftoppm -r 150 -png -singlefile -f 1 -l 1 '" + pdf.string() + "' '" + png.string() + "'";
    EXPECT_EQ(std::system(render.c_str()), 0) << render;
    const fs::path found = dir / "codes.txt";
    std::system(
        ("ZXingReader -1 -format QRCode '" + png.string() + ".png' >'" + found.string() + "'")
            .c_str());
    std::vector<std::string> codes;
    static const std::regex line(R"re(QRCode "([^"]*)")re");
    const std::string text = ReadFile(found);
    for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it)
      codes.push_back((*it)[1]);
    std::sort(codes.begin(), codes.end());
    return codes;
  }

  std::string PdfText(const fs::path& pdf) {
    const fs::path text = dir / "pdf.txt";
    EXPECT_EQ(
        std::system(("pdftotext -layout '" + pdf.string() + "' '" + text.string() + "'").c_str()),
        0);
    return ReadFile(text);
  }

  fs::path data;
  std::int64_t workId = 0;
  Series series;
  std::vector<Card> originals;
};

TEST_F(FollowUpToolTest, MakesPrintsRecordsReplaysAndMarksTheFollowUpOfAMarkedWork) {
  RecordMarkedWork();
  const fs::path pdf = dir / "follow-up.pdf";
  const fs::path cards = dir / "cards.txt";
  const Outcome outcome = Run("--follow-up " + std::to_string(workId) + " --data '" +
                              data.string() + "' --sheets " + pdf.string() + " --cards " +
                              cards.string() + " --answers " + (dir / "answers.txt").string());
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;

  // The second and the third student, each with the cases of their wrong items.
  const std::vector<Printed> printed = PrintedCodes(outcome.err);
  ASSERT_EQ(printed.size(), 2u) << outcome.err;
  EXPECT_EQ(printed[0].card, 2);
  EXPECT_EQ(printed[0].name, "Петрова Анна");
  EXPECT_EQ(printed[1].card, 3);
  EXPECT_EQ(printed[1].name, "Сидоренко Максим");
  const FollowUp second = DecodeFollowUp(printed[0].code);
  const FollowUp third = DecodeFollowUp(printed[1].code);
  EXPECT_EQ(second, (FollowUp{series, 2, SlotsAtPositions(originals[1], std::vector{3}), false}));
  EXPECT_EQ(third, (FollowUp{series, 3, SlotsAtPositions(originals[2], std::vector{2, 5}), false}));

  // The sheets: the title line, the note of the cases, the names, and each card's own code.
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("Работа над ошибками: деление, числа до 100"), std::string::npos) << text;
  for (const auto& [followUp, name] :
       {std::pair{second, "Петрова Анна"}, {third, "Сидоренко Максим"}}) {
    const Card card = FollowUpCard(followUp);
    EXPECT_NE(text.find(FollowUpCasesNote(card, followUp.wrongSlots)), std::string::npos)
        << FollowUpCasesNote(card, followUp.wrongSlots);
    EXPECT_NE(text.find(name), std::string::npos) << name;
    EXPECT_NE(text.find(EncodeFollowUp(followUp) + " · " + std::to_string(followUp.card)),
              std::string::npos);
  }
  // Each QR code carries the card's own code and number, and the sheets' layout code.
  const std::vector<std::string> payloads = QrCodesOf(pdf);
  ASSERT_EQ(payloads.size(), 2u);
  EXPECT_EQ(payloads[0].rfind("VK2:" + printed[0].code + ":2:", 0), 0u) << payloads[0];
  EXPECT_EQ(payloads[1].rfind("VK2:" + printed[1].code + ":3:", 0), 0u) << payloads[1];

  // The journal: a work of the class that follows the one marked, each card with its code.
  {
    const Journal journal = Journal::Open(QString::fromStdString(data.string()));
    const std::vector<StoredWork> works = journal.Works();
    ASSERT_EQ(works.size(), 2u);
    EXPECT_EQ(journal.FollowedWork(works[1].id), workId);
    EXPECT_EQ(works[1].work.title.toStdString(), "Работа над ошибками: деление, числа до 100");
    EXPECT_EQ(works[1].work.classId, works[0].work.classId);
    EXPECT_EQ(journal.FollowUpCodesOf(works[1].id),
              (std::vector<QString>{QString::fromStdString(printed[0].code),
                                    QString::fromStdString(printed[1].code)}));
  }

  // Each code replays its card as the follow-up printed it, and its own answers mark 12.
  const std::string allCards = ReadFile(cards);
  std::string answersFile;
  for (const Printed& each : printed) {
    const Outcome replay = Run("--series " + each.code);
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    const std::string cardText = replay.out.substr(0, replay.out.find("\n\n") + 2);
    EXPECT_NE(allCards.find(cardText), std::string::npos) << cardText;
    const Card card = FollowUpCard(DecodeFollowUp(each.code));
    answersFile += "VK1:" + each.code + ":" + std::to_string(each.card);
    for (int position = 1; position <= kSlotCount; ++position)
      answersFile += ";\"" + AnswerText(card.At(position)) + "\"";
    answersFile += "\n";
  }
  std::ofstream(dir / "answers.csv", std::ios::binary) << answersFile;
  const Outcome marked = Run("--mark " + (dir / "answers.csv").string());
  ASSERT_EQ(marked.exitCode, 0) << marked.err;
  EXPECT_NE(marked.out.find(";2;12;5;;;\r\n"), std::string::npos) << marked.out;
  EXPECT_NE(marked.out.find(";3;12;5;;;\r\n"), std::string::npos) << marked.out;
}

TEST_F(FollowUpToolTest, RefusesWhatItCannotFollowUp) {
  RecordMarkedWork();
  const std::string journal = " --data '" + data.string() + "'";
  struct Case {
    std::string arguments;
    int exitCode;
    std::string message;
  };
  const std::string usage = "\n(vertikon-cards --help: справка)\n";
  const std::vector<Case> cases = {
      {"--follow-up 1", 2,
       "vertikon-cards: параметр --follow-up действует только вместе с --data" + usage},
      {"--review --kind 1", 2,
       "vertikon-cards: параметр --review действует только вместе с --follow-up" + usage},
      {"--follow-up 1 --kind 3" + journal, 2,
       "vertikon-cards: параметр --kind не сочетается с --follow-up: карточки работы над "
       "ошибками берутся из неё" +
           usage},
      {"--follow-up 0" + journal, 2, "vertikon-cards: номер работы 0 меньше 1" + usage},
      {"--follow-up 7" + journal, 1, "vertikon-cards: В журнале нет работы 7\n"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Run(c.arguments);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.arguments;
    EXPECT_EQ(outcome.err, c.message) << c.arguments;
  }
  // A work whose marked cards are all right has nobody to follow up.
  {
    Journal opened = Journal::Open(QString::fromStdString(data.string()));
    const std::vector<StoredAssignment> cards = opened.AssignmentsOf(workId);
    opened.SaveResults(cards[1].id, MarkedBut({}));
    opened.SaveResults(cards[2].id, MarkedBut({}));
  }
  const Outcome nobody = Run("--follow-up " + std::to_string(workId) + journal);
  EXPECT_EQ(nobody.exitCode, 1);
  EXPECT_EQ(nobody.err, "vertikon-cards: В работе " + std::to_string(workId) +
                            " нет отмеченных карточек с неверными или нерешёнными примерами\n");
}

}  // namespace
}  // namespace vertikon
