/*
 * Checks how a card of a series is named in text and found again. QrPayload writes the text of the
 * QR code, ParseCardReference reads that payload or a hand-typed code and number, and
 * ReadTypedReference judges text that may still be half typed. Expected codes come from
 * EncodeSeries, so most tests hold no literal code. Refusals arrive as SeriesCodeError and are
 * compared as text through MessageOf.
 */
#include "card_reference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card_notation.h"

namespace vertikon {
namespace {

// This series starts at card 1, so for it the general range 1..9999 is the whole limit on card
// numbers.
const Series kDecimalSeries{
    kDivision, 1000, 1, 404243120337, kDecimalDrawsVersion, NumberType::DecimalFractions};
// Starting at card 500 makes a second limit testable: 499 lies within 1..9999 but before the
// series.
const Series kLaterSeries{kAllOperations, 100, 500, 7, kDrawsVersion, NumberType::Integers};

// The message of what refuses, or "<accepted>".
template <typename Refuses>
std::string MessageOf(Refuses refuses) {
  // An exception of another type is not caught here, so it fails the test instead of passing for a
  // refusal.
  try {
    refuses();
  } catch (const SeriesCodeError& error) {
    return error.what();
  }
  return "<accepted>";
}

std::string RefusalOf(std::string_view text) {
  // The parsed result is dropped, since what matters here is whether the call throws and with
  // which message.
  return MessageOf([&] { ParseCardReference(text); });
}

std::string SeriesRefusalOf(std::string_view code) {
  return MessageOf([&] { DecodeSeries(code); });
}

// The QR alphanumeric mode: digits, capitals, space and $%*+-./:
bool IsQrAlphanumeric(std::string_view text) {
  // Finding no character outside the set means the text fits. Small letters are not in the set, so
  // a payload with one would fail.
  return text.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:") ==
         std::string_view::npos;
}

TEST(QrPayload, HoldsTheSeriesCodeAndTheCardInQrAlphanumerics) {
  const std::string code = EncodeSeries(kDecimalSeries);
  EXPECT_EQ(QrPayload(kDecimalSeries, 17), "VK1:" + code + ":17");
  // The two ends of the card range, with one to four digits and no padding. Reading the payload
  // back must give the same series, code and card, with an empty layout.
  for (const std::int32_t card : {1, 17, 9999}) {
    const std::string payload = QrPayload(kDecimalSeries, card);
    EXPECT_TRUE(IsQrAlphanumeric(payload)) << payload;
    EXPECT_EQ(ParseCardReference(payload), (CardReference{kDecimalSeries, code, card, {}}));
  }
}

TEST(QrPayload, ASecondVersionCarriesTheLayoutOfItsSheets) {
  const std::string code = EncodeSeries(kDecimalSeries);
  // Passing a layout changes the prefix from VK1 to VK2 and adds the layout as a fourth part.
  EXPECT_EQ(QrPayload(kDecimalSeries, 17, "1Z9"), "VK2:" + code + ":17:1Z9");
  for (const std::string_view layout : {"0", "1Z9", "ABCDEFGH"}) {
    const std::string payload = QrPayload(kDecimalSeries, 9999, layout);
    EXPECT_TRUE(IsQrAlphanumeric(payload)) << payload;
    EXPECT_EQ(ParseCardReference(payload),
              (CardReference{kDecimalSeries, code, 9999, std::string(layout)}));
  }
  // Small letters and the Russian layout read as for the first version.
  EXPECT_EQ(ParseCardReference("vk2:" + code + ":17:1z9").layout, "1Z9");
  // Eight characters pass above; these rows have nine characters, a hyphen and a space. QrPayload
  // must refuse them when writing, so that no sheet carries a payload that ParseCardReference
  // would turn down.
  for (const std::string_view bad : {"ABCDEFGHJ", "1-2", "1 2"})
    EXPECT_NE(MessageOf([&] { QrPayload(kDecimalSeries, 17, bad); }), "<accepted>") << bad;
}

TEST(StartsQrPayload, OnlyTheFirstLetterOfAPayloadInEitherLayout) {
  // U+041C and U+043C are the Russian М and м, which sit on the V key.
  for (const char32_t point : {U'V', U'v', U'\u041C', U'\u043C'})
    EXPECT_TRUE(StartsQrPayload(point)) << static_cast<std::uint32_t>(point);
  // Characters that occur later in a payload do not count, nor do their Russian counterparts: Л is
  // on the K key and Ж on the colon key. The minus, comma and space can begin an answer.
  for (const char32_t point : {U'K', U'1', U'-', U',', U' ', U'\u041B', U'\u0416'})
    EXPECT_FALSE(StartsQrPayload(point)) << static_cast<std::uint32_t>(point);
}

TEST(QrPayload, RefusesACardOutsideTheSeries) {
  const auto refusal = [](const Series& series, std::int32_t card) {
    return MessageOf([&] { QrPayload(series, card); });
  };
  // 0 and 10000 are the nearest numbers outside the general range. Card 499 passes that range and
  // is stopped by the series' own first card, with a different message.
  EXPECT_EQ(refusal(kDecimalSeries, 0), "Номер карточки 0 вне диапазона 1..9999");
  EXPECT_EQ(refusal(kDecimalSeries, 10000), "Номер карточки 10000 вне диапазона 1..9999");
  EXPECT_EQ(refusal(kLaterSeries, 499), "Карточка 499 раньше первой карточки серии (500)");
}

TEST(ParseCardReference, EveryTypedForm) {
  const std::string code = EncodeSeries(kLaterSeries);
  std::string small = code;
  // The cast to unsigned char comes first because std::tolower is undefined for negative char
  // values.
  for (char& c : small) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string halves = code.substr(0, 4) + "-" + code.substr(4);
  // All forms must give the same reference, so case, a hyphen in the code, surrounding blanks and
  // a leading zero in the number leave no trace: seriesCode comes back in capitals without the
  // hyphen.
  const std::vector<std::string> forms = {
      "VK1:" + code + ":617",  "  VK1:" + code + ":617\r\n",
      "vk1:" + small + ":617", code + " 617",
      code + ":617",           code + " : 617",
      code + "\u00A0617",      code + "\t617",
      small + " 617",          halves + " 617",
      code + " 0617",
  };
  for (const std::string& form : forms)
    EXPECT_EQ(ParseCardReference(form), (CardReference{kLaterSeries, code, 617, {}})) << form;
  // A card printed with a code of the first form keeps that code.
  const CardReference old = ParseCardReference("3ej22-dsheb28kw 17");
  // The code is kept as typed apart from case and hyphen, here fourteen characters, rather than
  // encoded anew from the series.
  EXPECT_EQ(old.seriesCode, "3EJ22DSHEB28KW");
  EXPECT_EQ(old.series, DecodeSeries("3EJ22DSHEB28KW"));
}

// With the Russian layout on, a scanner's keys type Russian letters: V is М, K is Л, ':' Ж.
TEST(ParseCardReference, APayloadTypedWithTheRussianLayoutOn) {
  const Series series{kAddition, 1000, 1, 1234, kDrawsVersion, NumberType::Integers};
  const std::string code = EncodeSeries(series);
  const std::u32string_view latin = U"ABCDEFGHJKLMNPQRSTUVWXYZ";
  // Strings rather than chars, because each Cyrillic letter takes two bytes in UTF-8.
  const std::vector<std::string> russian = {"Ф", "И", "С", "В", "У", "А", "П", "Р",
                                            "О", "Л", "Д", "Ь", "Т", "З", "Й", "К",
                                            "Ы", "Е", "Г", "М", "Ц", "Ч", "Н", "Я"};
  std::string typed = "МЛ1Ж";
  for (const char c : code) {
    // Digits are not found in the letters and are copied unchanged, as both layouts type them
    // alike.
    const std::size_t letter = latin.find(static_cast<char32_t>(c));
    typed += letter == std::u32string_view::npos ? std::string(1, c) : russian[letter];
  }
  typed += "Ж42";
  EXPECT_EQ(ParseCardReference(typed), (CardReference{series, code, 42, {}}));
  const std::vector<std::pair<std::string, std::string>> smalls = {
      {"Ф", "ф"}, {"И", "и"}, {"С", "с"}, {"В", "в"}, {"У", "у"}, {"А", "а"}, {"П", "п"},
      {"Р", "р"}, {"О", "о"}, {"Л", "л"}, {"Д", "д"}, {"Ь", "ь"}, {"Т", "т"}, {"З", "з"},
      {"Й", "й"}, {"К", "к"}, {"Ы", "ы"}, {"Е", "е"}, {"Г", "г"}, {"М", "м"}, {"Ц", "ц"},
      {"Ч", "ч"}, {"Н", "н"}, {"Я", "я"}, {"Ж", "ж"}};
  std::string small = typed;
  // Each pass replaces one capital and searches again from the start. The loop ends because the
  // small letter put in is never the capital being sought.
  for (const auto& [capital, letter] : smalls)
    for (std::size_t at; (at = small.find(capital)) != std::string::npos;)
      small.replace(at, capital.size(), letter);
  EXPECT_EQ(ParseCardReference(small), (CardReference{series, code, 42, {}})) << small;
}

TEST(ParseCardReference, AWrongCheckCharacterGetsTheSeriesCodesOwnRefusal) {
  const std::string code = EncodeSeries(kDecimalSeries);
  std::string mistyped = code;
  // Choosing between 2 and 3 guarantees a last character that differs from the right one, whatever
  // the code ends in.
  mistyped.back() = mistyped.back() == '2' ? '3' : '2';
  const std::string own = SeriesRefusalOf(mistyped);
  // If the changed code were accepted, all the texts compared below could equal "<accepted>" and
  // the test would pass without checking a refusal.
  ASSERT_NE(own, "<accepted>");
  EXPECT_EQ(RefusalOf(mistyped + " 17"), own);
  EXPECT_EQ(RefusalOf("VK1:" + mistyped + ":17"), own);
  EXPECT_EQ(RefusalOf(mistyped + ":17"), own);
}

TEST(ParseCardReference, WhatNamesNoCardSaysWhy) {
  // The series starting at 500 is needed for the row where card 17 is in range but too early.
  const std::string code = EncodeSeries(kLaterSeries);
  struct Case {
    const char* name;
    std::string text;
    std::string why;
  };
  const std::vector<Case> cases = {
      {"nothing", "", "Наберите код серии и номер карточки"},
      {"blanks", " \u00A0 ", "Наберите код серии и номер карточки"},
      {"no card number", code,
       "В «" + code + "» нет номера карточки: наберите его после кода серии через пробел"},
      {"card number not a number", code + " 17а", "Номер карточки «17а» не число"},
      {"card number missing after colon", code + ":", "Номер карточки «» не число"},
      {"card 0", code + " 0", "Номер карточки 0 вне диапазона 1..9999"},
      {"card 10000", code + " 10000", "Номер карточки 10000 вне диапазона 1..9999"},
      {"card of many digits", code + " 123456789012",
       "Номер карточки 123456789012 вне диапазона 1..9999"},
      {"card before the series", code + " 17", "Карточка 17 раньше первой карточки серии (500)"},
      {"a later payload version", "VK3:" + code + ":617:1A",
       "QR-код «VK3:" + code +
           ":617:1A» сделан другой версией программы: эта программа читает коды VK1 и VK2"},
      {"a first version with a layout", "VK1:" + code + ":617:1A",
       "QR-код «VK1:" + code +
           ":617:1A» сделан другой версией программы: эта программа читает коды VK1 и VK2"},
      {"a second version without its layout", "VK2:" + code + ":617",
       "QR-код «VK2:" + code +
           ":617» сделан другой версией программы: эта программа читает коды VK1 и VK2"},
      {"a layout of punctuation", "VK2:" + code + ":617:1-A",
       "QR-код «VK2:" + code +
           ":617:1-A» сделан другой версией программы: эта программа читает коды VK1 и VK2"},
      {"malformed utf-8", code + " \xFF", "Код карточки набран не в кодировке UTF-8"},
      {"a letter in the code", "KAJ!2ZJ 17", SeriesRefusalOf("KAJ!2ZJ")},
      {"an address", "HTTPS://EXAMPLE.ORG/Q?ID=17",
       "«HTTPS://EXAMPLE.ORG/Q?ID=17» — не код карточки этой программы, а адрес в интернете "
       "или QR-код другой программы"},
      {"an address typed with the Russian layout on", "РЕЕЗЫЖ..",
       "«РЕЕЗЫЖ..» — не код карточки этой программы, а адрес в интернете или QR-код другой "
       "программы"},
      {"a long network QR text, shortened", "WIFI:S:school-guests-second-floor;T:WPA;P:1234;;",
       "«WIFI:S:school-guests-second-floor;T:WPA;…» — не код карточки этой программы, а адрес "
       "в интернете или QR-код другой программы"},
  };
  for (const Case& c : cases) EXPECT_EQ(RefusalOf(c.text), c.why) << c.name;
}

}  // namespace
}  // namespace vertikon

