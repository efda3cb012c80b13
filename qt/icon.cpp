#include "icon.h"

#include "drawn_icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace art {
namespace {

// Sizes up to this are offered to the window system: on X11 Qt puts every
// size an icon offers into a window property, which the window manager reads
// while it maps the window (256 pixels alone would be 256 KiB of it). Larger
// ones are there for whoever asks, as a scalable icon draws any size.
constexpr int kLargestOffered = 128;

// The wheel at the sizes drawn at build time; any other size is the next
// larger one scaled down, or the largest one.
class WheelEngine : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const int side = std::max(1, std::min(size.width(), size.height()));
        const auto drawn =
            std::find_if(std::begin(kDrawnIcons), std::end(kDrawnIcons),
                         [side](const DrawnIcon& icon) { return icon.size >= side; });
        const std::size_t index = drawn == std::end(kDrawnIcons)
                                      ? std::size(kDrawnIcons) - 1
                                      : std::size_t(drawn - std::begin(kDrawnIcons));
        QPixmap shown = Picture(index);
        if (shown.width() > side)
            shown = shown.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode == QIcon::Normal) return shown;
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, shown, &option);
    }

    // QIcon::pixmap(size, scale) asks for `size` in device pixels up to Qt 6.7
    // and in device-independent pixels since 6.8 (as its documentation says);
    // either way the pixmap has the device pixels, and QIcon sets its ratio.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        return pixmap((QSizeF(size) * scale).toSize(), mode, state);
#else
        Q_UNUSED(scale);
        return pixmap(size, mode, state);
#endif
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        const int largest = std::end(kDrawnIcons)[-1].size;
        return {std::min(side, largest), std::min(side, largest)};
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, pixmap((QSizeF(rect.size()) * scale).toSize(), mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        if (mode != QIcon::Normal || state != QIcon::Off) return sizes;
        for (const DrawnIcon& icon : kDrawnIcons)
            if (icon.size <= kLargestOffered) sizes.append(QSize(icon.size, icon.size));
        return sizes;
    }

    QIconEngine* clone() const override { return new WheelEngine(*this); }
    QString key() const override { return QStringLiteral("tyreheight-wheel"); }
    bool isNull() override { return false; }

private:
    // The pixmap of one drawn size, made once. It keeps the image as it is,
    // pointing at the pixels read-only: no copy, and the pixels of a size
    // nobody asks for are never read. The wheel is grey, a byte a pixel: a
    // quarter of the pages an ARGB32 copy for the window system reads.
    QPixmap Picture(std::size_t index) {
        QPixmap& picture = pictures_[index];
        if (picture.isNull()) {
            const DrawnIcon& drawn = kDrawnIcons[index];
            QImage image(static_cast<const uchar*>(drawn.pixels), drawn.size, drawn.size,
                         drawn.grey ? (drawn.size + 3) / 4 * 4 : drawn.size * 4,
                         drawn.grey ? QImage::Format_Grayscale8 : QImage::Format_ARGB32);
            picture = QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
        }
        return picture;
    }

    std::array<QPixmap, std::size(kDrawnIcons)> pictures_;
};

}  // namespace

QIcon ApplicationIcon() { return QIcon(new WheelEngine); }

}  // namespace art
