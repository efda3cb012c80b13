// The error box on a small screen under a real X server and window manager
// (run by tests/e2e/in-x-session.sh at 800x600 and 640x480): after the window
// manager has framed and placed it, the box with its frame and its OK button
// lie on the screen and its text is wrapped within its label.

#include "error_box.h"
#include "shell.h"
#include "Unit3.h"
#include "time_factor.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <memory>

namespace {

// A snapshot of plain values, taken while the box is open, because the test reads it after the box
// has closed. The false and empty defaults remain when the OK button is not found, so the checks
// on the button then fail.
struct SettledBox {
    bool settled = false;  // framed, and not moved or resized for a while
    QRect screen;
    QRect frame;
    QRect okButton;  // global
    bool okInside = false;
    bool labelWhole = false;
    qreal textWidth = 0;
    int labelWidth = 0;
    QString text;
};

// Waits for the box to be framed and to hold still, records it, presses OK.
class SettleWatcher : public QObject {
public:
    // The test reads Seen() straight after clicking the button, so the box must be handled while
    // click() is still running. The filter on the application notices the box being shown, and
    // timers then measure and close it from the box's own event loop.
    SettleWatcher() { qApp->installEventFilter(this); }
    ~SettleWatcher() override { qApp->removeEventFilter(this); }
    const QList<SettledBox>& Seen() const { return seen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<shell::ErrorBox*>(watched);
        // One box is followed at a time; a further Show while it is watched does not restart the
        // count.
        if (box && event->type() == QEvent::Show && !watching_) {
            watching_ = box;
            still_ = 0;
            // An empty rectangle matches no real frame, so the first poll cannot count as one
            // without change.
            last_ = QRect();
            clock_.start();
            QTimer::singleShot(kPollMs, this, [this] { Poll(); });
        }
        // The event goes on to the box, which still has to handle being shown.
        return false;
    }

private:
    // 300 ms without a change after the frame is known; 10 s at most.
    static constexpr int kPollMs = 50;
    // The first poll only records the frame, so a box framed from the start needs seven polls,
    // about 350 ms, to count as settled.
    static constexpr int kStillPolls = 6;
    static constexpr int kGiveUpMs = 10000;

    void Poll() {
        // The pointer becomes null by itself if the box is destroyed, so a timer that fires later
        // finds nothing to do.
        if (!watching_) return;
        shell::ErrorBox& box = *watching_;
        // The margins are all zero until the window manager has put its frame round the window; a
        // position read before that may still change.
        const bool framed = box.windowHandle() && !box.windowHandle()->frameMargins().isNull();
        const QRect now = box.frameGeometry();
        // Any move or resize, or a missing frame, sets the count back to 0, so the quiet polls
        // have to follow one another.
        still_ = framed && now == last_ ? still_ + 1 : 0;
        last_ = now;
        // A box that doesn't settle is still recorded and closed once the time is up, with settled
        // false. The test then fails on that instead of waiting for ever.
        if (still_ < kStillPolls && clock_.elapsed() < test_time::Ms(kGiveUpMs)) {
            QTimer::singleShot(kPollMs, this, [this] { Poll(); });
            return;
        }
        SettledBox seen;
        seen.settled = still_ >= kStillPolls;
        seen.screen = box.screen()->geometry();
        seen.frame = now;
        seen.text = box.text();
        if (QAbstractButton* ok = box.Buttons()->button(QDialogButtonBox::Ok)) {
            // The button is placed twice: in global coordinates to compare with the screen, and
            // below in the box's own to show that the box does not cut it off.
            seen.okButton = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            seen.okInside = ok->isVisible() &&
                            box.rect().contains(QRect(ok->mapTo(&box, QPoint(0, 0)), ok->size()));
        }
        const shell::MessageText& message = *box.Message();
        seen.labelWidth = message.contentsRect().width();
        seen.textWidth = message.DrawnWidth();
        // The label is whole if the text, wrapped at the label's present width, needs no more
        // height than the label has, and the label itself lies within the box.
        seen.labelWhole = message.isVisible() &&
                          message.heightForWidth(message.width()) <= message.height() &&
                          box.rect().contains(message.geometry());
        seen_.append(seen);
        // Cleared before the click, so a box that opens as a result of it would be watched in its
        // turn.
        watching_ = nullptr;
        // The box must be closed in either case, or the click that opened it in the test would not
        // return.
        if (QAbstractButton* ok = box.Buttons()->button(QDialogButtonBox::Ok))
            ok->click();
        else
            box.reject();
    }

