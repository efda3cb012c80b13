// The shell's rules as tables, and the separator read at start and on a
// locale change.

#include "box_watcher.h"
#include "shell.h"

#include "calculation/errors.h"
#include "calculation/number_text.h"

#include <QHash>
#include <QLocale>
#include <QtTest>

#include <stdexcept>

using Env = QHash<QByteArray, QByteArray>;
// The alias is needed here: the comma inside QHash<QByteArray, QByteArray> would split the macro's
// argument in two. The declaration lets Env be a column type in platformChoice_data.
Q_DECLARE_METATYPE(Env)

class ShellTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the other slots. The later tests expect "," from the system
    // locale, so a wrong environment fails here first with a clear cause.
    void initTestCase() {
        shell::SetUpApplication(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        // The test runs with LC_ALL=ru_RU.UTF-8 (tests/ui/CMakeLists.txt).
        QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
    }

    // Together the rows fix the rule: take what follows the last slash, cut it at its first dot,
    // keep the first character as it is and put the rest in lower case. "TyreHeight.tar.GZ" gives
    // "Tyreheight", and ".HIDDEN" gives an empty title because nothing stands before its dot.
    void titleRule_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("old-style name") << "/usr/bin/PROGRAM.EXE" << "Program";
        QTest::newRow("plain") << "/usr/bin/tyreheight" << "tyreheight";
        QTest::newRow("several dots") << "/opt/TyreHeight.tar.GZ" << "Tyreheight";
        QTest::newRow("dots in folders only") << "/opt/my.app/bin/CALC" << "Calc";
        QTest::newRow("trailing dot") << "/opt/NAME." << "Name";
        QTest::newRow("cyrillic") << "/home/u/РАСЧЕТ ВЫСОТЫ.EXE" << "Расчет высоты";
        QTest::newRow("first kept as it is") << "/x/pROGRAM" << "program";
        QTest::newRow("latin-1 capitals") << "/x/ÄRGER.bin" << "Ärger";
        // U+1D400 takes two UTF-16 units, so the kept first character is a whole surrogate pair
        // and lower case starts after it, at "BC".
        QTest::newRow("first outside the BMP") << QString::fromUtf8("/x/\U0001D400BC.sh")
                                               << QString::fromUtf8("\U0001D400bc");
        QTest::newRow("no folder") << "Prog.Exe" << "Prog";
        QTest::newRow("starts with a dot") << "/x/.HIDDEN" << "";
    }
    void titleRule() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(shell::TitleFromPath(path), title);
    }

    void applicationObject() {
        // The title comes from the executable, the desktop id from the build.
        QCOMPARE(shell::ApplicationTitle(), QStringLiteral("shell_test"));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral(EXPECTED_APP_ID));
        QVERIFY(QApplication::windowIcon().availableSizes().contains(QSize(32, 32)));
    }

    // The rows fit a comparison on the last character's code: above 46 a full stop is added, at 46
    // or below the message stays as it is. That is why "a/" (47) becomes "a/." while "a-" (45) and
    // a closing quote (39) do not change. An empty message stays empty.
    void fullStopRule_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("letter") << "Floating point overflow" << "Floating point overflow.";
        QTest::newRow("apostrophe, 39") << "'x' is 'y'" << "'x' is 'y'";
        QTest::newRow("digit") << "code 7" << "code 7.";
        QTest::newRow("slash, 47") << "a/" << "a/.";
        QTest::newRow("full stop, 46") << "done." << "done.";
        QTest::newRow("hyphen, 45") << "a-" << "a-";
        QTest::newRow("exclamation") << "stop!" << "stop!";
        QTest::newRow("parenthesis") << "(see above)" << "(see above)";
        QTest::newRow("space") << "trailing " << "trailing ";
        QTest::newRow("cyrillic") << "Ошибка" << "Ошибка.";
    }
    void fullStopRule() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(shell::WithFullStop(message), shown);
    }

    // The bound counts UTF-16 units and includes the ellipsis. Of the units left beside it the
    // head gets the larger half: bound 10 leaves 9, so 5 in front and 4 behind, while bound 7
    // gives 3 and 3.
    void shortening_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("bound");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << "abcdef" << qsizetype(10) << "abcdef";
        QTest::newRow("at the bound") << "abcdefghij" << qsizetype(10) << "abcdefghij";
        QTest::newRow("one over") << "abcdefghijk" << qsizetype(10) << "abcde…hijk";
        QTest::newRow("far over") << QString(1000, u'x') + "END" << qsizetype(7) << "xxx…END";
        // U+1D400 is a surrogate pair; neither half may be left alone.
        QTest::newRow("pair whole in the head, half in the tail")
            << QString::fromUtf8("ab\U0001D400cdef\U0001D400gh") << qsizetype(8)
            << QString::fromUtf8("ab\U0001D400…gh");
        // Here the fourth unit of the head is the first half of the pair. It is dropped, which
        // leaves "abc", the ellipsis and "hij".
        QTest::newRow("pair split at the head's end")
            << QString::fromUtf8("abc\U0001D400defghij") << qsizetype(8) << "abc…hij";
    }
    void shortening() {
        QFETCH(QString, text);
        QFETCH(qsizetype, bound);
        QFETCH(QString, shown);
        const QString result = shell::ShortenedInMiddle(text, bound);
        QCOMPARE(result, shown);
        // At most, not exactly: a dropped surrogate half makes the result one unit shorter than
        // the bound.
        QVERIFY(result.size() <= bound);
    }

    void boxTextKeepsShortMessagesWhole() {
        // The 40 makes the shown text just fit: an opening quote, the sevens, the x, 37 characters
        // from the closing quote to "value" and the added full stop come to exactly
        // kMaxShownLength. One more character would bring in the ellipsis.
        const QString quoted(shell::kMaxShownLength - 40, u'7');
        std::string message = "'";
        message += quoted.toStdString();
        message += "x' is not a valid floating point value";
        const calculation::EConvertError error(message);
        const QString expected = "'" + quoted + "x' is not a valid floating point value.";
        QVERIFY(expected.size() <= shell::kMaxShownLength);
        QCOMPARE(shell::ErrorBoxText(error), expected);
        QCOMPARE(shell::ErrorBoxText(std::runtime_error("Unknown exception")),
                 QStringLiteral("Unknown exception."));
        QCOMPARE(shell::ErrorBoxText(calculation::EOverflow()),
                 QStringLiteral("Floating point overflow."));
    }

    // The entry has 5008 characters and the message 5046. Both ends must survive the cut, so that
    // the user sees how the entry begins and ends as well as the reason and its full stop.
    void boxTextShortensLongMessagesInTheMiddle() {
        const std::string entry = "BEGIN" + std::string(5000, '5') + "END";
        std::string message = "'";
        message += entry;
        message += "' is not a valid floating point value";
        const calculation::EConvertError error(message);
        const QString text = shell::ErrorBoxText(error);
        QCOMPARE(text.size(), shell::kMaxShownLength);
        QVERIFY(text.startsWith("'BEGIN555"));
        QVERIFY(text.endsWith("555END' is not a valid floating point value."));
        QCOMPARE(text.count(QChar(0x2026)), 1);
        // The exception itself is not touched.
        QCOMPARE(error.Message().size(), entry.size() + 38);
    }

    // The window is centred on the rectangle around all monitors, with halves rounded down: (1920
    // - 443) / 2 = 738 and (1080 - 198) / 2 = 441. If part of the window would then lie on no
    // monitor, it is centred on the primary one instead.
    void centredPlace_data() {
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QList<QRect>>("monitors");
        QTest::addColumn<int>("primary");
        QTest::addColumn<QPoint>("place");
        const QSize window(443, 198);
        QTest::newRow("one monitor")
            << window << QList<QRect>{{0, 0, 1920, 1080}} << 0 << QPoint(738, 441);
        QTest::newRow("second monitor to the right, straddles the seam")
            << window << QList<QRect>{{0, 0, 1280, 1024}, {1280, 0, 1280, 1024}} << 0
            << QPoint(1058, 413);
        QTest::newRow("primary on the right")
            << window << QList<QRect>{{0, 0, 1280, 1024}, {1280, 0, 1280, 1024}} << 1
            << QPoint(1058, 413);
        // The desktop's own origin counts: -1280 + (2560 - 443) / 2 = -222.
        QTest::newRow("desktop starting left of the primary")
            << window << QList<QRect>{{-1280, 0, 1280, 1024}, {0, 0, 1280, 1024}} << 1
            << QPoint(-222, 413);
        QTest::newRow("desktop starting above the primary")
            << window << QList<QRect>{{0, 0, 1280, 1024}, {0, -1024, 1280, 1024}} << 0
            << QPoint(418, -99);
        QTest::newRow("monitors of different heights")
            << window << QList<QRect>{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}} << 0
            << QPoint(1378, 441);
        // Centred on the 3840 x 2160 desktop the window would start at (1698, 981), over the
        // meeting corners of two diagonal monitors, with two of its own corners on neither. The
        // primary's centre is 1920 + 738 and 1080 + 441.
        QTest::newRow("centre off every monitor: primary's centre instead")
            << window << QList<QRect>{{0, 0, 1920, 1080}, {1920, 1080, 1920, 1080}} << 1
            << QPoint(2658, 1521);
        // The desktop's centre would put the window at (1058, 413), so it would end at y = 611,
        // below the second monitor's 600 rows.
        QTest::newRow("centre partly off: primary's centre instead")
            << window << QList<QRect>{{0, 0, 1280, 1024}, {1280, 0, 1280, 600}} << 0
            << QPoint(418, 413);
        // Centring would give (-540, -60); the place is held at the desktop's top left corner so
        // that the window's own corner stays visible.
        QTest::newRow("window larger than the desktop")
            << QSize(3000, 1200) << QList<QRect>{{0, 0, 1920, 1080}} << 0 << QPoint(0, 0);
    }
    void centredPlace() {
        QFETCH(QSize, outer);
        QFETCH(QList<QRect>, monitors);
        QFETCH(int, primary);
        QFETCH(QPoint, place);
        QCOMPARE(shell::CentredPlace(outer, monitors, monitors[primary]), place);
    }

    // An override is expected when three things hold together: a Wayland session, shown by either
    // variable, a DISPLAY for XWayland, and no QT_QPA_PLATFORM from the user. Qt tries the names
    // in "xcb;wayland" in order, so Wayland remains the fallback.
    void platformChoice_data() {
        QTest::addColumn<Env>("env");
        QTest::addColumn<QByteArray>("platform");  // empty: leave Qt's choice
        QTest::newRow("X11 session") << Env{{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}
                                     << QByteArray();
        QTest::newRow("Wayland with XWayland")
            << Env{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}
            << QByteArray("xcb;wayland");
        QTest::newRow("Wayland session type only, XWayland")
            << Env{{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":1"}}
            << QByteArray("xcb;wayland");
        QTest::newRow("Wayland without XWayland")
            << Env{{"WAYLAND_DISPLAY", "wayland-0"}} << QByteArray();
        QTest::newRow("user chose Wayland")
            << Env{{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"},
                   {"DISPLAY", ":0"}}
            << QByteArray();
        QTest::newRow("user chose offscreen")
            << Env{{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_SESSION_TYPE", "wayland"},
                   {"DISPLAY", ":0"}}
            << QByteArray();
        QTest::newRow("nothing at all") << Env{} << QByteArray();
    }
    void platformChoice() {
        QFETCH(Env, env);
        QFETCH(QByteArray, platform);
        // The lookup is passed in, so the rows need not change the process environment. A name
        // missing from the table reads as an empty array.
        const auto chosen = shell::PlatformOverride(
            [&env](const char* name) { return env.value(QByteArray(name)); });
        QCOMPARE(chosen.value_or(QByteArray()), platform);
    }

    void separatorOfLocale_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("separator");
        QTest::newRow("C") << QLocale::c() << ".";
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << ".";
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << ",";
        QTest::newRow("ru_RU") << QLocale(QLocale::Russian, QLocale::Russia) << ",";
        // U+066B is outside ASCII and takes two bytes in UTF-8, so this row shows that a separator
        // can be longer than one char.
        QTest::newRow("fa_IR") << QLocale(QLocale::Persian, QLocale::Iran) << "\u066B";
    }
    void separatorOfLocale() {
        QFETCH(QLocale, locale);
        QFETCH(QString, separator);
        QCOMPARE(QString::fromStdString(shell::SeparatorOf(locale)), separator);
    }

    void startUpReadsTheSeparator() {
        // "#" is the separator of none of the locales used here, so finding "," afterwards proves
        // that the call replaced it. The separator is state shared by the whole process, which is
        // why each test that relies on it sets it first.
        calculation::SetDecimalSeparator("#");
        shell::PrepareCalculation();
        QCOMPARE(calculation::DecimalSeparator(), std::string(","));
        QCOMPARE(calculation::RealToText(calculation::TextToReal("2,5")), std::string("2,5"));
    }

    void localeChangeReadsTheSeparatorAgain() {
        calculation::SetDecimalSeparator("#");
        // Sent to another object the event means nothing to the shell.
        QEvent elsewhere(QEvent::LocaleChange);
        QObject other;
        // sendEvent delivers before it returns, so the separator can be checked on the next line
        // without running an event loop.
        QCoreApplication::sendEvent(&other, &elsewhere);
        QCOMPARE(calculation::DecimalSeparator(), std::string("#"));

        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
        QCOMPARE(calculation::DecimalSeparator(), std::string(","));
    }

    // The watcher is created before the first Dispatch and its list keeps growing, so the sizes 0,
    // 1 and 2 show that a handler that returns normally opens no box and each throw opens exactly
    // one. An exception that got out of Dispatch would fail the test.
    void dispatchShowsWhatLeavesTheHandlerOnce() {
        BoxWatcher watcher(nullptr);
        int ran = 0;
        shell::Dispatch([&ran] { ++ran; });
        QCOMPARE(ran, 1);
        QCOMPARE(watcher.Seen().size(), 0);

        shell::Dispatch([] { throw calculation::EInvalidOp(); });
        QCOMPARE(watcher.Seen().size(), 1);
        QCOMPARE(watcher.Seen()[0].text, QStringLiteral("Invalid floating point operation."));
        QCOMPARE(watcher.Seen()[0].caption, QStringLiteral("shell_test"));

        // An int has no message to show and is not a std::exception, so this covers the fallback
        // text.
        shell::Dispatch([] { throw 42; });
        QCOMPARE(watcher.Seen().size(), 2);
        QCOMPARE(watcher.Seen()[1].text, QStringLiteral("Unknown exception."));
    }
};

// Supplies main and creates the application object that initTestCase casts to QApplication. The
// moc output is included below because a Q_OBJECT class defined in a .cpp file needs its
// meta-object code in the same translation unit.
QTEST_MAIN(ShellTest)
#include "shell_test.moc"
