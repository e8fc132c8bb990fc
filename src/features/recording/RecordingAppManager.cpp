/*
 * Passes recording notices both ways between the meeting and its host page. The static methods
 * send host commands and need no callback object. The single object registers the page callbacks
 * when constructed and turns session events into server calls. Both directions look up the model
 * at the time of use.
 */
#include "RecordingAppManager.h"

#include "session/PL_ModelLocator.h"
#include "session/ServerCalls.h"

#include "platform/device/HostBridge.h"

#include <QLoggingCategory>

#include <memory>

using namespace Qt::StringLiterals;

namespace recording {
namespace {

Q_LOGGING_CATEGORY(lcRecordingApp, "velmora.recording.RecordingAppManager")

std::unique_ptr<RecordingAppManager> &instance()
{
    // Held in a static owner so that reset can destroy the object and a later getInstance builds
    // and registers a new one.
    static std::unique_ptr<RecordingAppManager> made;
    return made;
}

session::PL_ModelLocator &model() { return *session::PL_ModelLocator::getInstance(); }

bool isRecorder() { return model().rootVariableVO()->isRecordingApp(); }

} // namespace

void RecordingAppManager::onRecordingStart(bool flag)
{
    if (isRecorder())
        model().hostCommand(u"onRecordingStart"_s, {amf::Value(flag)});
}

void RecordingAppManager::onRecordingStop()
{
    if (isRecorder())
        model().hostCommand(u"onRecordingStop"_s);
}

void RecordingAppManager::onRecordingAppInit()
{
    if (isRecorder())
        model().hostCommand(u"onRecordingAppInitialized"_s);
}

RecordingAppManager *RecordingAppManager::getInstance()
{
    if (!instance())
        instance().reset(new RecordingAppManager);
    return instance().get();
}

RecordingAppManager *RecordingAppManager::forRecorderWithHost()
{
    // A missing host page shows as a NoHostBridge object, not as null, so the bridge's type is
    // tested. Both tests come before getInstance, so other clients do not create the object here.
    const bool hosted = dynamic_cast<const device::NoHostBridge *>(&model().hostBridge()) == nullptr;
    return isRecorder() && hosted ? getInstance() : nullptr;
}

void RecordingAppManager::reset() { instance().reset(); }

RecordingAppManager::RecordingAppManager()
{
    qCInfo(lcRecordingApp) << "RecordingAppManager constructor";
    device::HostBridge &page = model().hostBridge();
    page.addCallback(u"onDVRSessionEvent"_s, this, [this](const amf::Value &name) {
        // An event without an argument becomes an empty name, which matches no table entry and
        // calls nothing.
        onDVRSessionEvent(name.isMissing() ? QString() : name.toString());
    });
    page.addCallback(u"onDVRSessionUpdate"_s, this, [this](const amf::Value &text) {
        onDVRSessionUpdate(text.isMissing() ? QString() : text.toString());
    });
}

void RecordingAppManager::onDVRSessionEvent(const QString &name)
{
    qCInfo(lcRecordingApp).noquote() << u"onSessionEvent: "_s + name.left(200);
    static const std::pair<QStringView, QStringView> calls[] = {
        {u"connected", u"client_RecordingAppInitialized"},
        {u"started", u"client_RecordingAppStarted"},
        {u"stopped", u"client_RecordingAppStopped"},
        {u"error", u"client_RecordingAppError"},
    };
    // Lowered to match the table's keys: "Started" calls client_RecordingAppStarted. A name
    // outside the table is only logged.
    const QString event = name.toLower();
    for (const auto &[what, method] : calls) {
        if (event != what)
            continue;
        // Without a server connection the event is dropped, not kept for later.
        if (session::ServerCalls *connection = model().serverCalls())
            connection->call(method.toString(), nullptr, {}, {}, {});
        return;
    }
}

void RecordingAppManager::onDVRSessionUpdate(const QString &) { qCInfo(lcRecordingApp) << "onDVRSessionUpdate"; }

} // namespace recording
