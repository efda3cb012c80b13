#include "Unit3.h"

#include "build_info.h"
#include "form_font.h"
#include "icon.h"
#include "picture.h"

#include "calculation/tyre_height.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>

#include <utility>

TForm1::TForm1(rules::Dispatcher dispatch, QWidget* parent)
    : QWidget(parent), dispatch_(std::move(dispatch)) {
    // Set first, so that every control is created with it.
    setFont(art::FormFont());
    {
        // uic builds each page without a parent and gives it to the tab widget
        // when it is full, so the controls would first lay their texts out in
        // the application's font: a font loaded for nothing at start-up.
        const QFont applicationFont = QApplication::font();
        QApplication::setFont(font());
        ui_.setupUi(this);
        QApplication::setFont(applicationFont);
    }
    setWindowIcon(art::ApplicationIcon());
    // Set before the native window exists, so nothing is re-created.
    setWindowFlag(Qt::WindowStaysOnTopHint);

    for (const build_info::AboutLine& line : build_info::kAboutLines)
        findChild<QLabel*>(QLatin1String(line.control))->setText(QString::fromUtf8(line.text));

    for (QLineEdit* edit : {ui_.Edit1, ui_.Edit2, ui_.Edit3, ui_.Edit4})
        edit->installEventFilter(this);
    ui_.Button1->installEventFilter(this);
    ui_.TabSheet3->installEventFilter(this);

    connect(ui_.Button1, &QPushButton::clicked, this, &TForm1::Button1Clicked);

    // The tab strip takes the focus when the window first becomes active.
    ui_.PageControl1->setFocus();
}

QLineEdit* TForm1::Box(rules::Role role) const {
    const std::string_view name = rules::ControlOf(role);
    return findChild<QLineEdit*>(QLatin1String(name.data(), qsizetype(name.size())));
}

void TForm1::Button1Click() {
    using rules::Role;
    const auto text = [this](Role role) { return Box(role)->text().toStdString(); };
    const std::string height = calculation::CalculateTyreHeight(
        text(Role::Width), text(Role::Profile), text(Role::Diameter));
    Box(Role::Height)->setText(QString::fromStdString(height));
}

void TForm1::Button1Clicked() noexcept {
    dispatch_([this] { Button1Click(); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_.Button1) return ButtonEvent(event);
    if (watched == ui_.TabSheet3) {
        if (event->type() == QEvent::Show && !pictureLoaded_) ShowPicture();
        return false;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) return EditEvent(edit, event);
    return false;
}

bool TForm1::EditEvent(QLineEdit* edit, QEvent* event) {
    if (event->type() != QEvent::FocusIn) return false;
    // Qt selects all only for Tab and Backtab; the box does it for every
    // way in but a left-button click, which places the cursor instead.
    const auto* focus = static_cast<QFocusEvent*>(event);
    const bool leftClick = focus->reason() == Qt::MouseFocusReason &&
                           QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
    if (!leftClick) edit->selectAll();
    return false;
}

bool TForm1::ButtonEvent(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    // A plain push button ignores Enter; this one is pressed by it.
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const auto held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if (!enter || (key->modifiers() & held)) return false;
    ui_.Button1->click();
    return true;
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // Qt's tab widget turns pages with Ctrl+Tab only; Ctrl+PageDown and
    // Ctrl+PageUp, the other usual keys, reach the form unused.
    const bool pageKey = event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp;
    if (!pageKey || event->modifiers() != Qt::ControlModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    QTabWidget* const pages = ui_.PageControl1;
    const int step = event->key() == Qt::Key_PageDown ? 1 : pages->count() - 1;
    pages->setCurrentIndex((pages->currentIndex() + step) % pages->count());
}

void TForm1::ShowPicture() {
    // Decoded when the about page first shows, not at start-up; drawn at its
    // own size from the corner, so the control's 129 x 129 clips it.
    pictureLoaded_ = true;
    ui_.Image1->setPixmap(QPixmap(QString::fromLatin1(art::kPicturePath)));
}
