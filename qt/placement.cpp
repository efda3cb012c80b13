// Opening the main window centred on the desktop, frame included.

#include "placement.h"

#include "rules/placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <utility>
#include <vector>

namespace shell {
namespace {

rules::Rect ToRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

QPoint PlaceOnThisDesktop(QSize outer) {
    std::vector<rules::Rect> monitors;
    for (const QScreen* screen : QGuiApplication::screens())
        monitors.push_back(ToRect(screen->geometry()));
    const QScreen* primary = QGuiApplication::primaryScreen();
    const rules::Point place =
        rules::CentredPlace({outer.width(), outer.height()}, monitors,
                            primary ? ToRect(primary->geometry()) : rules::Rect{});
    return {place.x, place.y};
}

// The frame is the window manager's and known only once the window is
// framed: the first time the native window reports margins, the window is
// moved so that the frame, not the client area, is centred. Once only.
class FrameWatcher : public QObject {
public:
    FrameWatcher(QWidget& window, rules::Dispatcher dispatch)
        : QObject(&window), window_(window), dispatch_(std::move(dispatch)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) return false;
        // Not on Show: until the first show is done Qt may still shift the
        // window by its frame, and frameGeometry() is not yet where it ends up.
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
        case QEvent::ActivationChange:
            dispatch_([this] { AdjustOnceFramed(); });
            break;
        default:
            break;
        }
        return false;
    }

private:
    void AdjustOnceFramed() {
        const QWindow* native = window_.windowHandle();
        if (done_ || !native || !window_.isVisible() || native->frameMargins().isNull()) return;
        done_ = true;
        window_.removeEventFilter(this);
        const QRect frame = window_.frameGeometry();
        const QPoint target = PlaceOnThisDesktop(frame.size());
        if (frame.topLeft() != target) window_.move(target);
        deleteLater();
    }

    QWidget& window_;
    rules::Dispatcher dispatch_;
    bool done_ = false;
};

}  // namespace

void PlaceCentred(QWidget& window, rules::Dispatcher dispatch) {
    // Before the first show move() places the frame's corner; the frame's
    // size is not known yet, so the client size stands in for it.
    window.move(PlaceOnThisDesktop(window.size()));
    window.installEventFilter(new FrameWatcher(window, std::move(dispatch)));
}

}  // namespace shell
