// A Qt generic plugin for the end-to-end tests, loaded into the unchanged program with
// QT_PLUGIN_PATH=<this build folder> and QT_QPA_GENERIC_PLUGINS=window_probe. Once the
// first top-level window is exposed it writes one line to the file named by
// WINDOW_PROBE_OUT,
//   platform=NAME title=TITLE size=WIDTHxHEIGHT
// and then closes that window the way its close button does, so the program ends by
// itself. It proves that the window opened on whatever platform Qt ended up with,
// also where no outside tool can look at windows (Wayland).
#include <QCloseEvent>
#include <QEvent>
#include <QFile>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QWindow>

namespace {

class WindowProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (done_ || event->type() != QEvent::Expose) return false;
        auto* const window = qobject_cast<QWindow*>(watched);
        if (!window || window->transientParent() || !window->isExposed()) return false;
        done_ = true;
        QFile out(qEnvironmentVariable("WINDOW_PROBE_OUT"));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            out.write(QStringLiteral("platform=%1 title=%2 size=%3x%4\n")
                          .arg(QGuiApplication::platformName(), window->title())
                          .arg(window->width())
                          .arg(window->height())
                          .toUtf8());
        }
        // After the expose is handled, so the window has been painted once; the
        // close event is the one a click on the close button brings.
        QCoreApplication::postEvent(window, new QCloseEvent);
        return false;
    }

private:
    bool done_ = false;
};

}  // namespace

class WindowProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "window_probe.json")

public:
    QObject* create(const QString& key, const QString&) override {
        if (key != QLatin1String("window_probe")) return nullptr;
        auto* const probe = new WindowProbe;
        QCoreApplication::instance()->installEventFilter(probe);
        return probe;
    }
};

#include "window_probe.moc"
