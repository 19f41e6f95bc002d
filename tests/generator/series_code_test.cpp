/*
 * Checks the short codes that stand for a series of cards: kind, maximum, first card, seed, draws
 * version and number type go in through EncodeSeries and must come back unchanged through
 * DecodeSeries. Decoding also takes an older form, one character shorter, forgives small letters,
 * blanks and hyphens, and refuses mistyped codes with a Russian message that gives the reason. The
 * later tests go on to the cards: those a run hands to its hook must match what it writes into the
 * panes, and ReplayCards must give them again from the code.
 */
#include "series_code.h"

#include <gtest/gtest.h>

#include <cctype>

#include <string>
#include <vector>

#include "card_notation.h"
#include "generated_cards.h"
#include "integer_text.h"

namespace vertikon {
namespace {

constexpr std::string_view kAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";

// Turns a refusal into text that tests can compare. An exception of another type passes through
// and fails the test.
std::string RefusalOf(std::string_view code) {
  try {
    DecodeSeries(code);
  } catch (const SeriesCodeError& error) {
    return error.what();
  }
  return "<accepted>";
}

TEST(SeriesCode, EveryNumberTypeKindMaximumAndSeedSizeComesBackFromItsCode) {
  // 31 and 32 lie on either side of what one five-bit character holds, 2^40 - 1 fills eight
  // characters, and the last two seeds reach the top bit of the 64.
  const std::vector<std::uint64_t> seeds = {
      0, 1, 31, 32, (std::uint64_t{1} << 40) - 1, 7, ~std::uint64_t{0}, std::uint64_t{1} << 63};
  for (const NumberType numberType : {NumberType::Integers, NumberType::DecimalFractions})
    for (int kind = 1; kind <= kKindCount; ++kind)
      for (const std::int32_t maximum : {100, 1000, 10000, 100000, 1000000})
        for (const std::int32_t first : {1, 2, 17, 5000, 9999})
          for (const std::uint64_t seed : seeds) {
            // The version has to be the current one for the number type, as decoding refuses
            // others.
            const Series series{kind, maximum, first, seed, DrawsVersionOf(numberType), numberType};
            const std::string code = EncodeSeries(series);
            SCOPED_TRACE(code);
            EXPECT_EQ(DecodeSeries(code), series);
            EXPECT_GE(code.size(), 8u);
            EXPECT_LE(code.size(), 20u);
            EXPECT_EQ(code.find_first_not_of(kAlphabet), std::string::npos);
          }
}

// Codes of the first form, as sheets printed before carry them, and their series.
struct PrintedCode {
  const char* code;
  Series series;
};

// Written out in full, because EncodeSeries now gives the second form and cannot produce them. The
// first two rows differ only in number type, which shows in the first and the last character.
const PrintedCode kFirstFormCodes[] = {
    {"3EJ22DSHEB28KW", {4, 1000, 1, 404243120337, 1, NumberType::Integers}},
    {"KEJ22DSHEB28KV", {4, 1000, 1, 404243120337, 1, NumberType::DecimalFractions}},
    {"322229K", {1, 100, 1, 7, 1, NumberType::Integers}},
    {"3UBSGZZZZZZZZ8", {7, 1000000, 9999, 1099511627775, 1, NumberType::Integers}},
    {"3K263HZZZZZZZZZZZZ3", {5, 10000, 130, ~std::uint64_t{0}, 1, NumberType::Integers}},
    {"K7J2Z2Q", {2, 100000, 32, 0, 1, NumberType::DecimalFractions}},
};

TEST(SeriesCode, ACodePrintedBeforeReadsAsItAlwaysHasAndEveryTypoOfItIsRefused) {
  for (const PrintedCode& printed : kFirstFormCodes) {
    SCOPED_TRACE(printed.code);
    EXPECT_EQ(DecodeSeries(printed.code), printed.series);
    // The same series, now in the second form.
    const std::string code = EncodeSeries(printed.series);
    EXPECT_EQ(code.size(), std::string_view(printed.code).size() + 1);
    EXPECT_EQ(DecodeSeries(code), printed.series);
    const std::string old = printed.code;
    for (std::size_t at = 0; at < old.size(); ++at)
      for (const char other : kAlphabet) {
        // The unchanged character would give the valid code back.
        if (other == old[at]) continue;
        std::string typo = old;
        typo[at] = other;
        EXPECT_NE(RefusalOf(typo), "<accepted>") << typo;
      }
  }
  for (const PrintedCode& printed : kFirstFormCodes) {
    // As a teacher types it, it is printed again as it stands on the sheet; a '2' put in
    // front (the symbol 0, which the Luhn check does not see) is a typo, not other draws.
    std::string loose = printed.code;
    // tolower is defined only for EOF and the values of unsigned char, hence the inner cast.
    for (char& c : loose) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The first code is typed here as 3ej2-2dsheb28kw.
    EXPECT_EQ(PrintedSeriesCode(loose.substr(0, 4) + "-" + loose.substr(4)), printed.code);
    // The added character brings the old code to the length its series has in the second form, so
    // the length alone cannot expose the typo.
    EXPECT_EQ(RefusalOf(std::string("2") + printed.code),
              std::string("Код серии \"2") + printed.code +
                  "\" не принят: он набран с ошибкой (не сходится проверочный знак).");
  }
  // Goes past the fields to the cards: the old code must still draw the same example. Card 17
  // leaves remainder 1 when divided by 4, so the 0 stands first, and 755 lies in the upper half of
  // 1000.
  const std::vector<Card> card17 = ReplayCards(DecodeSeries("3EJ22DSHEB28KW"), 17, 17);
  ASSERT_EQ(card17.size(), 1u);
  EXPECT_EQ(ExampleParagraph(ExampleLines(card17[0])[0]).Text(), "1) 0 \u00B7 (+755);");
  // Against the first form, the 3 at the front becomes D and the closing W becomes 28; the twelve
  // characters between them stay.
  EXPECT_EQ(EncodeSeries(kFirstFormCodes[0].series), "DEJ22DSHEB28K28");
}

TEST(SeriesCode, TheNumberTypeChangesTheFirstCharacterAndTheCheck) {
  Series decimals{4, 1000, 1, 404243120337, kDecimalDrawsVersion, NumberType::DecimalFractions};
  const std::string code = EncodeSeries(decimals);
  EXPECT_EQ(code.substr(1, 12), "EJ22DSHEB28K");
  // The integer series with the same values has the code DEJ22DSHEB28K28, so V takes the place of
  // D while the twelve characters after it are shared.
  EXPECT_EQ(code[0], 'V');
  EXPECT_EQ(DecodeSeries(code), decimals);
}

TEST(SeriesCode, AWindowSeedMakesAFifteenCharacterCode) {
  // The largest 40-bit seed takes eight of the characters; version and number type are left to
  // their defaults.
  EXPECT_EQ(EncodeSeries({7, 1000000, 9999, (std::uint64_t{1} << 40) - 1}).size(), 15u);
}

TEST(SeriesCode, ReadsSmallLettersBlanksAndHyphens) {
  const Series series{3, 1000, 25, 123456789};
  std::string code = EncodeSeries(series);
  std::string loose;
  for (std::size_t i = 0; i < code.size(); ++i) {
    // A hyphen goes in before the fifth character and a blank before the tenth.
    if (i == 4) loose += '-';
    if (i == 9) loose += ' ';
    // Digits come before 'A' in ASCII and stay as they are; letters become small ones.
    loose += static_cast<char>(code[i] >= 'A' ? code[i] - 'A' + 'a' : code[i]);
  }
  EXPECT_EQ(DecodeSeries(loose), series);
}

// What a typo of a code printed now may give: a refusal as mistyped (or of the length), or
// for a character put in or left out, the same series (a leading 2 of the seed is a zero);
// never another series, nor a code of other draws.
void ExpectRefused(const std::string& typo, const Series& series, bool sameAllowed) {
  try {
    const Series read = DecodeSeries(typo);
    // A typo that is accepted passes only if the caller allows it and it still reads as the same
    // series.
    EXPECT_TRUE(sameAllowed && read == series) << typo << " read as another series";
  } catch (const SeriesCodeError& error) {
    const std::string_view why = error.what();
    // Only a failed check or a wrong length will do; the message about another version of the
    // draws ends differently and fails here. A character added to a code of 20 leads to the length
    // message.
    EXPECT_TRUE(why.ends_with("он набран с ошибкой (не сходится проверочный знак).") ||
                why.ends_with("знаков."))
        << typo << ": " << why;
  }
}

TEST(SeriesCode, EveryChangeSwapInsertionAndDeletionOfOneCharacterIsRefused) {
  // The first card differs between kinds and stays within 1 to 9999: kind 1 gives 1428, kind 7
  // gives 9990. The kind is also mixed into the seed, so that 7 becomes 6 for kind 1.
  std::vector<Series> sample;
  for (const NumberType numberType : {NumberType::Integers, NumberType::DecimalFractions})
    for (int kind = 1; kind <= kKindCount; ++kind)
      for (const std::int32_t maximum : {100, 1000, 10000, 100000, 1000000})
        for (const std::uint64_t seed :
             {std::uint64_t{0}, std::uint64_t{7}, std::uint64_t{1023}, std::uint64_t{404243120337},
              (std::uint64_t{1} << 40) - 1, ~std::uint64_t{0}})
          sample.push_back({kind, maximum, kind * 1427 % 9999 + 1,
                            seed ^ static_cast<std::uint64_t>(kind), DrawsVersionOf(numberType),
                            numberType});
  for (const Series& series : sample) {
    const std::string code = EncodeSeries(series);
    for (std::size_t at = 0; at < code.size(); ++at) {
      for (const char other : kAlphabet) {
        if (other == code[at]) continue;
        std::string typo = code;
        typo[at] = other;
        ExpectRefused(typo, series, false);
      }
      // Swapping two equal neighbours would give the valid code back, so such pairs are left out.
      if (at + 1 < code.size() && code[at] != code[at + 1]) {
        std::string swapped = code;
        std::swap(swapped[at], swapped[at + 1]);
        ExpectRefused(swapped, series, false);
      }
      ExpectRefused(code.substr(0, at) + code.substr(at + 1), series, true);
    }
    // Runs one place further than the loop above, so that a character is also added after the last
    // one.
    for (std::size_t at = 0; at <= code.size(); ++at)
      for (const char added : kAlphabet)
        ExpectRefused(code.substr(0, at) + added + code.substr(at), series, true);
  }
}

TEST(SeriesCode, RefusesBadCodesWithTheirReason) {
  const std::string good = EncodeSeries({2, 1000, 1, 42});
  std::string badCheck = good;
  // Picks a character that surely differs from the right one.
  badCheck.back() = badCheck.back() == 'Z' ? 'Y' : 'Z';
  struct Case {
    const char* name;
    std::string code;
    std::string message;
  };
  const std::string only = "только цифры 2–9 и латинские буквы без I и O).";
  const std::string holds = "(в кодах " + only;
  const std::string notInCodes = " не бывает в кодах (в них " + only;
  // The rows also fix the order of the checks. 3КJ22 has only five characters but is refused for
  // its Russian letter, so characters are checked before length. The address and the payment text
  // hold characters that codes lack, yet are refused as foreign text, so that check comes earlier
  // still. Control characters and bytes that form no valid UTF-8 appear in the message as escapes.
  const std::vector<Case> cases = {
      {"a letter O", "3O2222222", "Код серии \"3O2222222\" не принят: знак \"O\"" + notInCodes},
      {"a digit 1", "312222222", "Код серии \"312222222\" не принят: знак \"1\"" + notInCodes},
      {"a Russian К", "3КJ22",
       "Код серии \"3КJ22\" не принят: знак \"К\" — русская К вместо латинской K " + holds},
      {"a Russian З", "З2J22",
       "Код серии \"З2J22\" не принят: знак \"З\" — русская З вместо цифры 3 " + holds},
      {"a small Russian с", "3с2J22",
       "Код серии \"3с2J22\" не принят: знак \"с\" — русская с вместо латинской c " + holds},
      {"a Russian О", "3EJ22DSHEB28KО",
       "Код серии \"3EJ22DSHEB28KО\" не принят: знак \"О\" — русская О, а в кодах нет ни "
       "буквы O, ни цифры 0 (в них " +
           only},
      {"another Russian letter", "3ЖJ22", "Код серии \"3ЖJ22\" не принят: знак \"Ж\"" + notInCodes},
      {"a byte that is no character", "3\xD0J22",
       "Код серии \"3\\xD0J22\" не принят: знак \"\\xD0\"" + notInCodes},
      {"a surrogate half", "3\xED\xA0\x80J22",
       "Код серии \"3\\xED\\xA0\\x80J22\" не принят: знак \"\\xED\"" + notInCodes},
      {"too short", "32222",
       "Код серии \"32222\" не принят: в коде должно быть от 7 до 20 знаков."},
      {"empty", "", "Код серии \"\" не принят: в коде должно быть от 7 до 20 знаков."},
      {"too long", "322222222222222222222",
       "Код серии \"322222222222222222222\" не принят: в коде должно быть от 7 до 20 знаков."},
      {"an address", "https://vertikon.example/card?17",
       "Код серии \"https://vertikon.example/card?17\" не принят: это не код этой программы, а "
       "адрес в интернете или текст QR-кода другой программы."},
      {"a payment's QR text", "ST00012|Name=Школа",
       "Код серии \"ST00012|Name=Школа\" не принят: это не код этой программы, а адрес в "
       "интернете или текст QR-кода другой программы."},
      {"a control character", "3EJ22\x07",
       "Код серии \"3EJ22\\x07\" не принят: знак \"\\x07\"" + notInCodes},
      {"a wrong check character", badCheck,
       "Код серии \"" + badCheck +
           "\" не принят: он набран с ошибкой (не сходится проверочный знак)."},
  };
  for (const Case& c : cases) EXPECT_EQ(RefusalOf(c.code), c.message) << c.name;
}

TEST(SeriesCode, ACodeOfOtherDrawsIsRefusedByItsVersion) {
  for (const NumberType numberType : {NumberType::Integers, NumberType::DecimalFractions}) {
    Series later{1, 100, 1, 7};
    later.numberType = numberType;
    later.version = DrawsVersionOf(numberType) + 1;
    // Encoding accepts a version this program does not draw, as long as the code has room for it;
    // the refusal is left to decoding.
    const std::string code = EncodeSeries(later);
    EXPECT_EQ(RefusalOf(code), "Код серии \"" + code +
                                   "\" не принят: он составлен для версии 2 розыгрыша карточек, "
                                   "а эта программа разыгрывает их по версии 1 и дала бы другие "
                                   "карточки.");
  }
  // The codes printed now have room for four versions of the draws.
  Series beyond{1, 100, 1, 7};
  // Versions run from 0 to 3, so the count itself is the first that does not fit.
  beyond.version = kVersionCount;
  try {
    EncodeSeries(beyond);
    ADD_FAILURE() << "a code for version " << kVersionCount;
  } catch (const SeriesCodeError& error) {
    EXPECT_STREQ(error.what(), "Версия розыгрыша 4 вне диапазона 0..3");
  }
}

// A run's cards through the hook, beside the panes it wrote.
struct HookedRun {
  testing::GeneratedCards panes;
  std::vector<Card> cards;
};

HookedRun RunWithHook(int kind, std::int32_t first, std::int32_t last, const std::string& maximum,
                      std::uint64_t seed, NumberType numberType = NumberType::Integers) {
  HookedRun run;
  RunParameters parameters{kind, first, last, maximum, numberType, seed};
  RunHooks hooks;
  // The hook holds a reference to the local run, so it must not be called after this function has
  // returned.
  hooks.onCard = [&](const Card& card) { run.cards.push_back(card); };
  HeadlessRun(parameters, run.panes.cards, run.panes.answers, hooks);
  return run;
}

TEST(CardNotation, GivesThePanesCardsRunForRunAndStyleForStyle) {
  for (int kind = 1; kind <= kKindCount; ++kind) {
    const HookedRun run = RunWithHook(kind, 9, 14, "1000000", 77);
    testing::GeneratedCards plain;
    testing::Generate(plain, kind, 9, 14, "1000000", 77);
    // Asking for the cards changes nothing in the panes.
    EXPECT_EQ(run.panes.cards.Content(), plain.cards.Content());
    EXPECT_EQ(run.panes.answers.Content(), plain.answers.Content());

    const std::vector<Paragraph> cardParagraphs = plain.cards.Paragraphs();
    const std::vector<std::string> answerLines = plain.answers.Lines();
    ASSERT_EQ(run.cards.size(), 6u);
    for (std::size_t i = 0; i < run.cards.size(); ++i) {
      const Card& card = run.cards[i];
      EXPECT_EQ(card.kind, kind);
      EXPECT_EQ(card.number, static_cast<std::int32_t>(9 + i));
      // A card takes 14 paragraphs, a header, twelve examples and a blank one, so the second card
      // starts at index 14.
      EXPECT_EQ(HeaderParagraph(card), cardParagraphs[i * 14]);
      const auto lines = ExampleLines(card);
      for (std::size_t p = 0; p < kSlotCount; ++p)
        EXPECT_EQ(ExampleParagraph(lines[p]), cardParagraphs[i * 14 + 1 + p]);
      // In the answers a card takes three lines: its header, the answers and a blank.
      EXPECT_EQ(AnswerHeader(card), answerLines[i * 3]);
      EXPECT_EQ(AnswerLine(card), answerLines[i * 3 + 1]);
    }
  }
}

TEST(ReplayCards, GivesTheRunsCardsAndAnyOneCardAlone) {
  for (const NumberType numberType : {NumberType::Integers, NumberType::DecimalFractions}) {
    // Cards 20 to 40 are 21 cards, with card c at index c - 20 in the comparisons below.
    const HookedRun run = RunWithHook(6, 20, 40, "10000", 123456, numberType);
    const Series series = SeriesOf({6, 20, 40, "10000", numberType, 123456}, 123456);
    // The series goes through its code, so the replay rests on what the code holds and not on the
    // run's parameters.
    const Series read = DecodeSeries(EncodeSeries(series));
    EXPECT_EQ(read.numberType, numberType);
    EXPECT_EQ(ReplayCards(read, 20, 40), run.cards);
    // A card asked for alone must equal the one from the whole run, whether it is the first, the
    // second, one from the middle or the last.
    for (const std::int32_t card : {20, 21, 33, 40})
      EXPECT_EQ(ReplayCards(read, card, card),
                std::vector<Card>{run.cards[static_cast<std::size_t>(card - 20)]});
    // Further than the run went: the same draws go on.
    EXPECT_EQ(ReplayCards(read, 35, 45).front(), run.cards[15]);
  }
}

TEST(ReplayCards, RefusesCardsBeforeTheSeriesAndAnEmptyRange) {
  const Series series{1, 100, 10, 5};
  // The inner catch compares the message and throws again, which lets EXPECT_THROW check the type.
  EXPECT_THROW(
      {
        try {
          ReplayCards(series, 9, 12);
        } catch (const SeriesCodeError& error) {
          EXPECT_STREQ(error.what(), "Карточка 9 раньше первой карточки серии (10)");
          throw;
        }
      },
      SeriesCodeError);
  // Both numbers lie after the first card, 10, so only the reversed range can be the reason for
  // this refusal.
  EXPECT_THROW(ReplayCards(series, 12, 11), SeriesCodeError);
}

}  // namespace
}  // namespace vertikon
