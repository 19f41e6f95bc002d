/*
 * Sets up the window's fonts: substitutes for its two families, and builders for fonts of either
 * family.
 */
#include "window_look.h"

namespace vertikon {

void InstallFontSubstitutes() {
  QFont::insertSubstitutions(kSansFamily, {QStringLiteral("Liberation Sans"),
                                           QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
  QFont::insertSubstitutions(kSerifFamily,
                             {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
}

QFont SansFont(int pointSize, bool bold) {
  QFont font(kSansFamily, pointSize, bold ? QFont::Bold : QFont::Normal);
  // The hint steers Qt to another sans-serif face when neither the family nor its substitutes are
  // installed.
  font.setStyleHint(QFont::SansSerif);
  return font;
}

QFont SerifFont(int pointSize, bool bold) {
  QFont font(kSerifFamily, pointSize, bold ? QFont::Bold : QFont::Normal);
  font.setStyleHint(QFont::Serif);
  return font;
}

}  // namespace vertikon
