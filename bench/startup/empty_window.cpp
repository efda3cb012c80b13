// The baseline for bench/startup.sh: the least a Qt Widgets program does to put a window
// of the calculator's size on screen, built with the same compiler and flags as it.
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(441, 177);
    window.show();
    return QApplication::exec();
}
