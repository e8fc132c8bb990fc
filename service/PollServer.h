#pragma once

// The meeting polls' server side: the stored polls of each meeting, written
// into the stored-polls shared object, and the running poll with its votes in
// the running-poll shared object. Only presenters change polls or run them.

#include <QString>

#include <array>
#include <map>
#include <vector>

namespace service {

class ClientSession;
class MediaServer;
struct IncomingCall;
struct MeetingRoom;

class PollServer
{
public:
    static constexpr auto kStoredPolls = "polls_so";
    static constexpr auto kRunningPoll = "PL_Tallivex.m_PL_Tallivex.votes";
    static constexpr int kAnswers = 5;
    static constexpr int kMaxPolls = 500;
    static constexpr qsizetype kMaxText = 4096;

    explicit PollServer(MediaServer &server);

private:
    struct Poll
    {
        int id = 0;
        bool deleted = false;
        QString topic;
        std::array<QString, kAnswers> answers;
        std::array<double, kAnswers> votes{};
    };
    struct Meeting
    {
        std::vector<Poll> polls; // by position, from 1
        int nextId = 1;
    };
    using Handler = void (PollServer::*)(ClientSession &, MeetingRoom &, Meeting &, const IncomingCall &);

    void serve(const char *method, Handler handler, bool presentersOnly);
    void publish(MeetingRoom &room, const Meeting &meeting, size_t position);
    void publishAll(MeetingRoom &room, const Meeting &meeting);
    // The live poll the call's first argument names; without one the call fails.
    Poll *find(ClientSession &session, Meeting &meeting, const IncomingCall &call);

    void getPolls(ClientSession &, MeetingRoom &, Meeting &, const IncomingCall &);
    void createPoll(ClientSession &, MeetingRoom &, Meeting &, const IncomingCall &);
    void updatePoll(ClientSession &, MeetingRoom &, Meeting &, const IncomingCall &);
    void deletePoll(ClientSession &, MeetingRoom &, Meeting &, const IncomingCall &);
    void updateVotes(ClientSession &, MeetingRoom &, Meeting &, const IncomingCall &);
    void clearRunning(ClientSession &, MeetingRoom &, Meeting &, const IncomingCall &);
    void startRunning(ClientSession &, MeetingRoom &, Meeting &, const IncomingCall &);
    void vote(ClientSession &, MeetingRoom &, Meeting &, const IncomingCall &);

    MediaServer &m_server;
    std::map<QString, Meeting> m_meetings; // by meeting application
};

} // namespace service
