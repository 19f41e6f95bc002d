/*
 * Runs GenerationRun into in-memory panes and checks the text, styles, answers, progress and pane
 * state it leaves behind. The fixture shares the panes and a model whose random source is a script
 * of draws where exact text is expected, or a seeded generator. Hooks can replace the rule set, so
 * a test can put fixed operands, sound or not, into the slots and look at the notation alone. The
 * closing layout test runs the real rule sets and has the layout recomputed from snapshots of the
 * cards.
 */
#include "generation_run.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "draw_script.h"
#include "integer_text.h"
#include "layout_check.h"
#include "memory_pane.h"
#include "pane_printing.h"
#include "worked_examples.h"

namespace vertikon {
namespace {

using testing::DrawScript;

constexpr const char* kNbsp = "\u00A0";

class GenerationRunTest : public ::testing::Test {
 protected:
  // Runs on the fixture's members with seed 1. The number type comes from a member, so a test sets
  // it before the call. The panes are not reset here, since clearing them is part of what the run
  // itself must do.
  RunResult Run(int kind, int first, int last, std::string maxText = "100", RunHooks hooks = {}) {
    RunParameters parameters;
    parameters.kind = kind;
    parameters.first = first;
    parameters.last = last;
    parameters.maxNumberText = std::move(maxText);
    parameters.numberType = numberType;
    parameters.seed = 1;
    return GenerationRun(parameters, model, cards, answers, progress, hooks);
  }

