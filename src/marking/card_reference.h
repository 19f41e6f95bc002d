#pragma once
// Which card a student had: the series code and the card number, as the QR code on the card
// carries them ("VK1:<series>:<card>", upper-case alphanumeric so that the symbol stays
// small) or as a teacher types them ("KAJ22ZJ 17", "KAJ22ZJ:17").
//
// A USB scanner types the payload like a keyboard: with the Russian layout on, "VK1:" comes
// as "МЛ1Ж". A text without Latin letters is therefore read as the Latin letters of the same
// keys (no Russian letter is ever part of a code); in a text with Latin letters, Russian
// ones are kept, so that the refusal quotes them.

#include <cstdint>
#include <string>
#include <string_view>

#include "series_code.h"

namespace vertikon {

inline constexpr std::string_view kQrPayloadPrefix = "VK1";

struct CardReference {
  Series series;
  std::string seriesCode;  // as printed on the card, of whichever form (PrintedSeriesCode)
  std::int32_t card = 0;
  friend bool operator==(const CardReference&, const CardReference&) = default;
};

// A reference that cannot be read; the message, in Russian, says why. A wrong series code
// is refused by DecodeSeries with its own SeriesCodeError.
class CardReferenceError : public SeriesCodeError {
 public:
  using SeriesCodeError::SeriesCodeError;
};

// "VK1:KAJ22ZJ:17". Throws CardReferenceError for a card number outside the series.
std::string QrPayload(const Series& series, std::int32_t card);

// Reads the QR payload or a typed series code and card number, separated by blanks or ':'.
// Blanks around it, small letters and a text typed with the Russian layout are accepted.
// Throws SeriesCodeError (the series code's own refusal) or CardReferenceError.
CardReference ParseCardReference(std::string_view text);

}  // namespace vertikon
