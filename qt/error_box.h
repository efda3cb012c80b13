#pragma once
// The error box: the style's stop icon, the message and one OK button, modal
// over its owner. A dialog of the program's own, made of public Qt parts.

#include <QDialog>
#include <QString>
#include <QWidget>

class QDialogButtonBox;
class QLabel;
class QTextLayout;

namespace shell {

// The message, always plain text, wrapped to the width it is given: between
// words where it can, anywhere in a run too long for a line. It asks for the
// width of its longest line, up to `widest` pixels.
class MessageText : public QWidget {
    Q_OBJECT

public:
    MessageText(const QString& text, int widest, QWidget* parent);

    const QString& text() const { return text_; }
    // The widest line as drawn at the present width.
    qreal DrawnWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out in lines of `width`; returns the height they take.
    qreal LayOut(QTextLayout& layout, qreal width) const;

    QString text_;
    int widest_;
};

class ErrorBox : public QDialog {
    Q_OBJECT

public:
    // `owner` may be null.
    ErrorBox(const QString& caption, const QString& text, QWidget* owner);

    QString text() const;
    const QLabel* Icon() const { return icon_; }
    const MessageText* Message() const { return message_; }
    QDialogButtonBox* Buttons() const { return buttons_; }

    // The widest the message may be drawn: 500 pixels, less where the screen,
    // with the box's frame, icon and margins, has no room for that.
    static constexpr int kWidestMessage = 500;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QMargins Frame() const;
    void KeepOnScreen();

    QLabel* icon_ = nullptr;
    MessageText* message_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

// Shows `text` in an ErrorBox captioned `caption` over `owner` (may be null)
// and returns once the user has dismissed it. A topmost owner steps down while
// the box is up, so that the box is not hidden behind it; the window that was
// active gets the focus back.
void ShowErrorBox(const QString& caption, const QString& text, QWidget* owner);

}  // namespace shell
