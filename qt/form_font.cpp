/*
 * Builds a new font on every call.
 */
#include "form_font.h"

namespace art {

QFont FormFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    // Pixels, unlike points, don't vary with font DPI.
    font.setPixelSize(11);
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    return font;
}

}  // namespace art
