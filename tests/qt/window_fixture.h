#pragma once
// Where the window tests start from: the application set up as shell::Run
// sets it up, and the main window opened as the program opens it.

#include "shell.h"
#include "Unit3.h"
#include "time_factor.h"

#include <QApplication>
#include <QtTest>

#include <memory>

namespace window_fixture {

// Once, in initTestCase: the calculation and the application object as the
// program prepares them.
inline void SetUpApplication() {
    shell::PrepareCalculation();
    shell::SetUpApplication(*qobject_cast<QApplication*>(QCoreApplication::instance()));
}

// Creates the main window, shows it and waits for it to become active;
// false when it is not active within 5 s (stretched by the time factor).
[[nodiscard]] inline bool OpenMainWindow(std::unique_ptr<TForm1>& form) {
    form = shell::CreateMainWindow();
    form->show();
    return QTest::qWaitForWindowActive(form.get(), test_time::Ms(5000));
}

}  // namespace window_fixture
