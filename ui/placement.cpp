// Opening the main window centred on the desktop, frame included.

#include "shell.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace shell {
namespace {

QPoint CentredIn(QSize outer, QRect area) {
    return area.topLeft() + QPoint(std::max(0, (area.width() - outer.width()) / 2),
                                   std::max(0, (area.height() - outer.height()) / 2));
}

QPoint PlaceOnThisDesktop(QSize outer) {
    QList<QRect> monitors;
    for (const QScreen* screen : QGuiApplication::screens())
        monitors.append(screen->geometry());
    const QScreen* primary = QGuiApplication::primaryScreen();
    return CentredPlace(outer, monitors, primary ? primary->geometry() : QRect());
}

// The frame is the window manager's and known only once the window is
// framed: the first time the native window reports margins, the window is
// moved so that the frame, not the client area, is centred. Once only.
class FrameWatcher : public QObject {
public:
    explicit FrameWatcher(QWidget& window) : QObject(&window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_)
            return false;
        // Not on Show: until the first show is done Qt may still shift the
        // window by its frame, and frameGeometry() is not yet where it ends up.
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
        case QEvent::ActivationChange:
            Dispatch([this] { AdjustOnceFramed(); });
            break;
        default:
            break;
        }
        return false;
    }

private:
    void AdjustOnceFramed() {
        const QWindow* native = window_.windowHandle();
        if (done_ || !native || !window_.isVisible() || native->frameMargins().isNull())
            return;
        done_ = true;
        window_.removeEventFilter(this);
        const QRect frame = window_.frameGeometry();
        const QPoint target = PlaceOnThisDesktop(frame.size());
        if (frame.topLeft() != target)
            window_.move(target);
        deleteLater();
    }

    QWidget& window_;
    bool done_ = false;
};

}  // namespace

QPoint CentredPlace(QSize outer, const QList<QRect>& monitors, QRect primary) {
    QRect desktop;
    QRegion covered;
    for (const QRect& monitor : monitors) {
        desktop |= monitor;
        covered += monitor;
    }
    const QPoint centred = CentredIn(outer, desktop);
    if (QRegion(QRect(centred, outer)).subtracted(covered).isEmpty())
        return centred;
    return CentredIn(outer, primary);
}

void PlaceCentred(QWidget& window) {
    // Before the first show move() places the frame's corner; the frame's
    // size is not known yet, so the client size stands in for it.
    window.move(PlaceOnThisDesktop(window.size()));
    window.installEventFilter(new FrameWatcher(window));
}

}  // namespace shell
