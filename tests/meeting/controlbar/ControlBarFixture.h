/*
 * Lets control bar tests observe everything the bar does to the outside without a real meeting
 * around it. What the bar asks of its surroundings ends up as counters and lists in FakeBarPeers,
 * what it sends to the server in the connection, and what it raises on the bus as text in heard.
 * Tests steer the other way by setting the fields that the fake's getters return and by calling
 * dispatch.
 */
#pragma once

// A model on a manual clock with a recording connection, fake peers for the
// control bar and the sub-navigation, and a log of what reaches the bus.

#include "../../session/SessionFixture.h"
#include "controls/PopUpLayer.h"
#include "meeting/controlbar/ControlBarPeers.h"
#include "meeting/controlbar/SubNavPeers.h"
#include "session/MeetingEvent.h"

#include <QStringList>

namespace testing_support {

// One object stands in for both interfaces. Its answers don't follow from its commands: toggleMute
// counts but leaves muted alone, and showing a panel doesn't set chatShowing, so a test sets those
// itself.
struct FakeBarPeers : meeting::ControlBarPeers, meeting::SubNavPeers
{
    using Panel = meeting::ControlBarPeers::Panel;
    bool muted = false;
    bool canUnmute = true;
    QString stateText = QStringLiteral("Unmuted");
    int toggles = 0;
    // Counts the calls only; the boolean passed is dropped.
    int micOrPhoneStates = 0;
    int telephoneSwitches = 0;
    int microphoneSwitches = 0;
    QList<double> volumesApplied;
    bool chatShowing = false;
    bool listShowing = false;
    QStringList panelCalls;
    amf::Value seat;
    QList<meeting::ControlBarPeers::Dialog> dialogs;
    QList<meeting::SubNavPeers::Loader> loaders;
    controls::PopUpLayer popUps;
    // A value of -1 stands for a meeting that has not loaded, in which case dockFlightShows allows
    // no unforced flight.
    qint64 loadedAt = -1;
    int leaves = 0;
    bool pollShown = false;
    // Goes up for showing and for hiding alike; pollShown tells which came last.
    int pollToggles = 0;

    bool isMuted() const override { return muted; }
    QString mutingStateText() const override { return stateText; }
    bool canUnmuteSelf() const override { return canUnmute; }
    void toggleMute() override { ++toggles; }
    void setCurrentUserMicOrPhoneState(bool) override { ++micOrPhoneStates; }
    void useTelephone() override { ++telephoneSwitches; }
    void useMicrophone() override { ++microphoneSwitches; }
    // Reads the gain from the model at the moment of the call, so the list shows whether the model
    // was updated before the peers were told.
    void updateMicrophoneSettings() override { volumesApplied << session::PL_ModelLocator::getInstance()->MIC_GAIN(); }
    bool isDockedAndShowing(Panel panel) const override { return panel == Panel::Chat ? chatShowing : listShowing; }
    void showListInControlBar(Panel panel) override
    {
        panelCalls << (panel == Panel::Chat ? QStringLiteral("show chat") : QStringLiteral("show list"));
    }
    void hideListInControlBar(Panel panel) override
    {
        panelCalls << (panel == Panel::Chat ? QStringLiteral("hide chat") : QStringLiteral("hide list"));
    }
    amf::Value myBroadcastingSeat() const override { return seat; }
    void openDialog(meeting::ControlBarPeers::Dialog dialog) override { dialogs << dialog; }
    controls::PopUpLayer *meetingPopUps() override { return &popUps; }
    qint64 timeLoaded() const override { return loadedAt; }
    void leaveMeeting() override { ++leaves; }
    QUrl supportSite() const override { return QUrl(QStringLiteral("https://support.example/")); }
    void openLoader(meeting::SubNavPeers::Loader loader) override { loaders << loader; }
    bool isPollWindowShown() const override { return pollShown; }
    void displayPollPopup() override
    {
        pollShown = true;
        ++pollToggles;
    }
    void hidePollPopup() override
    {
        pollShown = false;
        ++pollToggles;
    }
};

class BarTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        wire();
    }
    // Kept apart from SetUp because a test that calls configure afterwards has to attach the
    // connection and the listeners again.
    void wire()
    {
        model().setPlNetConnection(&connection);
        for (QStringView type : {session::MeetingEvent::SHOW_SUB_NAV_WITH_INDEX,
                                 session::MeetingEvent::HIDE_SUB_NAV,
                                 session::MeetingEvent::ON_BUTTON_BROADCAST,
                                 session::MeetingEvent::ON_BUTTON_BROADCAST_MIC_PHONE_ONLY,
                                 session::MeetingEvent::ON_BROADCAST_AUDIO_VOL,
                                 session::MeetingEvent::ON_END_MEETING_PRESSED,
                                 session::MeetingEvent::ON_BUTTON_SCREENSHARE,
                                 session::MeetingEvent::CONTENT_ON,
                                 QStringView(u"PLPeopleList.peoplelist_mc.setStatus")})
            model().messageTarget()->listen(type, &busListener, [this](const session::BusEvent &event) {
                // Entries read as type, space, data, for example "showSubNavWithIndex 1", or
                // "btnBroadcast null" for an event without data.
                heard << event.type() + u' ' + event.eventData().toString();
            });
    }
    void dispatch(QStringView type, const amf::Value &data = amf::Value::null())
    {
        model().messageTarget()->dispatchEvent(session::MeetingEvent(type, false, false, data));
    }
    QStringList methods() const
    {
        QStringList names;
        for (const auto &call : connection.calls)
            names << call.method;
        return names;
    }

    // These belong to the base class, so they outlive a bar held by a derived fixture, which keeps
    // a reference to peers.
    FakeServerCalls connection;
    FakeBarPeers peers;
    QObject busListener;
    QStringList heard;
};

} // namespace testing_support
