#pragma once
// The application shell: start-up, the message loop, the one place where a
// failed event handler is reported. The rules that are about no toolkit
// (title, full stop, shortening, placement, separator) are in rules/; this
// shell hands them Qt's texts and screens.

#include <QFont>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include <memory>

class QApplication;
class QIcon;
class QLocale;
class QWidget;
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
std::optional<QByteArray> PlatformOverride(
    const std::function<QByteArray(const char*)>& env,
    const std::function<bool(const QByteArray& display)>& xServerAnswers);
// True when the X server `display` names accepts a connection from us.
bool XServerAnswers(const QByteArray& display);
// Applies PlatformOverride to this process; must run before QApplication.
void ChooseWindowSystem();

// Reads the decimal separator for the calculation and sets its floating-point
// mode. Runs before the application object exists.
void PrepareCalculation();

// Qt's own texts (context menus, standard buttons) in the language of the
// system locale: installs qtbase_<language>.qm from Qt's translations folder
// (Debian: qt6-translations-l10n). Where there is none, as for C, Qt speaks
// English. The program's own texts and messages are not Qt's: they stay.
void LoadQtTranslations(QApplication& app);

// Qt's translations, title, icons, desktop id, and re-reading the separator
// on LocaleChange.
void SetUpApplication(QApplication& app);

// Creates Form1, makes it the application's main window (the owner of the
// error boxes) and moves it to its place; the caller shows it.
std::unique_ptr<TForm1> CreateMainWindow();
// The main window while it exists, else null.
QWidget* MainWindow();

// --- Title ----------------------------------------------------------------

// rules::TitleFromPath on a POSIX path, lower-casing with QString::toLower.
QString TitleFromPath(const QString& path);
// The title SetUpApplication derived; the caption of every error box.
const QString& ApplicationTitle();

// --- Decimal separator ------------------------------------------------------

// rules::SeparatorOf the locale's decimal point.
std::string SeparatorOf(const QLocale& locale);
// Hands SeparatorOf(QLocale::system()) to the calculation.
void ReadDecimalSeparator();

// --- Window ---------------------------------------------------------------

// Moves the not yet shown `window` to rules::CentredPlace on Qt's screens,
// and once more when the window manager's frame becomes known, so that the
// frame ends up centred.
void PlaceCentred(QWidget& window);

// --- Errors ---------------------------------------------------------------

// Shows rules::ErrorBoxText(error) in a modal box captioned with the application
// title; returns when the user has dismissed it.
void ShowError(const std::exception& error);

// The one boundary between Qt's event delivery and the program's handlers:
// Qt's own libraries carry no unwind tables, so nothing may be thrown through
// them. Runs one handler; whatever leaves it is shown once by ShowError.
void Dispatch(const std::function<void()>& handler) noexcept;

template <class Receiver>
void Dispatch(Receiver* receiver, void (Receiver::*handler)()) noexcept {
    Dispatch([receiver, handler] { (receiver->*handler)(); });
}

}  // namespace shell
