// The demo meeting's scripted participants, seen by a real client of the
// running service: they are in the attendee list, one chats, the presenter
// shows a converted document that the service serves, a webcam seat sends
// pictures, and after every connection is dropped they all come back.

#include "QtPrinters.h"
#include "RtmpTestPeer.h"
#include "ServiceProcess.h"

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace Qt::StringLiterals;
using testing_support::RtmpTestPeer;
using testing_support::ServiceProcess;
namespace Event = rtmp::SharedObjectEventType;

namespace {

// Joins the demo meeting as an ordinary attendee and waits until the scripted participants can be
// seen at work. The attendee subscribes to the people list, the main object and the chat, and
// until() turns their messages into slots and chat lines. The small queries below read only that
// collected state, which makes them fit to be predicates for until(). What the slots announce is
// then followed up: the document is fetched over HTTP and the webcam stream is played.
const QString kList = u"PLPeopleList.peoplelist_mc.users"_s;
const QString kMain = u"pelorin_presentation"_s;
const QString kChat = u"FCChat.chat_mc.message"_s;
const std::set<QString> kCast{u"Ada"_s, u"Bruno"_s, u"Chiara"_s};

// An attendee of the demo meeting and what it has seen of it.
struct Attendee
{
    RtmpTestPeer peer;
    std::map<QString, std::map<QString, amf::Value>> slots;
    std::vector<amf::Value> chatLines;

    // Subscribes to all three objects without waiting for answers. They are taken in by the first
    // until().
    bool join(quint16 port, const QString &name)
    {
        if (!peer.join(port, name))
            return false;
        for (const QString &object : {kList, kMain, kChat})
            peer.sendSharedObject(object, {RtmpTestPeer::event(Event::Use)});
        return true;
    }

    // Takes in shared-object messages until `done` holds or the time is up.
    bool until(const std::function<bool()> &done, int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        // The condition is tried before any wait, so one that already holds returns at once
        // without needing a new message.
        while (!done() && !deadline.hasExpired()) {
            const auto message = peer.await(
                [](const rtmp::Message &m) {
                    // Accepts both encodings and any shared object, so a single loop keeps the
                    // list, the main object and the chat up to date together.
                    return m.type == rtmp::MessageType::SharedObject || m.type == rtmp::MessageType::SharedObjectAmf3;
                },
                int(std::max<qint64>(1, deadline.remainingTime())));
            if (!message)
                break;
            const auto so = rtmp::decodeSharedObject(*message);
            if (!so)
                continue;
            for (const auto &e : so->events) {
                // Changed values are taken from whatever event carries them, but listed keys are
                // erased only for a removal, as keys alone do not mean that.
                for (const auto &[key, value] : e.changes)
                    slots[so->name][key] = value;
                for (const QString &key : e.keys) {
                    if (e.type == Event::Remove)
                        slots[so->name].erase(key);
                }
                // Chat lines are not slots. They arrive as messages sent through the chat object,
                // with the line as first argument, and are kept in order of arrival.
                if (e.type == Event::SendMessage && so->name == kChat && e.handler == u"message" &&
                    !e.arguments.empty())
                    chatLines.push_back(e.arguments.front());
            }
        }
        return done();
    }

    // Names as a set, so two participants with the same name count once. The attendee's own name
    // can be among them.
    std::set<QString> names() const
    {
        std::set<QString> out;
        if (const auto list = slots.find(kList); list != slots.end()) {
            for (const auto &[key, record] : list->second)
                out.insert(record[u"name"].toString());
        }
        return out;
    }
    amf::Value main(const QString &key) const
    {
        const auto object = slots.find(kMain);
        // If the main object is not known yet, the default iterator merely gives the expression a
        // value. The next line tests for that case first and never compares it.
        const auto found = object == slots.end() ? decltype(object->second.end())() : object->second.find(key);
        return object == slots.end() || found == object->second.end() ? amf::Value() : found->second;
    }
    bool castPresent() const
    {
        const std::set<QString> present = names();
        // std::includes needs both ranges sorted alike, which two sets of strings are. Further
        // names, such as the visitor's, do no harm.
        return std::includes(present.begin(), present.end(), kCast.begin(), kCast.end());
    }
    // The document record and the sharing flag are separate slots that may arrive apart, so this
    // can be false for a while with one of them already there.
    bool slidesShown() const
    {
        return main(u"swfFile"_s)[u"Name"].toString() == u"Velmora tour.pdf" &&
            !main(u"swfFile"_s)[u"Url"].toString().isEmpty() && main(u"FlexPaperSharingOn"_s).toBool();
    }
    // The name of the seat where Bruno is publishing video, which is also the stream name to play.
    // Empty while there is none.
    QString webcamSeat() const
    {
        const amf::Value list = main(u"vidConfPublishing"_s);
        // Before the slot arrives its value is no array, and the loop then runs over an empty
        // list.
        for (const amf::Value &seat : list.isArray() ? list.elements() : amf::Elements{}) {
            if (seat[u"speaker"].toString() == u"Bruno" && seat[u"v"].toBool())
                return seat[u"seat"].toString();
        }
        return {};
    }
};

// An error gives an empty array, which the caller's check of the size turns into a test failure.
QByteArray fetch(const QString &url)
{
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(QNetworkRequest(QUrl(url)));
    testing_support::waitFor([reply] { return reply->isFinished(); }, 5'000);
    const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    reply->deleteLater();
    return body;
}

class DemoParticipantsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(service.start({u"--demo-participants"_s, u"on"_s})) << service.error().toStdString();
    }

