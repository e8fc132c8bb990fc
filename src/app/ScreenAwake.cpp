#include "app/ScreenAwake.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcAwake, "velmora.app.awake")

namespace app {

namespace {
const QString kService = u"org.freedesktop.ScreenSaver"_s;
const QString kPath = u"/org/freedesktop/ScreenSaver"_s;
} // namespace

ScreenAwake::ScreenAwake(QObject *parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCInfo(lcAwake) << "no session bus: the screen may dim during the meeting";
        return;
    }
    QDBusInterface saver(kService, kPath, kService, bus);
    const QDBusReply<quint32> reply = saver.call(u"Inhibit"_s, u"velmora"_s, u"A meeting is on"_s);
    if (!reply.isValid()) {
        qCInfo(lcAwake) << "the desktop keeps no screen awake:" << reply.error().message();
        return;
    }
    m_cookie = reply.value();
    m_held = true;
}

ScreenAwake::~ScreenAwake()
{
    if (!m_held)
        return;
    QDBusInterface saver(kService, kPath, kService, QDBusConnection::sessionBus());
    saver.call(QDBus::NoBlock, u"UnInhibit"_s, m_cookie);
}

} // namespace app
