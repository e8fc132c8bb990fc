/*
 * Loads the control bar's QML scene into a window, drives it with touches and a mouse, and checks
 * what the C++ objects behind it did. BarSkins::showScene builds the bar and the strip over the
 * fixture's peers and hands both to BarScene.qml as plain pointers. A test then acts through the
 * QuickHarness and reads back the strip's state, the recorded messages or the geometry of items.
 * Until showScene has run, bar, strip and harness are empty. Results are polled with waitFor where
 * QML needs several frames to create, show or fade an item.
 */
#include "ControlBarFixture.h"
#include "QuickHarness.h"
#include "controls/ToolTipManager.h"
#include "meeting/controlbar/PL_SessionControl.h"
#include "meeting/controlbar/PL_SessionWizardHolder.h"
#include "meeting/controlbar/SessionControlSubNav.h"
#include "platform/device/QtScheduler.h"
#include "session/Constants.h"

#include <QPointingDevice>
#include <QTest>

#include <functional>

#include <QtQml/qqmlextensionplugin.h>

// For statically linked QML modules the plugin classes have to be named here; otherwise the linker
// may drop them and the scene's imports would not resolve.
Q_IMPORT_QML_PLUGIN(Velmora_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ControlBarPlugin)

using namespace Qt::StringLiterals;
using meeting::PL_SessionControl;
using meeting::SessionControlSubNav;
using testing_support::QuickHarness;

