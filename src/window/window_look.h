#pragma once
// The look the window has always had: its two font families, its navy, its button face.
// The family names stay those of the original platform; where a family is missing, Qt
// falls back to the substitutes installed here (Liberation Serif is the metric twin of
// Times New Roman).

#include <QColor>
#include <QFont>
#include <QString>

namespace vertikon {

inline const QString kSansFamily = QStringLiteral("MS Sans Serif");
inline const QString kSerifFamily = QStringLiteral("Times New Roman");
inline constexpr QColor kNavy{0, 0, 128};

// Call once, after the application object exists and before any widget is built.
void InstallFontSubstitutes();

QFont SansFont(int pointSize = 8, bool bold = false);
QFont SerifFont(int pointSize = 12, bool bold = false);

}  // namespace vertikon
