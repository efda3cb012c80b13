#include "shell.h"

#include "Unit3.h"
#include "icon.h"
#include "error_box.h"
#include "placement.h"

#include "rules/dispatch.h"
#include "rules/error_text.h"
#include "rules/separator.h"
#include "rules/title.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QLibrary>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QThreadPool>
#include <QTranslator>

#include <exception>

#include <xcb/xcb.h>

namespace shell {
namespace {

QString& TitleStorage() {
    static QString title;
    return title;
}

QPointer<QWidget>& MainWindowStorage() {
    static QPointer<QWidget> window;
    return window;
}

QWidget* MainWindow() { return MainWindowStorage().data(); }

std::u16string SystemDecimalPoint() { return QLocale::system().decimalPoint().toStdU16String(); }

// Re-reads the separator when the application hears that the locale changed.
class LocaleWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::LocaleChange)
            Dispatch([] { rules::UseDecimalPoint(SystemDecimalPoint()); });
        return false;
    }
};

// Applies PlatformOverride to this process; must run before QApplication.
void ChooseWindowSystem() {
    const auto platform =
        PlatformOverride([](const char* name) { return qgetenv(name); }, XServerAnswers);
    if (platform) qputenv("QT_QPA_PLATFORM", *platform);
}

void LoadQtTranslations(QApplication& app) {
    // Qt's own texts are English: for an English or C desktop there is no
    // file to look for.
    const QStringList languages = QLocale::system().uiLanguages();
    if (languages.isEmpty() || languages.first() == QLatin1String("C") ||
        languages.first().startsWith(QLatin1String("en")))
        return;
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

void ShowError(const std::exception& error) {
    ShowErrorBox(ApplicationTitle(), QString::fromStdU16String(rules::ErrorBoxText(error)),
                 MainWindow());
}

}  // namespace

std::optional<QByteArray>
PlatformOverride(const std::function<QByteArray(const char*)>& env,
                 const std::function<bool(const QByteArray& display)>& xServerAnswers) {
    if (!env("QT_QPA_PLATFORM").isEmpty()) return std::nullopt;
    const bool wayland = !env("WAYLAND_DISPLAY").isEmpty() || env("XDG_SESSION_TYPE") == "wayland";
    if (!wayland) return std::nullopt;
    const QByteArray display = env("DISPLAY");
    if (!display.isEmpty() && xServerAnswers(display))
        // Wayland stays as the fallback should Qt's X11 platform fail after all.
        return QByteArray("xcb;wayland");
    return QByteArray("wayland");
}

bool XServerAnswers(const QByteArray& display) {
    // libxcb is loaded here, on a Wayland session, and not linked: a library
    // the program links is loaded at every start, and placed before Qt's own
    // in the order the loader searches for each of their symbols.
    QLibrary xcb(QStringLiteral("xcb"), 1);
    const auto connect = reinterpret_cast<decltype(&xcb_connect)>(xcb.resolve("xcb_connect"));
    const auto hasError = reinterpret_cast<decltype(&xcb_connection_has_error)>(
        xcb.resolve("xcb_connection_has_error"));
    const auto disconnect =
        reinterpret_cast<decltype(&xcb_disconnect)>(xcb.resolve("xcb_disconnect"));
    if (connect == nullptr || hasError == nullptr || disconnect == nullptr) return false;
    // A failed connect still returns a connection object, in an error state.
    xcb_connection_t* const connection = connect(display.constData(), nullptr);
    const bool answers = hasError(connection) == 0;
    disconnect(connection);
    return answers;
}

std::string SeparatorOf(const QLocale& locale) {
    return rules::SeparatorOf(locale.decimalPoint().toStdU16String());
}

void PrepareCalculation() { rules::PrepareCalculation(SystemDecimalPoint()); }

QString TitleFromPath(const QString& path) {
    const auto lower = [](std::u16string_view text) {
        return QStringView(text).toString().toLower().toStdU16String();
    };
    return QString::fromStdU16String(
        rules::TitleFromPath(path.toStdU16String(), rules::kPosixSeparators, lower));
}

const QString& ApplicationTitle() { return TitleStorage(); }

void SetUpApplication(QApplication& app) {
    LoadQtTranslations(app);
    TitleStorage() = TitleFromPath(QCoreApplication::applicationFilePath());
    app.setWindowIcon(art::ApplicationIcon());
    // Matches the windows to the desktop entry. No display name: Qt would
    // append it to every caption.
    QGuiApplication::setDesktopFileName(QStringLiteral(TYREHEIGHT_APP_ID));
    app.installEventFilter(new LocaleWatcher(&app));
    // The program hands Qt's global pool no work of its own. Qt's painter
    // splits a fill of more than about a hundred scan lines over the pool
    // (the tab page's frame is one) and would start a thread for each part:
    // four here, with stacks and malloc arenas of some 28 KiB each before
    // the first paint, for lines one thread fills in microseconds.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

std::unique_ptr<TForm1> CreateMainWindow() {
    auto form = std::make_unique<TForm1>(Dispatch);
    MainWindowStorage() = form.get();
    PlaceCentred(*form, Dispatch);
    return form;
}

void Dispatch(const rules::Handler& handler) noexcept { rules::Dispatch(handler, ShowError); }

int Run(int argc, char** argv) {
    ChooseWindowSystem();
    PrepareCalculation();
    QApplication app(argc, argv);
    SetUpApplication(app);
    const std::unique_ptr<TForm1> form = CreateMainWindow();
    form->show();
    QApplication::exec();
    return 0;
}

}  // namespace shell
