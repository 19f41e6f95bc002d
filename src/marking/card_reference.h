#pragma once
// Which card a student had: the series code and the card number, as the QR code on the card
// carries them ("VK2:<series>:<card>:<layout>", upper-case alphanumeric so that the symbol
// stays small; the cards printed before carry "VK1:<series>:<card>") or as a teacher types
// them ("KAJ22ZJ 17", "KAJ22ZJ:17"). The layout is the code of the sheets the card was
// printed on, which the output floor writes and reads: here it is only carried.
//
// A USB scanner types the payload like a keyboard: with the Russian layout on, "VK1:" comes
// as "МЛ1Ж". A text without Latin letters is therefore read as the Latin letters of the same
// keys (no Russian letter is ever part of a code); in a text with Latin letters, Russian
// ones are kept, so that the refusal quotes them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "follow_up.h"
#include "series_code.h"

namespace vertikon {

// A payload starts with these letters and its version: "VK1", "VK2".
inline constexpr std::string_view kQrPayloadPrefix = "VK";
inline constexpr int kQrPayloadVersion = 2;  // written now
inline constexpr int kFirstQrPayloadVersion = 1;
// The longest layout code a payload may carry.
inline constexpr std::size_t kMostLayoutCodeCharacters = 8;

struct CardReference {
  Series series;
  std::string seriesCode;  // as printed on the card, of whichever form (PrintedSeriesCode);
                           // a follow-up card's as EncodeFollowUp writes it
  std::int32_t card = 0;
  std::string layout;  // of a VK2 payload: digits and capitals; "" otherwise
  // A follow-up card's code names it with the student's card of the series it follows.
  std::optional<FollowUp> followUp = std::nullopt;
  friend bool operator==(const CardReference&, const CardReference&) = default;
};

// A reference that cannot be read; the message, in Russian, says why. A wrong series code
// is refused by DecodeSeries with its own SeriesCodeError.
class CardReferenceError : public SeriesCodeError {
 public:
  using SeriesCodeError::SeriesCodeError;
};

// "VK2:KAJ22ZJ:17:1A2B3" with a layout code; without one "VK1:KAJ22ZJ:17", as the cards
// printed before carried it. Throws CardReferenceError for a card number outside the series
// or a layout code that is not digits and capitals, kMostLayoutCodeCharacters at most.
std::string QrPayload(const Series& series, std::int32_t card, std::string_view layout = {});

// Whether a typed character can start a QR payload: its first letter, in either layout of
// the keyboard ("V", or "М" with the Russian layout on). No answer starts so.
bool StartsQrPayload(char32_t point);

// The same of a follow-up card: its own code and the student's card number.
std::string QrPayload(const FollowUp& followUp, std::string_view layout = {});

// Reads the QR payload or a typed series code and card number, separated by blanks or ':'.
// Blanks around it, small letters and a text typed with the Russian layout are accepted.
// Throws SeriesCodeError (the series code's own refusal) or CardReferenceError.
CardReference ParseCardReference(std::string_view text);

// How a text typed key by key stands to a card reference. A USB scanner types the payload
// and Enter like a keyboard into whichever field has the focus; answers never begin with a
// letter, payloads and the series codes printed now always do, so the first keys tell a
// scan from an answer. The Russian layout reads as ParseCardReference reads it.
enum class TypedReference {
  None,     // no card reference begins so
  Begun,    // a series code could begin so
  Whole,    // a series code and a card number after a blank or ':'
  Payload,  // begins as a QR payload of any version: "VK", digits, ':'
};
TypedReference ReadTypedReference(std::string_view typed);

}  // namespace vertikon
