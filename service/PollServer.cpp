/*
 * Answers the clients' poll calls and mirrors the results into two shared objects of the room.
 * serve wraps the handlers: it finds the caller's room, turns away non-presenters where required
 * and passes on the polls kept for the room's app. Stored polls live in a Meeting and are copied
 * out slot by slot through publish, while the running poll lives only in its shared object, where
 * vote reads and updates it. A deleted poll keeps its place in the list, so the numbered slots of
 * the others never shift.
 */
#include "PollServer.h"

#include "ChatServer.h"
#include "MediaServer.h"
#include "ServiceLog.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace service {

namespace {

// An index past the end gives a default value, so handlers can read optional arguments without
// checking the count first.
amf::Value argument(const IncomingCall &call, size_t index)
{
    return index < call.command.arguments.size() ? call.command.arguments[index] : amf::Value();
}

// Text from a client is cut to kMaxText characters before it is stored or sent on to others; a
// missing argument becomes an empty string.
QString text(const IncomingCall &call, size_t index)
{
    const amf::Value value = argument(call, index);
    return value.isMissing() ? QString() : value.toString().left(PollServer::kMaxText);
}

QString stored() { return QString::fromLatin1(PollServer::kStoredPolls); }
QString running() { return QString::fromLatin1(PollServer::kRunningPoll); }

} // namespace

PollServer::PollServer(MediaServer &server) : m_server(server)
{
    // The last argument says whether only presenters may call. Reading the polls and voting are
    // open to everyone in the room.
    serve("client_GetEventPolls", &PollServer::getPolls, false);
    serve("client_CreatePoll", &PollServer::createPoll, true);
    serve("client_UpdatePoll", &PollServer::updatePoll, true);
    serve("client_DeletePoll", &PollServer::deletePoll, true);
    serve("client_UpdatePollVotes", &PollServer::updateVotes, true);
    serve("PL_Tallivex.m_PL_Tallivex.clearPoll", &PollServer::clearRunning, true);
    serve("PL_Tallivex.m_PL_Tallivex.createPoll", &PollServer::startRunning, true);
    serve("PL_Tallivex.m_PL_Tallivex.vote", &PollServer::vote, false);
    // Joining and saving need nothing here: the running poll's object is kept as it goes.
    server.registry().add(u"PL_Tallivex.m_PL_Tallivex.connect"_s, [](ClientSession &, const IncomingCall &) {});
    server.registry().add(
        u"PL_Tallivex.m_PL_Tallivex.savePoll"_s,
        [](ClientSession &session, const IncomingCall &call) { session.reply(call, amf::Value(true)); });
}

// The registered function outlives this call, so it holds its own copy of the name and a pointer
// to this server, which must stay alive as long as calls can arrive. A session outside any room
// gets no answer. The lookup in m_meetings makes an empty entry on first use, and rooms with the
// same app share it.
void PollServer::serve(const char *method, Handler handler, bool presentersOnly)
{
    const QString name = QString::fromLatin1(method);
    m_server.registry().add(
        name, [this, name, handler, presentersOnly](ClientSession &session, const IncomingCall &call) {
            MeetingRoom *room = m_server.room(session);
            if (!room)
                return;
            if (presentersOnly && !ChatServer::isPresenter(session)) {
                qCInfo(lcService) << "polls:" << session.identity().screenName << "may not call" << name;
                session.fail(call, u"only presenters may do that"_s);
                return;
            }
            (this->*handler)(session, *room, m_meetings[room->app], call);
        });
}

namespace {

// Every slot written reaches every client as a change, and each change rebuilds the presenters'
// poll lists (and drops what they had selected): a slot that already holds the value stays.
void setStored(SharedObjectHost &objects, const QString &key, const amf::Value &value)
{
    if (!(objects.slot(stored(), key) == value))
        objects.setSlot(stored(), key, value);
}

} // namespace

