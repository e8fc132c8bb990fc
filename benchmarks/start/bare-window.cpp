// The yardstick of the start benchmarks: a bare Qt Quick window of the
// client's size that ends at its first frame.

#include <QGuiApplication>
#include <QQuickWindow>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.resize(1280, 800);
    window.setColor(Qt::white);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    return QGuiApplication::exec();
}