  // This must stay above script and model: members are constructed in order of declaration, and
  // both are initialised with it.
  ScriptedRandom scripted;
  DrawScript script{scripted};
  CardModel model{scripted};
  MemoryPane cards;
  MemoryPane answers;
  MemoryProgress progress;
  NumberType numberType = NumberType::Integers;
};

TEST_F(GenerationRunTest, PrintsTheWorkedAdditionCardCharacterForCharacterAndStyleForStyle) {
  // The print order is drawn before the operands, so it is scripted first. Place 1 shows slot 7,
  // place 2 slot 2, and so on.
  script.Order({7, 2, 11, 5, 9, 12, 1, 4, 10, 8, 3, 6});
  testing::ScriptAdditionCardOne(script);
  Run(kAddition, 1, 1);
  EXPECT_EQ(scripted.Remaining(), 0u);

  // Fourteen paragraphs: the heading, twelve examples and an empty one. In example 1 the number
  // and first operand are bold italic and the rest is regular. The last example ends with a full
  // stop instead of a semicolon.
  const std::vector<Paragraph> expectedCards = {
      {{{"Вариант 1.1.", kBoldItalic}}},   {{{"1) (-44)", kBoldItalic}, {" + (+56);", kRegular}}},
      {{{"2) +23 + (-23);", kRegular}}},   {{{"3) -71 + 19;", kRegular}}},
      {{{"4) 0 + (+73);", kRegular}}},     {{{"5) (+62) + 15;", kRegular}}},
      {{{"6) (-64) + 0;", kRegular}}},     {{{"7) 12 + (+12);", kRegular}}},
      {{{"8) -41 + (-41);", kRegular}}},   {{{"9) +38 + (-5);", kRegular}}},
      {{{"10) (-3) + (-97);", kRegular}}}, {{{"11) -34 + 34;", kRegular}}},
      {{{"12) (+8) + (-92).", kRegular}}}, {{}},
  };
  EXPECT_EQ(cards.Paragraphs(), expectedCards);

  std::string answerLine;
  // Results stand by place, not by slot: place 1 is -44 + 56 = 12, place 3 is -71 + 19 = -52.
  const char* results[] = {"12", "0",   "-52", "73",   "77", "-64",
                           "24", "-82", "33",  "-100", "0",  "-84"};
  for (int p = 1; p <= 12; ++p) {
    answerLine += std::to_string(p) + ")" + kNbsp + results[p - 1] + (p == 12 ? "." : "; ");
  }
  const std::vector<Paragraph> expectedAnswers = {
      {{{"1.1.", kBoldItalic}}}, {{{answerLine, kBoldItalic}}}, {{}}};
  EXPECT_EQ(answers.Paragraphs(), expectedAnswers);
  EXPECT_EQ(answers.Lines()[1],
            "1)\u00A012; 2)\u00A00; 3)\u00A0-52; 4)\u00A073; 5)\u00A077; 6)\u00A0-64; 7)\u00A024; "
            "8)\u00A0-82; 9)\u00A033; 10)\u00A0-100; 11)\u00A00; 12)\u00A0-84.");

  EXPECT_EQ(cards.GetAlignment(), Alignment::Left);
  EXPECT_TRUE(cards.Enabled());
  EXPECT_TRUE(answers.Enabled());
  EXPECT_EQ(progress.Maximum(), 12);
  EXPECT_EQ(progress.Progress(), 12);
}

TEST_F(GenerationRunTest, MultiplicationAndDivisionSignsAreBold) {
  RunHooks hooks;
  // Fixed operands replace the drawn ones, so just the print order has to be scripted.
  hooks.ruleSet = [](const RuleContext& context) {
    for (int slot = 1; slot <= kSlotCount; ++slot) context.operandTable[slot] = OperandPair{-6, 3};
  };
  script.Order({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  Run(kMultiplicationDivision, 2, 2, "100", hooks);
  const auto paragraphs = cards.Paragraphs();
  ASSERT_EQ(paragraphs.size(), 14u);
  // The operation sign with its spaces is a run of its own, bold without italic, between the bold
  // italic first operand and the regular second one. In example 12 the first operand is regular,
  // yet the sign stays bold.
  EXPECT_EQ(paragraphs[1],
            (Paragraph{{{"1) -6", kBoldItalic}, {" \u00B7 ", kBold}, {"3;", kRegular}}}));
  EXPECT_EQ(paragraphs[12],
            (Paragraph{{{"12) (-6)", kRegular}, {" : ", kBold}, {"(+3).", kRegular}}}));
  EXPECT_TRUE(answers.Lines()[1].starts_with("1)\u00A0-18; 2)\u00A0-18; ")) << answers.Lines()[1];
}

TEST_F(GenerationRunTest, HeadersCarryKindAndCardNumberInFull) {
  // The real rule set runs here and no draws are scripted for it, so a seeded source replaces the
  // script. Heading 3.125 is kind 3, card 125.
  SeededRandom seeded;
  model.SetRandomSource(seeded);
  Run(kAdditionSubtraction, 125, 125);
  EXPECT_EQ(cards.Lines().front(), "Вариант 3.125.");
  EXPECT_EQ(answers.Lines().front(), "3.125.");
  EXPECT_EQ(cards.Lines().size(), 14u);
  EXPECT_EQ(answers.Lines().size(), 3u);
}

// First 5 and last 4 make 4 - 5 + 1 = 0 cards. The old text is still cleared, the gauge takes the
// maximum 0, and the panes are enabled again.
TEST_F(GenerationRunTest, LastOneBelowFirstMakesNoCardsAndEndsNormally) {
  cards.AppendLine("описание");
  Run(kAddition, 5, 4);
  EXPECT_TRUE(cards.Lines().empty());
  EXPECT_TRUE(answers.Lines().empty());
  EXPECT_EQ(progress.Maximum(), 0);
  EXPECT_TRUE(cards.Enabled());
  EXPECT_TRUE(answers.Enabled());
}

// First 5 and last 3 make -1 cards, and the gauge refuses the negative maximum. By then the panes
// are cleared and disabled, and the exception leaves them so.
TEST_F(GenerationRunTest, LastFurtherBelowFirstStopsAtTheGaugeWithPanesCleared) {
  cards.AppendLine("описание");
  answers.AppendLine("старые ответы");
  try {
    Run(kAddition, 5, 3);
    FAIL() << "no error";
  } catch (const RangeError& error) {
    EXPECT_STREQ(error.what(), "Value must be between 1 and 2147483647");
  }
  EXPECT_TRUE(cards.Lines().empty());
  EXPECT_TRUE(answers.Lines().empty());
  EXPECT_FALSE(cards.Enabled());
  EXPECT_FALSE(answers.Enabled());
}

TEST_F(GenerationRunTest, CardNumbersOutsideTheRangeAreRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    std::int32_t first;
    std::int32_t last;
    const char* message;
  };
  // Both numbers are checked before the panes are touched, the first before the last, as the row
  // with both too high shows. With 12 examples a card, 178956970 cards would be 2147483640 steps,
  // which still fits int32, so the range check has to refuse it and not an overflow.
  const Case cases[] = {
      {"a negative first", -7, 1, "Начальный номер карточки -7 вне диапазона 1..9999."},
      {"a first of zero", 0, 5, "Начальный номер карточки 0 вне диапазона 1..9999."},
      {"the lowest int32 first", INT32_MIN, 1,
       "Начальный номер карточки -2147483648 вне диапазона 1..9999."},
      {"a last one beyond", 1, 10000, "Конечный номер карточки 10000 вне диапазона 1..9999."},
      {"a last of millions", 1, 178956970,
       "Конечный номер карточки 178956970 вне диапазона 1..9999."},
      {"both at the top of int32", 2147483640, INT32_MAX,
       "Начальный номер карточки 2147483640 вне диапазона 1..9999."},
      {"a last below one", 1, -1, "Конечный номер карточки -1 вне диапазона 1..9999."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cards.Clear();
    answers.Clear();
    cards.AppendLine("описание");
    answers.AppendLine("старые ответы");
    try {
      Run(kAddition, c.first, c.last);
      ADD_FAILURE() << "no error";
    } catch (const CardNumberError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
    EXPECT_EQ(cards.Lines(), std::vector<std::string>{"описание"});
    EXPECT_EQ(answers.Lines(), std::vector<std::string>{"старые ответы"});
    EXPECT_EQ(scripted.Remaining(), 0u);
  }
}

TEST_F(GenerationRunTest, TheEndsOfTheRangeMakeCards) {
  SeededRandom seeded;
  model.SetRandomSource(seeded);
  for (const auto& [first, last] :
       {std::pair{1, 1}, std::pair{9999, 9999}, std::pair{9998, 9999}}) {
    SCOPED_TRACE(first);
    Run(kAllOperations, first, last);
    EXPECT_EQ(cards.Lines().front(), "Вариант 7." + IntToStr(first) + ".");
    // Each card adds three answer lines: its number, the answers and an empty one. Cards 9998 and
    // 9999 make six.
    EXPECT_EQ(answers.Lines().size(), 3u * static_cast<std::size_t>(last - first + 1));
  }
}

TEST_F(GenerationRunTest, AnEmptyMaxNumberStopsInsideTheFirstCardAfterItsHeaders) {
  // The headings are written before the empty maximum fails to convert, so each pane keeps one
  // line and cards 2 and 3 are not begun. The next kind starts with the cards pane still disabled,
  // and its run must clear the old heading.
  for (const int kind : {kAddition, kSubtraction, kAdditionSubtraction}) {
    script.Order({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    try {
      Run(kind, 1, 3, "");
      FAIL() << "kind " << kind;
    } catch (const ConversionError& error) {
      EXPECT_STREQ(error.what(), "'' is not a valid integer value");
    }
    EXPECT_EQ(cards.Lines(), (std::vector<std::string>{"Вариант " + IntToStr(kind) + ".1."}));
    EXPECT_EQ(answers.Lines(), (std::vector<std::string>{IntToStr(kind) + ".1."}));
    EXPECT_FALSE(cards.Enabled());
  }
}

TEST_F(GenerationRunTest, DecimalFractionsAreWrittenWithTheCommaByTheNotationRules) {
  numberType = NumberType::DecimalFractions;
  RunHooks hooks;
  // Operands are given in thousandths: 3250 is 3,25. Slots 1 to 6 are printed as sums, 7 to 12 as
  // differences. In slot 6, -100 + -0,001 makes -100,001, whose size passes the maximum, so its
  // place becomes an error line and its number is missing among the answers.
  hooks.decimalRuleSet = [](DecimalCard&, SlotPairs& table) {
    testing::FillFromThousandths(table, {{{3250, 500},
                                          {-1005, 0},
                                          {0, -250},
                                          {12000, -12000},
                                          {999, 1},
                                          {-100000, -1},  // beyond the maximum 100
                                          {-2500, 2500},
                                          {500, -1500},
                                          {100, 100},
                                          {70000, 30},
                                          {-30, 70000},
                                          {1, -1}}});
  };
  script.Order({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  Run(kAdditionSubtraction, 1, 1, "100", hooks);
  EXPECT_EQ(scripted.Remaining(), 0u);
  const std::vector<std::string> expectedCards = {
      "Вариант 3.1.",
      "1) +3,25 + (+0,5);",
      "2) (-1,005) + 0;",
      "3) 0 + (-0,25);",
      "4) (+12) + (-12);",
      "5) 0,999 + 0,001;",
      "6) ОШИБКА в примере (тип 6): -100 + -0,001",
      "7) -2,5 - (+2,5);",
      "8) +0,5 - (-1,5);",
      "9) (+0,1) - 0,1;",
      "10) 70 - (+0,03);",
      "11) (-0,03) - 70;",
      "12) +0,001 - (-0,001).",
      "",
  };
  EXPECT_EQ(cards.Lines(), expectedCards);
  EXPECT_EQ(answers.Lines(),
            (std::vector<std::string>{
                "3.1.",
                "1)\u00A03,75; 2)\u00A0-1,005; 3)\u00A0-0,25; 4)\u00A00; 5)\u00A01; "
                "7)\u00A0-5; 8)\u00A02; 9)\u00A00; 10)\u00A069,97; 11)\u00A0-70,03; "
                "12)\u00A00,002.",
                ""}));
}

TEST_F(GenerationRunTest, AnInexactDecimalQuotientBecomesAnErrorLine) {
  numberType = NumberType::DecimalFractions;
  RunHooks hooks;
  // 0,001 : 3 has no exact value in thousandths, and 5 : 0 has no quotient, so both become error
  // lines. The other slots hold 2 : 1, and the answers start at place 3.
  hooks.decimalRuleSet = [](DecimalCard&, SlotPairs& table) {
    for (int slot = 1; slot <= kSlotCount; ++slot) table[slot] = {Decimal{2000}, Decimal{1000}};
    table[1] = {Decimal{1}, Decimal{3000}};  // 0,001 : 3
    table[2] = {Decimal{5000}, Decimal{0}};
  };
  script.Order({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  Run(kDivision, 1, 1, "100", hooks);
  const auto lines = cards.Lines();
  EXPECT_EQ(lines[1], "1) ОШИБКА в примере (тип 1): 0,001 : 3");
  EXPECT_EQ(lines[2], "2) ОШИБКА в примере (тип 2): 5 : 0");
  EXPECT_EQ(lines[3], "3) +2 : (+1);");
  EXPECT_TRUE(answers.Lines()[1].starts_with("3)\u00A02; 4)\u00A02;")) << answers.Lines()[1];
}

TEST_F(GenerationRunTest, AnUnsoundExampleBecomesAnErrorLineWithoutAnswer) {
  RunHooks hooks;
  hooks.ruleSet = [](const RuleContext& context) {
    for (int slot = 1; slot <= kSlotCount; ++slot) context.operandTable[slot] = OperandPair{8, 4};
    context.operandTable[3] = OperandPair{7, 2};    // a division with a remainder
    context.operandTable[5] = OperandPair{7, 0};    // a division by 0
    context.operandTable[6] = OperandPair{-70, 2};  // a dividend beyond the maximum 50
  };
  // Place and slot differ here, so the error lines are seen to carry both: place 1 shows slot 3.
  script.Order({3, 1, 5, 6, 2, 4, 7, 8, 9, 10, 11, 12});
  Run(kDivision, 1, 1, "50", hooks);
  const auto lines = cards.Lines();
  EXPECT_EQ(lines[1], "1) ОШИБКА в примере (тип 3): 7 : 2");
  EXPECT_EQ(lines[2], "2) +8 : (+4);");
  EXPECT_EQ(lines[3], "3) ОШИБКА в примере (тип 5): 7 : 0");
  EXPECT_EQ(lines[4], "4) ОШИБКА в примере (тип 6): -70 : 2");
  // Places 1, 3 and 4 have no answer, and the others keep their numbers. The unsound examples
  // still count as steps, so the gauge reaches 12.
  EXPECT_TRUE(answers.Lines()[1].starts_with("2)\u00A02; 5)")) << answers.Lines()[1];
  EXPECT_EQ(progress.Progress(), 12);
}

TEST_F(GenerationRunTest, TheSameSeedGivesTheSameCards) {
  SeededRandom seeded;
  model.SetRandomSource(seeded);
  RunParameters parameters{kAdditionSubtraction, 1, 30, "10000", NumberType::Integers, 99};
  GenerationRun(parameters, model, cards, answers, progress);
  const std::string firstCards = cards.Text(), firstAnswers = answers.Text();
  // The source has moved on since the first run, so equal text shows that each run starts it anew
  // from the seed in the parameters.
  GenerationRun(parameters, model, cards, answers, progress);
  EXPECT_EQ(cards.Text(), firstCards);
  EXPECT_EQ(answers.Text(), firstAnswers);
  parameters.seed = 100;
  const RunResult result = GenerationRun(parameters, model, cards, answers, progress);
  EXPECT_EQ(result.seed, 100u);
  EXPECT_NE(cards.Text(), firstCards);
}

TEST_F(GenerationRunTest, ProgressCountsOneStepPerExample) {
  SeededRandom seeded;
  model.SetRandomSource(seeded);
  // Keeps each value it is given, so a skipped, repeated or backward step shows up.
  struct Recorder final : ProgressSink {
    std::vector<int> values;
    void SetProgress(std::int32_t v) override { values.push_back(v); }
    void SetMaximum(std::int64_t maximum) override { CheckProgressMaximum(maximum); }
  } recorder;
  RunParameters parameters{kAddition, 7, 9, "1000", NumberType::Integers, 3};
  GenerationRun(parameters, model, cards, answers, recorder);
  // Cards 7 to 9 make 36 examples, and the starting 0 makes 37 values. ASSERT keeps the loop below
  // from reading past the end.
  ASSERT_EQ(recorder.values.size(), 37u);
  for (int i = 0; i <= 36; ++i) EXPECT_EQ(recorder.values[static_cast<std::size_t>(i)], i);
}

}  // namespace
}  // namespace vertikon

namespace vertikon {
namespace {

// Every kind with a rule set, every maximum, cards from the start and from the end of the
// range, several seeds, integers and decimal fractions: the layout recomputed independently
// from each card's table.
TEST(GenerationRunLayout, EveryCardIsLaidOutByTheNotationRules) {
  for (const NumberType numberType : {NumberType::Integers, NumberType::DecimalFractions})
    for (int kind = 1; kind <= kKindCount; ++kind) {
      if (RuleSetFor(kind) == nullptr) continue;
      for (const std::string_view maxText : kMaxNumberTexts) {
        for (const auto& [first, last, seed] :
             {std::tuple{1, 240, 1u}, std::tuple{9900, 9999, 2u}, std::tuple{4000, 4011, 3u}}) {
          MemoryPane cards, answers;
          const RunParameters parameters{kind, first, last, std::string(maxText), numberType, seed};
          const auto snapshots = testing::RunAndSnapshot(parameters, cards, answers);
          // One snapshot per card is required, so the layout check cannot pass for lack of cards.
          ASSERT_EQ(snapshots.size(), static_cast<std::size_t>(last - first + 1));
          const std::string problem = testing::CheckRunLayout(kind, snapshots, cards, answers);
          // An empty text means that no problem was found; ASSERT stops the test at the first bad
          // run.
          ASSERT_EQ(problem, "") << "kind " << kind << ", max " << maxText << ", seed " << seed
                                 << (numberType == NumberType::Integers ? "" : ", decimals");
        }
      }
    }
}

}  // namespace
}  // namespace vertikon
