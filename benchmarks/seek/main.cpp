// A seek to the end of a long recording, until the views have settled: the
// replay from the first command with its skip rules, the store writes, the
// replayed events on the next frames and the chat panel drawn with what they
// added. Prints the milliseconds for a script of 10,000 commands and for one
// of 100,000.

#include "controls/Fonts.h"
#include "features/chat/PL_TextChat.h"
#include "features/recording/RecordingCommandsDispatcher.h"
#include "platform/device/QtScheduler.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/SharedObjectProxy.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Velmora_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ChatPlugin)

using namespace Qt::StringLiterals;
using recording::RecordingCommand;

namespace {

constexpr QStringView kDone = u"benchmarkSettled";

// A meeting's mix: chat lines, page turns, slot changes, webcams that come
// and go, polls opened and closed, one command a tenth of a second.
recording::RecordingScript scriptOf(int size)
{
    recording::RecordingScript script;
    script.reserve(std::size_t(size) + 1);
    const auto add = [&](double t, const QString &name, amf::Value arg) {
        script.push_back(std::make_shared<RecordingCommand>(t, name, std::move(arg), QString()));
    };
    for (int i = 0; i < size; ++i) {
        const double t = i / 10.0;
        const QString seat = u"vidConf%1_mc"_s.arg(i % 6);
        switch (i % 10) {
        case 0:
            add(t,
                u"chatMessage"_s,
                amf::Value::object({{u"username"_s, amf::Value(u"Participant %1"_s.arg(i % 17))},
                                    {u"to"_s, amf::Value(u"Everyone"_s)},
                                    {u"message"_s, amf::Value(u"line %1 of the meeting"_s.arg(i))}}));
            break;
        case 1:
        case 5:
            add(t, u"frameNum"_s, amf::Value(QString::number(i % 40 + 1)));
            break;
        case 2:
            add(t, u"vidConfStartPublish"_s, amf::Value::object({{u"seat"_s, amf::Value(seat)}}));
            break;
        case 7:
            add(t, u"vidConfStopPublish"_s, amf::Value::object({{u"seat"_s, amf::Value(seat)}}));
            break;
        case 3:
            add(t, u"poll_status"_s, amf::Value(i % 20 == 3 ? u"3"_s : u"1"_s));
            break;
        default:
            add(t, u"attendee_note_%1"_s.arg(i % 50), amf::Value(QString::number(i)));
            break;
        }
    }
    add(size / 10.0, kDone.toString(), amf::Value(true));
    return script;
}

double measure(int size)
{
    session::PL_ModelLocator::releaseAll();
    device::QtScheduler scheduler;
    session::PL_ModelLocator::Environment environment;
    environment.scheduler = &scheduler;
    environment.hostParameters = session::PL_RootVariableVO::HostParameters{{u"pb"_s, u"1"_s}};
    session::PL_ModelLocator::configure(std::move(environment));
    session::PL_ModelLocator &model = *session::PL_ModelLocator::getInstance();
    session::SharedObjectProxy store(QString(), nullptr);
    model.setPlMainSharedObject(&store);

    chat::PL_TextChat panel;
    QQuickView view;
    view.engine()->addImportPath(u"qrc:/"_s);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setInitialProperties({{u"host"_s, QVariant::fromValue(&panel)}});
    view.setSource(QUrl(u"qrc:/Velmora/Chat/ChatSkin.qml"_s));
    view.resize(400, 800);
    view.show();
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        view.grabWindow();
    }

    const recording::RecordingScript script = scriptOf(size);
    recording::RecordingCommandsDispatcher replay(script, scheduler, nullptr);
    bool settled = false;
    QObject listener;
    model.messageTarget()->listen(kDone, &listener, [&](const session::BusEvent &) { settled = true; });

    QElapsedTimer timer;
    timer.start();
    model.messageTarget()->dispatchEvent(
        session::MeetingEvent(session::MeetingEvent::ON_RECORDING_SEEK, true, false, amf::Value(size / 10.0)));
    while (!settled)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    view.grabWindow(); // the panel drawn with all it was given
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    model.setPlMainSharedObject(nullptr);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    controls::loadFonts();
    measure(2'000); // warm up
    const double small = measure(10'000);
    const double large = measure(100'000);
    std::printf("%.3f %.3f\n", small, large);
    session::PL_ModelLocator::releaseAll();
    return 0;
}
