#pragma once

// A model on a manual clock with the meeting's connection pointed at a
// scripted server on loopback: sockets are real, the session's timers move
// only when the test advances the clock.

#include "QtPrinters.h"
#include "SessionFixture.h"
#include "Wait.h"
#include "rtmp/ServerPeer.h"
#include "session/MeetingEvent.h"
#include "session/PL_NetConnection.h"

#include <memory>

namespace testing_support {

class ConnectionTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        useParameters(peer.port());
        connection = std::make_unique<session::PL_NetConnection>(scheduler);
        model().setPlNetConnection(connection.get());
        QObject::connect(connection.get(),
                         &session::PL_NetConnection::netStatus,
                         &context,
                         [this](const amf::Value &info) { codes.push_back(info[u"code"].toString()); });
    }
    void TearDown() override
    {
        connection.reset();
        SessionTest::TearDown();
    }

    // The launch parameters and participant of the meeting, on a server at `port`.
    void useParameters(quint16 port)
    {
        session::PL_RootVariableVO &p = *model().rootVariableVO();
        p.setSrv(QStringLiteral("127.0.0.1:%1").arg(port));
        p.setVersionFramework(QStringLiteral("7.2"));
        p.setEventKey(QStringLiteral("ek-1"));
        p.setPresentationSessionId(QStringLiteral("42"));
        p.setEm(QStringLiteral("ann@example.org"));
        p.setPl_al(314);
        p.setWebsrv(QStringLiteral("web.example"));
        session::User &user = *model().currentUser();
        user.setName(QStringLiteral("Ann"));
        user.setUserType(3);
        user.setDeviceType(QStringLiteral("android_tablet"));
    }

    // Connects and waits for the outcome; true when connected.
    bool connectToPeer()
    {
        const std::size_t before = codes.size();
        connection->connectToServer();
        return waitUntil([&] { return codes.size() > before; }) && connection->connected();
    }

    // Records the bus events of these types, in order, with their data.
    void record(const std::vector<QStringView> &types)
    {
        for (QStringView type : types)
            model().messageTarget()->listen(type, &context, [this](const session::BusEvent &event) {
                events.push_back(event.type());
                data.push_back(event.eventData());
            });
    }

    ServerPeer peer;
    std::unique_ptr<session::PL_NetConnection> connection;
    QObject context;
    std::vector<QString> codes;
    std::vector<QString> events;
    std::vector<amf::Value> data;
};

} // namespace testing_support
