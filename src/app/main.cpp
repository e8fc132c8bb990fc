// velmora: the meeting client.

#include "app/AppOptions.h"
#include "app/LoginScreen.h"
#include "app/MeetingLoader.h"
#include "app/ScreenAwake.h"
#include "app/TestDriver.h"
#include "app/Velmora.h"
#include "controls/Fonts.h"
#include "platform/device/JsonLineHostBridge.h"
#include "platform/device/QtScheduler.h"
#include "platform/web/Tls.h"
#include "session/Deployment.h"
#include "session/NetConnectionEventHandler.h"
#include "session/PL_ModelLocator.h"
#include "session/PL_RootVariableVO.h"

#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QStringList argumentsOf(int argc, char **argv)
{
    QStringList out;
    for (int i = 0; i < argc; ++i)
        out.append(QString::fromLocal8Bit(argv[i]));
    return out;
}

QHash<QString, QString> environmentOf()
{
    QHash<QString, QString> out;
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &key : env.keys())
        out.insert(key, env.value(key));
    return out;
}

bool hasDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return !platform.isEmpty() || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char **argv)
{
    // Every connection starts its decoders and encoders on threads of their
    // own, and glibc hands each new thread a heap of its own that keeps what
    // was freed in it: over many reconnections the client would hold on to
    // memory it no longer uses. Two heaps serve so few threads well.
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 2);
#endif
    QCoreApplication::setApplicationName(u"velmora"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    const app::ParseResult parsed = app::parseOptions(argumentsOf(argc, argv), environmentOf());
    if (!parsed.options) {
        std::fprintf(parsed.exitCode ? stderr : stdout, "%s\n", qPrintable(parsed.message));
        return parsed.exitCode;
    }
    if (!hasDisplay()) {
        std::fprintf(stderr, "velmora: no display to show the meeting on (DISPLAY and WAYLAND_DISPLAY are unset)\n");
        return 1;
    }
    const app::AppOptions &options = *parsed.options;

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The web video's engine, loaded when a video is first shown, cannot
    // sandbox its pages when the client runs as root.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationDisplayName(u"Velmora"_s);
    QGuiApplication::setDesktopFileName(u"velmora"_s);

    // The skin's modules are read and their types registered on the
    // engine's loader thread while the fonts, the model and the application
    // object are set up here; the view below takes the finished component.
    const QUrl skinUrl(u"qrc:/Velmora/App/VelmoraSkin.qml"_s);
    QQmlEngine engine;
    // The QML modules are compiled in, under qrc:/<Module>/<Path>.
    engine.addImportPath(u"qrc:/"_s);
    QQmlComponent skin(&engine);
    skin.loadUrl(skinUrl, QQmlComponent::Asynchronous);

    controls::loadFonts();

    const session::Deployment deployment = session::Deployment::fromSettings(options.deployment);
    session::Deployment::setCurrent(deployment);
    session::PL_RootVariableVO::setDefaultDomainLabel(deployment.defaultLabel);
    if (!deployment.extraTrustedCertificate.isEmpty()) {
        QString error;
        if (!web::setExtraTrustedCertificate(deployment.extraTrustedCertificate, &error)) {
            std::fprintf(stderr, "velmora: %s\n", qPrintable(error));
            return 2;
        }
    }

    device::QtScheduler scheduler;
    session::PL_ModelLocator::Environment environment;
    environment.scheduler = &scheduler;
    environment.hostParameters = options.launchParameters;
    // Each model after a reconnection needs its own bridge, or no bus event reaches the server again.
    environment.makeNetConnectionHandler = [](session::PL_ModelLocator &model) -> QObject * {
        return new session::NetConnectionEventHandler(model);
    };
    if (options.hostBridge)
        environment.hostBridge = std::make_shared<device::JsonLineHostBridge>(STDIN_FILENO, STDOUT_FILENO);
    session::PL_ModelLocator::configure(std::move(environment));

    app::ScreenAwake awake;
    app::MeetingLoader meeting(scheduler, options.camera);
    app::Velmora velmora(scheduler, meeting);
    QObject::connect(&velmora, &app::Velmora::exitRequested, &application, &QCoreApplication::quit);
    velmora.OnApplicationInvoke(options.launchString.isEmpty() ? QStringList() : QStringList{options.launchString});

    QQuickView view(&engine, nullptr);
    view.setTitle(u"Velmora"_s);
    view.setColor(QColor(0x0f, 0x13, 0x17));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setMinimumSize({480, 480});
    view.resize(1280, 800);
    view.setInitialProperties({{u"host"_s, QVariant::fromValue(&velmora)}});
    view.setSource(skinUrl);
    if (view.status() == QQuickView::Error)
        return 3;
    if (options.quitAfterFirstFrame)
        QObject::connect(
            &view, &QQuickWindow::frameSwapped, &application, &QCoreApplication::quit, Qt::QueuedConnection);
    else
        // The meeting side loads, and the screen is kept awake, once the join screen is on view.
        QObject::connect(
            &view,
            &QQuickWindow::frameSwapped,
            &meeting,
            [&meeting, &awake] {
                awake.hold();
                meeting.load();
            },
            Qt::ConnectionType(Qt::SingleShotConnection | Qt::QueuedConnection));
    view.show();

    std::unique_ptr<app::TestDriver> driver;
    if (!options.driverSocket.isEmpty()) {
        driver = std::make_unique<app::TestDriver>(options.driverSocket);
        driver->setWindow(&view);
    }

    // The join screen exists now: it looks a known meeting up at once.
    if (app::LoginScreen *login = velmora.loginScreen())
        login->start();

    const int code = QGuiApplication::exec();
    // The meeting's objects close their connection and stores here.
    session::PL_ModelLocator::releaseAll();
    // What is left (the views, the QML engine, the fonts, the loaded
    // libraries) holds nothing that must be written: the system takes it
    // back at once, where taking it down piece by piece would keep the
    // window of a finished client on screen a little longer.
    std::fflush(nullptr);
    ::_exit(code);
}
