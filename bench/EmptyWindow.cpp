// The floor of bench/peers' start-up figure: an empty Qt window, made and
// shown as a mixer's main window is, with nothing in it.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty Qt window"));
    window.resize(320, 240);
    window.show();
    return application.exec();
}
