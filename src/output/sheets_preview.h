#pragma once
// What a preview of the sheets is laid out from: the cards of its first sheets only, so that
// a run of thousands of cards is previewed in the time of a few hundred. The PDF and the
// print job lay out the whole document (sheets_painter, sheets_printing); where the first
// sheets hold every card, the preview's layout is the whole document's.

#include "sheets_layout.h"

namespace vertikon {

struct SheetsPreview {
  SheetsLayout layout;    // every sheet of the document, sized by the cards measured
  bool whole = true;      // every card was measured: the layout is the whole document's
  QString smallTextNote;  // SmallTextNote of the cards measured
};

// The document laid out from the cards of its first measuredSheets sheets: the size «авто»
// takes, the fit and the marking table's columns are those of these cards; the sheets are
// all the document's, the table's at the rows a sheet of these cards' table. Made on a
// device of the preview's resolution.
SheetsPreview PreviewOf(const SheetsDocument& document, const TextMeasure& measure,
                        int measuredSheets);

}  // namespace vertikon
