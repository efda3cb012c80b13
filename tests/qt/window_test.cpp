// Form1 driven through its native window as a user would: where it opens,
// the focus's way through it, and the error box of a huge entry. What every
// front end must do is in behaviour_test.

#include "box_watcher.h"
#include "shell.h"
#include "Unit3.h"
#include "time_factor.h"
#include "window_fixture.h"

#include "rules/error_text.h"

#include <QElapsedTimer>
#include <QTabBar>
#include <QtTest>

#include <memory>

// init opens a new window for each test function and data row and cleanup destroys it, so no text
// or focus carries over from one to the next. The application itself is set up once.
class WindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form_;

    const Ui::TForm1& Ui() { return form_->Controls(); }
    // Keys and clicks sent here are routed by Qt to the focused widget or the one under the
    // pointer, as real input is. The handle exists once the window has been shown, which init sees
    // to.
    QWindow* Native() { return form_->windowHandle(); }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(Native(), key, modifiers);
    }
    void ClickOn(QWidget* widget) {
        QTest::mouseClick(Native(), Qt::LeftButton, {},
                          widget->mapTo(form_.get(), widget->rect().center()));
    }
    QWidget* Focused() { return QApplication::focusWidget(); }

private Q_SLOTS:
    void initTestCase() { window_fixture::SetUpApplication(); }

    void init() { QVERIFY(window_fixture::OpenMainWindow(form_)); }

    void cleanup() { form_.reset(); }

    void opensCentredFrameIncluded() {
        const QRect screen = form_->screen()->geometry();
        // Polled, since the window manager may add the frame or move the window after it has
        // become active. The tolerance of 2 covers integer rounding of the two centres: one pixel
        // on each axis, or two on one.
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
        const QList<QWidget*> order{Ui().Edit1,   Ui().Edit2, Ui().Edit3,
                                    Ui().Button1, Ui().Edit4, Ui().PageControl1->tabBar()};
        // Six Tabs go full circle and end on the tab strip where the focus began, so the Backtab
        // after the loop also tests the step back across the wrap, to Edit4.
        for (QWidget* next : order) {
            Press(Qt::Key_Tab);
            QCOMPARE(Focused(), next);
        }
        Press(Qt::Key_Backtab);
        QCOMPARE(Focused(), Ui().Edit4);
    }

    void hugeEntryBoxOpensAtOnceAndFits_data() {
        QTest::addColumn<QString>("entry");
        // Both entries are 10,485,760 characters long. The first is wrong from its first
        // character, the second only at its last, so a reader that stops at the first bad
        // character still has to pass all the digits.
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
        // A QLineEdit holds at most 32767 characters by default and cuts the rest, so this proves
        // the huge entry really reached the field.
        QCOMPARE(Ui().Edit1->text().size(), entry.size());
        // The window shows the entry before the user can click.
        typing.restart();
        // repaint() paints before it returns, so this cost is measured here and does not count
        // towards the box's time below.
        form_->repaint();
        qInfo("painting the window took %lld ms", qlonglong(typing.elapsed()));

        BoxWatcher boxes(form_.get());
        ClickOn(Ui().Button1);
        QCOMPARE(boxes.Seen().size(), 1);
        const SeenBox& box = boxes.Seen()[0];
        qInfo("the box showed %lld ms and painted %lld ms after the click, frame %dx%d",
              box.shownAfterMs, box.paintedAfterMs, box.frame.width(), box.frame.height());
        // The lower bound rejects a negative time, which the upper one alone would let through.
        QVERIFY2(box.paintedAfterMs >= 0 && box.paintedAfterMs < test_time::Ms(1000),
                 "the error box is slow to appear");
        QVERIFY(box.screen.contains(box.frame));
        QVERIFY(box.labelWhole);
        QVERIFY(box.text.size() <= qsizetype(rules::kMaxShownLength));
        // The message is far over the limit, so its middle is missing; 50 characters of the entry
        // must survive at each end, next to the quotes.
        QVERIFY(box.text.startsWith("'" + entry.first(50)));
        QVERIFY(box.text.endsWith(entry.last(50) + "' is not a valid floating point value."));
        QCOMPARE(Ui().Edit4->text(), QStringLiteral("0"));
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
