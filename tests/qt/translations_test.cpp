// Qt's own texts in the language of the system locale, the program's own
// unchanged: run once with LC_ALL=ru_RU.UTF-8 and once with LC_ALL=C.

#include "error_box.h"
#include "menu_watcher.h"
#include "shell.h"
#include "Unit3.h"
#include "time_factor.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// editMenu is compared as a whole list with the actions MenuWatcher recorded, so their number and
// order count, as do the & before the shortcut letter and the key text after the tab.
struct Expected {
    QStringList editMenu;
    QString ok;
};

// As Debian 12's qt6-translations-l10n has them. Qt's Russian catalogue
// translates the standard button "OK" as "OK", in Latin letters, so the
// button reads the same in both.
const Expected kRussian{
    {QStringLiteral("&Отменить действие\tCtrl+Z"), QStringLiteral("&Повторить действие\tCtrl+Y"),
     QString(), QStringLiteral("&Вырезать\tCtrl+X"), QStringLiteral("&Копировать\tCtrl+C"),
     QStringLiteral("В&ставить\tCtrl+V"), QStringLiteral("Удалить"), QString(),
     QStringLiteral("Выделить всё\tCtrl+A")},
    QStringLiteral("OK"),
};
const Expected kEnglish{
    {QStringLiteral("&Undo\tCtrl+Z"), QStringLiteral("&Redo\tCtrl+Y"), QString(),
     QStringLiteral("Cu&t\tCtrl+X"), QStringLiteral("&Copy\tCtrl+C"),
     QStringLiteral("&Paste\tCtrl+V"), QStringLiteral("Delete"), QString(),
     QStringLiteral("Select All\tCtrl+A")},
    QStringLiteral("OK"),
};

}  // namespace

class TranslationsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form_;
    // Null until initTestCase has chosen one of the two constants. The test functions dereference
    // it unchecked: Qt Test does not run them when initTestCase has failed.
    const Expected* expected_ = nullptr;

private Q_SLOTS:
    void initTestCase() {
        const QString locale = QLocale::system().name();
        // name() gives language and territory without the encoding, so LC_ALL=ru_RU.UTF-8 arrives
        // here as "ru_RU".
        if (locale == QLatin1String("ru_RU"))
            expected_ = &kRussian;
        else if (locale == QLatin1String("C"))
            expected_ = &kEnglish;
        QVERIFY2(expected_, qPrintable("run with LC_ALL=ru_RU.UTF-8 or C, not " + locale));
        window_fixture::SetUpApplication();
        QVERIFY(window_fixture::OpenMainWindow(form_));
    }

    void cleanupTestCase() { form_.reset(); }

    void editContextMenu() {
        QLineEdit* const box = form_->Controls().Edit3;
        MenuWatcher menus;
        // The click goes to the native window, and Qt finds the widget under it, so the field's
        // centre has to be given in the window's coordinates.
        QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {},
                          box->mapTo(form_.get(), box->rect().center()));
        // The menu may open after mouseClick has returned, so its arrival is polled for. A timeout
        // leaves the function here, which keeps Seen()[0] below from reading an empty list.
        QTRY_COMPARE_WITH_TIMEOUT(menus.Seen().size(), 1, test_time::Ms(5000));
        QCOMPARE(menus.Seen()[0].actions, expected_->editMenu);
    }

    void errorBox() {
        form_->Controls().Edit1->setText(QStringLiteral("abc"));
        QString ok;
        QString text;
        QString caption;
        // In place before the click, because the box is shown during it. The texts are copied out
        // and compared afterwards: a QCOMPARE inside the lambda would return from the lambda only,
        // and the test would go on.
        BoxInspector inspect([&](shell::ErrorBox& box) {
            ok = box.Buttons()->button(QDialogButtonBox::Ok)->text();
            text = box.text();
            caption = box.windowTitle();
        });
        form_->Controls().Button1->click();
        QVERIFY(inspect.Ran());
        QCOMPARE(ok, expected_->ok);
        // The program's own texts are not Qt's.
        QCOMPARE(text, QStringLiteral("'abc' is not a valid floating point value."));
        QCOMPARE(caption, QStringLiteral("translations_test"));
        QCOMPARE(form_->windowTitle(), QStringLiteral("РАСЧЕТ ВЫСОТЫ ПОКРЫШКИ"));
    }

private:
    // Runs `look` on the first message box once it is shown, then presses OK.
    class BoxInspector : public QObject {
    public:
        explicit BoxInspector(std::function<void(shell::ErrorBox&)> look) : look_(std::move(look)) {
            qApp->installEventFilter(this);
        }
        ~BoxInspector() override { qApp->removeEventFilter(this); }
        bool Ran() const { return ran_; }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            auto* box = qobject_cast<shell::ErrorBox*>(watched);
            // ran_ is set at the first Show, so a box shown again, or a second one, is not
            // inspected.
            if (box && event->type() == QEvent::Show && !ran_) {
                ran_ = true;
                // The zero timer puts the look off until the Show event has been handled and the
                // box's event loop runs. With the box as its context, the call is dropped if the
                // box is destroyed first.
                QTimer::singleShot(0, box, [this, box] {
                    look_(*box);
                    // Closes the box; without it the click in errorBox would not return.
                    box->Buttons()->button(QDialogButtonBox::Ok)->click();
                });
            }
            // False passes the event on; true would keep the box from receiving its own events.
            return false;
        }

    private:
        std::function<void(shell::ErrorBox&)> look_;
        bool ran_ = false;
    };
};

QTEST_MAIN(TranslationsTest)
#include "translations_test.moc"
