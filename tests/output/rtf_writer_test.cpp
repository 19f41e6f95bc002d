/*
 * Checks the RTF writer from three sides: its exact output for small panes, the same output read
 * back by the test reader, and saved files read by unrtf. The exact cases strip a fixed header and
 * the closing brace and compare what is left. The round trips compare the content read with the
 * content written, for generated cards as well as for hand-made panes. The unrtf tests are skipped
 * where that program is not installed.
 */
#include "rtf_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "file_helpers.h"
#include "generated_cards.h"
#include "rtf_reader.h"
#include "unrtf_html.h"

namespace vertikon {
namespace {

using testing::Generate;
using testing::GeneratedCards;
using testing::ReadRtf;

const std::string kHeader =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049"
    "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset204 Times New Roman;}}\n"
    "\\viewkind4\\uc1\\f0\\fs24\n";

PaneContent OneParagraph(std::vector<TextRun> runs, Alignment alignment = Alignment::Left) {
  return {{Paragraph{std::move(runs)}}, alignment};
}

// The document's body: what comes between the header and the closing brace.
std::string Body(const std::string& rtf) {
  EXPECT_EQ(rtf.substr(0, kHeader.size()), kHeader);
  EXPECT_EQ(rtf.substr(rtf.size() - 2), "}\n");
  // The 2 stands for the closing brace and the line end after it, checked just above.
  return rtf.substr(kHeader.size(), rtf.size() - kHeader.size() - 2);
}

// A pane without paragraphs gives no \pard and no \par, unlike a pane with empty paragraphs, which
// writes both for each.
TEST(WriteRtf, EmptyPaneIsAValidDocumentWithoutText) {
  const std::string rtf = WriteRtf(PaneContent{});
  EXPECT_EQ(rtf, kHeader + "}\n");
  const auto read = ReadRtf(rtf);
  EXPECT_TRUE(read.paragraphs.empty());
  EXPECT_EQ(read.trailingText, "");
}

TEST(WriteRtf, HeaderDeclaresCyrillicTimesNewRoman12pt) {
  const auto read = ReadRtf(WriteRtf(OneParagraph({{"x", kRegular}})));
  EXPECT_TRUE(read.ansi);
  EXPECT_EQ(read.codePage, 1251);
  EXPECT_EQ(read.charset, 204);
  EXPECT_EQ(read.fontName, "Times New Roman");
  EXPECT_EQ(read.halfPoints, 24);
}

struct BodyCase {
  const char* name;
  PaneContent content;
  std::string body;
  // Lets GoogleTest name the case in a failure message instead of dumping the bytes of the struct.
  friend void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }
};

class WriteRtfBody : public ::testing::TestWithParam<BodyCase> {};

TEST_P(WriteRtfBody, IsTheExpectedControlWordsAndText) {
  EXPECT_EQ(Body(WriteRtf(GetParam().content)), GetParam().body);
}

const char kEmoji[] = "\xF0\x9F\x98\x80";  // U+1F600

// Code units above 0x7FFF are written as negative numbers: 0xFB01 is 64257 - 65536 = -1279, and
// U+1F600 becomes the halves 0xD83D and 0xDE00, -10179 and -8704. Each byte of the broken UTF-8
// here yields one U+FFFD, written as -3, so the encoded surrogate gives three. Its literal is
// split after the escapes because b, c and d are hex digits and would be taken into the \x before
// them. In "\i0  :" one space ends the control word and the other is text.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteRtfBody,
    ::testing::Values(
        BodyCase{"AsciiLeft", OneParagraph({{"1) 2 + 3;", kRegular}}),
                 "\\pard\\ql 1) 2 + 3;\\par\n"},
        BodyCase{"Centred", OneParagraph({{"a", kRegular}}, Alignment::Center),
                 "\\pard\\qc a\\par\n"},
        BodyCase{"EmptyParagraphs",
                 {{Paragraph{}, Paragraph{}}, Alignment::Left},
                 "\\pard\\ql\\par\n\\pard\\ql\\par\n"},
        BodyCase{"BoldItalicThenBoldThenRegular",
                 OneParagraph({{"1) 5", kBoldItalic}, {" : ", kBold}, {"5;", kRegular}}),
                 "\\pard\\ql\\b\\i 1) 5\\i0  : \\b0 5;\\par\n"},
        BodyCase{
            "EveryParagraphStatesItsStyle",
            {{Paragraph{{{"a", kBoldItalic}}}, Paragraph{{{"b", kBoldItalic}}}}, Alignment::Left},
            "\\pard\\ql\\b\\i a\\b0\\i0\\par\n\\pard\\ql\\b\\i b\\b0\\i0\\par\n"},
        BodyCase{"Cyrillic", OneParagraph({{"Вариант Ёё", kRegular}}),
                 "\\pard\\ql\\'c2\\'e0\\'f0\\'e8\\'e0\\'ed\\'f2 \\'a8\\'b8\\par\n"},
        BodyCase{"MiddleDotAndNoBreakSpace", OneParagraph({{"2 \u00B7 3; 1)\u00A04", kRegular}}),
                 "\\pard\\ql 2 \\'b7 3; 1)\\'a04\\par\n"},
        BodyCase{"BackslashAndBraces", OneParagraph({{"\\{x}", kRegular}}),
                 "\\pard\\ql\\\\\\{x\\}\\par\n"},
        BodyCase{"OutsideWindows1251", OneParagraph({{"\u2192\u00E9z", kRegular}}),
                 "\\pard\\ql\\u8594\\'3f\\u233\\'3fz\\par\n"},
        BodyCase{"AboveU7FFFIsNegative", OneParagraph({{"\uFB01", kRegular}}),
                 "\\pard\\ql\\u-1279\\'3f\\par\n"},
        BodyCase{"BeyondTheBmpAsSurrogatePair", OneParagraph({{kEmoji, kRegular}}),
                 "\\pard\\ql\\u-10179\\'3f\\u-8704\\'3f\\par\n"},
        BodyCase{"TabAndLineBreak", OneParagraph({{"a\tb\nc", kRegular}}),
                 "\\pard\\ql a\\tab b\\line c\\par\n"},
        BodyCase{"InvalidUtf8BecomesReplacementCharacters",
                 // a lone continuation byte, an overlong '/', an encoded surrogate,
                 // a sequence cut off by the end
                 OneParagraph({{"a\x80"
                                "b\xC0\xAF"
                                "c\xED\xA0\x80"
                                "d\xD0",
                                kRegular}}),
                 "\\pard\\ql a\\u-3\\'3fb\\u-3\\'3f\\u-3\\'3fc\\u-3\\'3f\\u-3\\'3f\\u-3\\'3fd"
                 "\\u-3\\'3f\\par\n"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Every character of the Windows-1251 code page, as the C library's iconv knows it,
// goes out as its own byte.
TEST(WriteRtf, EveryWindows1251CharacterIsWrittenAsItsByte) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    if (byte == 0x98) continue;  // unassigned
    // The cast gives a single byte of the code page, and iconv turns it into the UTF-8 text that
    // the writer is given.
    const std::string text = testing::Windows1251ToUtf8(std::string(1, static_cast<char>(byte)));
    // The upper and the lower four bits pick one digit each: 0xC2 is expected as \'c2, in lower
    // case.
    const std::string expected =
        std::string("\\pard\\ql\\'") + kDigits[byte >> 4] + kDigits[byte & 0xF] + "\\par\n";
    EXPECT_EQ(Body(WriteRtf(OneParagraph({{text, kRegular}}))), expected) << "byte " << byte;
  }
}

struct RunCase {
  const char* name;
  int kind;
  const char* maxNumber;
  // Cases that leave this out run with integers.
  NumberType numberType = NumberType::Integers;
  friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
};

class WriteRtfOfGeneratedCards : public ::testing::TestWithParam<RunCase> {};

// Takes the cards and the answers of one run through the writer and the test reader, and expects
// the same content back.
TEST_P(WriteRtfOfGeneratedCards, ReadsBackAsThePanesHoldThem) {
  GeneratedCards run;
  Generate(run, GetParam().kind, 98, 103, GetParam().maxNumber, 2024, GetParam().numberType);
  for (const MemoryPane* pane : {&run.cards, &run.answers}) {
    const PaneContent content = pane->Content();
    const auto read = ReadRtf(WriteRtf(content));
    // Empty only if the last paragraph too is closed by \par; text after it would be missing from
    // the paragraphs.
    EXPECT_EQ(read.trailingText, "");
    // Content() throws if the paragraphs read differ in alignment, so a \pard with the wrong
    // alignment in the middle of a document also fails the test.
    EXPECT_EQ(read.Content(), content);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WriteRtfOfGeneratedCards,
    ::testing::Values(RunCase{"Addition100", 1, "100"}, RunCase{"Subtraction10000", 2, "10000"},
                      RunCase{"AdditionSubtraction1000000", 3, "1000000"},
                      RunCase{"DecimalMultiplication1000", 4, "1000", NumberType::DecimalFractions},
                      RunCase{"DecimalAllOperations100000", 7, "100000",
                              NumberType::DecimalFractions}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(WriteRtf, CentredPaneReadsBackCentred) {
  GeneratedCards run;
  Generate(run, 1, 1, 2, "100");
  PaneContent content = run.cards.Content();
  // Changed on the content taken from the pane; the writer has to state the centring for each
  // paragraph, or the reader would find mixed alignments and throw.
  content.alignment = Alignment::Center;
  EXPECT_EQ(ReadRtf(WriteRtf(content)).Content(), content);
}

// Whatever bytes a pane holds, the document stays 7-bit, balanced and readable.
TEST(WriteRtf, ArbitraryBytesGiveAReadableAsciiDocument) {
  // A fixed seed repeats the same byte strings from run to run, so that a failure can be
  // reproduced.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += static_cast<char>(byte(random));
    // The regular "x" after the bold noise is a marker: a multi-byte sequence cut off at the end
    // of the noise must not swallow it, nor may it stay bold.
    const std::string rtf = WriteRtf(OneParagraph({{text, kBold}, {"x", kRegular}}));
    // Compared as unsigned because char may be signed; a byte such as 0xC2 would then be negative
    // and pass as less than 0x80.
    for (const char c : rtf) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << rtf;
    const auto read = ReadRtf(rtf);
    // Line ends and zero bytes in the noise must not open another paragraph; the assertion also
    // guards the index below.
    ASSERT_EQ(read.paragraphs.size(), 1u);
    // The change from bold to regular gives the marker a run of its own, so it must come back as
    // exactly "x".
    EXPECT_EQ(read.paragraphs[0].paragraph.runs.back().text, "x");
  }
}

// Saved files read back by unrtf, an independent reader: the same paragraphs, the same
// bold and italic runs, the same alignment.
class SavedRtfThroughUnrtf : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the body of the test from running at all.
    if (!testing::UnrtfInstalled())
      GTEST_SKIP() << "unrtf is not installed (Debian package unrtf); the independent "
                      "reading of saved documents is not checked";
  }

  std::vector<testing::ReadParagraph> SaveAndRead(const PaneContent& content) {
    // One fixed name, so a second save in the same test replaces the first file; each result has
    // to be read before the next save.
    const std::string path = folder_ / "документ.rtf";
    WriteFileAtomically(path, WriteRtf(content));
    return testing::UnrtfHtmlReader().Read(testing::RunUnrtfHtml(path));
  }

  static void ExpectSame(const std::vector<testing::ReadParagraph>& read,
                         const PaneContent& content) {
    // Stops this helper when the counts differ, since the loop indexes both lists with the same i.
    ASSERT_EQ(read.size(), content.paragraphs.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(read[i].paragraph, content.paragraphs[i]) << "paragraph " << i;
      // An empty line shows no alignment, and unrtf marks one only now and then.
      if (!content.paragraphs[i].runs.empty()) {
        EXPECT_EQ(read[i].alignment, content.alignment) << "paragraph " << i;
      }
    }
  }

  testing::TempFolder folder_;
};

TEST_F(SavedRtfThroughUnrtf, GeneratedCardsAndAnswers) {
  GeneratedCards run;
  Generate(run, 3, 1, 3, "1000");
  ExpectSame(SaveAndRead(run.cards.Content()), run.cards.Content());
  ExpectSame(SaveAndRead(run.answers.Content()), run.answers.Content());
}

TEST_F(SavedRtfThroughUnrtf, DecimalCardsAndAnswersKeepTheirCommas) {
  GeneratedCards run;
  Generate(run, 5, 1, 3, "1000", 2024, NumberType::DecimalFractions);
  for (const MemoryPane* pane : {&run.cards, &run.answers}) {
    const auto read = SaveAndRead(pane->Content());
    ExpectSame(read, pane->Content());
    std::string text;
    for (const auto& paragraph : read) text += paragraph.paragraph.Text();
    // Proves that decimals did turn up in both panes; without a comma the comparison above would
    // say nothing about them.
    EXPECT_NE(text.find(','), std::string::npos) << text;
  }
}

// unrtf centres a paragraph only once it meets a plain ASCII character, and loses the
// centring after an empty centred paragraph (our reader and LibreOffice do neither), so
// every paragraph here holds some ASCII and none is empty.
TEST_F(SavedRtfThroughUnrtf, CentredSpecialCharacters) {
  const PaneContent content{{Paragraph{{{"Вариант 4.1. 2 \u00B7 3 1)\u00A0\\{}", kBoldItalic},
                                        {" \u4E2D", kBold},
                                        {std::string(kEmoji) + "\uFFFDz", kRegular}}},
                             Paragraph{{{"1 ёЁ", kRegular}, {"№", kBold}}}},
                            Alignment::Center};
  ExpectSame(SaveAndRead(content), content);
}

}  // namespace
}  // namespace vertikon
