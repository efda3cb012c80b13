// Form1 as data: every control's class, place, size, text and alignment,
// the window's own properties, the texts whole in the font used, the art and
// the accessible names. The font itself is a behaviour (behaviour_test).

#include "picture.h"
#include "expected_about.h"
#include "expected_form.h"
#include "Unit3.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QTabBar>
#include <QtTest>

#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Both alignments are plain ints because the controls table carries them in an int column. That
// lets kNotALabel share the column: -1 has every bit set, which no label in the form uses.
constexpr int kLeftTop = Qt::AlignLeft | Qt::AlignTop;
constexpr int kCentreTop = Qt::AlignHCenter | Qt::AlignTop;
constexpr int kNotALabel = -1;

// The shared objects this process has mapped whose path contains `part`.
QStringList MappedLibraries(const QString& part) {
    // Files under /proc report a size of 0, but readAll() still returns the text because it reads
    // on until the data ends.
    QFile maps(QStringLiteral("/proc/self/maps"));
    // A failed open gives a list with one entry, not an empty one, so a test that expects no
    // libraries fails here instead of passing with nothing checked.
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("(no /proc/self/maps)")};
    QStringList found;
    for (const QString& line : QString::fromLocal8Bit(maps.readAll()).split(u'\n')) {
        // The path is the last field of a maps line. A line ending in "  /usr/lib/libx.so" gives
        // "/usr/lib/libx.so"; an anonymous mapping gives an empty string and a region such as
        // [heap] gives its label, and the ".so" test below drops both.
        const QString path = line.section(u' ', -1);
        // A library is usually mapped in several segments, each on its own line. Without the
        // duplicate check the size of the list would count segments, not libraries.
        if (path.contains(part) && path.contains(QLatin1String(".so")) && !found.contains(path))
            found << path;
    }
    return found;
}

using testing_support::ExpectedControl;

// tests/form/expected_form.tsv, the about page's parts filled as the build sets them.
std::vector<ExpectedControl> ReadExpectedForm() {
    // Parts 1, 2 and 3 give "1-2.3": a dash after the major number and a dot after the minor.
    const QString version = QStringLiteral("%1-%2.%3")
                                .arg(EXPECTED_VERSION_MAJOR)
                                .arg(EXPECTED_VERSION_MINOR)
                                .arg(EXPECTED_VERSION_PATCH);
    // The first string of each pair is the name of a part in the table, the second the text put in
    // its place. An exception from the reader passes through here to initTestCase, which turns it
    // into a failure.
    return testing_support::ReadExpectedForm(TYREHEIGHT_EXPECTED_FORM,
                                             {{"version", version.toStdString()},
                                              {"author", EXPECTED_ABOUT_AUTHOR},
                                              {"place", EXPECTED_ABOUT_PLACE},
                                              {"email", EXPECTED_ABOUT_EMAIL}});
}

// The Qt class each of the form's classes is built as.
QString QtClassOf(const std::string& kind) {
    // Labels and images share QLabel, so both can be found and read as labels. A kind not listed
    // comes back under its own name, so controls() fails on the class name and shows which kind
    // has no mapping.
    if (kind == "TPageControl") return QStringLiteral("QTabWidget");
    if (kind == "TLabel" || kind == "TImage") return QStringLiteral("QLabel");
    if (kind == "TEdit") return QStringLiteral("QLineEdit");
    if (kind == "TButton") return QStringLiteral("QPushButton");
    return QString::fromStdString(kind);
}

// Decodes UTF-8, which the Cyrillic texts need.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// A widget that is no label, edit or button, such as the tab widget, gives a null string. That
// compares equal to an empty text, so its row in the table has to leave the text empty.
QString ShownText(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    return {};
}

}  // namespace

// initTestCase reads the table once; init then opens a new form for each test function and each
// data row, and cleanup destroys it, so a page switched or a box filled by one test doesn't reach
// the next. Qt Test calls a _data function before init, so those functions may use expected_ but
// not form_. Tests run in the order they are declared, and the plugin test depends on that.
class FormTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form_;
    // Not changed after initTestCase, so references from Expected() stay valid. The order of the
    // table is kept, and pages() takes it as the order of the tabs.
    std::vector<ExpectedControl> expected_;

    // Looks the name up from the front, so the first of two equal names would win. An unknown name
    // throws, since there is no control a reference could stand for.
    const ExpectedControl& Expected(const std::string& name) const {
        for (const ExpectedControl& control : expected_)
            if (control.name == name) return control;
        throw std::out_of_range("no " + name + " in the expected form");
    }

    // The search goes through the whole tree, so controls on pages not shown are found too. The
    // result is null when no widget has the name.
    QWidget* Control(const QString& name) { return form_->findChild<QWidget*>(name); }

