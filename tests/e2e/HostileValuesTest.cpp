// Values of every wrong type in every slot a client listens to: a presenter's
// own connection writes numbers, texts, nulls, lists, records, huge, negative
// and not-a-number values into each slot of the main shared object (whose
// keys are the bus's event types, which the client hears as they change) and
// of the features' shared objects, while an attendee and a presenter sit in
// the meeting in their own processes. Neither may crash or warn from its
// QML, both must still answer, and somebody who joins afterwards must get in.

#include "Panels.h"

#include "platform/device/QtScheduler.h"
#include "platform/rtmp/Connection.h"
#include "platform/rtmp/SharedObject.h"
#include "session/Constants.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace testing_support;
using amf::Value;

namespace {

constexpr int kWireMs = 15000;

// The bus's event types, read from their one list in the source.
QStringList eventTypes()
{
    QFile header(QStringLiteral(VELMORA_SOURCE_DIR "/src/session/MeetingEventTypes.h"));
    if (!header.open(QIODevice::ReadOnly))
        return {};
    QStringList types;
    static const QRegularExpression constant(uR"re(QStringView \w+ = u"([^"]+)")re"_s);
    for (auto match = constant.globalMatch(QString::fromUtf8(header.readAll())); match.hasNext();)
        types << match.next().captured(1);
    types.removeDuplicates();
    return types;
}

// Every kind of value a slot should not hold, and a few it may hold in the wrong size.
std::vector<Value> wrongValues()
{
    const QString huge(10'000, u'x');
    return {Value(-1.0),
            Value(std::numeric_limits<double>::quiet_NaN()),
            Value(std::numeric_limits<double>::infinity()),
            Value(1e308),
            Value(3.5),
            Value(u"<b>not a number</b>"_s),
            Value(u""_s),
            Value(huge),
            Value::null(),
            Value(true),
            Value::array({Value(1.0), Value(u"a"_s), Value::null(), Value::array({})}),
            Value::object({{u"name"_s, Value(7.0)}, {u"1"_s, Value::object({{u"x"_s, Value::null()}})}}),
            Value::object({})};
}

// A presenter at a desk beside the tablets: its own connection to the meeting.
class Desk
{
public:
    explicit Desk(quint16 port) : m_connection(m_scheduler)
    {
        m_connection.connectTo(QUrl(u"rtmp://127.0.0.1:%1/VelmoraV1/talk/1"_s.arg(port)),
                               {u"Hex"_s, u"hex@velmora.example"_s, 9002.0, 1.0, true, u"127.0.0.1"_s, u"desktop"_s});
    }

    rtmp::SharedObject *use(const QString &name)
    {
        if (!waitFor([&] { return m_connection.connected(); }, kWireMs))
            return nullptr;
        auto object = std::make_unique<rtmp::SharedObject>(m_connection, name);
        if (!object->connect() || !waitFor([&] { return object->isConnected(); }, kWireMs))
            return nullptr;
        m_objects.push_back(std::move(object));
        return m_objects.back().get();
    }

private:
    device::QtScheduler m_scheduler;
    rtmp::Connection m_connection;
    std::vector<std::unique_ptr<rtmp::SharedObject>> m_objects;
};

TEST(HostileValues, EveryWrongTypeInEverySlotLeavesTheMeetingWorking)
{
    Meeting meeting(talkMeeting());
    ASSERT_TRUE(meeting.started()) << meeting.service().error().toStdString();
    auto pia = joinAs(meeting, u"Pia"_s, true);
    auto ana = joinAs(meeting, u"Ana"_s, false);
    ASSERT_TRUE(inMeeting(*pia)) << pia->log().toStdString();
    ASSERT_TRUE(inMeeting(*ana)) << ana->log().toStdString();
    ASSERT_TRUE(openChat(*pia) && chooseRecipient(*pia, u"Send to Everyone"_s));

    QStringList types = eventTypes();
    ASSERT_GT(types.size(), 100);
    // The features' slots: the keys their records use, and some that none does.
    const QStringList featureKeys{u"PollCount"_s,
                                  u"1_PollTopic"_s,
                                  u"1_PollAnswer1"_s,
                                  u"question"_s,
                                  u"answers"_s,
                                  u"1"_s,
                                  u"2"_s,
                                  u"9001"_s,
                                  u"message"_s,
                                  u"users"_s,
                                  u"name"_s,
                                  u"0"_s};
    using Names = session::SharedObjectNames;
    const std::vector<std::pair<QStringView, QStringList>> objects{
        {Names::MAIN_SO, types},
        {Names::CHAT_SO, featureKeys},
        {Names::CONFERENCE_CALL_SO, featureKeys},
        {Names::POLLS_SO, featureKeys},
        {Names::RUNNING_POLL_SO, featureKeys},
        {Names::ATTENDEE_LIST_SO, featureKeys},
    };

    Desk desk(meeting.service().rtmpPort());
    for (const auto &[name, keys] : objects) {
        rtmp::SharedObject *object = desk.use(name.toString());
        ASSERT_TRUE(object) << name.toString().toStdString();

        QString answered;
        QObject::connect(object, &rtmp::SharedObject::sync, object, [&](const auto &changes) {
            for (const rtmp::SharedObject::Change &change : changes)
                answered = change.name;
        });
        for (const Value &value : wrongValues()) {
            for (const QString &key : keys)
                object->setProperty(key, value);
            // The server's answer to the last write: the clients have had the rest by then.
            answered.clear();
            EXPECT_TRUE(waitFor([&] { return answered == keys.back(); }, kWireMs)) << name.toString().toStdString();
        }
        object->disconnect(object);
    }
    // The meeting still takes a newcomer, whatever its slots now hold.
    auto neo = joinAs(meeting, u"Neo"_s, false);
    EXPECT_TRUE(inMeeting(*neo)) << neo->log().toStdString();

    // Every client still runs and answers, and none has warned from its QML.
    const std::pair<ClientProcess *, QString> clients[] = {
        {ana.get(), u"attendee"_s}, {pia.get(), u"presenter"_s}, {neo.get(), u"newcomer"_s}};
    for (const auto &[client, role] : clients) {
        EXPECT_EQ(client->process().state(), QProcess::Running) << role.toStdString();
        EXPECT_TRUE(client->screenshot(u"hostile-values-"_s + role));
        EXPECT_EQ(qmlWarnings(*client), QStringList{}) << client->log().toStdString();
    }
}

} // namespace