namespace {

class BarSkins : public testing_support::BarTest
{
protected:
    // Callers assert that the returned item is not null before they use harness. Role and status
    // go into the model before the bar is built, so the bar starts from them and does not see them
    // as later changes.
    QQuickItem *showScene(bool presenter, QSize size = {1280, 800})
    {
        model().setIsPresenter(presenter);
        model().setSessionStatusID(session::SessionStatus::ACTIVE);
        bar = std::make_unique<PL_SessionControl>(peers);
        bar->setState(presenter ? PL_SessionControl::Presenter : PL_SessionControl::Viewer);
        bar->init();
        strip = std::make_unique<SessionControlSubNav>(peers);
        // Work that either object puts off to one of these six frames is done before QML first
        // reads its properties.
        for (int i = 0; i < 6; ++i)
            scheduler.runFrame();
        harness = std::make_unique<QuickHarness>(size);
        return harness->show(
            QUrl::fromLocalFile(QStringLiteral(VELMORA_SOURCE_DIR "/tests/meeting/controlbar/BarScene.qml")),
            {{u"bar"_s, QVariant::fromValue(bar.get())},
             {u"strip"_s, QVariant::fromValue(strip.get())},
             {u"popUps"_s, QVariant::fromValue(&peers.popUps)}});
    }
    // No button of the bar leaves the window or covers its neighbour.
    void expectBarFits()
    {
        QList<QRectF> seen;
        for (const char *name : {"btnTalkContainer",
                                 "btnSpeakers",
                                 "btnPhone",
                                 "btnWebcam",
                                 "compMoodSetting",
                                 "btnShare",
                                 "btnAttendees",
                                 "btnChat",
                                 "btnRecord",
                                 "btnInvite",
                                 "btnShowMeetingAudioStates",
                                 "btnHelp",
                                 "btnExit",
                                 "btnEndMeeting"}) {
            QQuickItem *item = harness->find(QString::fromLatin1(name));
            // Presenter and attendee do not have the same buttons, so one that is missing or
            // hidden is skipped and is no failure.
            if (!item || !item->isVisible())
                continue;
            // Mapping to the scene makes scaling count: a button 60 wide drawn at 0.7 measures 42
            // and fails the minimum of 44.
            const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            EXPECT_GE(r.left(), 0) << name;
            EXPECT_LE(r.right(), harness->view().width()) << name;
            EXPECT_GE(r.width(), 44) << name;
            // Comparing with all earlier buttons covers every pair. The inset of 1 forgives
            // rounding: beside a button ending at 50, one starting at 49 passes and one starting
            // at 48 fails.
            for (const QRectF &other : seen)
                EXPECT_FALSE(r.adjusted(1, 1, -1, -1).intersects(other)) << name;
            seen << r;
        }
    }
    void expectDialogFits()
    {
        QQuickItem *dialog = harness->find(u"endMeetingDialogSkin"_s);
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(dialog);
        const QRectF r = dialog->mapRectToScene(QRectF(0, 0, dialog->width(), dialog->height()));
        EXPECT_TRUE(QRectF(QPointF(0, 0), harness->view().size()).contains(r));
        for (const char *name : {"URLText", "btnCancelEnd", "btnEndSession"}) {
            QQuickItem *part = harness->find(QString::fromLatin1(name));
            ASSERT_TRUE(part) << name;
            EXPECT_TRUE(r.contains(part->mapRectToScene(QRectF(0, 0, part->width(), part->height())))) << name;
        }
    }
    // Call this only while the dialog is open as the first pop-up: row 0 is read and the result of
    // the cast is dereferenced at once.
    meeting::PL_SessionWizardHolder &dialogs()
    {
        return *qobject_cast<meeting::PL_SessionWizardHolder *>(
            peers.popUps.data(peers.popUps.index(0), controls::PopUpLayer::HostRole).value<QObject *>());
    }
    // The order of these three matters. Members are destroyed in reverse, so the scene in harness
    // goes before the strip and the bar it points to.
    std::unique_ptr<PL_SessionControl> bar;
    std::unique_ptr<SessionControlSubNav> strip;
    std::unique_ptr<QuickHarness> harness;
};

TEST_F(BarSkins, AnAttendeeRaisesAHandByTouch)
{
    ASSERT_TRUE(showScene(false));
    ASSERT_TRUE(harness->tap(u"compMoodSetting"_s));
    EXPECT_EQ(strip->state(), SessionControlSubNav::Mood);
    // The button has to exist already, since the result of find is dereferenced; only its becoming
    // visible is waited for.
    ASSERT_TRUE(QuickHarness::waitFor([&] { return harness->find(u"btnQuestion"_s)->isVisible(); }));
    ASSERT_TRUE(harness->tap(u"btnQuestion"_s));
    EXPECT_EQ(heard.last(), u"PLPeopleList.peoplelist_mc.setStatus 1");

    // Where there is no pointer to hover, the talk handle brings up the audio options.
    ASSERT_TRUE(harness->tap(u"btnAudioMore"_s));
    EXPECT_EQ(strip->state(), SessionControlSubNav::Audio);
}

TEST_F(BarSkins, APresenterEndsTheMeetingByTouch)
{
    ASSERT_TRUE(showScene(true));
    ASSERT_TRUE(harness->tap(u"btnEndMeeting"_s));
    // The dialog's button is not assumed to exist yet, so here the wait is for find to return
    // anything at all.
    ASSERT_TRUE(QuickHarness::waitFor([&] { return harness->find(u"btnEndSession"_s) != nullptr; }));
    ASSERT_TRUE(harness->tap(u"btnEndSession"_s));
    // Comparing the whole list also shows that ending the meeting makes no second call.
    EXPECT_EQ(methods(), QStringList{u"client_SetSessionStatus"_s});
    EXPECT_EQ(bar->sessionTextFlow(), u"Finished");
}

TEST_F(BarSkins, ASharePanelButtonsTipHangsBelowItAndAPressOnTheTipPressesTheButton)
{
    // Tips get their own QtScheduler, so their timing advances while waitFor waits, without
    // runFrame calls from the test.
    device::QtScheduler tipTimes;
    controls::ToolTipManager tips(tipTimes);
    controls::ToolTipManager::setMain(&tips);
    ASSERT_TRUE(showScene(true));
    strip->setIndex(SessionControlSubNav::SUBNAV_SHARE);
    QQuickItem *slides = nullptr;
    // The predicate itself fills in slides, and isVisible is reached only once find has returned
    // an item.
    ASSERT_TRUE(
        QuickHarness::waitFor([&] { return (slides = harness->find(u"btnFlexPaper"_s)) && slides->isVisible(); }));
    // Tips are drawn over the whole window, outside the scene; one is up at a time.
    const std::function<QQuickItem *(QQuickItem *, const QString &)> findIn = [&](QQuickItem *item,
                                                                                  const QString &name) -> QQuickItem * {
        // An item is tested before its children, depth first. The lambda is held in a
        // std::function because it has to call itself by name.
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = findIn(child, name))
                return found;
        return nullptr;
    };
    // Looked up afresh on each call, because tips come and go and a kept pointer could dangle.
    const auto tip = [&] { return findIn(harness->view().contentItem(), u"customTooltip"_s); };
    const auto tipText = [&] {
        QQuickItem *text = tip() ? findIn(tip(), u"textContainer"_s) : nullptr;
        return text ? text->property("text").toString() : QString();
    };

