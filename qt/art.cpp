#include "art.h"

#include "drawn_icons.h"

#include <QImage>
#include <QPixmap>

#include <utility>

namespace art {

QFont FormFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    return font;
}

QIcon ApplicationIcon() {
    QIcon icon;
    for (const DrawnIcon& drawn : kDrawnIcons) {
        // The image only points at the pixels, read-only, and the pixmap keeps
        // that image as it is: no copy, no conversion.
        QImage image(reinterpret_cast<const uchar*>(drawn.pixels), drawn.size, drawn.size,
                     QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(std::move(image), Qt::NoFormatConversion));
    }
    return icon;
}

}  // namespace art
