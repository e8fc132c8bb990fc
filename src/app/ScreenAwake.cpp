/*
 * Sends Inhibit over the session bus without waiting, keeps the cookie from the reply and hands it
 * back with UnInhibit on destruction. m_asked records that a request was tried, m_held that it was
 * granted; the destructor goes by m_held alone.
 */
#include "app/ScreenAwake.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcAwake, "velmora.app.awake")

namespace app {

namespace {
const QString kService = u"org.freedesktop.ScreenSaver"_s;
const QString kPath = u"/org/freedesktop/ScreenSaver"_s;
} // namespace

ScreenAwake::ScreenAwake(QObject *parent) : QObject(parent) {}

void ScreenAwake::hold()
{
    if (m_asked)
        return;
    // Set before the bus is checked, so a failed attempt is not repeated by a later call.
    m_asked = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCInfo(lcAwake) << "no session bus: the screen may dim during the meeting";
        return;
    }
    QDBusMessage inhibit = QDBusMessage::createMethodCall(kService, kPath, kService, u"Inhibit"_s);
    inhibit << u"velmora"_s << u"A meeting is on"_s;
    // The watcher is a child of this object, so it cannot outlive it and write to its members.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(inhibit), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusPendingReply<quint32> reply = *call;
        if (reply.isError()) {
            qCInfo(lcAwake) << "the desktop keeps no screen awake:" << reply.error().message();
            return;
        }
        m_cookie = reply.value();
        m_held = true;
    });
}

ScreenAwake::~ScreenAwake()
{
    if (!m_held)
        return;
    QDBusMessage unInhibit = QDBusMessage::createMethodCall(kService, kPath, kService, u"UnInhibit"_s);
    unInhibit << m_cookie;
    // Sent without waiting for a reply, so destruction is not held up.
    QDBusConnection::sessionBus().call(unInhibit, QDBus::NoBlock);
}

} // namespace app