    QPointer<shell::ErrorBox> watching_;
    QRect last_;
    int still_ = 0;
    QElapsedTimer clock_;
    QList<SettledBox> seen_;
};

}  // namespace

class SmallScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form_;

private Q_SLOTS:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        const QByteArray expected = qgetenv("EXPECTED_SCREEN");
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        // With EXPECTED_SCREEN set to "800x600" the primary screen must be exactly that. A larger
        // screen would let the box pass without being tight, and an unset variable reads as empty
        // and fails here.
        QCOMPARE(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()),
                 QString::fromLatin1(expected));
        window_fixture::SetUpApplication();
    }

    void init() { QVERIFY(window_fixture::OpenMainWindow(form_)); }

    void cleanup() { form_.reset(); }

    void boxLiesOnTheScreen_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("shortened");
        QTest::newRow("100 000 letters") << QString(100000, u'x') << true;
        QTest::newRow("100 000 digits, then a letter") << QString(99999, u'9') + u'x' << true;
        // Five characters repeated 20000 times, 100000 like the rows above, but with spaces where
        // lines can break. The rows above offer no such place.
        QTest::newRow("a long run of words")
            << QString(QStringLiteral("шина ")).repeated(20000) << true;
        // The opposite case: a short entry must be quoted in full, without an ellipsis.
        QTest::newRow("one short word") << QStringLiteral("abc") << false;
    }
    void boxLiesOnTheScreen() {
        QFETCH(QString, entry);
        QFETCH(bool, shortened);
        // Pasted, as a user would bring in a text this long.
        QApplication::clipboard()->setText(entry);
        form_->Controls().Edit1->setFocus();
        QTest::keyClick(form_->Controls().Edit1, Qt::Key_V, Qt::ControlModifier);
        // Shows that the whole text arrived. If the paste had failed or been cut, the box would be
        // tested with a shorter entry than the row names.
        QCOMPARE(form_->Controls().Edit1->text().size(), entry.size());

        // Has to exist before the click. click() returns after the watcher has closed the box, so
        // the record is there on the next line.
        SettleWatcher boxes;
        form_->Controls().Button1->click();
        QCOMPARE(boxes.Seen().size(), 1);
        const SettledBox& box = boxes.Seen()[0];
        const auto where = [&box] {
            return qPrintable(QStringLiteral("frame %1,%2 %3x%4, OK %5,%6 %7x%8 on %9x%10")
                                  .arg(box.frame.x())
                                  .arg(box.frame.y())
                                  .arg(box.frame.width())
                                  .arg(box.frame.height())
                                  .arg(box.okButton.x())
                                  .arg(box.okButton.y())
                                  .arg(box.okButton.width())
                                  .arg(box.okButton.height())
                                  .arg(box.screen.width())
                                  .arg(box.screen.height()));
        };
        // Checked first, because the positions below mean little for a box that was still moving
        // or had no frame.
        QVERIFY2(box.settled, where());
        QVERIFY2(box.screen.contains(box.frame), where());
        QVERIFY2(box.okInside, where());
        QVERIFY2(box.screen.contains(box.okButton), where());
        QVERIFY(box.labelWhole);
        QVERIFY2(box.textWidth <= box.labelWidth,
                 qPrintable(QStringLiteral("text %1 px wide in a label of %2 px")
                                .arg(box.textWidth)
                                .arg(box.labelWidth)));
        // U+2026 is the ellipsis. It must be there in the rows marked as shortened and absent in
        // the others.
        QCOMPARE(box.text.contains(QChar(0x2026)), shortened);
        // At least the first 50 characters of the entry must be kept after the opening quote;
        // "abc" has three, so min() asks for just those. With the ending checked below, the cut
        // can only fall inside the quoted entry: the short row reads "'abc' is not a valid
        // floating point value."
        QVERIFY(box.text.startsWith("'" + entry.first(std::min<qsizetype>(entry.size(), 50))));
        QVERIFY(box.text.endsWith("' is not a valid floating point value."));
    }
};

QTEST_MAIN(SmallScreenTest)
#include "small_screen_test.moc"
