// The second baseline for bench/startup.sh: the empty window with one line of text in the
// calculator's font size, which is what a first paint with text costs (font loading and
// shaping included), built with the same compiler and flags as the program.
#include <QtGui/QFont>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(441, 177);
    QFont font(QStringLiteral("sans-serif"));
    font.setPixelSize(11);
    window.setFont(font);
    QLabel label(QStringLiteral("ШИРИНА ПОКРЫШКИ"), &window);
    label.move(16, 24);
    window.show();
    return QApplication::exec();
}
