// The meeting options dialog follows the meeting's audio mode, asks the
// server for a new one and writes the room's switches; the mood indicator
// keeps the last mood it has a picture for.

#include "QtPrinters.h"
#include "SessionFixture.h"
#include "controls/PopUpLayer.h"
#include "features/participants/MeetingAudioMutingStates.h"
#include "features/participants/MoodSetting.h"
#include "session/MeetingEvent.h"
#include "session/SharedObjectProxy.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using participants::MeetingAudioMutingStates;
using Event = session::MeetingEvent;

namespace {

// Gives the model a fake server and an in-memory room object, so a test can tell a request to the
// server from a change of the room itself.
class MeetingOptionsTest : public testing_support::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        model().setPlNetConnection(&calls);
        model().setPlMainSharedObject(&main);
    }
    // Acts as the server changing the mode: the slot is written first and the event sent after it,
    // so a listener that reads the slot finds the new value.
    void setMode(const amf::Value &mode)
    {
        main.setProperty(Event::MEETING_AUDIO_MUTING_STATE.toString(), mode);
        model().messageTarget()->dispatchEvent(Event(Event::MEETING_AUDIO_MUTING_STATE, false, false, mode));
    }

    testing_support::FakeServerCalls calls;
    // Without a connection the object is a map in memory.
    session::SharedObjectProxy main{u"pelorin_presentation"_s, nullptr};
};

TEST_F(MeetingOptionsTest, ShowsTheMeetingsModeNotTheOneAskedFor)
{
    // Set before the dialog exists, to show that it reads the current mode on creation. Mode 2 is
    // index 1, as the list counts from 0.
    main.setProperty(Event::MEETING_AUDIO_MUTING_STATE.toString(), 2);
    MeetingAudioMutingStates dialog;
    EXPECT_EQ(dialog.state(), u"QA"_s);
    EXPECT_EQ(dialog.selectedIndex(), 1);
    EXPECT_EQ(dialog.description(), MeetingAudioMutingStates::QAModeDesc.toString());

    // Index 2 goes out as mode 3.0. The dialog stays on "QA" until the server's change comes back
    // through setMode().
    dialog.chooseMode(2);
    ASSERT_EQ(calls.calls.size(), 1u);
    EXPECT_EQ(calls.calls[0].method, u"client_SetMeetingAudioState"_s);
    EXPECT_EQ(calls.calls[0].args, (amf::Elements{amf::Value(3.0)}));
    EXPECT_EQ(dialog.state(), u"QA"_s) << "until the server changes the slot";
    setMode(3);
    EXPECT_EQ(dialog.state(), u"Presentation"_s);
    EXPECT_EQ(dialog.selectedIndex(), 2);
    // A null mode falls back to the "Unmuted" state, while the index stays at the 2 set before.
    setMode(amf::Value());
    EXPECT_EQ(dialog.state(), u"Unmuted"_s);
    EXPECT_EQ(dialog.selectedIndex(), 2) << "an unknown mode leaves the selection";
}

TEST_F(MeetingOptionsTest, OpensModalOverTheMainViewAndGoesAtItsCloseOrTheMeetingsEnd)
{
    controls::PopUpLayer layer;
    controls::PopUpLayer::setMain(&layer);
    MeetingAudioMutingStates *dialog = MeetingAudioMutingStates::open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), u"Meeting Options"_s);
    EXPECT_TRUE(layer.hasModal());
    dialog->pressClose();
    EXPECT_FALSE(layer.isOpen(dialog));

    dialog = MeetingAudioMutingStates::open();
    // The end of the meeting closes the dialog without a press of its button.
    model().messageTarget()->dispatchEvent(Event(session::EndOfMeetingEvent::END_OF_MEETING));
    EXPECT_FALSE(layer.isOpen(dialog));

    // For a recording client, open() still returns a dialog, but it is invisible and blocks
    // nothing.
    configure(session::PL_RootVariableVO::HostParameters{{u"isRecordingApp"_s, u"true"_s}});
    dialog = MeetingAudioMutingStates::open();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(layer.hasModal());
    // The last dialog is still open here, and the layer is a local, so both are cleared away
    // before the main pointer could dangle.
    layer.closeAll();
    controls::PopUpLayer::setMain(nullptr);
}

TEST_F(MeetingOptionsTest, TheSwitchesWriteTheirSlots)
{
    MeetingAudioMutingStates dialog;
    // No mode has been stored in the room object, so nothing is selected.
    EXPECT_EQ(dialog.selectedIndex(), -1);
    dialog.setLocked(true);
    dialog.setChimes(false);
    dialog.setPresenterPrivacy(true);
    EXPECT_EQ(main.getProperty(u"session_locked"), amf::Value(true));
    EXPECT_EQ(main.getProperty(u"entry_chimes"), amf::Value(false));
    EXPECT_EQ(main.getProperty(u"presenter_privacy"), amf::Value(true));
}

TEST_F(MeetingOptionsTest, TheMoodIndicatorKeepsTheLastMoodItCanShow)
{
    participants::MoodSetting mood;
    EXPECT_EQ(mood.icon(), u"iconFine"_s);
    // The order matters: 2 and 7 have no picture and follow 1, so the question icon must stay
    // through both. Status 5 then replaces it, and 0 brings back the icon shown at the start.
    for (const auto &[status, icon] : std::vector<std::pair<double, QString>>{{1, u"iconQuestion"_s},
                                                                              {2, u"iconQuestion"_s},
                                                                              {7, u"iconQuestion"_s},
                                                                              {5, u"iconNo"_s},
                                                                              {0, u"iconFine"_s}}) {
        model().currentUser()->setStatus(status);
        // The indicator is read after the attendance event, which tells it that the status may
        // have changed.
        model().messageTarget()->dispatchEvent(Event(Event::ATTENDANCE_UPDATE));
        EXPECT_EQ(mood.icon(), icon) << status;
    }
}

} // namespace
