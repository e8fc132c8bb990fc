/*
 * Sends an invitation by touch through the real dialog skin, in a landscape and a portrait window.
 * The dialog opens on a pop-up layer that the QML skin draws, the tap becomes a recorded server
 * call, and the test's answer closes the dialog and leaves a success box.
 */
#include "../../session/SessionFixture.h"
#include "QuickHarness.h"

#include "controls/Fonts.h"
#include "controls/PopUpLayer.h"
#include "features/invite/Invite.h"

#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

// Static QML plugins have to be imported by name, or the skins cannot load their modules.
Q_IMPORT_QML_PLUGIN(Velmora_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_InvitePlugin)

using namespace Qt::StringLiterals;

namespace {

class InviteSkin : public testing_support::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        controls::loadFonts();
        // InviteModal::open() is given no layer, so the main one must be set before a dialog
        // opens.
        controls::PopUpLayer::setMain(&layer);
        model().setPlNetConnection(&calls);
        model().setAudiencePath(u"https://m.example/join/42"_s);
    }
    void TearDown() override
    {
        model().setPlNetConnection(nullptr);
        controls::PopUpLayer::setMain(nullptr);
        SessionTest::TearDown();
    }
    controls::PopUpLayer layer;
    testing_support::FakeServerCalls calls;
};

TEST_F(InviteSkin, SendsByTouchAndClosesOnSuccess)
{
    for (const QSize size : {QSize(1024, 768), QSize(800, 1280)}) {
        testing_support::QuickHarness harness(size);
        ASSERT_TRUE(harness.show(QUrl(u"qrc:/Velmora/Controls/PopUpLayerSkin.qml"_s),
                                 {{u"host"_s, QVariant::fromValue(&layer)}}));
        invite::InviteModal *dialog = invite::InviteModal::open({});
        ASSERT_TRUE(harness.waitFor([&] { return harness.find(u"btnSendInvitation"_s) != nullptr; }));
        EXPECT_EQ(harness.find(u"txtURL"_s)->property("text").toString(), u"https://m.example/join/42"_s);
        dialog->invite()->setAddresses(u"ann@example.com"_s);
        harness.screenshot(u"invite-"_s + QString::number(size.width()));
        // The recorder is shared by both passes, and answer(0) below must mean this pass's call.
        calls.calls.clear();
        ASSERT_TRUE(harness.tap(u"btnSendInvitation"_s));
        ASSERT_EQ(calls.calls.size(), 1u);
        calls.answer(0, amf::Value(true));
        // The dialog goes at once; the success message stays.
        EXPECT_TRUE(harness.waitFor([&] { return harness.find(u"inviteModal"_s) == nullptr; }));
        ASSERT_TRUE(harness.waitFor([&] { return harness.find(u"okButton"_s) != nullptr; }));
        ASSERT_TRUE(harness.tap(u"okButton"_s));
        // The layer outlives the window, so it has to be empty before the next size starts.
        EXPECT_TRUE(harness.waitFor([&] { return layer.rowCount() == 0; }));
    }
}

} // namespace
