#include "ScriptedParticipant.h"

#include "MeetingRoom.h"
#include "ServiceLog.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace service {

namespace {

constexpr int kFirstRetryMs = 3'000;
constexpr int kLongestRetryMs = 60'000;

} // namespace

// Takes every call of the server, as a person's client does, so that nothing
// the meeting sends it ends in a fault or a warning; the calls that matter to
// the script are handed on.
class ScriptedParticipant::AnswerAll final : public rtmp::ClientObject
{
public:
    explicit AnswerAll(ScriptedParticipant &owner) : m_owner(owner) {}

    std::optional<amf::Value> invoke(const QString &method, const std::vector<amf::Value> &arguments) override
    {
        m_owner.onServerCall(method, arguments);
        return amf::Value::null();
    }

private:
    ScriptedParticipant &m_owner;
};

ScriptedParticipant::ScriptedParticipant(device::Scheduler &scheduler, Person person, QUrl meeting, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_person(std::move(person)), m_meeting(std::move(meeting)),
      m_client(std::make_unique<AnswerAll>(*this)), m_connection(std::make_unique<rtmp::Connection>(scheduler))
{
    m_connection->setProxyType(rtmp::Connection::ProxyType::None);
    m_connection->setClient(this, m_client.get());
    connect(m_connection.get(), &rtmp::Connection::status, this, &ScriptedParticipant::onStatus);
}

ScriptedParticipant::~ScriptedParticipant()
{
    // Gone with the service: the connection is closed without a word to anybody.
    m_main.reset();
    m_connection->disconnect(this);
    m_connection->close();
}

void ScriptedParticipant::start() { connectNow(); }

void ScriptedParticipant::connectNow()
{
    m_retry = 0;
    // The connect arguments of a participant: name, e-mail, attendee id, user
    // type (1 a presenter, 3 an attendee), then whether it is a web client,
    // the web host and the kind of device.
    m_connection->connectTo(m_meeting,
                            {amf::Value(m_person.name),
                             amf::Value(m_person.email),
                             amf::Value(m_person.attendeeId),
                             amf::Value(m_person.presenter ? 1.0 : 3.0),
                             amf::Value(true),
                             amf::Value(m_meeting.host()),
                             amf::Value(u"desktop"_s)});
}

void ScriptedParticipant::onStatus(const amf::Value &info)
{
    const QString code = info[u"code"].toString();
    if (code == rtmp::StatusCode::ConnectSuccess) {
        m_connected = true;
        m_failures = 0;
        m_retryMs = 0;
        m_main = std::make_unique<rtmp::SharedObject>(
            *m_connection, QString::fromLatin1(MeetingRoom::kMainSharedObject), false);
        m_main->setClient(this, m_client.get());
        m_main->connect();
        return; // joined once the server has said which id it goes by
    }
    if (code == rtmp::StatusCode::ConnectClosed || code == rtmp::StatusCode::ConnectFailed ||
        code == rtmp::StatusCode::ConnectRejected)
        leave(info[u"description"].toString());
}

void ScriptedParticipant::onServerCall(const QString &method, const std::vector<amf::Value> &arguments)
{
    if (method == u"ncClientUniqueID" && !arguments.empty() && m_connected) {
        const bool first = !m_joined;
        m_uniqueId = arguments.front().toNumber();
        m_joined = true;
        if (first) {
            qCInfo(lcService) << "demo:" << m_person.name << "joined as" << m_uniqueId;
            Q_EMIT joined();
        }
    }
}

void ScriptedParticipant::leave(const QString &why)
{
    const bool wasJoined = m_joined;
    m_connected = false;
    m_joined = false;
    m_uniqueId = 0;
    m_main.reset();
    if (m_retry)
        return;
    // Back off while the server keeps turning it away, so that a refusing or
    // stalled service hears from it once a minute at most.
    m_retryMs = m_retryMs == 0 ? kFirstRetryMs : std::min(m_retryMs * 2, kLongestRetryMs);
    if (wasJoined || m_failures++ == 0)
        qCInfo(lcService) << "demo:" << m_person.name << "is out of the meeting (" << why << "); back in"
                          << m_retryMs / 1000 << "s";
    if (wasJoined)
        Q_EMIT left();
    m_retry = m_scheduler.after(this, m_retryMs, [this] { connectNow(); });
}

void ScriptedParticipant::say(const QString &text)
{
    if (m_joined)
        m_connection->call(u"FCChat.chat_mc.sendMessage"_s, nullptr, {}, {}, {amf::Value(text), amf::Value(-1.0)});
}

void ScriptedParticipant::setMood(int status)
{
    if (m_joined)
        m_connection->call(u"PLPeopleList.peoplelist_mc.setStatus"_s, nullptr, {}, {}, {amf::Value(double(status))});
}

void ScriptedParticipant::call(const QString &method, std::vector<amf::Value> arguments, QObject *context,
                               rtmp::Connection::ResultHandler onResult)
{
    if (!m_joined)
        return;
    m_connection->call(
        method,
        context,
        std::move(onResult),
        [name = m_person.name, method](const amf::Value &info) {
            qCInfo(lcService) << "demo:" << name << "got no answer to" << method << ":"
                              << info[u"description"].toString();
        },
        std::move(arguments));
}

} // namespace service
