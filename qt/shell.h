#pragma once
// The application shell: start-up, the message loop, the one place where a
// failed event handler is reported. The rules that are about no toolkit
// (title, full stop, shortening, placement, separator) are in rules/; this
// shell hands them Qt's texts and screens. What main and the tests use.

#include "rules/dispatch.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QApplication;
class QLocale;
class TForm1;

namespace shell {

// --- Start-up -------------------------------------------------------------

// The whole program: start-up, loop, exit code 0.
int Run(int argc, char** argv);

// Qt 6.4 cannot keep a Wayland window on top, so on a Wayland session the
// program runs as an X11 client when XWayland is there, else on Wayland. X11
// is asked for only when its server answers: a failed attempt would have Qt
// print its plugin-failure messages before falling back. Returns the
// QT_QPA_PLATFORM value to set, or nothing to leave Qt's choice (the user
// chose a platform, or it is no Wayland session). `env` reads an environment
// variable ("" if unset); `xServerAnswers` is asked only on a Wayland session
// whose DISPLAY is set.
std::optional<QByteArray>
PlatformOverride(const std::function<QByteArray(const char*)>& env,
                 const std::function<bool(const QByteArray& display)>& xServerAnswers);
// True when the X server `display` names accepts a connection from us.
bool XServerAnswers(const QByteArray& display);

// rules::PrepareCalculation with the system locale's decimal point. Runs
// before the application object exists.
void PrepareCalculation();

// Qt's own texts (context menus, standard buttons) in the language of the
// system locale, from Qt's translations folder (Debian: qt6-translations-l10n;
// where there is none, and for English or C, Qt speaks English; the program's
// own texts and messages are not Qt's), the title, the icons, the desktop id,
// and the separator read again (rules::UseDecimalPoint) on LocaleChange.
void SetUpApplication(QApplication& app);

// Creates Form1, handing it Dispatch for its handler, makes it the owner of
// the error boxes and moves it to its place, centred on the desktop frame
// included; the caller shows it.
std::unique_ptr<TForm1> CreateMainWindow();

// --- Title ----------------------------------------------------------------

// rules::TitleFromPath on a POSIX path, lower-casing with QString::toLower.
QString TitleFromPath(const QString& path);
// The title SetUpApplication derived; the caption of every error box.
const QString& ApplicationTitle();

// --- Decimal separator ------------------------------------------------------

// rules::SeparatorOf the locale's decimal point.
std::string SeparatorOf(const QLocale& locale);

// --- Errors ---------------------------------------------------------------

// The one boundary between Qt's event delivery and the program's handlers:
// Qt's own libraries carry no unwind tables, so nothing may be thrown through
// them. Runs one handler; whatever leaves it is shown once, as
// rules::ErrorBoxText words it, in a modal error box (error_box.h) captioned
// with the application title over the main window.
void Dispatch(const rules::Handler& handler) noexcept;

}  // namespace shell