namespace vertikon {
namespace {

// Every prefix of what a scanner or a hand types for a card, and of every answer a card
// has: a card's keys are told from an answer's from the first key on.
TEST(ReadTypedReference, EveryPrefixOfAScanOrACodeBeginsOneAndNoAnswerDoes) {
  // Returns the non-empty prefixes that end between characters. A cut is skipped when the next
  // byte has the form 10xxxxxx, which continues a UTF-8 character: "МЛ" has four bytes but yields
  // two prefixes, of two and four bytes.
  const auto prefixes = [](const std::string& text) {
    std::vector<std::string> all;
    for (std::size_t length = 1; length <= text.size(); ++length)
      if (length == text.size() || (static_cast<unsigned char>(text[length]) & 0xC0) != 0x80)
        all.push_back(text.substr(0, length));
    return all;
  };
  for (const Series& series : {kDecimalSeries, kLaterSeries})
    for (const std::int32_t card : {series.first, std::int32_t{9999}}) {
      const std::string payload = QrPayload(series, card);
      // "V", "VK" and "VK1" could still become a plain code, so they are only Begun; the colon as
      // fourth character settles it as Payload.
      for (const std::string& typed : prefixes(payload))
        EXPECT_EQ(ReadTypedReference(typed),
                  typed.size() < 4 ? TypedReference::Begun : TypedReference::Payload)
            << typed;
      const std::string handTyped = EncodeSeries(series) + " " + std::to_string(card);
      // The code's length plus one covers the separator, so Whole starts with the first digit of
      // the number. With a code of seven characters, eight typed are Begun and nine are Whole.
      // Whole therefore does not mean that the number is finished: "1" may yet become "17".
      for (const std::string& typed : prefixes(handTyped))
        EXPECT_EQ(ReadTypedReference(typed), typed.size() > EncodeSeries(series).size() + 1
                                                 ? TypedReference::Whole
                                                 : TypedReference::Begun)
            << typed;
    }
  for (const std::string& typed : prefixes("МЛ1ЖЛФО22Ж17"))
    EXPECT_NE(ReadTypedReference(typed), TypedReference::None) << typed;
  // A Russian letter takes two bytes, so this text has seven bytes but four keys. It must be
  // recognised at the same key as "VK1:".
  EXPECT_EQ(ReadTypedReference("МЛ1Ж"), TypedReference::Payload);

  std::vector<std::string> answers = {"-2,25", "−2,25", "(-7)", "+7", "1 000 000", "2.5", ",5"};
  // Answers of replayed cards from both series join the hand-written ones, so the check covers
  // what cards print as well as what students might type.
  for (const Card& card : ReplayCards(kDecimalSeries, 1, 40))
    for (const CardExample& example : card.examples) answers.push_back(AnswerText(example));
  for (const Card& card : ReplayCards(kLaterSeries, 500, 540))
    for (const CardExample& example : card.examples) answers.push_back(AnswerText(example));
  // The first character alone must already give None. Otherwise the "2" of "2.5" could be taken
  // for the start of a card code.
  for (const std::string& answer : answers)
    for (const std::string& typed : prefixes(answer))
      EXPECT_EQ(ReadTypedReference(typed), TypedReference::None) << typed;
}

TEST(ReadTypedReference, NamedCases) {
  // A status can fall back as the text grows: a code with a number is Whole, but a letter after
  // the digits makes it None. A result therefore holds for the exact text asked about and not for
  // a longer one.
  const std::pair<const char*, TypedReference> cases[] = {
      {"", TypedReference::None},
      {"x", TypedReference::Begun},            // could begin a code: decided by what follows
      {"12x", TypedReference::None},           // an answer with a letter in it
      {"I", TypedReference::None},             // no code holds I or O
      {"VK2:ABC:1", TypedReference::Payload},  // another version's payload is still a scan
      {"vk1:", TypedReference::Payload},       // small letters
      {"VKX", TypedReference::Begun},          // a code that begins with VK
      {"KAJ22ZJ:17", TypedReference::Whole},   // the number after ':'
      {"KAJ22ZJ 17x", TypedReference::None},   // the number is digits only
      {"KAJ 22", TypedReference::Whole},       // the check is ParseCardReference's
  };
  for (const auto& [typed, expected] : cases)
    EXPECT_EQ(ReadTypedReference(typed), expected) << typed;
}

}  // namespace
}  // namespace vertikon
