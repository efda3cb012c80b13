// Form1 driven through its native window as a user would: focus, keys,
// clicks, and the error box the real ShowError puts up.

#include "box_watcher.h"
#include "menu_watcher.h"
#include "shell.h"
#include "Unit3.h"
#include "time_factor.h"
#include "window_fixture.h"

#include "rules/error_text.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTabBar>
#include <QtTest>

#include <memory>

class WindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form_;

    const Ui::TForm1& Ui() { return form_->Controls(); }
    QWindow* Native() { return form_->windowHandle(); }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(Native(), key, modifiers);
    }
    void ClickOn(QWidget* widget) {
        QTest::mouseClick(Native(), Qt::LeftButton, {},
                          widget->mapTo(form_.get(), widget->rect().center()));
    }
    void Fill(const QString& width, const QString& profile, const QString& diameter) {
        Ui().Edit1->setText(width);
        Ui().Edit2->setText(profile);
        Ui().Edit3->setText(diameter);
    }
    QWidget* Focused() { return QApplication::focusWidget(); }

private Q_SLOTS:
    void initTestCase() {
        window_fixture::SetUpApplication();
    }

    void init() {
        QVERIFY(window_fixture::OpenMainWindow(form_));
    }

    void cleanup() { form_.reset(); }

    void opensCentredFrameIncluded() {
        const QRect screen = form_->screen()->geometry();
        QTRY_VERIFY2_WITH_TIMEOUT(
            (form_->frameGeometry().center() - screen.center()).manhattanLength() <= 2,
            qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
                           .arg(form_->frameGeometry().x())
                           .arg(form_->frameGeometry().y())
                           .arg(form_->frameGeometry().width())
                           .arg(form_->frameGeometry().height())
                           .arg(screen.width())
                           .arg(screen.height())),
            test_time::Ms(5000));
    }

    void focusStartsOnTheTabStripThenFollowsTabOrder() {
        QCOMPARE(Focused(), Ui().PageControl1->tabBar());
        const QList<QWidget*> order{Ui().Edit1, Ui().Edit2, Ui().Edit3, Ui().Button1,
                                    Ui().Edit4, Ui().PageControl1->tabBar()};
        for (QWidget* next : order) {
            Press(Qt::Key_Tab);
            QCOMPARE(Focused(), next);
        }
        Press(Qt::Key_Backtab);
        QCOMPARE(Focused(), Ui().Edit4);
    }

    void selectsAllOnFocusButNotOnClick_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("selected");
        QTest::newRow("Tab") << "tab" << true;
        QTest::newRow("Backtab") << "backtab" << true;
        QTest::newRow("window activation") << "activation" << true;
        QTest::newRow("focus set by the program") << "program" << true;
        QTest::newRow("left click") << "click" << false;
        // The press itself would undo a selection made on the way in; with
        // Shift held it extends it instead, so only this row sees one.
        QTest::newRow("left click with Shift") << "shift click" << false;
        // Not a left click: selected before the context menu opens, so Copy
        // copies the number.
        QTest::newRow("right click") << "right click" << true;
    }
    void selectsAllOnFocusButNotOnClick() {
        QFETCH(QString, how);
        QFETCH(bool, selected);
        QLineEdit* const box = Ui().Edit2;
        box->setText(QStringLiteral("123,45"));
        if (how == "tab") {
            Ui().Edit1->setFocus();
            Press(Qt::Key_Tab);
        } else if (how == "backtab") {
            Ui().Edit3->setFocus();
            Press(Qt::Key_Backtab);
        } else if (how == "activation") {
            ClickOn(box);
            QVERIFY(!box->hasSelectedText());
            QWidget other;
            other.resize(100, 100);
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other, test_time::Ms(5000)));
            QVERIFY(!box->hasFocus());
            form_->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form_.get(), test_time::Ms(5000)));
        } else if (how == "program") {
            box->setFocus(Qt::OtherFocusReason);
        } else if (how == "right click") {
            Ui().Edit1->setFocus();
            MenuWatcher menus(box);
            QTest::mouseClick(Native(), Qt::RightButton, {},
                              box->mapTo(form_.get(), box->rect().center()));
            QTRY_COMPARE_WITH_TIMEOUT(menus.Seen().size(), 1, test_time::Ms(5000));
            QCOMPARE(menus.Seen()[0].selectedThen, box->text());
            // Where the focus goes once the menu has closed is up to the
            // window system; the selection stays.
            QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), test_time::Ms(5000));
            QCOMPARE(box->selectedText(), box->text());
            return;
        } else if (how == "shift click") {
            Ui().Edit1->setFocus();
            QTest::mouseClick(Native(), Qt::LeftButton, Qt::ShiftModifier,
                              box->mapTo(form_.get(), box->rect().center()));
        } else {
            Ui().Edit1->setFocus();
            ClickOn(box);
        }
        QCOMPARE(Focused(), box);
        QCOMPARE(box->selectedText(), selected ? box->text() : QString());
    }

    void enterInABoxRunsNothing() {
        Fill("205", "55", "16");
        QSignalSpy clicks(Ui().Button1, &QPushButton::clicked);
        for (QLineEdit* box : {Ui().Edit1, Ui().Edit2, Ui().Edit3, Ui().Edit4}) {
            box->setFocus();
            Press(Qt::Key_Return);
            Press(Qt::Key_Enter, Qt::KeypadModifier);
            QCOMPARE(Focused(), box);
        }
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(Ui().Edit4->text(), QStringLiteral("0"));
    }

    void keysOnTheFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("runs");
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << true;
        QTest::newRow("Shift+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
        QTest::newRow("Shift+keypad Enter") << int(Qt::Key_Enter) << (Qt::ShiftModifier | Qt::KeypadModifier) << false;
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        QTest::newRow("Alt+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::AltModifier) << false;
        QTest::newRow("letter") << int(Qt::Key_A) << Qt::KeyboardModifiers() << false;
    }
    void keysOnTheFocusedButton() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, runs);
        Fill("205", "55", "16");
        Ui().Edit3->setFocus();
        Press(Qt::Key_Tab);
        QCOMPARE(Focused(), Ui().Button1);
        QSignalSpy clicks(Ui().Button1, &QPushButton::clicked);
        Press(Qt::Key(key), modifiers);
        QCOMPARE(clicks.count(), runs ? 1 : 0);
        QCOMPARE(Ui().Edit4->text(), runs ? QStringLiteral("635") : QStringLiteral("0"));
    }

    void goodClickFillsTheResult() {
        Fill("205", "55", "16");
        Ui().Edit4->setText(QStringLiteral("typed"));
        BoxWatcher boxes(form_.get());
        ClickOn(Ui().Button1);
        QCOMPARE(Ui().Edit4->text(), QStringLiteral("635"));
        QCOMPARE(boxes.Seen().size(), 0);
    }

    void badClickShowsOneBoxAndLeavesTheResult_data() {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("diameter");
        QTest::addColumn<QString>("message");
        QTest::newRow("width not a number") << "abc" << "55" << "16"
                                            << "'abc' is not a valid floating point value.";
        QTest::newRow("diameter not a number") << "205" << "55" << "16 дюймов"
                                               << "'16 дюймов' is not a valid floating point value.";
        QTest::newRow("markup stays text") << "<b>x</b>" << "55" << "16"
                                           << "'<b>x</b>' is not a valid floating point value.";
        QTest::newRow("overflow") << "1E3000" << "1E3000" << "16" << "Floating point overflow.";
        QTest::newRow("height beyond 64 bits") << "1E20" << "100" << "16"
                                               << "Invalid floating point operation.";
        // Two boxes wrong: each box's text reaches the calculation as its own.
        QTest::newRow("width and profile wrong: the width is named")
            << "abc" << "xyz" << "16" << "'abc' is not a valid floating point value.";
        QTest::newRow("width and diameter wrong: the diameter is named")
            << "abc" << "55" << "qq" << "'qq' is not a valid floating point value.";
    }
    void badClickShowsOneBoxAndLeavesTheResult() {
        QFETCH(QString, width);
        QFETCH(QString, profile);
        QFETCH(QString, diameter);
        QFETCH(QString, message);
        Fill(width, profile, diameter);
        Ui().Edit4->setFocus();
        QTest::keyClicks(Ui().Edit4, QStringLiteral("typed by hand"));
        const QString before = Ui().Edit4->text();
        QCOMPARE(before, QStringLiteral("typed by hand"));

        BoxWatcher boxes(form_.get());
        ClickOn(Ui().Button1);

        QCOMPARE(boxes.Seen().size(), 1);
        const SeenBox& box = boxes.Seen()[0];
        QCOMPARE(box.caption, QStringLiteral(EXPECTED_TITLE));
        QCOMPARE(box.text, message);
        // Drawn and read out as it is: markup stays text.
        QCOMPARE(box.drawnText, message);
        QCOMPARE(box.accessibleText, message);
        QVERIFY(box.alert);
        QVERIFY(box.stopIcon);
        QCOMPARE(box.standardButtons,
                 QDialogButtonBox::StandardButtons(QDialogButtonBox::Ok));
        QCOMPARE(box.buttonCount, 1);
        QVERIFY(box.okHasFocus);
        QVERIFY(box.labelWhole);
        QCOMPARE(box.parent, form_.get());
        QVERIFY(box.modal);
        QVERIFY2(!box.ownerTopmost, "the main window stays topmost over its box");

        QCOMPARE(Ui().Edit4->text(), before);
        QVERIFY(Native()->flags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(QTest::qWaitForWindowActive(form_.get(), test_time::Ms(5000)));
        QCOMPARE(QApplication::activeWindow(), form_.get());
        // The window goes on as before.
        Fill("205", "55", "16");
        ClickOn(Ui().Button1);
        QCOMPARE(Ui().Edit4->text(), QStringLiteral("635"));
        QCOMPARE(boxes.Seen().size(), 1);
    }

    void hugeEntryBoxOpensAtOnceAndFits_data() {
        QTest::addColumn<QString>("entry");
        const qsizetype size = 10 * 1024 * 1024;
        QTest::newRow("10 MB of letters") << QString(size, u'x');
        QTest::newRow("10 MB of digits, then a letter") << QString(size - 1, u'9') + u'x';
    }
    void hugeEntryBoxOpensAtOnceAndFits() {
        QFETCH(QString, entry);
        QElapsedTimer typing;
        typing.start();
        Ui().Edit1->setText(entry);
        qInfo("setting Edit1 to %lld characters took %lld ms", qlonglong(entry.size()),
              qlonglong(typing.elapsed()));
        QCOMPARE(Ui().Edit1->text().size(), entry.size());
        // The window shows the entry before the user can click.
        typing.restart();
        form_->repaint();
        qInfo("painting the window took %lld ms", qlonglong(typing.elapsed()));

        BoxWatcher boxes(form_.get());
        ClickOn(Ui().Button1);
        QCOMPARE(boxes.Seen().size(), 1);
        const SeenBox& box = boxes.Seen()[0];
        qInfo("the box showed %lld ms and painted %lld ms after the click, frame %dx%d",
              box.shownAfterMs, box.paintedAfterMs, box.frame.width(), box.frame.height());
        QVERIFY2(box.paintedAfterMs >= 0 && box.paintedAfterMs < test_time::Ms(1000),
                 "the error box is slow to appear");
        QVERIFY(box.screen.contains(box.frame));
        QVERIFY(box.labelWhole);
        QVERIFY(box.text.size() <= qsizetype(rules::kMaxShownLength));
        QVERIFY(box.text.startsWith("'" + entry.first(50)));
        QVERIFY(box.text.endsWith(entry.last(50) + "' is not a valid floating point value."));
        QCOMPARE(Ui().Edit4->text(), QStringLiteral("0"));
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
