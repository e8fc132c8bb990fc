// The local meeting service: see --help.

#include "Service.h"
#include "ServiceOptions.h"

#include "platform/device/QtScheduler.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonDocument>

#include <csignal>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    // Pictures with text (the demo recording's) need fonts, and so a GUI
    // application; the service never shows a window, so it needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"velmora-service"_s);
    qSetMessagePattern(u"%{time hh:mm:ss.zzz} %{category} %{type}: %{message}"_s);
    // A client that vanishes mid-write must not take the service with it.
    std::signal(SIGPIPE, SIG_IGN);

    int exitCode = 0;
    auto options = service::ServiceOptions::parse(QCoreApplication::arguments(), &exitCode);
    if (!options)
        return exitCode;

    device::QtScheduler scheduler;
    service::Service service(std::move(*options), scheduler);
    QString error;
    if (!service.start(&error)) {
        std::fprintf(stderr, "velmora-service: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    const QByteArray line = QJsonDocument(service.endpoints()).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
    return app.exec();
}
