#pragma once
// The series code: a short code printed on every sheet from which the run is made again,
// card for card. It holds the number type with the version of its draws, the kind, the
// maximum, the run's first card and its seed, and ends in a check character.
//
// Once a code is on paper, the draws of its version are a promise: a teacher reprints
// card 17 next term. A program whose draws differ bumps kDrawsVersion (integers) or
// kDecimalDrawsVersion and refuses the old codes instead of printing other cards under them.
//
// The alphabet is the digits 2..9 and the Latin capitals without I and O, so that no 0/O
// or 1/I can be misread. The first character holds the number type in its fifth bit and
// the code's form in the low four:
// - the first form (codes printed before): the version of the draws, 0..7; the code ends
//   in one check character (Luhn mod 32), which catches every single mistyped character
//   and every swap of two neighbours but "2Z"/"Z2";
// - the second form (printed now): 8 + 2 * the version of the draws (0..3) + the parity of
//   the code's length. The code ends in two check characters: a sum weighted by position,
//   which catches the swaps that Luhn lets through, and the Luhn character over all before
//   it. A character put in or left out changes the parity of the length, and one put in
//   or left out in front of the first character breaks the Luhn check, but for a '2'
//   (the symbol 0, which Luhn does not see) put in front: no code begins with it, so that
//   is refused as mistyped too, and every single insertion and deletion is caught.
// Every code of either form passes the Luhn check over all its characters, so one mistyped
// character never turns a code of one form into a code of the other.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "card.h"
#include "generation_run.h"

namespace vertikon {

inline constexpr int kDrawsVersion = 1;
inline constexpr int kDecimalDrawsVersion = 1;
// The versions of the draws that the codes printed now can name.
inline constexpr int kVersionCount = 4;

// The version of the draws that this program makes cards of the number type by.
int DrawsVersionOf(NumberType numberType);

struct Series {
  int kind = 1;                  // OperationKind 1..7
  std::int32_t maxNumber = 100;  // 100, 1000, 10000, 100000 or 1000000
  std::int32_t first = 1;        // the run's first card, 1..9999
  std::uint64_t seed = 0;
  int version = kDrawsVersion;  // of the draws of the number type, 0..kVersionCount - 1
  NumberType numberType = NumberType::Integers;
  friend bool operator==(const Series&, const Series&) = default;
};

// A code that cannot be read; the message, in Russian, says why.
class SeriesCodeError : public UserError {
 public:
  using UserError::UserError;
};

// The code of the second form. Throws SeriesCodeError for a version outside
// 0..kVersionCount - 1 or fields out of range.
std::string EncodeSeries(const Series& series);
// Reads codes of both forms. An address or another program's QR text is refused as such. Blanks and
// hyphens are ignored and small letters read as capitals. Throws SeriesCodeError for a bad
// character (naming the Cyrillic letters that look like those of the code) or length, a wrong check
// character, a version of the draws other than DrawsVersionOf its number type, or fields out of
// range.
Series DecodeSeries(std::string_view code);

// The code as it stands on paper, of whichever form: its characters without the blanks and
// hyphens, in capitals. A series replayed from a code keeps it, so that a card printed again
// carries its classmates' code. Throws SeriesCodeError as DecodeSeries does.
std::string PrintedSeriesCode(std::string_view code);

// Text that another program writes: an address ("https://..."), a payment's, a contact's or
// a network's QR text ("ST00012|...", "BEGIN:VCARD", "WIFI:..."). No card code looks so.
bool IsOtherProgramsText(std::string_view text);

// The series of a run that has the given parameters and drew that seed.
Series SeriesOf(const RunParameters& parameters, std::uint64_t seed);

// Cards from..to of the series, drawn from its first card on so that every card is the
// one that was printed. Throws SeriesCodeError when from lies before the series' first
// card or to before from.
std::vector<Card> ReplayCards(const Series& series, std::int32_t from, std::int32_t to);
// The series' cards from its first card up to `to`, each handed over as soon as it is
// drawn; onCard may throw to end the replay early.
void ReplayEachCard(const Series& series, std::int32_t to,
                    const std::function<void(const Card&)>& onCard);

// Codes of other kinds than a series (a follow-up card's, follow_up.h) are printed by the
// rules of the second form: the same alphabet, the number type in the first symbol, the two
// check characters. Their first symbol names the version kOtherKindsVersion, which no draws
// of cards have, so that DecodeSeries of this program refuses them by name and a program
// that knows no other kind of code refuses them as cards it cannot draw.
inline constexpr int kOtherKindsVersion = kVersionCount - 1;
static_assert(kDrawsVersion < kOtherKindsVersion && kDecimalDrawsVersion < kOtherKindsVersion,
              "no draws of cards have the version of the other kinds of code");

// What a code of another kind holds between its first symbol and its check characters,
// each symbol 0..31.
struct OtherKindCode {
  NumberType numberType = NumberType::Integers;
  std::vector<int> payload;
};

// Whether the code's first character names another kind of code; no check is made.
bool IsOtherKindCode(std::string_view code);
std::string EncodeOtherKindCode(const OtherKindCode& code);
// Throws SeriesCodeError, its message beginning with the noun ("Код карточки ..."), for a
// bad character, a length outside shortest..longest (check characters included), a wrong
// check character, or a code that is not of another kind.
OtherKindCode DecodeOtherKindCode(std::string_view code, std::string_view noun,
                                  std::size_t shortest, std::size_t longest);

}  // namespace vertikon
