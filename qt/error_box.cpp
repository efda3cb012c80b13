// ShowError: the box, its owner and the topmost band while it is up.

#include "shell.h"

#include "rules/error_text.h"
#include "rules/placement.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMargins>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTextDocument>
#include <QTextOption>
#include <QWidget>
#include <QWindow>
#include <QtMath>

#include <algorithm>

namespace shell {
namespace {

// On screens up to 1024 pixels wide QMessageBox lets a long unbroken text
// make the box as wide as the screen, leaving no room for the window
// manager's frame, and it sizes itself that way again on every layout
// request, undoing any narrowing done once on show. Its switch to wrapping
// anywhere does not last either: the label resets its wrap mode whenever it
// lays out its text anew. So the box fits itself to the screen, frame included,
// after each of QMessageBox's own sizings and whenever it is moved: with the
// frame known once the window manager has framed the box, the owner's frame
// (same manager) until then.
class ErrorBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        switch (event->type()) {
        case QEvent::LayoutRequest:
        case QEvent::Move:
        case QEvent::Resize:
            if (isVisible())
                KeepOnScreen();
            break;
        default:
            break;
        }
        return handled;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (wrapAnywhere_ && event->type() == QEvent::Paint && watched == Label())
            WrapTextAnywhere();
        return QMessageBox::eventFilter(watched, event);
    }

    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        KeepOnScreen();
    }

private:
    QMargins Frame() const {
        if (const QWindow* native = windowHandle(); native && !native->frameMargins().isNull())
            return native->frameMargins();
        if (const QWidget* owner = parentWidget(); owner && owner->windowHandle())
            return owner->windowHandle()->frameMargins();
        return {};
    }

    QLabel* Label() const { return findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); }

    // Lets the text break between any two characters, from now on and again
    // before each painting. Public API offers no wrap mode but at word
    // boundaries; the label's text document has one.
    void WrapTextAnywhere() {
        QLabel* const label = Label();
        if (!label)
            return;
        if (!wrapAnywhere_) {
            wrapAnywhere_ = true;
            label->installEventFilter(this);
        }
        // Has the label lay its text out first, so that it keeps the option.
        label->heightForWidth(label->width());
        auto* document = label->findChild<QTextDocument*>();
        if (!document)
            return;
        QTextOption option = document->defaultTextOption();
        if (option.wrapMode() == QTextOption::WrapAnywhere)
            return;
        option.setWrapMode(QTextOption::WrapAnywhere);
        document->setDefaultTextOption(option);
        label->update();
    }

    // The label measures its text in its own wrap mode (Qt 6.8 does so even
    // after the switch to wrapping anywhere), and painted wrapping anywhere
    // the text may need a line more: the last one was clipped. The label is
    // given the height of the text as painted, and the box grows to hold it,
    // within `highest`.
    void MakeRoomForPaintedLines(int highest) {
        QLabel* const label = Label();
        auto* const document = label ? label->findChild<QTextDocument*>() : nullptr;
        if (!document || !layout())
            return;
        layout()->activate();
        WrapTextAnywhere();
        document->setTextWidth(label->contentsRect().width());
        const QMargins margins = label->contentsMargins();
        const int needed = qCeil(document->size().height()) + margins.top() + margins.bottom();
        if (needed <= label->height())
            return;
        label->setMinimumHeight(needed);
        const int height = layout()->totalHeightForWidth(width());
        setFixedSize(width(), std::min(std::max(height, this->height()), highest));
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    }

    void KeepOnScreen() {
        const QRect area = screen()->availableGeometry();
        const QMargins frame = Frame();
        const int widest = area.width() - frame.left() - frame.right();
        const int highest = area.height() - frame.top() - frame.bottom();
        if ((width() > widest || height() > highest) && layout()) {
            WrapTextAnywhere();
            const int width = std::min(this->width(), widest);
            layout()->activate();
            const int height = layout()->hasHeightForWidth()
                                   ? layout()->totalHeightForWidth(width)
                                   : this->height();
            setFixedSize(width, std::min(height, highest));
            // The resize posts a layout request, on which QMessageBox would
            // size the box to the whole screen again; it drops it the same way.
            QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
            MakeRoomForPaintedLines(highest);
        }
        // The frame's place, which is what move() sets on a top-level window.
        const QSize outer = size().grownBy(frame);
        if (area.contains(QRect(geometry().topLeft() - QPoint(frame.left(), frame.top()), outer)))
            return;
        // Centred on the owner as a dialog opens, then pushed onto the screen.
        const QWidget* owner = parentWidget();
        const QPoint centre = owner ? owner->frameGeometry().center() : area.center();
        const rules::Point place =
            rules::PlaceOnArea({outer.width(), outer.height()}, {centre.x(), centre.y()},
                               {area.x(), area.y(), area.width(), area.height()});
        move(place.x, place.y);
    }

    bool wrapAnywhere_ = false;
};

}  // namespace

void ShowError(const std::exception& error) {
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();

    const QPointer<QWidget> previous = QApplication::activeWindow();
    QWidget* const owner = MainWindow();
    // An owned box is stacked with its owner; without one it could open
    // behind the always-on-top main window.
    ErrorBox box(QMessageBox::Critical, ApplicationTitle(),
                 QString::fromStdU16String(rules::ErrorBoxText(error)),
                    QMessageBox::Ok, owner);
    // Typed text must never be read as markup.
    box.setTextFormat(Qt::PlainText);

    // The box is not topmost: the main window steps down while it is up.
    // Done on the native window, since QWidget::setWindowFlag would destroy
    // and re-create a visible window.
    QPointer<QWindow> topmost;
    if (owner && owner->windowHandle() &&
        owner->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint)) {
        topmost = owner->windowHandle();
        topmost->setFlag(Qt::WindowStaysOnTopHint, false);
    }

    box.exec();

    if (topmost)
        topmost->setFlag(Qt::WindowStaysOnTopHint, true);
    if (previous)
        previous->activateWindow();
}

}  // namespace shell
