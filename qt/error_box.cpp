// ShowError: the box, its owner and the topmost band while it is up.

#include "shell.h"

#include "rules/error_text.h"

#include <QApplication>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace shell {
namespace {

// On screens up to 1024 pixels wide QMessageBox lets a long unbroken text
// make the box as wide as the screen, and the window manager's frame then
// pushes it over the edge. This box narrows itself to fit, frame included.
class ErrorBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        const QRect screen = this->screen()->availableGeometry();
        // Room for a frame that may not be known yet.
        const int widest = screen.width() - 64;
        if (width() <= widest || !layout())
            return;
        const int height = layout()->hasHeightForWidth()
                               ? layout()->totalHeightForWidth(widest)
                               : this->height();
        setFixedSize(widest, std::min(height, screen.height() - 64));
        move(screen.left() + (screen.width() - widest) / 2, y());
    }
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
