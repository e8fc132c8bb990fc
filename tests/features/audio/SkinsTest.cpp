// The audio set-up dialog, the dial-in panel and the welcome as a person sees
// and taps them.

#include "QtPrinters.h"
#include "QuickHarness.h"
#include "SessionFixture.h"
#include "controls/Fonts.h"
#include "features/audio/ConferenceCallManager.h"
#include "features/audio/TalkPreviewer.h"
#include "features/audio/WelcomeScreen.h"

#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// A statically linked QML module is registered only if its plugin is imported by name. Without
// these two lines the skins could not find the types they import.
Q_IMPORT_QML_PLUGIN(Velmora_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_AudioPlugin)

using namespace Qt::StringLiterals;

namespace {

// Gives the skins a session with a number, both pass codes and a participant id, so the dial-in
// tiles have something to draw. The values go in through the manager, as a change set would bring
// them.
class AudioSkinTest : public testing_support::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        controls::loadFonts();
        manager = new audio::ConferenceCallManager();
        model().setConferenceCallManager(manager);
        const QHash<QString, amf::Value> values = {
            {u"TollFree"_s, u"+1 555 0100"_s}, {u"PPassCode"_s, u"135791"_s}, {u"MPassCode"_s, u"246810"_s}};
        manager->synchronise(
            {{u"TollFree"_s, u"change"_s}, {u"PPassCode"_s, u"change"_s}, {u"MPassCode"_s, u"change"_s}},
            [&](const QString &name) { return values.value(name); });
        model().currentUser()->setUniqueID(52);
    }
    audio::ConferenceCallManager *manager = nullptr;
};

TEST_F(AudioSkinTest, TheSetUpShowsTheDialInAndSwitchesByItsTabs)
{
    audio::TalkPreviewer dialog;
    // Two landscape sizes and a portrait one. The harness lives for one pass of the loop, while
    // the dialog is declared outside it and outlives each view that is bound to it.
    for (const QSize size : {QSize(1280, 800), QSize(1024, 768), QSize(800, 1280)}) {
        testing_support::QuickHarness harness(size);
        QQuickItem *root = harness.show(QUrl(u"qrc:/Velmora/Audio/TalkPreviewerSkin.qml"_s),
                                        {{u"host"_s, QVariant::fromValue(&dialog)}});
        ASSERT_NE(root, nullptr);
        ASSERT_NE(harness.find(u"accessCodeContainer"_s), nullptr);
        EXPECT_TRUE(harness.find(u"dialInBox"_s)->isVisible());
        harness.screenshot(u"audio-setup-%1x%2"_s.arg(size.width()).arg(size.height()));
    }
    testing_support::QuickHarness harness({1024, 768});
    harness.show(QUrl(u"qrc:/Velmora/Audio/TalkPreviewerSkin.qml"_s), {{u"host"_s, QVariant::fromValue(&dialog)}});
    // The tap goes through the skin, and the results are read from the model and the dialog. This
    // covers the path from the tab to the manager and back.
    ASSERT_TRUE(harness.tap(u"tabDevice"_s));
    EXPECT_FALSE(model().isListeningTelephone());
    EXPECT_EQ(dialog.state(), u"MicrophoneMobile"_s);
    ASSERT_TRUE(harness.tap(u"tabPhone"_s));
    EXPECT_TRUE(model().isListeningTelephone());
}

TEST_F(AudioSkinTest, TheWelcomeLeadsToTheDialInAndClosesOnlyThere)
{
    // The address contains markup on purpose: the text shown must equal it character for
    // character.
    model().setAudiencePath(u"https://m.example/join/<b>42</b>"_s);
    audio::WelcomeScreen welcome;
    testing_support::QuickHarness harness({1024, 768});
    harness.show(QUrl(u"qrc:/Velmora/Audio/WelcomeScreenSkin.qml"_s), {{u"host"_s, QVariant::fromValue(&welcome)}});
    EXPECT_FALSE(harness.find(u"btnClose"_s)->isVisible());
    EXPECT_EQ(harness.find(u"meetingUrl"_s)->property("text").toString(), u"https://m.example/join/<b>42</b>"_s);
    harness.screenshot(u"welcome-invite-others"_s);
    ASSERT_TRUE(harness.tap(u"btnContinue"_s));
    // The dial-in panel is not there at the moment of the tap, so its presence is waited for
    // before anything on the second page is checked.
    ASSERT_TRUE(harness.waitFor([&] { return harness.find(u"conferenceCallInfo"_s) != nullptr; }));
    EXPECT_EQ(welcome.title(), u"Join The Call"_s);
    harness.screenshot(u"welcome-join-the-call"_s);
    ASSERT_TRUE(harness.tap(u"btnBack"_s));
    EXPECT_EQ(welcome.title(), u"Welcome"_s);
}

} // namespace
