// The presenter's side of screen sharing as a person sees and taps it: the
// share options, the permission dialog and both presenter displays, at the
// three window sizes.

#include "../../session/SessionFixture.h"
#include "FakeHostBridge.h"
#include "QuickHarness.h"
#include "controls/Fonts.h"
#include "controls/PopUpLayer.h"
#include "features/screenshare/JavaPermissionArrow.h"
#include "features/screenshare/PL_ScreenSharingTips.h"
#include "features/screenshare/PresenterDisplayJava.h"
#include "features/screenshare/PresenterDisplayVelmoraWebcamDriver.h"
#include "features/screenshare/ScreenSharingPreferencesModal.h"
#include "session/MeetingEvent.h"

#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Links in the static QML modules behind the qrc:/Velmora addresses. The macros declare symbols of
// the global namespace, so they have to stay outside the namespace below.
Q_IMPORT_QML_PLUGIN(Velmora_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ScreenSharePlugin)

using namespace Qt::StringLiterals;
using namespace screenshare;

namespace {

// The portrait size comes last, and BothPresenterDisplaysInTheirStates relies on that by stopping
// the share at index 2.
const QSize kSizes[] = {{1280, 800}, {1024, 768}, {800, 1280}};

// Names a screenshot after its window, for example share-tips-1024x768.
QString sized(const char *name, QSize size)
{
    return u"%1-%2x%3"_s.arg(QLatin1StringView(name)).arg(size.width()).arg(size.height());
}

// Whether the named item lies wholly inside the window.
bool inside(testing_support::QuickHarness &harness, const QString &name)
{
    // A missing item counts as not inside, so a wrong name fails the check instead of crashing it.
    QQuickItem *item = harness.find(name);
    if (!item)
        return false;
    // The item's own rectangle is mapped to the scene, which takes in the offsets of all its
    // parents; touching the window's edge still counts as inside.
    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return QRectF(QPointF(0, 0), harness.view().size()).contains(rect);
}

// Gives each test a fresh model, a fake host page and a pop-up layer of its own, so dialogs opened
// by the code under test land where the test can show and tap them.
class PresenterSkinTest : public testing_support::SessionTest
{
protected:
    void SetUp() override
    {
        // Drops the models of the test before, so that configure() starts anew with this test's
        // page.
        session::PL_ModelLocator::releaseAll();
        session::PL_ModelLocator::configure({&scheduler, std::nullopt, hostHook, browser, {}, page});
        controls::loadFonts();
        controls::PopUpLayer::setMain(&layer);
        // A fixed name keeps the options dialog the same on whatever system the tests run.
        ScreenSharingPreferencesModal::setOsName(u"Windows 11"_s);
    }
    void TearDown() override
    {
        // The layer is a member and goes with the test, so the static pointer to it must be
        // cleared first.
        controls::PopUpLayer::setMain(nullptr);
        ScreenSharingPreferencesModal::setOsName({});
        SessionTest::TearDown();
    }
    // Shows the layer's skin, and with it the dialogs open in the layer at that moment.
    QQuickItem *showLayer(testing_support::QuickHarness &harness)
    {
        return harness.show(QUrl(u"qrc:/Velmora/Controls/PopUpLayerSkin.qml"_s),
                            {{u"host"_s, QVariant::fromValue(&layer)}});
    }

