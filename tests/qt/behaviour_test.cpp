// What every front end must do with its form (tests/form/behaviours.tsv),
// Form1 driven through its native window as a user would. One row per
// behaviour of the table, each run by the check named after its id; a
// behaviour without one fails, a gap of the table for qt, or for
// qt.<Qt's platform plugin>, skips it with the table's reason.

#include "behaviours.h"
#include "box_watcher.h"
#include "menu_watcher.h"
#include "shell.h"
#include "Unit3.h"
#include "time_factor.h"
#include "window_fixture.h"

#include "calculation/number_text.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QSignalSpy>
#include <QtTest>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace {

// The three boxes' texts, and what the form then shows: the height in Edit4,
// or the error box's message.
struct Entry {
    const char* name;
    const char* width;
    const char* profile;
    const char* diameter;
    const char* shows;
};

// A text that is no number, or a calculation that cannot finish.
constexpr Entry kBadEntries[] = {
    {"width not a number", "abc", "55", "16", "'abc' is not a valid floating point value."},
    {"diameter not a number", "205", "55", "16 дюймов",
     "'16 дюймов' is not a valid floating point value."},
    {"markup stays text", "<b>x</b>", "55", "16",
     "'<b>x</b>' is not a valid floating point value."},
    {"overflow", "1E3000", "1E3000", "16", "Floating point overflow."},
    {"height beyond 64 bits", "1E20", "100", "16", "Invalid floating point operation."},
    // Two boxes wrong: each box's text reaches the calculation as its own.
    {"width and profile wrong: the width is named", "abc", "xyz", "16",
     "'abc' is not a valid floating point value."},
    {"width and diameter wrong: the diameter is named", "abc", "55", "qq",
     "'qq' is not a valid floating point value."},
};

}  // namespace

class BehaviourTest : public QObject {
    Q_OBJECT

    using Check = void (BehaviourTest::*)();

    testing_support::Behaviours table_;
    std::unique_ptr<TForm1> form_;

