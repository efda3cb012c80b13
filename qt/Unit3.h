#pragma once
// Form1: the calculator page, the help page and the about page.

#include "ui_Unit3.h"

#include <QWidget>

#include <functional>

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Runs one event handler and deals with whatever leaves it: nothing may be
    // thrown into Qt. The shell hands in its dispatch boundary.
    using Dispatcher = std::function<void(const std::function<void()>& handler)>;

    explicit TForm1(Dispatcher dispatch, QWidget* parent = nullptr);

    // OnClick of Button1: Edit4 gets the tyre height of Edit1..Edit3. Catches
    // nothing: on failure Edit4 keeps its text and the exception goes to the
    // dispatcher.
    void Button1Click();

    // The controls, named as in the form description.
    Ui::TForm1 ui;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Button1Clicked() noexcept;
    bool EditEvent(QLineEdit* edit, QEvent* event);
    bool ButtonEvent(QEvent* event);
    void ShowPicture();

    Dispatcher dispatch_;
    bool pictureLoaded_ = false;
};
