// What the shell adds to the rules: Qt's lower-casing and locale, the
// application object, the separator of a locale and the dispatch boundary.
// The rules themselves are tested in tests/rules; the separator read at start
// and on a settings change is a behaviour (behaviour_test).

#include "box_watcher.h"
#include "shell.h"

#include "calculation/errors.h"

#include <QHash>
#include <QLocale>
#include <QtTest>

#include <stdexcept>

using Env = QHash<QByteArray, QByteArray>;
// Lets Env be the type of a column in a data table. It has to stand outside any namespace or class
// and before the first use of the type there.
Q_DECLARE_METATYPE(Env)

class ShellTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The cast result is dereferenced at once, so the application object must be a
        // QApplication, which QTEST_MAIN creates when the test is built with Qt Widgets. This runs
        // once, before the tests that read the title, the desktop id and the icon.
        shell::SetUpApplication(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    }

    // The rows expect the directory and ".EXE" to go, the first letter to stay a capital and the
    // rest to become small. A space does not begin a new capital: "РАСЧЕТ ВЫСОТЫ.EXE" gives
    // "Расчет высоты".
    void titleRule_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        // Qt's lower-casing reaches past ASCII; "/" is the only separator.
        QTest::newRow("old-style name") << "/usr/bin/PROGRAM.EXE"
                                        << "Program";
        QTest::newRow("cyrillic") << "/home/u/РАСЧЕТ ВЫСОТЫ.EXE"
                                  << "Расчет высоты";
        // In C++ source "\\" is one backslash, so the file name is A\B.EXE. Were the backslash a
        // separator, the title would be "B" and not "A\b".
        QTest::newRow("backslash is part of the name") << "/x/A\\B.EXE"
                                                       << "A\\b";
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
        QVERIFY(!QApplication::windowIcon().isNull());
    }

    // The rows expect this order of decisions. A QT_QPA_PLATFORM set by the user ends the matter.
    // Otherwise WAYLAND_DISPLAY or a session type of "wayland" marks a Wayland session; without
    // either, Qt's choice stands and no display is probed. In a Wayland session DISPLAY is probed
    // if it is set: an answer gives "xcb;wayland", and no answer or no DISPLAY gives "wayland".
    void platformChoice_data() {
        QTest::addColumn<Env>("env");
        QTest::addColumn<bool>("xAnswers");        // what the X server probe finds
        QTest::addColumn<QByteArray>("asked");     // the display probed; empty: none
        QTest::addColumn<QByteArray>("platform");  // empty: leave Qt's choice
        QTest::newRow("X11 session") << Env{{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}} << true
                                     << QByteArray() << QByteArray();
        QTest::newRow("X11 session, server gone: Qt says so itself")
            << Env{{"DISPLAY", ":0"}} << false << QByteArray() << QByteArray();
        // Qt tries the platforms in such a list from left to right, so wayland is still there if
        // xcb fails to start.
        QTest::newRow("Wayland with XWayland")
            << Env{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}} << true << QByteArray(":0")
            << QByteArray("xcb;wayland");
        QTest::newRow("Wayland session type only, XWayland")
            << Env{{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":1"}} << true << QByteArray(":1")
            << QByteArray("xcb;wayland");
        QTest::newRow("Wayland, DISPLAY names no server")
            << Env{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":7"}} << false << QByteArray(":7")
            << QByteArray("wayland");
        // The host and the screen number must reach the probe unchanged.
        QTest::newRow("Wayland session type only, DISPLAY names no server")
            << Env{{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", "host:3.0"}} << false
            << QByteArray("host:3.0") << QByteArray("wayland");
        // The probe would answer here, but without DISPLAY there is nothing to ask. A choice of
        // xcb in this row would mean the answer was used without a display.
        QTest::newRow("Wayland without XWayland") << Env{{"WAYLAND_DISPLAY", "wayland-0"}} << true
                                                  << QByteArray() << QByteArray("wayland");
        QTest::newRow("Wayland session type only, no DISPLAY")
            << Env{{"XDG_SESSION_TYPE", "wayland"}} << true << QByteArray()
            << QByteArray("wayland");
        QTest::newRow("user chose Wayland") << Env{{"QT_QPA_PLATFORM", "wayland"},
                                                   {"WAYLAND_DISPLAY", "wayland-0"},
                                                   {"DISPLAY", ":0"}}
                                            << true << QByteArray() << QByteArray();
        QTest::newRow("user chose offscreen") << Env{{"QT_QPA_PLATFORM", "offscreen"},
                                                     {"XDG_SESSION_TYPE", "wayland"},
                                                     {"DISPLAY", ":0"}}
                                              << false << QByteArray() << QByteArray();
        QTest::newRow("nothing at all") << Env{} << true << QByteArray() << QByteArray();
    }
    void platformChoice() {
        QFETCH(Env, env);
        QFETCH(bool, xAnswers);
        QFETCH(QByteArray, asked);
        QFETCH(QByteArray, platform);
        QByteArrayList probed;
        // The environment and the probe are passed in as functions, so the rows depend neither on
        // the session the test runs in nor on an X server. A variable missing from env reads as an
        // empty array, the same as one set to nothing.
        const auto chosen = shell::PlatformOverride(
            [&env](const char* name) { return env.value(QByteArray(name)); },
            [&](const QByteArray& display) {
                probed.append(display);
                return xAnswers;
            });
        // No override comes back as an empty optional, which value_or() turns into the empty array
        // the table uses for it.
        QCOMPARE(chosen.value_or(QByteArray()), platform);
        // Comparing the whole list also catches a second probe: for ":0" it must be exactly one
        // entry, ":0".
        QCOMPARE(probed, asked.isEmpty() ? QByteArrayList() : QByteArrayList{asked});
    }

    void xServerProbe() {
        // No X server listens on a display this high, nor on a malformed name.
        QVERIFY(!shell::XServerAnswers(":65000"));
        QVERIFY(!shell::XServerAnswers("no display"));
    }

    void separatorOfLocale_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("separator");
        QTest::newRow("C") << QLocale::c() << ".";
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << ".";
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << ",";
        QTest::newRow("ru_RU") << QLocale(QLocale::Russian, QLocale::Russia) << ",";
        // This separator is a single character but two bytes in UTF-8, so it needs a string and
        // would not fit in a char.
        QTest::newRow("fa_IR") << QLocale(QLocale::Persian, QLocale::Iran) << "\u066B";
    }
    void separatorOfLocale() {
        QFETCH(QLocale, locale);
        QFETCH(QString, separator);
        QCOMPARE(QString::fromStdString(shell::SeparatorOf(locale)), separator);
    }

    void dispatchShowsWhatLeavesTheHandlerOnce() {
        // Created before the first Dispatch(), so no box can open unrecorded. Its list keeps
        // growing, so the sizes expected below are running totals: 0, 1, 2.
        BoxWatcher watcher(nullptr);
        int ran = 0;
        shell::Dispatch([&ran] { ++ran; });
        QCOMPARE(ran, 1);
        QCOMPARE(watcher.Seen().size(), 0);

        // Dispatch() must catch the exception itself: one that got through would end the test
        // here. The message is the exception's own and the caption is the application's title.
        shell::Dispatch([] { throw calculation::EInvalidOp(); });
        QCOMPARE(watcher.Seen().size(), 1);
        QCOMPARE(watcher.Seen()[0].text, QStringLiteral("Invalid floating point operation."));
        QCOMPARE(watcher.Seen()[0].caption, QStringLiteral("shell_test"));

        // An int carries no message and is not a std::exception, so it needs a catch for
        // everything else and gets the general text.
        shell::Dispatch([] { throw 42; });
        QCOMPARE(watcher.Seen().size(), 2);
        QCOMPARE(watcher.Seen()[1].text, QStringLiteral("Unknown exception."));
    }
};

QTEST_MAIN(ShellTest)
#include "shell_test.moc"
