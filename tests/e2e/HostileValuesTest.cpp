// Values of every wrong type thrown at two connected clients, an attendee
// and a presenter, each in its own process: the server writes numbers,
// texts, nulls, lists, records, dates, bytes, XML, huge, negative and
// not-a-number values into every slot of the main shared object (whose keys
// are the bus's event types, which the client hears as they change) and of
// the features' shared objects, sends them as every message a shared
// object's client takes, and passes one of each type to every method of the
// client object and with every bus event it raises by name. Neither may crash or warn
// from its QML, both must still hear the meeting, somebody who joins
// afterwards must get in, and the calls that end a participant's meeting
// end it cleanly, whatever they carry.

#include "Panels.h"

#include "platform/amf/Codec.h"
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
const QString kMeeting = u"talk"_s;
const QString kMark = u"hostileMark"_s; // a slot of no meaning

// The quoted names that `pattern` finds in a source file: the one list the
// client keeps of them.
QStringList namesIn(const char *file, const QString &pattern)
{
    QFile source(QStringLiteral(VELMORA_SOURCE_DIR) + QLatin1String(file));
    if (!source.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    const QRegularExpression line(pattern);
    for (auto match = line.globalMatch(QString::fromUtf8(source.readAll())); match.hasNext();)
        names << match.next().captured(1);
    names.removeDuplicates();
    return names;
}

// The bus's event types.
QStringList eventTypes()
{
    return namesIn("/src/session/MeetingEventTypes.h", uR"re(QStringView \w+ = u"([^"]+)")re"_s);
}

// The methods of the client object, which the server may call.
QStringList clientMethods()
{
    return namesIn("/src/session/FunctionHandlers.cpp", uR"re(\{u"(\w+)", &FunctionHandlers::)re"_s);
}

// The messages that the clients of the shared objects take.
const QStringList kMessages{u"vidConfStartPublish"_s,
                            u"vidConfStopPublish"_s,
                            u"openURL"_s,
                            u"message"_s,
                            u"receiveMessageToFrom"_s,
                            u"clearHistory"_s};

// The calls and events that end the participant's meeting, kept for last.
const QStringList kEnding{u"ncEndPresentation"_s,
                          u"ncDisconnectUser"_s,
                          u"ncIdleClose"_s,
                          u"ncDuplicateClose"_s,
                          u"disconnectedMeetingEnded"_s,
                          u"disconnectedKicked"_s,
                          // On a presenter's bar this ends the meeting for everybody.
                          u"onEndMeetingPressed"_s};

// Every type of value, most of them wrong anywhere, a few right ones in the
// wrong size. Undefined removes a slot and is a missing argument.
std::vector<Value> wrongValues()
{
    const QString huge(10'000, u'x');
    Value deep = Value::array();
    for (int level = 0; level < 40; ++level)
        deep = Value::array({deep});
    return {
        Value(),
        Value::null(),
        Value(true),
        Value(false),
        Value(-7),
        Value(-1.0),
        Value(-0.0),
        Value(std::numeric_limits<double>::quiet_NaN()),
        Value(std::numeric_limits<double>::infinity()),
        Value(1e308),
        Value(3.5),
        Value(u"<b>not a number</b>"_s),
        Value(u""_s),
        Value(huge),
        Value(u"a,b,,c\u00e9\U0001F600"_s),
        Value::date(std::numeric_limits<double>::quiet_NaN()),
        Value::date(-8.64e15),
        Value::bytes(QByteArray("\0\xff\x03<", 4)),
        Value::xml(u"<a href=\"javascript:x\"><b/></a>"_s),
        Value::xml(u"<?xml version=\"1.0\"?><doc/>"_s, true),
        Value::array({Value(1.0), Value(u"a"_s), Value::null(), Value::array({})}),
        Value::array({Value()}, {{u"name"_s, Value(u"x"_s)}, {u"-1"_s, Value(2.0)}}),
        deep,
        Value::object({{u"name"_s, Value(7.0)}, {u"1"_s, Value::object({{u"x"_s, Value::null()}})}}),
        Value::object({{u"v"_s, Value(u"yes"_s)}, {u"seat"_s, Value::null()}}, u"flex.messaging.io.ArrayCollection"_s),
        Value::object({})};
}

// One value of each type, for the calls and the events.
std::vector<Value> oneOfEachType()
{
    return {Value(),
            Value::null(),
            Value(false),
            Value(-7),
            Value(std::numeric_limits<double>::quiet_NaN()),
            Value(u"<b>not a number</b>"_s),
            Value::date(std::numeric_limits<double>::quiet_NaN()),
            Value::bytes(QByteArray("\0\xff", 2)),
            Value::xml(u"<a href=\"javascript:x\"><b/></a>"_s),
            Value::array({Value(1.0), Value::null(), Value::array({})}),
            Value::object({{u"name"_s, Value(7.0)}, {u"1"_s, Value::object({})}})};
}

// A list for the service's control: AMF3 carries every type, AMF0 has no bytes or integers.
QByteArray encoded(amf::Elements list)
{
    amf::Writer writer;
    writer.writeSwitchedAmf3(Value::array(std::move(list)));
    return writer.data();
}

// The server writes `slots` ([key, value] or [key] to remove) into `object`.
bool serverWrites(Meeting &meeting, const QString &object, amf::Elements slots)
{
    return meeting.service().control(u"slots?meeting=%1&object=%2"_s.arg(kMeeting, object), encoded(std::move(slots)));
}

// The server calls `who` with `calls`, each [method, arguments...], and last
// with a method the client does not have, which it logs: once that is in its
// log, it has taken every call before it, and its line may take more.
bool serverCalls(Meeting &meeting, ClientProcess &client, const QString &who, amf::Elements calls)
{
    static int batch = 0;
    const QString mark = u"hostileBatch%1"_s.arg(++batch);
    calls.push_back(Value::array({mark}));
    if (!meeting.service().control(u"call?meeting=%1&participant=%2"_s.arg(kMeeting, who), encoded(std::move(calls)))) {
        ADD_FAILURE() << "the service did not take the calls: " << meeting.service().log().right(4000).toStdString();
        return false;
    }
    const QByteArray logged = '"' + mark.toUtf8() + '"';
    return waitUntil([&] { return client.log().contains(logged); }, 120'000);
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

    rtmp::Connection &connection() { return m_connection; }

private:
    device::QtScheduler m_scheduler;
    rtmp::Connection m_connection;
    std::vector<std::unique_ptr<rtmp::SharedObject>> m_objects;
};

TEST(HostileValues, EveryWrongTypeInEverySlotCallAndEventLeavesTheMeetingWorking)
{
    Meeting meeting(talkMeeting());
    ASSERT_TRUE(meeting.started()) << meeting.service().error().toStdString();
    auto pia = joinAs(meeting, u"Pia"_s, true);
    auto ana = joinAs(meeting, u"Ana"_s, false);
    ASSERT_TRUE(inMeeting(*pia)) << pia->log().toStdString();
    ASSERT_TRUE(inMeeting(*ana)) << ana->log().toStdString();
    ASSERT_TRUE(openChat(*pia) && chooseRecipient(*pia, u"Send to Everyone"_s));

    const QStringList types = eventTypes();
    const QStringList methods = clientMethods();
    ASSERT_GT(types.size(), 100);
    ASSERT_GT(methods.size(), 15);
    const std::vector<Value> values = wrongValues();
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
    for (const auto &entry : objects) {
        const QString name = entry.first.toString();
        rtmp::SharedObject *object = desk.use(name);
        ASSERT_TRUE(object) << name.toStdString();
        // Every slot the object holds, too, such as each participant's record.
        const Value before = object->data();
        QStringList keys = entry.second;
        for (const amf::Member &slot : before.members())
            keys << slot.key;
        keys.removeDuplicates();

        QString answered;
        QObject::connect(object, &rtmp::SharedObject::sync, object, [&](const auto &changes) {
            for (const rtmp::SharedObject::Change &change : changes)
                answered = change.name;
        });
        for (const Value &value : values) {
            amf::Elements slots;
            for (const QString &key : keys)
                slots.push_back(value.isUndefined() ? Value::array({key}) : Value::array({key, value}));
            // The desk hears this last write after the clients have had the rest.
            slots.push_back(Value::array({kMark, true}));
            answered.clear();
            ASSERT_TRUE(serverWrites(meeting, name, std::move(slots))) << name.toStdString();
            EXPECT_TRUE(waitFor([&] { return answered == kMark; }, kWireMs)) << name.toStdString();
            for (const QString &handler : kMessages) {
                object->send(handler, {});
                object->send(handler, {value});
                object->send(handler, {value, value, value});
            }
        }
        // The object as it was, so that the meeting can go on.
        amf::Elements restore{Value::array({kMark})};
        for (const QString &key : keys) {
            const Value old = before[key];
            restore.push_back(old.isMissing() ? Value::array({key}) : Value::array({key, old}));
        }
        ASSERT_TRUE(serverWrites(meeting, name, std::move(restore)));
        object->disconnect(object);
    }

    // Every method of the client object, with no argument, one, and several;
    // then every bus event by name, with a value of each type and with a name
    // that is none. A batch at a time, so that a slow client still answers pings.
    for (const auto &[who, client] : {std::pair{u"Pia"_s, pia.get()}, std::pair{u"Ana"_s, ana.get()}}) {
        amf::Elements bare;
        for (const QString &method : methods) {
            if (!kEnding.contains(method))
                bare.push_back(Value::array({method}));
        }
        ASSERT_TRUE(serverCalls(meeting, *client, who, std::move(bare)))
            << who.toStdString() << client->log().right(20'000).toStdString();
        for (const Value &value : oneOfEachType()) {
            amf::Elements calls;
            for (const QString &method : methods) {
                if (kEnding.contains(method))
                    continue;
                calls.push_back(Value::array({method, value}));
                calls.push_back(Value::array({method, value, value, value, value}));
            }
            calls.push_back(Value::array({u"serverFunctionDispatcher"_s, value, value}));
            ASSERT_TRUE(serverCalls(meeting, *client, who, std::move(calls)))
                << who.toStdString() << client->log().right(20'000).toStdString();
            amf::Elements events;
            for (const QString &type : types) {
                if (!kEnding.contains(type))
                    events.push_back(Value::array({u"serverFunctionDispatcher"_s, type, value}));
            }
            ASSERT_TRUE(serverCalls(meeting, *client, who, std::move(events)))
                << who.toStdString() << client->log().right(20'000).toStdString();
        }
    }

    // The meeting still takes a newcomer, whatever its slots have held.
    auto neo = joinAs(meeting, u"Neo"_s, false);
    // The rubbish that went by greets the newcomer with boxes over the audio
    // set-up, which a person answers first.
    ASSERT_TRUE(neo->waitForVisible(u"mainAppContainer"_s, kJoinMs)) << neo->log().toStdString();
    for (int box = 0; box < 4 && neo->waitForVisible(u"customAlert"_s, 3000); ++box) {
        EXPECT_TRUE(neo->tap(u"customAlert/okButton"_s));
        neo->waitForVisible(u"customAlert"_s, 1000, false);
    }
    EXPECT_TRUE(inMeeting(*neo)) << neo->log().toStdString();

    // Every client still runs and answers, and none has warned from its QML.
    const std::pair<ClientProcess *, QString> clients[] = {
        {ana.get(), u"attendee"_s}, {pia.get(), u"presenter"_s}, {neo.get(), u"newcomer"_s}};
    for (const auto &[client, role] : clients) {
        EXPECT_EQ(client->process().state(), QProcess::Running) << role.toStdString();
        EXPECT_TRUE(client->screenshot(u"hostile-values-"_s + role));
        EXPECT_EQ(qmlWarnings(*client), QStringList{}) << client->log().toStdString();
    }

    // Last, what ends a meeting, with every value at once: the attendee's
    // meeting ends, once, with the ended screen, and nobody else's does.
    amf::Elements ending;
    for (const Value &value : oneOfEachType()) {
        for (const QString &name : kEnding) {
            if (methods.contains(name))
                ending.push_back(Value::array({name, value}));
            else
                ending.push_back(Value::array({u"serverFunctionDispatcher"_s, name, value}));
        }
    }
    ASSERT_TRUE(meeting.service().control(u"call?meeting=%1&participant=Ana"_s.arg(kMeeting), encoded(ending)));
    EXPECT_TRUE(ana->waitForVisible(u"endedScreen"_s, kJoinMs)) << ana->log().toStdString();
    EXPECT_EQ(ana->process().state(), QProcess::Running);
    EXPECT_EQ(qmlWarnings(*ana), QStringList{}) << ana->log().toStdString();
    EXPECT_TRUE(ana->screenshot(u"hostile-values-ended"_s));
    EXPECT_TRUE(neo->isVisible(u"mainAppContainer"_s));
    EXPECT_FALSE(neo->isVisible(u"endedScreen"_s));
}

} // namespace