    ServiceProcess service;
};

TEST_F(DemoParticipantsTest, AnAttendeeMeetsTheCastChattingPresentingAndOnCamera)
{
    Attendee me;
    ASSERT_TRUE(me.join(service.rtmpPort(), u"Visitor"_s));
    // One wait covers all four signs because they may come in any order. If it runs out, the
    // message shows how far each had got.
    ASSERT_TRUE(me.until(
        [&] { return me.castPresent() && !me.chatLines.empty() && me.slidesShown() && !me.webcamSeat().isEmpty(); },
        40'000))
        << "names " << me.names().size() << ", chat lines " << me.chatLines.size() << ", slides " << me.slidesShown()
        << ", webcam " << me.webcamSeat().toStdString() << "\n"
        << service.log().toStdString();

    const amf::Value line = me.chatLines.front();
    EXPECT_TRUE(kCast.contains(line[u"username"].toString())) << line.debugString().toStdString();
    EXPECT_EQ(line[u"to"].toString(), u"Everyone");
    EXPECT_FALSE(line[u"message"].toString().isEmpty());
    EXPECT_EQ(me.main(u"presenter_name"_s).toString(), u"Ada");

    // The document is the converted one, served where the record says.
    const QByteArray movie = fetch(me.main(u"swfFile"_s)[u"Url"].toString());
    // A SWF header starts with eight bytes: a signature of three, a version byte and a four-byte
    // length. "FWS" marks a plain movie and "CWS" a compressed one.
    ASSERT_GE(movie.size(), 8);
    EXPECT_TRUE(movie.startsWith("FWS") || movie.startsWith("CWS")) << movie.left(3).toStdString();

    // The seat's stream carries Sorenson H.263 pictures, a key frame first.
    const quint32 stream = me.peer.createStream();
    ASSERT_NE(stream, 0u);
    me.peer.notify(u"play"_s, {me.webcamSeat(), -2000.0}, stream);
    const auto picture = me.peer.await(
        [stream](const rtmp::Message &m) {
            // Other streams and empty video messages are passed over, as the check below reads the
            // first payload byte.
            return m.type == rtmp::MessageType::Video && m.streamId == stream && !m.payload.isEmpty();
        },
        10'000);
    ASSERT_TRUE(picture);
    // The upper four bits give the frame type and the lower four the codec, so 0x12 is type 1, a
    // key frame, in codec 2.
    EXPECT_EQ(quint8(picture->payload[0]), 0x12) << "a key frame of Sorenson H.263";
}

TEST_F(DemoParticipantsTest, TheCastComesBackAfterEveryConnectionIsDropped)
{
    {
        // This visitor only establishes that the cast was in the meeting before the drop. It
        // leaves with the block, so what it saw cannot satisfy the later checks.
        Attendee first;
        ASSERT_TRUE(first.join(service.rtmpPort(), u"Visitor"_s));
        ASSERT_TRUE(first.until([&] { return first.castPresent() && first.slidesShown(); }, 40'000));
    }
    ASSERT_TRUE(service.control(u"drop"_s));

    // A fresh client starts with empty slots, so whatever it finds was sent to it after the drop.
    Attendee later;
    ASSERT_TRUE(later.join(service.rtmpPort(), u"Latecomer"_s));
    ASSERT_TRUE(later.until([&] { return later.castPresent() && later.slidesShown() && !later.webcamSeat().isEmpty(); },
                            30'000))
        << service.log().toStdString();
    // They came back quietly: one line each for going and one for returning, no more.
    EXPECT_EQ(service.log().count(u"demo: \"Bruno\" is out of the meeting"_s), 1) << service.log().toStdString();
}

} // namespace
