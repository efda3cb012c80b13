#pragma once
// Watches the application for error boxes: records what each one showed,
// with the state of the main window while it was up, does what the test asks
// to do while a box is up, then presses its OK button so the modal loop
// returns to the test.

#include "error_box.h"
#include "time_factor.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>

// The style's stop icon, as a box of that style shows it.
inline bool ShowsTheStopIcon(const QLabel& icon) {
    QStyle* const style = icon.style();
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &icon);
    const QImage stop = style->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &icon)
                            .pixmap(QSize(size, size), icon.devicePixelRatio())
                            .toImage();
    return icon.isVisible() && !stop.isNull() && icon.pixmap().toImage() == stop;
}

struct SeenBox {
    QString caption;
    QString text;
    QString drawnText;       // what the box's message part draws, as plain text
    QString accessibleText;  // what a screen reader reads for it
    bool alert = false;      // a screen reader takes the box for an alert
    bool stopIcon = false;
    QDialogButtonBox::StandardButtons standardButtons;
    qsizetype buttonCount = 0;  // every button in the box
    bool okHasFocus = false;
    bool labelWhole = false;  // the message part is tall and wide enough for it
    QWidget* parent = nullptr;
    bool modal = false;
    QRect frame;
    QRect screen;
    bool ownerTopmost = true;  // the owner's native window, while the box was up
    qint64 shownAfterMs = -1;  // since the watcher was armed
    qint64 paintedAfterMs = -1;
};

class BoxWatcher : public QObject {
public:
    explicit BoxWatcher(QWidget* owner) : owner_(owner) {
        qApp->installEventFilter(this);
        clock_.start();
    }
    ~BoxWatcher() override { qApp->removeEventFilter(this); }

    void Restart() { clock_.restart(); }
    // Runs `act` while a box is up, once it has been looked at; not again for
    // a box `act` itself opens.
    void WhileUp(std::function<void()> act) { whileUp_ = std::move(act); }
    const QList<SeenBox>& Seen() const { return seen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<shell::ErrorBox*>(watched);
        if (box && event->type() == QEvent::Paint && !painted_.contains(box)) {
            painted_.insert(box, clock_.elapsed());
        }
        if (box && event->type() == QEvent::Show && !pending_.contains(box)) {
            const qint64 shownAfter = clock_.elapsed();
            pending_.append(box);
            InspectOncePainted(box, shownAfter);
        }
        return false;
    }

private:
    // Looked at once the box has finished showing itself and has been painted.
    void InspectOncePainted(shell::ErrorBox* shown, qint64 shownAfter) {
        QTimer::singleShot(0, this, [this, box = QPointer<shell::ErrorBox>(shown), shownAfter] {
            if (!box) return;
            if (painted_.contains(box) || clock_.elapsed() > shownAfter + test_time::Ms(30000))
                Inspect(*box, shownAfter);
            else
                InspectOncePainted(box, shownAfter);
        });
    }

    void Inspect(shell::ErrorBox& box, qint64 shownAfter) {
        SeenBox seen;
        seen.caption = box.windowTitle();
        seen.text = box.text();
        const shell::MessageText& message = *box.Message();
        seen.drawnText = message.text();
        if (QAccessibleInterface* const iface = QAccessible::queryAccessibleInterface(&box)) {
            seen.alert = iface->role() == QAccessible::AlertMessage;
            for (int i = 0; i < iface->childCount(); ++i) {
                QAccessibleInterface* const child = iface->child(i);
                if (child && child->role() == QAccessible::StaticText)
                    seen.accessibleText += child->text(QAccessible::Name);
            }
        }
        seen.stopIcon = ShowsTheStopIcon(*box.Icon());
        seen.standardButtons = box.Buttons()->standardButtons();
        seen.buttonCount = box.findChildren<QAbstractButton*>().size();
        seen.okHasFocus = box.Buttons()->button(QDialogButtonBox::Ok) &&
                          box.Buttons()->button(QDialogButtonBox::Ok)->hasFocus();
        seen.labelWhole = message.isVisible() &&
                          message.heightForWidth(message.width()) <= message.height() &&
                          box.rect().contains(message.geometry());
        seen.parent = box.parentWidget();
        seen.modal = box.isModal();
        seen.frame = box.frameGeometry();
        seen.screen = box.screen()->availableGeometry();
        if (owner_ && owner_->windowHandle())
            seen.ownerTopmost = owner_->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
        seen.shownAfterMs = shownAfter;
        seen.paintedAfterMs = painted_.value(&box, -1);
        seen_.append(seen);
        pending_.removeAll(&box);
        if (whileUp_ && !acting_) {
            acting_ = true;
            whileUp_();
            acting_ = false;
        }
        if (QAbstractButton* ok = box.Buttons()->button(QDialogButtonBox::Ok))
            ok->click();
        else
            box.reject();
    }

    QPointer<QWidget> owner_;
    QElapsedTimer clock_;
    QList<SeenBox> seen_;
    QList<shell::ErrorBox*> pending_;
    QHash<shell::ErrorBox*, qint64> painted_;
    std::function<void()> whileUp_;
    bool acting_ = false;
};