private Q_SLOTS:
    void initTestCase() {
        try {
            expected_ = ReadExpectedForm();
        } catch (const std::exception& error) {
            // When initTestCase fails, Qt Test runs none of the test functions, so none of them
            // meets an empty table.
            QFAIL(error.what());
        }
        window_fixture::SetUpApplication();
    }

    // If the window does not open, the failure recorded here keeps the test function from running,
    // so the tests can use form_ without checking it.
    void init() { QVERIFY(window_fixture::OpenMainWindow(form_)); }

    void cleanup() { form_.reset(); }

    // First, before any test reads an image: the shown window has loaded no
    // image or icon plugin and no SVG library; the about page loads the JPEG
    // plugin and no other.
    void imagePluginsLoadOnlyWithThePicture() {
        // Waiting for the window to be exposed puts the work done while showing it ahead of the
        // lists read below. Read earlier, they could be empty only because nothing had been shown
        // yet.
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        QCOMPARE(MappedLibraries(QStringLiteral("/imageformats/")), QStringList());
        QCOMPARE(MappedLibraries(QStringLiteral("/iconengines/")), QStringList());
        QCOMPARE(MappedLibraries(QStringLiteral("libQt6Svg")), QStringList());
        // Index 2 is the about page. The image plugin list is empty before this switch and must
        // hold one entry after it, so the picture has to be loaded by going to the page and not at
        // start.
        form_->Controls().PageControl1->setCurrentIndex(2);
        QVERIFY(!form_->Controls().Image1->pixmap().isNull());
        const QStringList plugins = MappedLibraries(QStringLiteral("/imageformats/"));
        // QCOMPARE leaves the test on a mismatch, so plugins[0] below exists.
        QCOMPARE(plugins.size(), 1);
        QVERIFY2(plugins[0].contains(QLatin1String("jpeg")), qPrintable(plugins[0]));
    }

    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("parentName");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        for (const ExpectedControl& c : expected_) {
            if (c.kind == "TForm1" || c.kind == "TTabSheet") continue;  // window() and pages()
            // An align value other than "left" or "centre", an empty one included, becomes
            // kNotALabel, and controls() then skips its label checks.
            const int alignment = c.align == "left"     ? kLeftTop
                                  : c.align == "centre" ? kCentreTop
                                                        : kNotALabel;
            // The row is tagged with the control's name, so a failure names the control. The
            // values must follow the order and the types of the columns above.
            QTest::newRow(c.name.c_str())
                << Q(c.name) << QtClassOf(c.kind) << Q(c.parent)
                << QRect(c.left, c.top, c.width, c.height) << Q(c.text) << alignment;
        }
    }
    void controls() {
        QFETCH(QString, name);
        QFETCH(QString, className);
        QFETCH(QString, parentName);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QWidget* const control = Control(name);
        QVERIFY2(control, qPrintable(name));
        // className() gives the most derived class that has Q_OBJECT, so a subclass of QLabel that
        // declares it would not pass as QLabel.
        QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
        QCOMPARE(control->parentWidget()->objectName(), parentName);
        // geometry() is relative to the parent checked just above, so left and top in the table
        // are offsets within that parent, not within the window.
        QCOMPARE(control->geometry(), geometry);
        QCOMPARE(ShownText(control), text);
        // The cast below relies on the table giving an alignment to label rows only.
        if (alignment != kNotALabel) {
            const auto* label = qobject_cast<QLabel*>(control);
            QCOMPARE(int(label->alignment()), alignment);
            QVERIFY(!label->wordWrap());
            // QLabel starts with AutoText, which may take a text for markup; PlainText shows its
            // characters as they are. A label without text is let off.
            if (!text.isEmpty()) QCOMPARE(label->textFormat(), Qt::PlainText);
        }
    }

    void everyControlIsNamedInTheTable() {
        // Nothing but the listed controls, the pages and Qt's own parts of the tab widget.
        QStringList named;
        const QTabBar* const strip = form_->Controls().PageControl1->tabBar();
        for (const QWidget* widget : form_->findChildren<QWidget*>()) {
            // isAncestorOf() is false for the strip itself, hence the separate comparison; it
            // covers the scroll buttons inside the strip. The stacked widget is QTabWidget's own
            // holder of the pages. Skipping it does not skip the pages, because findChildren()
            // lists the whole tree.
            if (widget == strip || strip->isAncestorOf(widget) ||
                widget->objectName() == "qt_tabwidget_stackedwidget")
                continue;
            named << widget->objectName();
        }
        // Sorting both lists removes the difference between tree order and table order. Duplicates
        // still count, and a widget without a name shows up as an empty string.
        named.sort();
        QStringList expected;
        // The form is left out because findChildren() does not return the object it is called on.
        // The pages stay in.
        for (const ExpectedControl& control : expected_)
            if (control.kind != "TForm1") expected << Q(control.name);
        expected.sort();
        QCOMPARE(named, expected);
    }

    void versionComesFromTheProject() {
        const QString version = QStringLiteral("ВЕРСИЯ %1-%2.%3")
                                    .arg(EXPECTED_VERSION_MAJOR)
                                    .arg(EXPECTED_VERSION_MINOR)
                                    .arg(EXPECTED_VERSION_PATCH);
        // Parts 1, 2 and 3 must show as "ВЕРСИЯ 1-2.3". The expected text is built from the
        // build's numbers and not from the table.
        QCOMPARE(form_->Controls().Label5->text(), version);
    }

    void window() {
        const ExpectedControl& window = Expected("Form1");
        const QSize size(window.width, window.height);
        QCOMPARE(form_->objectName(), Q(window.name));
        QCOMPARE(form_->windowTitle(), Q(window.text));
        QCOMPARE(form_->size(), size);
        QCOMPARE(form_->minimumSize(), size);
        QCOMPARE(form_->maximumSize(), size);
        QVERIFY(form_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The widget and its native window keep separate flags, and the native window's are the
        // ones the platform acts on, so both are checked.
        QVERIFY(form_->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        // With the minimum equal to the maximum, the request for 600x400 is clamped back to the
        // fixed size.
        form_->resize(600, 400);
        QCOMPARE(form_->size(), size);
    }

    void pages() {
        QTabWidget* const tabs = form_->Controls().PageControl1;
        QCOMPARE(tabs->tabPosition(), QTabWidget::North);
        QStringList names, captions;
        for (const ExpectedControl& control : expected_)
            if (control.kind == "TTabSheet") {
                names << Q(control.name);
                captions << Q(control.text);
            }
        // Fixes the count first: with no pages in the table and none in the widget, the loop below
        // would check nothing and pass.
        QCOMPARE(names.size(), 3);
        QCOMPARE(tabs->count(), names.size());
        QCOMPARE(tabs->currentIndex(), 0);
        for (int i = 0; i < names.size(); ++i) {
            // Only the current page of a tab widget is visible, so each page is made current
            // before its visibility and its area are checked.
            tabs->setCurrentIndex(i);
            QWidget* const page = tabs->widget(i);
            QCOMPARE(page->objectName(), names[i]);
            QCOMPARE(tabs->tabText(i), captions[i]);
            QVERIFY(page->isVisible());
            // The page, as Qt's style sizes it, holds every control whole.
            for (const QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                QVERIFY2(page->rect().contains(child->geometry()), qPrintable(child->objectName()));
        }
    }

    void editBoxesAndButton() {
        for (QLineEdit* edit : {form_->Controls().Edit1, form_->Controls().Edit2,
                                form_->Controls().Edit3, form_->Controls().Edit4}) {
            QCOMPARE(edit->maxLength(), std::numeric_limits<int>::max());
            QVERIFY(!edit->isReadOnly());
            QVERIFY(!edit->validator());
            QCOMPARE(edit->inputMask(), QString());
            // Past Qt's default limit of 32767 nothing is cut.
            const QString pasted(100000, u'8');
            edit->clear();
            // insert() adds at the cursor to what the box holds, hence the clear() before it, and
            // it obeys the length limit. With the default limit the comparison would find 32767
            // characters instead of 100000.
            edit->insert(pasted);
            QCOMPARE(edit->text(), pasted);
        }
        QPushButton* const button = form_->Controls().Button1;
        // In a QDialog a default or auto-default button also answers Enter pressed in another
        // control; here both properties must be off.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
        QVERIFY(button->shortcut().isEmpty());
        // An ampersand in a button's text marks a mnemonic, which Qt also turns into a shortcut,
        // so the text and the shortcut are both checked.
        QVERIFY(!button->text().contains(u'&'));
    }

    void noLabelTextIsCut() {
        // The labels clip, so each text must fit its label in the font used.
        for (const QLabel* label : form_->findChildren<QLabel*>()) {
            if (label->text().isEmpty()) continue;
            const QFontMetrics metrics(label->font());
            const QString text = label->text();
            const QRect ink = metrics.boundingRect(text);
            const QString what = label->objectName() + ": " + text;
            // The advance is how far the pen moves and the ink is what gets painted. Slanted or
            // overhanging letters can make either the wider one, so both must fit.
            QVERIFY2(metrics.horizontalAdvance(text) <= label->width(), qPrintable(what));
            QVERIFY2(ink.width() <= label->width(), qPrintable(what));
            // Drawn from the top: the ink lies between the label's top and bottom edges.
            QVERIFY2(metrics.ascent() + ink.top() >= 0, qPrintable(what));
            // The ink rectangle is measured from the baseline, with negative values above it, and
            // adding the ascent turns it into label rows. With an ascent of 12, ink from -9 to 2
            // covers rows 3 to 14. bottom() is the last row itself, so a label 15 high is just
            // enough, hence the strict comparison.
            QVERIFY2(metrics.ascent() + ink.bottom() < label->height(), qPrintable(what));
        }
    }

    void artLoads() {
        const QImage icon(QStringLiteral(TYREHEIGHT_ICON_PICTURE));
        QCOMPARE(icon.size(), QSize(32, 32));
        // colorCount() is 0 for an image without a palette, so the first half demands an indexed
        // picture and the second limits its palette.
        QVERIFY(icon.colorCount() > 0 && icon.colorCount() <= 16);
        const QImage picture(QString::fromLatin1(art::kPicturePath));
        QCOMPARE(picture.size(), QSize(130, 130));
    }

    // A 32-pixel slot shows the 32x32 picture itself; every other size,
    // scaled screens' 32-pixel slots included, is the SVG as Qt draws it.
    void iconAtEverySize_data() {
        QTest::addColumn<bool>("application");
        QTest::addColumn<int>("size");
        QTest::addColumn<qreal>("scale");
        // Eleven rows for each of the two icons: eight sizes at scale 1 and three scaled ones.
        for (const bool application : {false, true}) {
            const char* const which = application ? "application" : "window";
            for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
                QTest::addRow("%s %d px", which, size) << application << size << 1.0;
            QTest::addRow("%s 32 px at scale 2", which) << application << 32 << 2.0;
            QTest::addRow("%s 16 px at scale 2", which) << application << 16 << 2.0;
            QTest::addRow("%s 32 px at scale 1.5", which) << application << 32 << 1.5;
        }
    }
    void iconAtEverySize() {
        QFETCH(bool, application);
        QFETCH(int, size);
        QFETCH(qreal, scale);
        const QIcon icon = application ? QApplication::windowIcon() : form_->windowIcon();
        // Comparing QImages with == needs the same pixel format on both sides, so all three images
        // are converted to one format first.
        const QImage shown = icon.pixmap(QSize(size, size), scale)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Device pixels: 32 at scale 1.5 is 48, and 16 at scale 2 is 32.
        const int pixels = qRound(size * scale);
        QCOMPARE(shown.size(), QSize(pixels, pixels));
        const QImage picture = QImage(QStringLiteral(TYREHEIGHT_ICON_PICTURE))
                                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImageReader reader(QStringLiteral(TYREHEIGHT_ICON_DRAWING));
        // Set before read(), so the SVG is drawn at this size and not drawn at its own size and
        // then scaled as a bitmap.
        reader.setScaledSize(QSize(pixels, pixels));
        const QImage drawing = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // A file that did not load gives a null image; it is reported here and not as a difference
        // in pixels.
        QVERIFY(!picture.isNull() && !drawing.isNull());
        // The scale matters as well as the size: 32 at scale 2 is 64 device pixels and belongs to
        // the last branch. Among the rows above, only 16 px at scale 2 reaches the middle one.
        if (size == 32 && scale == 1.0) {
            QVERIFY(shown == picture);
        } else if (pixels == 32) {
            // 16 px at scale 2: Qt 6.4 hands out the picture (32 device
            // pixels), Qt 6.8 draws the SVG at 32 pixels; both are sharp.
            QVERIFY(shown == picture || shown == drawing);
        } else {
            QVERIFY(shown == drawing);
        }
    }

    void pictureDrawnAtItsSizeFromTheCorner() {
        form_->Controls().PageControl1->setCurrentIndex(2);
        QLabel* const image = form_->Controls().Image1;
        QCOMPARE(image->pixmap().size(), QSize(130, 130));
        QVERIFY(!image->hasScaledContents());
        const QImage shown = image->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture =
            QImage(QString::fromLatin1(art::kPicturePath)).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(129, 129));
        // The label is one pixel smaller than the picture each way, so its last row and column are
        // cut off. Comparing with the top left 129x129 part rules out a centred or a scaled
        // picture. The sizes hold at a device pixel ratio of 1.
        QCOMPARE(shown, picture.copy(0, 0, 129, 129));
    }

    void accessibleNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("accessibleName");
        QTest::addColumn<int>("role");
        QTest::newRow("Edit1") << "Edit1"
                               << "ШИРИНА ПОКРЫШКИ" << int(QAccessible::EditableText);
        QTest::newRow("Edit2") << "Edit2"
                               << "ВЫСОТА ПРОФИЛЯ" << int(QAccessible::EditableText);
        QTest::newRow("Edit3") << "Edit3"
                               << "ПОСАДОЧНЫЙ ДИАМЕТР" << int(QAccessible::EditableText);
        QTest::newRow("Edit4") << "Edit4"
                               << "ВЫСОТА ПОКРЫШКИ" << int(QAccessible::EditableText);
        QTest::newRow("Button1") << "Button1"
                                 << "РАССЧИТАТЬ" << int(QAccessible::Button);
    }
    void accessibleNames() {
        QFETCH(QString, name);
        QFETCH(QString, accessibleName);
        QFETCH(int, role);
        // Qt keeps and owns the interface, so it is not deleted here.
        QAccessibleInterface* const iface = QAccessible::queryAccessibleInterface(Control(name));
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), accessibleName);
        QCOMPARE(int(iface->role()), role);
    }

    void pageTabsAreAccessible() {
        QAccessibleInterface* const bar =
            QAccessible::queryAccessibleInterface(form_->Controls().PageControl1->tabBar());
        QVERIFY(bar);
        QStringList tabs;
        // The children of a tab bar's interface include its scroll buttons as well as its tabs, so
        // the role picks out the tabs.
        for (int i = 0; i < bar->childCount(); ++i)
            if (bar->child(i)->role() == QAccessible::PageTab)
                tabs << bar->child(i)->text(QAccessible::Name);
        // The outer parentheses keep the commas in the braces from being read as further macro
        // arguments.
        QCOMPARE(tabs, (QStringList{"ПРОГРАММА", "ПОМОЩЬ", "О ПРОГРАММЕ"}));
    }

    void pagesSwitchFromTheKeyboard() {
        QTabWidget* const tabs = form_->Controls().PageControl1;
        form_->Controls().Edit1->setText(QStringLiteral("205"));
        form_->Controls().Edit1->setFocus();
        // The keys go to the native window, so Qt routes them as it does real key presses, to
        // whichever widget has the focus after each switch.
        QWindow* const native = form_->windowHandle();
        struct Step {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int page;
        };
        // Each step starts on the page the one before it reached: 0, 1, 2, 0, 2, 1, 0. Both
        // directions wrap round at the ends. Shift with Tab arrives as Key_Backtab, so that is the
        // key sent.
        const Step steps[] = {
            {Qt::Key_Tab, Qt::ControlModifier, 1},
            {Qt::Key_PageDown, Qt::ControlModifier, 2},
            {Qt::Key_Tab, Qt::ControlModifier, 0},
            {Qt::Key_PageUp, Qt::ControlModifier, 2},
            {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
            {Qt::Key_PageUp, Qt::ControlModifier, 0},
        };
        for (const Step& step : steps) {
            QTest::keyClick(native, step.key, step.modifiers);
            QCOMPARE(tabs->currentIndex(), step.page);
        }
        // Switching pages changes nothing else.
        QCOMPARE(form_->Controls().Edit1->text(), QStringLiteral("205"));
    }
};

QTEST_MAIN(FormTest)
#include "form_test.moc"
