#include "error_box.h"

#include "rules/placement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>
#include <QWindow>
#include <QtMath>

#include <algorithm>

namespace shell {
namespace {

// Screen readers take the box for an alert and read its message as text.
QAccessibleInterface* AccessibleFor(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* const widget = static_cast<QWidget*>(object);
    if (className == QLatin1String(ErrorBox::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::AlertMessage);
    if (className == QLatin1String(MessageText::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::StaticText);
    return nullptr;
}

}  // namespace

MessageText::MessageText(const QString& text, int widest, QWidget* parent)
    : QWidget(parent), text_(text), widest_(std::max(widest, 1)) {
    setAccessibleName(text_);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

qreal MessageText::LayOut(QTextLayout& layout, qreal width) const {
    layout.setText(text_);
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

qreal MessageText::DrawnWidth() const {
    QTextLayout layout;
    LayOut(layout, width());
    qreal widest = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
    return widest;
}

QSize MessageText::sizeHint() const {
    // The text on one line, if that is not too wide.
    QTextLayout layout;
    LayOut(layout, QWIDGETSIZE_MAX);
    const qreal natural = layout.lineCount() > 0 ? layout.lineAt(0).naturalTextWidth() : 0;
    const int width = std::min(qCeil(natural), widest_);
    return {width, heightForWidth(width)};
}

QSize MessageText::minimumSizeHint() const { return sizeHint(); }

int MessageText::heightForWidth(int width) const {
    QTextLayout layout;
    return qCeil(LayOut(layout, width));
}

void MessageText::paintEvent(QPaintEvent*) {
    QTextLayout layout;
    LayOut(layout, width());
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, QPointF(0, 0));
}

ErrorBox::ErrorBox(const QString& caption, const QString& text, QWidget* owner) : QDialog(owner) {
    static const bool accessible = (QAccessible::installFactory(AccessibleFor), true);
    Q_UNUSED(accessible);

    setWindowTitle(caption);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon_ = new QLabel(this);
    icon_->setPixmap(style()
                         ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this)
                         .pixmap(QSize(iconSize, iconSize), devicePixelRatio()));
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons_->setCenterButtons(
        style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this));
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* const grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    // What the box needs beside the message: margins, the icon, the gap
    // between them, and the window manager's frame (the owner's until the
    // box has one).
    const QMargins margins = grid->contentsMargins();
    const QMargins frame = Frame();
    const int around = margins.left() + margins.right() + iconSize + grid->horizontalSpacing() +
                       frame.left() + frame.right();
    const QScreen* const where = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const int room = where ? where->availableGeometry().width() - around : kWidestMessage;
    message_ = new MessageText(text, std::min(kWidestMessage, room), this);

    grid->addWidget(icon_, 0, 0, Qt::AlignTop);
    grid->addWidget(message_, 0, 1);
    grid->addWidget(buttons_, 1, 0, 1, 2);
}

QString ErrorBox::text() const { return message_->text(); }

QMargins ErrorBox::Frame() const {
    if (const QWindow* native = windowHandle(); native && !native->frameMargins().isNull())
        return native->frameMargins();
    if (const QWidget* owner = parentWidget(); owner && owner->windowHandle())
        return owner->windowHandle()->frameMargins();
    return {};
}

bool ErrorBox::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && isVisible())
        KeepOnScreen();
    return handled;
}

void ErrorBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    KeepOnScreen();
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

// Whenever the box is shown or moved, its frame (the window manager's once it
// has framed the box, the owner's until then) is kept on the screen: centred
// on the owner as a dialog opens, then pushed onto the screen.
void ErrorBox::KeepOnScreen() {
    const QRect area = screen()->availableGeometry();
    const QMargins frame = Frame();
    // The frame's place, which is what move() sets on a top-level window.
    const QSize outer = size().grownBy(frame);
    if (area.contains(QRect(geometry().topLeft() - QPoint(frame.left(), frame.top()), outer)))
        return;
    const QWidget* owner = parentWidget();
    const QPoint centre = owner ? owner->frameGeometry().center() : area.center();
    const rules::Point place =
        rules::PlaceOnArea({outer.width(), outer.height()}, {centre.x(), centre.y()},
                           {area.x(), area.y(), area.width(), area.height()});
    move(place.x, place.y);
}

void ShowErrorBox(const QString& caption, const QString& text, QWidget* owner) {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();

    const QPointer<QWidget> previous = QApplication::activeWindow();
    // An owned box is stacked with its owner; without one it could open
    // behind the always-on-top main window.
    ErrorBox box(caption, text, owner);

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

    if (topmost) topmost->setFlag(Qt::WindowStaysOnTopHint, true);
    if (previous) previous->activateWindow();
}

}  // namespace shell