    const Ui::TForm1& Ui() { return form_->Controls(); }
    QWindow* Native() { return form_->windowHandle(); }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(Native(), key, modifiers);
    }
    void ClickOn(QWidget* widget, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(Native(), button, modifiers,
                          widget->mapTo(form_.get(), widget->rect().center()));
    }
    void Fill(const QString& width, const QString& profile, const QString& diameter) {
        Ui().Edit1->setText(width);
        Ui().Edit2->setText(profile);
        Ui().Edit3->setText(diameter);
    }
    QWidget* Focused() { return QApplication::focusWidget(); }

    // Runs `check` on each case, each but the first in a window opened anew as
    // init() opens it; stops at the first case that fails, naming it.
    template <typename Case, std::size_t n, typename Run>
    void EachCase(const Case (&cases)[n], Run check) {
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0) {
                form_.reset();
                QVERIFY(window_fixture::OpenMainWindow(form_));
            }
            check(cases[i]);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("in the case \"%1\"").arg(cases[i].name)));
        }
    }

    // The check of each behaviour, named after its id.
    Check CheckOf(std::string_view id) {
        static constexpr struct {
            std::string_view id;
            Check check;
        } kChecks[] = {
            {"click_selects_nothing", &BehaviourTest::click_selects_nothing},
            {"focus_selects_all", &BehaviourTest::focus_selects_all},
            {"enter_in_a_box", &BehaviourTest::enter_in_a_box},
            {"button_keys", &BehaviourTest::button_keys},
            {"wiring", &BehaviourTest::wiring},
            {"result_kept_on_error", &BehaviourTest::result_kept_on_error},
            {"error_box", &BehaviourTest::error_box},
            {"form_font", &BehaviourTest::form_font},
            {"separator_follows_settings", &BehaviourTest::separator_follows_settings},
        };
        for (const auto& entry : kChecks)
            if (entry.id == id) return entry.check;
        return nullptr;
    }

    void click_selects_nothing() {
        // The press itself would undo a selection made on the way in; with
        // Shift held it extends it instead, so only that case sees one.
        const struct {
            const char* name;
            Qt::KeyboardModifiers modifiers;
        } cases[] = {{"left click", {}}, {"left click with Shift", Qt::ShiftModifier}};
        EachCase(cases, [this](const auto& c) {
            QLineEdit* const box = Ui().Edit2;
            box->setText(QStringLiteral("123,45"));
            Ui().Edit1->setFocus();
            ClickOn(box, Qt::LeftButton, c.modifiers);
            QCOMPARE(Focused(), box);
            QCOMPARE(box->selectedText(), QString());
        });
    }

    void focus_selects_all() {
        // By the keyboard, and every other way in but a left click.
        enum class Way { Tab, Backtab, Activation, Program, RightClick };
        const struct {
            const char* name;
            Way way;
        } cases[] = {
            {"Tab", Way::Tab},
            {"Backtab", Way::Backtab},
            {"window activation", Way::Activation},
            {"focus set by the program", Way::Program},
            // Selected before the context menu opens, so Copy copies the number.
            {"right click", Way::RightClick},
        };
        EachCase(cases, [this](const auto& c) {
            QLineEdit* const box = Ui().Edit2;
            box->setText(QStringLiteral("123,45"));
            switch (c.way) {
            case Way::Tab:
                Ui().Edit1->setFocus();
                Press(Qt::Key_Tab);
                break;
            case Way::Backtab:
                Ui().Edit3->setFocus();
                Press(Qt::Key_Backtab);
                break;
            case Way::Activation: {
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
                break;
            }
            case Way::Program:
                box->setFocus(Qt::OtherFocusReason);
                break;
            case Way::RightClick: {
                Ui().Edit1->setFocus();
                MenuWatcher menus(box);
                ClickOn(box, Qt::RightButton);
                QTRY_COMPARE_WITH_TIMEOUT(menus.Seen().size(), 1, test_time::Ms(5000));
                QCOMPARE(menus.Seen()[0].selectedThen, box->text());
                // Where the focus goes once the menu has closed is up to the
                // window system; the selection stays.
                QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), test_time::Ms(5000));
                QCOMPARE(box->selectedText(), box->text());
                return;
            }
            }
            QCOMPARE(Focused(), box);
            QCOMPARE(box->selectedText(), box->text());
        });
    }

    void enter_in_a_box() {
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

    void button_keys() {
        constexpr int kClick = 0;  // a left click on the button, not a key
        const struct {
            const char* name;
            int key;
            Qt::KeyboardModifiers modifiers;
            bool runs;
        } cases[] = {
            {"click", kClick, {}, true},
            {"Return", Qt::Key_Return, {}, true},
            {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
            {"Space", Qt::Key_Space, {}, true},
            {"Shift+Return", Qt::Key_Return, Qt::ShiftModifier, false},
            {"Shift+keypad Enter", Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, false},
            {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, false},
            {"Alt+Return", Qt::Key_Return, Qt::AltModifier, false},
            {"letter", Qt::Key_A, {}, false},
        };
        EachCase(cases, [this](const auto& c) {
            Fill("205", "55", "16");
            Ui().Edit3->setFocus();
            Press(Qt::Key_Tab);
            QCOMPARE(Focused(), Ui().Button1);
            QSignalSpy clicks(Ui().Button1, &QPushButton::clicked);
            if (c.key == kClick)
                ClickOn(Ui().Button1);
            else
                Press(Qt::Key(c.key), c.modifiers);
            QCOMPARE(clicks.count(), c.runs ? 1 : 0);
            QCOMPARE(Ui().Edit4->text(), c.runs ? QStringLiteral("635") : QStringLiteral("0"));
        });
    }

    void wiring() {
        // The width and the profile are one product: no entry tells them apart.
        const Entry cases[] = {
            {"205/55 R16", "205", "55", "16", "635"},
            {"185/65 R10, 496.5 to even", "185", "65", "10", "496"},
        };
        EachCase(cases, [this](const Entry& c) {
            Fill(c.width, c.profile, c.diameter);
            Ui().Edit4->setText(QStringLiteral("typed"));
            BoxWatcher boxes(form_.get());
            ClickOn(Ui().Button1);
            QCOMPARE(Ui().Edit4->text(), QString::fromLatin1(c.shows));
            QCOMPARE(boxes.Seen().size(), 0);
        });
    }

    void result_kept_on_error() {
        EachCase(kBadEntries, [this](const Entry& c) {
            Fill(c.width, c.profile, c.diameter);
            Ui().Edit4->setFocus();
            QTest::keyClicks(Ui().Edit4, QStringLiteral("typed by hand"));
            const QString before = Ui().Edit4->text();
            QCOMPARE(before, QStringLiteral("typed by hand"));
            BoxWatcher boxes(form_.get());
            ClickOn(Ui().Button1);
            QCOMPARE(boxes.Seen().size(), 1);
            QCOMPARE(Ui().Edit4->text(), before);
        });
    }

    void error_box() {
        EachCase(kBadEntries, [this](const Entry& c) {
            const QString message = QString::fromUtf8(c.shows);
            Fill(c.width, c.profile, c.diameter);
            QSignalSpy clicks(Ui().Button1, &QPushButton::clicked);
            BoxWatcher boxes(form_.get());
            // While the box is up, a click on Edit1 with a letter typed, and
            // another click on the button, reach nothing.
            boxes.WhileUp([this] {
                ClickOn(Ui().Edit1);
                Press(Qt::Key_X);
                ClickOn(Ui().Button1);
                Press(Qt::Key_Space);
            });
            ClickOn(Ui().Button1);

            QCOMPARE(boxes.Seen().size(), 1);
            QCOMPARE(clicks.count(), 1);
            QCOMPARE(Ui().Edit1->text(), QString::fromUtf8(c.width));
            const SeenBox& box = boxes.Seen()[0];
            QCOMPARE(box.caption, QStringLiteral(EXPECTED_TITLE));
            QCOMPARE(box.text, message);
            // Drawn and read out as it is: markup stays text.
            QCOMPARE(box.drawnText, message);
            QCOMPARE(box.accessibleText, message);
            QVERIFY(box.alert);
            QVERIFY(box.stopIcon);
            QCOMPARE(box.standardButtons, QDialogButtonBox::StandardButtons(QDialogButtonBox::Ok));
            QCOMPARE(box.buttonCount, 1);
            QVERIFY(box.okHasFocus);
            QVERIFY(box.labelWhole);
            QCOMPARE(box.parent, form_.get());
            QVERIFY(box.modal);
            QVERIFY2(!box.ownerTopmost, "the main window stays topmost over its box");

            // After OK: on top again, active, the focus back on the button.
            QVERIFY(Native()->flags().testFlag(Qt::WindowStaysOnTopHint));
            QVERIFY(QTest::qWaitForWindowActive(form_.get(), test_time::Ms(5000)));
            QCOMPARE(QApplication::activeWindow(), form_.get());
            QCOMPARE(Focused(), Ui().Button1);
            // The window goes on as before.
            Fill("205", "55", "16");
            Press(Qt::Key_Space);
            QCOMPARE(Ui().Edit4->text(), QStringLiteral("635"));
            QCOMPARE(boxes.Seen().size(), 1);
        });
    }

    void form_font() {
        // The form's face where it is installed, else the desktop's sans-serif.
        const QString face = QStringLiteral("MS Sans Serif");
        QFont sans(QStringLiteral("sans-serif"));
        sans.setStyleHint(QFont::SansSerif);
        const QString expected = QFontDatabase::hasFamily(face) ? face : QFontInfo(sans).family();
        for (const QWidget* widget : form_->findChildren<QWidget*>()) {
            const QFontInfo used(widget->font());
            const QString what = widget->objectName() + ": " + used.family();
            QVERIFY2(used.pixelSize() == 11,
                     qPrintable(what + QStringLiteral(", %1 px").arg(used.pixelSize())));
            QVERIFY2(used.family() == expected, qPrintable(what + ", not " + expected));
            QVERIFY2(!used.bold(), qPrintable(what));
            QVERIFY2(!used.italic(), qPrintable(what));
        }
    }

    void separator_follows_settings() {
        // The test runs with LC_ALL=ru_RU.UTF-8 (tests/qt/CMakeLists.txt),
        // whose separator is a comma. Read at start-up:
        calculation::SetDecimalSeparator("#");
        shell::PrepareCalculation();
        QCOMPARE(calculation::DecimalSeparator(), std::string(","));
        QCOMPARE(calculation::RealToText(calculation::TextToReal("2,5")), std::string("2,5"));

        // And again when the application hears of a change; sent to another
        // object, the event means nothing to the shell.
        calculation::SetDecimalSeparator("#");
        QEvent elsewhere(QEvent::LocaleChange);
        QObject other;
        QCoreApplication::sendEvent(&other, &elsewhere);
        QCOMPARE(calculation::DecimalSeparator(), std::string("#"));
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
        QCOMPARE(calculation::DecimalSeparator(), std::string(","));

        // The form's boxes read with it: 16,5 × 25.6 + 2 × 205 × 55 / 100.
        Fill("205", "55", "16,5");
        BoxWatcher boxes(form_.get());
        ClickOn(Ui().Button1);
        QCOMPARE(boxes.Seen().size(), 0);
        QCOMPARE(Ui().Edit4->text(), QStringLiteral("648"));
    }

private Q_SLOTS:
    void initTestCase() {
        try {
            table_ = testing_support::ReadBehaviours(TYREHEIGHT_BEHAVIOURS);
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
        window_fixture::SetUpApplication();
    }

    void init() { QVERIFY(window_fixture::OpenMainWindow(form_)); }

    void cleanup() { form_.reset(); }

    void behaviour_data() {
        QTest::addColumn<QByteArray>("id");
        for (const testing_support::Behaviour& behaviour : table_.behaviours)
            QTest::newRow(behaviour.id.c_str()) << QByteArray::fromStdString(behaviour.id);
    }
    void behaviour() {
        QFETCH(QByteArray, id);
        const testing_support::Gap* const gap =
            table_.GapFor(id.toStdString(), "qt", QGuiApplication::platformName().toStdString());
        if (gap) QSKIP(gap->why.c_str());
        const Check check = CheckOf(id.toStdString());
        if (!check) QFAIL(qPrintable("no Qt check of the behaviour " + id));
        (this->*check)();
    }
};

QTEST_MAIN(BehaviourTest)
#include "behaviour_test.moc"
