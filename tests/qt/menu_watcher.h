#pragma once
// Watches the application for pop-up menus: records each one's action texts
// (separators as "") and, at the moment it opens, what a given line edit has
// selected; then closes it, so a test goes on as if the user pressed Escape.

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTimer>

struct SeenMenu {
    QStringList actions;
    QString selectedThen;  // in the watched box as the menu opened
};

class MenuWatcher : public QObject {
public:
    explicit MenuWatcher(QLineEdit* box = nullptr) : box_(box) { qApp->installEventFilter(this); }
    ~MenuWatcher() override { qApp->removeEventFilter(this); }
    const QList<SeenMenu>& Seen() const { return seen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu || event->type() != QEvent::Show) return false;
        SeenMenu seen;
        for (const QAction* action : menu->actions())
            seen.actions.append(action->isSeparator() ? QString() : action->text());
        if (box_) seen.selectedThen = box_->selectedText();
        seen_.append(seen);
        QTimer::singleShot(0, menu, &QMenu::close);
        return false;
    }

private:
    QPointer<QLineEdit> box_;
    QList<SeenMenu> seen_;
};