void PollServer::publish(MeetingRoom &room, const Meeting &meeting, size_t position)
{
    const Poll &poll = meeting.polls[position];
    // Slot names count from 1: the poll at position 2 writes its second answer to 3_PollOption2
    // and that answer's votes to 3_PollOption2Votes.
    const QString at = QString::number(position + 1);
    auto &objects = room.sharedObjects;
    // An empty id is what marks a deleted poll for the clients; its topic and answers stay in
    // their slots.
    setStored(objects, at + u"_PollID"_s, poll.deleted ? amf::Value(u""_s) : amf::Value(double(poll.id)));
    setStored(objects, at + u"_PollTopic"_s, amf::Value(poll.topic));
    for (int n = 1; n <= kAnswers; ++n) {
        const QString option = at + u"_PollOption"_s + QString::number(n);
        setStored(objects, option, amf::Value(poll.answers[size_t(n - 1)]));
        setStored(objects, option + u"Votes"_s, amf::Value(poll.votes[size_t(n - 1)]));
    }
}

void PollServer::publishAll(MeetingRoom &room, const Meeting &meeting)
{
    for (size_t i = 0; i < meeting.polls.size(); ++i)
        publish(room, meeting, i);
    // Written after the polls, so that the slots it covers are already filled when a client sees
    // the count.
    setStored(room.sharedObjects, u"PollCount"_s, amf::Value(double(meeting.polls.size())));
}

// Fails the call itself when nothing matches, so a handler that gets null just returns. The
// pointer leads into meeting.polls: handlers subtract data() from it to get the position for
// publish, and it must not be used after the list has grown.
PollServer::Poll *PollServer::find(ClientSession &session, Meeting &meeting, const IncomingCall &call)
{
    const double id = argument(call, 0).toNumber();
    for (Poll &poll : meeting.polls) {
        if (!poll.deleted && poll.id == id)
            return &poll;
    }
    session.fail(call, u"no such poll"_s);
    return nullptr;
}

void PollServer::getPolls(ClientSession &, MeetingRoom &room, Meeting &meeting, const IncomingCall &)
{
    // The polls reach the client through the shared object, not through a reply. Slots that
    // already match are skipped, so asking again causes no changes.
    publishAll(room, meeting);
}

void PollServer::createPoll(ClientSession &session, MeetingRoom &room, Meeting &meeting, const IncomingCall &call)
{
    // Deleted polls are still in the list and count towards the limit.
    if (int(meeting.polls.size()) >= kMaxPolls) {
        session.fail(call, u"too many polls"_s);
        return;
    }
    Poll poll;
    poll.id = meeting.nextId++;
    poll.topic = text(call, 0);
    for (int n = 1; n <= kAnswers; ++n)
        poll.answers[size_t(n - 1)] = text(call, size_t(n));
    meeting.polls.push_back(poll);
    publish(room, meeting, meeting.polls.size() - 1);
    // Follows publish for the same reason as in publishAll: the new poll's slots come before the
    // count that covers them.
    room.sharedObjects.setSlot(stored(), u"PollCount"_s, amf::Value(double(meeting.polls.size())));
    session.reply(call, amf::Value(double(poll.id)));
}

void PollServer::updatePoll(ClientSession &session, MeetingRoom &room, Meeting &meeting, const IncomingCall &call)
{
    Poll *poll = find(session, meeting, call);
    if (!poll)
        return;
    poll->topic = text(call, 1);
    // The id takes argument 0 here, so answer n is argument n + 1, where createPoll has it at n.
    // The votes are left as they were.
    for (int n = 1; n <= kAnswers; ++n)
        poll->answers[size_t(n - 1)] = text(call, size_t(n) + 1);
    publish(room, meeting, size_t(poll - meeting.polls.data()));
    session.reply(call, amf::Value(true));
}

