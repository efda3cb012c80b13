#pragma once
// Watches the application for message boxes: records what each one showed,
// with the state of the main window while it was up, then presses its OK
// button so the modal loop returns to the test.

#include "time_factor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons standardButtons;
    qsizetype buttonCount = 0;
    Qt::TextFormat textFormat = Qt::AutoText;
    Qt::TextFormat labelFormat = Qt::AutoText;
    bool labelWhole = false;  // the text's label is tall and wide enough for it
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
    const QList<SeenBox>& Seen() const { return seen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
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
    void InspectOncePainted(QMessageBox* shown, qint64 shownAfter) {
        QTimer::singleShot(0, this, [this, box = QPointer<QMessageBox>(shown), shownAfter] {
            if (!box)
                return;
            if (painted_.contains(box) || clock_.elapsed() > shownAfter + test_time::Ms(30000))
                Inspect(*box, shownAfter);
            else
                InspectOncePainted(box, shownAfter);
        });
    }

    void Inspect(QMessageBox& box, qint64 shownAfter) {
        SeenBox seen;
        seen.caption = box.windowTitle();
        seen.text = box.text();
        seen.icon = box.icon();
        seen.standardButtons = box.standardButtons();
        seen.buttonCount = box.buttons().size();
        seen.textFormat = box.textFormat();
        if (const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            seen.labelFormat = label->textFormat();
            const int needed = label->hasHeightForWidth() ? label->heightForWidth(label->width())
                                                          : label->sizeHint().height();
            seen.labelWhole = label->isVisible() && needed <= label->height() &&
                              box.rect().contains(label->geometry());
        }
        seen.parent = box.parentWidget();
        seen.modal = box.isModal();
        seen.frame = box.frameGeometry();
        seen.screen = box.screen()->availableGeometry();
        if (owner_ && owner_->windowHandle())
            seen.ownerTopmost =
                owner_->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
        seen.shownAfterMs = shownAfter;
        seen.paintedAfterMs = painted_.value(&box, -1);
        seen_.append(seen);
        pending_.removeAll(&box);
        if (QAbstractButton* ok = box.button(QMessageBox::Ok))
            ok->click();
        else
            box.reject();
    }

    QPointer<QWidget> owner_;
    QElapsedTimer clock_;
    QList<SeenBox> seen_;
    QList<QMessageBox*> pending_;
    QHash<QMessageBox*, qint64> painted_;
};