    std::shared_ptr<testing_support::FakeHostBridge> page = std::make_shared<testing_support::FakeHostBridge>();
    testing_support::FakeServerCalls server;
    controls::PopUpLayer layer;
};

TEST_F(PresenterSkinTest, TheShareOptionsFitEveryWindowAndShareByTouch)
{
    model().setUploadBandwidth(300); // slow: the notice shows
    for (const QSize size : kSizes) {
        // Opened anew for each size, since sharing at the end of the loop closes it.
        ScreenSharingPreferencesModal *options = ScreenSharingPreferencesModal::open();
        // Plays the page's answers: two monitors, so the third button stays hidden, and three
        // window titles parted by |d|.
        page->invoke(u"Plugin_setNumberOfMonitors"_s, 2.0);
        page->invoke(u"Plugin_populateAppList"_s,
                     u"Mail|d|Editor — a rather long window title for one row|d|Terminal"_s);
        testing_support::QuickHarness harness(size);
        ASSERT_TRUE(showLayer(harness));
        // The rows come from a list view and may appear after the skin is shown.
        ASSERT_TRUE(harness.waitFor([&] { return harness.find(u"windowRow2"_s) != nullptr; }));
        EXPECT_TRUE(harness.find(u"btnMonitor2"_s)->isVisible());
        EXPECT_FALSE(harness.find(u"btnMonitor3"_s)->isVisible());
        EXPECT_TRUE(harness.find(u"lowBandwidth"_s)->isVisible());
        EXPECT_TRUE(inside(harness, u"screenSharingPreferencesModal"_s)) << size.width();
        // Never narrower than its minimum, and on a slow connection as high as its notice needs.
        EXPECT_GE(harness.find(u"screenSharingPreferencesModal"_s)->width(), 720) << size.width();
        EXPECT_EQ(harness.find(u"screenSharingPreferencesModal"_s)->height(), 600) << size.width();
        EXPECT_TRUE(inside(harness, u"btnCancel"_s)) << size.width();
        // Row 1 is the first title of the list, Mail.
        ASSERT_TRUE(harness.tap(u"windowRow1"_s));
        EXPECT_EQ(options->shareAppLabel(), u"Share 'Mail'");
        harness.screenshot(sized("share-options", size));
        // Declared before the listener and so destroyed after it, because the callback writes to
        // it by reference.
        amf::Value chosen;
        QObject listener;
        model().messageTarget()->listen(session::MeetingEvent::ON_SCREEN_SHARE_SETTINGS,
                                        &listener,
                                        [&](const session::BusEvent &e) { chosen = e.eventData(); });
        ASSERT_TRUE(harness.tap(u"btnShareApp"_s));
        EXPECT_EQ(chosen[u"applicationName"], amf::Value(u"Mail"_s));
        // Sharing has closed the dialog, which leaves the layer empty for the next size.
        EXPECT_EQ(layer.rowCount(), 0);
    }
}

TEST_F(PresenterSkinTest, ThePermissionDialogFitsAndItsButtonClosesIt)
{
    for (const QSize size : kSizes) {
        JavaPermissionArrow::open();
        testing_support::QuickHarness harness(size);
        ASSERT_TRUE(showLayer(harness));
        EXPECT_TRUE(inside(harness, u"JavaPermissionArrow"_s));
        EXPECT_EQ(harness.find(u"JavaPermissionArrow"_s)->size(), QSizeF(450, 250));
        harness.screenshot(sized("share-permission", size));
        ASSERT_TRUE(harness.tap(u"btnPermissionOk"_s));
        EXPECT_EQ(layer.rowCount(), 0);
        // Closing the dialog also tells the host page, and that is the last command sent.
        EXPECT_EQ(hostHook->commands.back().name, u"unloadScreenSharingPlugin_swfClick");
    }
}

// One applet display goes through its states while each window size only looks at it, so the order
// counts: first without the plugin, then sharing, then stopped.
TEST_F(PresenterSkinTest, BothPresenterDisplaysInTheirStates)
{
    model().setPlNetConnection(&server);
    PresenterDisplayJava applet;
    PresenterDisplayVelmoraWebcamDriver driver;
    for (const QSize size : kSizes) {
        testing_support::QuickHarness harness(size);
        ASSERT_TRUE(harness.show(QUrl(u"qrc:/Velmora/ScreenShare/PresenterDisplayJavaSkin.qml"_s),
                                 {{u"host"_s, QVariant::fromValue(&applet)}}));
        EXPECT_TRUE(harness.find(u"statusLine"_s)->isVisible());
        EXPECT_TRUE(inside(harness, u"btnTips"_s));
        harness.screenshot(sized("share-presenter-applet-no-plugin", size));
    }
    // The plugin's reports in the order a share produces them: it is present, sharing starts, a
    // window is chosen, the connection is up, and then the applet pauses.
    page->invoke(u"Plugin_resultHasPlugin"_s, u"true|||flv"_s);
    applet.startScreenSharing();
    page->invoke(u"Plugin_SetCaptureOptions"_s, u"1|d|Editor"_s);
    page->invoke(u"Plugin_onStatus"_s, u"NetConnection.Connect.Success;up;2;flv"_s);
    page->invoke(u"AppletPaused"_s, {});
    for (const QSize size : kSizes) {
        testing_support::QuickHarness harness(size);
        ASSERT_TRUE(harness.show(QUrl(u"qrc:/Velmora/ScreenShare/PresenterDisplayJavaSkin.qml"_s),
                                 {{u"host"_s, QVariant::fromValue(&applet)}}));
        EXPECT_FALSE(harness.find(u"statusLine"_s)->isVisible());
        EXPECT_TRUE(inside(harness, u"btnStopScreenSharing"_s));
        harness.screenshot(sized("share-presenter-applet-sharing", size));
        // Stopping ends the share for good, so it waits until the other sizes have shown the
        // sharing state.
        if (size == kSizes[2]) {
            ASSERT_TRUE(harness.tap(u"stateVoiceNoticationToggleButton"_s));
            // Without a local shared object there is nowhere to keep the choice, and the tap alone
            // is enough.
            EXPECT_TRUE(applet.voiceNoticesSilenced() || !model().plLocalSharedObject());
            ASSERT_TRUE(harness.tap(u"btnStopScreenSharing"_s));
            EXPECT_FALSE(model().isScreenSharing());
        }
    }
    for (const QSize size : kSizes) {
        testing_support::QuickHarness harness(size);
        ASSERT_TRUE(harness.show(QUrl(u"qrc:/Velmora/ScreenShare/PresenterDisplayVelmoraWebcamDriverSkin.qml"_s),
                                 {{u"host"_s, QVariant::fromValue(&driver)}}));
        EXPECT_TRUE(harness.find(u"messageGroup"_s)->isVisible());
        harness.screenshot(sized("share-presenter-driver-not-sharing", size));
    }
}

TEST_F(PresenterSkinTest, TheTipsButtonOpensTheTipsDialogWhichItsButtonCloses)
{
    model().setPlNetConnection(&server);
    PresenterDisplayJava applet;
    for (const QSize size : kSizes) {
        // Shows the presenter's display only; the dialog its button opens goes to the layer, which
        // needs the second harness below.
        testing_support::QuickHarness display(size);
        ASSERT_TRUE(display.show(QUrl(u"qrc:/Velmora/ScreenShare/PresenterDisplayJavaSkin.qml"_s),
                                 {{u"host"_s, QVariant::fromValue(&applet)}}));
        ASSERT_TRUE(display.tap(u"btnTips"_s));
        ASSERT_EQ(layer.rowCount(), 1);
        // Takes the dialog's object from the layer's only row, so the title is checked on the
        // object itself and not on its skin.
        auto *tips = qobject_cast<PL_ScreenSharingTips *>(
            layer.index(0).data(controls::PopUpLayer::HostRole).value<QObject *>());
        ASSERT_TRUE(tips);
        EXPECT_EQ(tips->title(), u"Tips For The Best Screen Sharing Experience"_s);
        EXPECT_TRUE(layer.hasModal());

        testing_support::QuickHarness harness(size);
        ASSERT_TRUE(showLayer(harness));
        ASSERT_TRUE(harness.waitFor([&] { return harness.find(u"screenSharingTips"_s) != nullptr; }));
        EXPECT_TRUE(inside(harness, u"screenSharingTips"_s)) << size.width();
        EXPECT_TRUE(inside(harness, u"btnTipsClose"_s)) << size.width();
        // WIDTH is an upper limit, so a narrower dialog passes too.
        EXPECT_LE(harness.find(u"screenSharingTips"_s)->width(), PL_ScreenSharingTips::WIDTH);
        harness.screenshot(sized("share-tips", size));
        ASSERT_TRUE(harness.tap(u"btnTipsClose"_s));
        EXPECT_EQ(layer.rowCount(), 0);
    }
}

} // namespace
