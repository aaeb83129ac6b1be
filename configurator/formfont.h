#pragma once

#include <QFont>
#include <QFontDatabase>
#include <functional>

// The configurator's windows use Tahoma 8 pt where the font is installed; elsewhere the
// desktop's own family at the same size, so that their fixed layouts still fit.
inline QFont FormFont(QFont desktopFont) {
  if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
    desktopFont.setFamily(QStringLiteral("Tahoma"));
  }
  desktopFont.setPointSize(8);
  return desktopFont;
}

// `font` at its normal width if `fits` accepts it, else semi-condensed or condensed, the first
// that `fits` accepts (condensed when none does). Lets a text keep its lines where the family
// in use is wider than Tahoma.
inline QFont NarrowedToFit(QFont font, const std::function<bool(const QFont&)>& fits) {
  for (int stretch : {QFont::Unstretched, QFont::SemiCondensed, QFont::Condensed}) {
    font.setStretch(stretch);
    if (fits(font)) break;
  }
  return font;
}