    // The pointer comes to rest on the button: its tip comes up below it, and nothing is pressed.
    QTest::mouseMove(&harness->view(), slides->mapToScene({slides->width() / 2, slides->height() / 2}).toPoint());
    // Full opacity means the fade is over before positions are measured. The text can only match
    // when a tip exists, so tip() is not null on the right of the &&.
    ASSERT_TRUE(QuickHarness::waitFor([&] { return tipText() == u"Show slides" && tip()->opacity() == 1; }))
        << tipText().toStdString();
    EXPECT_TRUE(peers.loaders.isEmpty());
    const QPointF at = tip()->mapToScene({0, 0});
    const QPointF button = slides->mapToScene({0, 0});
    // The centres must agree: for a button at x 400 and 60 wide, a tip 100 wide belongs at 380, as
    // both centres are then 430.
    EXPECT_NEAR(at.x() + tip()->width() / 2, button.x() + slides->width() / 2, 0.5);
    EXPECT_NEAR(at.y(), button.y() + 85, 0.5);
    harness->screenshot(u"controlbar-share-tip"_s);

    // The pointer moves on to the tip and presses it.
    const QPoint onTip = tip()->mapToScene({tip()->width() / 2, tip()->height() / 2}).toPoint();
    QTest::mouseMove(&harness->view(), onTip);
    QTest::mouseClick(&harness->view(), Qt::LeftButton, {}, onTip);
    EXPECT_TRUE(QuickHarness::waitFor([&] { return !tip(); })) << "a pressed tip goes";
    // The list starts empty and ends with exactly one entry, so the press on the tip reached the
    // button once.
    EXPECT_EQ(peers.loaders, QList<meeting::SubNavPeers::Loader>{meeting::SubNavPeers::Loader::Document});
    // The tip manager is a local while the scene lives on in the fixture, so the global pointer
    // must be cleared before this scope ends.
    controls::ToolTipManager::setMain(nullptr);
}

TEST_F(BarSkins, AFlightLeavesNoSnapshotBehindAndTheIdleScreenDrawsNothing)
{
    ASSERT_TRUE(showScene(true));
    QQuickItem *layer = harness->find(u"dockFlightLayer"_s);
    QQuickItem *panel = harness->find(u"strip"_s);
    ASSERT_TRUE(layer && panel);
    // The layer may hold items of its own, so the test compares with this count and not with zero.
    const int before = int(layer->childItems().size());
    bar->moveToDock(panel, bar->btnAttendees(), true);
    ASSERT_EQ(int(layer->childItems().size()), before + 1);
    QQuickItem *holder = layer->childItems().last();
    EXPECT_EQ(holder->size(), panel->size());
    EXPECT_TRUE(QuickHarness::waitFor([&] { return int(layer->childItems().size()) == before; }, 4000));

    QuickHarness::waitFor([] { return false; }, 300); // the frame that takes the snapshot away
    // Counting begins after the pause, so the frame that removes the snapshot is left out.
    // frameSwapped comes once per drawn frame; zero over the wait means nothing keeps asking for a
    // redraw.
    int frames = 0;
    QObject::connect(&harness->view(), &QQuickWindow::frameSwapped, [&] { ++frames; });
    QuickHarness::waitFor([] { return false; }, 500);
    EXPECT_EQ(frames, 0);
}

TEST_F(BarSkins, ScreensAtTheThreeSizes)
{
    const QSize sizes[] = {{1280, 800}, {1024, 768}, {800, 1280}};
    for (QSize size : sizes) {
        const QString tag = QString::number(size.width()) + u'x' + QString::number(size.height());
        for (bool presenter : {true, false}) {
            SCOPED_TRACE(tag.toStdString() + (presenter ? " presenter" : " attendee"));
            // Three sizes times two roles give six rounds inside one test, so set-up and tear-down
            // are called by hand for each.
            SetUp();
            ASSERT_TRUE(showScene(presenter, size));
            expectBarFits();
            const QString who = presenter ? u"presenter"_s : u"attendee"_s;
            if (presenter) {
                strip->setIndex(SessionControlSubNav::SUBNAV_SHARE);
                model().setSystemTestJavaStatus(u"pass"_s);
                // Storing the test result does not by itself update the panel, so the layout check
                // is run directly before the screenshot.
                strip->sharingOptionsSmall()->checkLayout();
                harness->screenshot(u"controlbar-"_s + who + u"-share-"_s + tag);
                bar->doEndSessionClick();
                harness->screenshot(u"controlbar-end-dialog-"_s + tag);
                expectDialogFits();
                dialogs().closeDialogBox();
            } else {
                // No index is set first, because a new strip already stands on its audio panel.
                harness->screenshot(u"controlbar-"_s + who + u"-audio-"_s + tag);
                strip->setIndex(SessionControlSubNav::SUBNAV_MOOD);
                harness->screenshot(u"controlbar-"_s + who + u"-mood-"_s + tag);
            }
            // The scene goes first, then the objects it points to, and all of them before
            // TearDown.
            harness.reset();
            bar.reset();
            strip.reset();
            TearDown();
        }
    }
}

} // namespace
