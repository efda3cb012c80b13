#pragma once
// Form1: the calculator page, the help page and the about page. Which
// control does what: rules/form.h.

#include "ui_Unit3.h"

#include "rules/dispatch.h"
#include "rules/form.h"

#include <QWidget>

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // `dispatch` runs each event handler and deals with whatever leaves it:
    // nothing may be thrown into Qt. The shell hands in its boundary.
    explicit TForm1(rules::Dispatcher dispatch, QWidget* parent = nullptr);

    // OnClick of Button1: Edit4 gets the tyre height of Edit1..Edit3. Catches
    // nothing: on failure Edit4 keeps its text and the exception goes to the
    // dispatcher.
    void Button1Click();

    // The controls, named as in the form description: the tests' way in.
    const Ui::TForm1& Controls() const { return ui_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Button1Clicked() noexcept;
    bool EditEvent(QLineEdit* edit, QEvent* event);
    bool ButtonEvent(QEvent* event);
    void ShowPicture();
    QLineEdit* Box(rules::Role role) const;

    Ui::TForm1 ui_;
    rules::Dispatcher dispatch_;
    bool pictureLoaded_ = false;
};
