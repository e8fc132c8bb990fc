// The recording dialog's skin by touch, at the window sizes the client runs
// in: the overwrite choice, then the stop, with a screenshot of each.

#include "../../session/SessionFixture.h"
#include "QuickHarness.h"

#include "controls/Fonts.h"
#include "controls/PopUpLayer.h"
#include "features/recording/RecordingModal.h"
#include "session/MeetingEvent.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

// Plays the overwrite and stop views of the recording dialog through the real QML skin, once per
// window size. The server's answer is imitated by setting two model flags and dispatching the
// wizard event on the model's message target; what the taps cause returns over that same target,
// where the fixture's listeners keep it. One popup layer joins both ends: the dialog opens in it,
// and the skin takes it as its host. Each round therefore needs the skin loaded, the dialog opened
// and the answer sent, in that order.
Q_IMPORT_QML_PLUGIN(Velmora_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_RecordingPlugin)

using namespace Qt::StringLiterals;
using session::MeetingEvent;

namespace {

class RecordingSkin : public testing_support::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        controls::loadFonts();
        controls::PopUpLayer::setMain(&layer);
        model().messageTarget()->listen(u"client_RecordSession", &listener, [this](const session::BusEvent &event) {
            starts.push_back(event.eventData().toBool());
        });
        model().messageTarget()->listen(
            u"client_StopRecordingSession", &listener, [this](const session::BusEvent &) { ++stops; });
    }
    void TearDown() override
    {
        // The static main layer holds the address of a fixture member, so it is withdrawn while
        // that member still exists.
        controls::PopUpLayer::setMain(nullptr);
        SessionTest::TearDown();
    }
    void answer(bool hasRecording, bool isRecording)
    {
        model().setHasRecording(hasRecording);
        model().setIsRecording(isRecording);
        model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::INIT_RECORDING_WIZARD, true));
    }

    controls::PopUpLayer layer;
    QObject listener;
    std::vector<bool> starts;
    int stops = 0;
};

TEST_F(RecordingSkin, OverwriteThenStopByTouch)
{
    for (const QSize size : {QSize(1280, 800), QSize(1024, 768), QSize(800, 1280)}) {
        SCOPED_TRACE(size.width());
        // One fixture serves all three sizes. Without this reset the second round would find two
        // starts and two stops.
        starts.clear();
        stops = 0;
        testing_support::QuickHarness harness(size);
        ASSERT_TRUE(harness.show(QUrl(u"qrc:/Velmora/Controls/PopUpLayerSkin.qml"_s),
                                 {{u"host"_s, QVariant::fromValue(&layer)}}));
        ASSERT_TRUE(recording::RecordingModal::open());
        answer(true, false);
        ASSERT_TRUE(harness.waitFor([&] {
            const QQuickItem *item = harness.find(u"btnOverwrite"_s);
            return item && item->isVisible();
        }));
        EXPECT_FALSE(harness.find(u"btnRecording"_s)->isVisible());
        EXPECT_EQ(harness.find(u"btnRecordingClose"_s)->property("text").toString(), u"Cancel");
        harness.screenshot(u"recording-overwrite-"_s + QString::number(size.width()));
        ASSERT_TRUE(harness.tap(u"btnOverwrite"_s));
        // Exactly one start, carrying true: the overwrite choice, as opposed to an append.
        EXPECT_EQ(starts, std::vector<bool>{true});

        answer(true, true);
        ASSERT_TRUE(harness.waitFor([&] {
            const QQuickItem *item = harness.find(u"btnRecording"_s);
            return item && item->isVisible() && item->property("text").toString() == u"Stop Recording";
        }));
        harness.screenshot(u"recording-running-"_s + QString::number(size.width()));
        ASSERT_TRUE(harness.tap(u"btnRecording"_s));
        EXPECT_EQ(stops, 1);
        // The stop must also empty the layer, so that the next size opens its dialog into an empty
        // one.
        EXPECT_TRUE(harness.waitFor([&] { return layer.rowCount() == 0; }));
    }
}

} // namespace