void PollServer::deletePoll(ClientSession &session, MeetingRoom &room, Meeting &meeting, const IncomingCall &call)
{
    Poll *poll = find(session, meeting, call);
    if (!poll)
        return;
    // Marked, not erased, since erasing would move the later polls to other slot numbers. find
    // skips it from now on, so a second delete fails.
    poll->deleted = true;
    publish(room, meeting, size_t(poll - meeting.polls.data()));
    session.reply(call, amf::Value(true));
}

void PollServer::updateVotes(ClientSession &session, MeetingRoom &room, Meeting &meeting, const IncomingCall &call)
{
    Poll *poll = find(session, meeting, call);
    if (!poll)
        return;
    for (int n = 1; n <= kAnswers; ++n) {
        const double count = argument(call, size_t(n)).toNumber();
        // Counts are kept whole and never negative: 2.7 becomes 2, while -1, NaN and infinity
        // become 0.
        poll->votes[size_t(n - 1)] = std::isfinite(count) && count > 0 ? std::floor(count) : 0;
    }
    publish(room, meeting, size_t(poll - meeting.polls.data()));
    session.reply(call, amf::Value(true));
}

void PollServer::clearRunning(ClientSession &, MeetingRoom &room, Meeting &, const IncomingCall &)
{
    auto &objects = room.sharedObjects;
    // An empty question means that no poll runs, and vote refuses from here on. The old answers
    // and pollId stay in their slots.
    objects.setSlot(running(), u"question"_s, amf::Value(u""_s));
    for (int n = 1; n <= kAnswers; ++n)
        objects.setSlot(running(), QString::number(n), amf::Value(0.0));
}

void PollServer::startRunning(ClientSession &, MeetingRoom &room, Meeting &, const IncomingCall &call)
{
    // The null fills index 0, so that answer n sits at index n, where vote looks it up.
    amf::Elements answers{amf::Value::null()};
    const amf::Value given = argument(call, 1);
    for (int n = 1; n <= kAnswers; ++n) {
        // The incoming array is read from index 1 as well. If the argument is no array, all the
        // answers come out empty and no vote can count.
        const amf::Value answer = given.isArray() ? given.at(n) : amf::Value();
        answers.push_back(amf::Value(answer.isMissing() ? QString() : answer.toString().left(kMaxText)));
    }
    auto &objects = room.sharedObjects;
    objects.setSlot(running(), u"pollId"_s, amf::Value(argument(call, 2).toNumber()));
    objects.setSlot(running(), u"answers"_s, amf::Value::array(std::move(answers)));
    for (int n = 1; n <= kAnswers; ++n)
        objects.setSlot(running(), QString::number(n), amf::Value(0.0));
    // Comes last because a question with text is what marks the poll as running: by now the
    // answers are in place and the counts are zero.
    objects.setSlot(running(), u"question"_s, amf::Value(text(call, 0)));
}

void PollServer::vote(ClientSession &session, MeetingRoom &room, Meeting &, const IncomingCall &call)
{
    // This number becomes an index and a slot name, so it is checked first. NaN fails the negated
    // range test, 2.5 fails the comparison with its floor, and 2 passes only if the second answer
    // has text.
    const double answer = argument(call, 0).toNumber();
    auto &objects = room.sharedObjects;
    const amf::Value answers = objects.slot(running(), u"answers"_s);
    const bool runs = !objects.slot(running(), u"question"_s).toString().isEmpty();
    // Only an answer the running poll has counts.
    if (!runs || !(answer >= 1 && answer <= kAnswers) || answer != std::floor(answer) || !answers.isArray() ||
        answers.at(qsizetype(answer)).toString().isEmpty()) {
        qCInfo(lcService) << "polls: a vote of" << session.identity().screenName << "for" << answer << "refused";
        return;
    }
    const QString slot = QString::number(int(answer));
    // The slot itself is the tally: with slot "2" at 4, a vote for 2 writes 5.
    objects.setSlot(running(), slot, amf::Value(objects.slot(running(), slot).toNumber() + 1));
}

} // namespace service
