/*
 * Lays out a document for preview at bounded cost: a short one is measured in full, while a longer
 * one takes its font size and note from its leading cards, and then gets sheet lists for all its
 * cards.
 */
#include "sheets_preview.h"

#include <algorithm>
#include <cstddef>

#include "sheets_painter.h"

namespace vertikon {

SheetsPreview PreviewOf(const SheetsDocument& document, const TextMeasure& measure,
                        int measuredSheets) {
  SheetsPreview preview;
  const std::size_t perSheet = CellsOf(document.options).size();
  // Zero or a negative count still measures one sheet. With 4 cells and 3 sheets, 12 cards are
  // laid out whole, 13 are not.
  const std::size_t measured = perSheet * static_cast<std::size_t>(std::max(measuredSheets, 1));
  preview.whole = document.cards.size() <= measured;
  if (preview.whole) {
    preview.layout = LayOutSheets(document, measure);
    preview.smallTextNote = SmallTextNote(document, preview.layout, measure);
    return preview;
  }
  SheetsDocument first;
  first.options = document.options;
  first.seriesCode = document.seriesCode;
  first.title = document.title;
  first.maxNumber = document.maxNumber;
  // Below document.cards.size() here, since the whole case has returned; pupilNames may be
  // shorter, hence its own bound.
  const auto end = static_cast<std::ptrdiff_t>(measured);
  first.cards.assign(document.cards.begin(), document.cards.begin() + end);
  if (document.HasPupils())
    first.pupilNames.assign(
        document.pupilNames.begin(),
        document.pupilNames.begin() +
            std::min(end, static_cast<std::ptrdiff_t>(document.pupilNames.size())));
  preview.layout = LayOutSheets(first, measure);
  preview.smallTextNote = SmallTextNote(first, preview.layout, measure);
  // The layout paged only the measured cards, so its sheets are replaced to cover the full count.
  preview.layout.cardSheets = CardSheetsOf(document.cards.size(), perSheet);
  if (preview.layout.tableRowsPerSheet > 0)
    preview.layout.tableSheets =
        TableSheetsOf(document.cards.size(), preview.layout.tableRowsPerSheet);
  return preview;
}

}  // namespace vertikon
