/*
 * Checks where tooltips go and what takes them away. Placement and names are tested as plain
 * functions; the rest drives hosts through one shared manager on a manual clock. Showing a host
 * with text makes a tip and reporting its measured size positions it, while hiding, a press,
 * another host's tip, the pointer leaving or the passing of time removes it.
 */
#include "ManualScheduler.h"
#include "controls/ToolTipManager.h"
#include "controls/TooltipHost.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;
using controls::CustomTooltip;
using controls::TooltipDirection;
using controls::TooltipHost;
using controls::ToolTipManager;

namespace {

struct Placement
{
    TooltipDirection direction = TooltipDirection::Top;
    QRectF control;
    QSizeF tip;
    controls::TooltipOffsets offsets;
    std::optional<QPointF> expected;
};

TEST(TooltipPlacement, FollowsTheDirectionsRule)
{
    // A direction does not name the side the tip lands on: Top puts it below the control, Left to
    // its right and Bottom above it. In the first case x is 200 + 50 / 2 - 120 / 2 = 165 and y is
    // 10 + 48 = 58. In the second y is 100 + 21 / 2 - 40 / 2 = 90.5, from the fixed height of 40
    // and not the 26 passed in.
    const Placement cases[] = {
        // Centred below, d below the control's top.
        {TooltipDirection::Top, {200, 10, 50, 48}, {120, 30}, {0, 48}, QPointF(165, 58)},
        // Beside a small button, 4 to its right and 40 high, centred on its height.
        {TooltipDirection::Left, {10, 100, 21, 21}, {90, 26}, {}, QPointF(35, 90.5)},
        // Below, running right from e off the control's left edge.
        {TooltipDirection::TopLeft, {100, 200, 21, 21}, {150, 30}, {-10, 28}, QPointF(90, 228)},
        // The right edge at 80 % of the control, always 48 down, whatever the offsets.
        {TooltipDirection::TopRight, {300, 20, 100, 48}, {120, 30}, {5, 7}, QPointF(260, 68)},
        // Above, its bottom edge on the control's top.
        {TooltipDirection::Bottom, {200, 300, 50, 20}, {120, 40}, {}, QPointF(165, 260)},
        // No rule: left where it was put.
        {TooltipDirection::Right, {200, 300, 50, 20}, {120, 40}, {}, std::nullopt},
    };
    for (const Placement &c : cases) {
        const auto at = controls::placeTooltip(c.direction, c.control, c.tip, c.offsets);
        EXPECT_EQ(at, c.expected) << controls::tooltipDirectionName(c.direction).toStdString();
    }
}

TEST(TooltipPlacement, DirectionNames)
{
    for (const QString &name : {u"top"_s, u"top left"_s, u"top right"_s, u"bottom"_s, u"left"_s, u"right"_s}) {
        const auto direction = controls::parseTooltipDirection(name);
        ASSERT_TRUE(direction) << name.toStdString();
        EXPECT_EQ(controls::tooltipDirectionName(*direction), name);
    }
    // Matching is case-sensitive, and an empty name gives no direction rather than a default.
    EXPECT_FALSE(controls::parseTooltipDirection(u"Top"_s));
    EXPECT_FALSE(controls::parseTooltipDirection(QString()));
}

class TooltipHostTest : public ::testing::Test
{
protected:
    // Hosts are not handed a manager, so the fixture's own is registered before a test body shows
    // one.
    void SetUp() override { ToolTipManager::setMain(&manager); }
    // Runs while the manager still exists, so no pointer to a destroyed one stays behind for the
    // next test.
    void TearDown() override { ToolTipManager::setMain(nullptr); }

    // The skin's part: the tip is drawn and measured.
    static void measure(CustomTooltip *tip, QSizeF size) { tip->setMeasuredSize(size.width(), size.height()); }

    // Declared before the manager, which is built on it and has to be destroyed first.
    testing_support::ManualScheduler scheduler;
    ToolTipManager manager{scheduler};
    const QRectF control{200, 10, 50, 48};
    const QPointF pointer{220, 30};
};

TEST_F(TooltipHostTest, EmptyTextShowsNoTip)
{
    TooltipHost host;
    host.show(control, pointer);
    EXPECT_EQ(host.tip(), nullptr);
}

TEST_F(TooltipHostTest, ATipKeepsTheTextItWasMadeWith)
{
    TooltipHost host;
    host.setText(u"Mute your telephone."_s);
    host.show(control, pointer);
    ASSERT_TRUE(host.tip());
    host.setText(u"Unmute your telephone."_s);
    host.show(control, pointer); // the tip that is up stays
    EXPECT_EQ(host.tip()->tooltipText(), u"Mute your telephone.");

    host.hide();
    EXPECT_EQ(host.tip(), nullptr);
    host.show(control, pointer);
    EXPECT_EQ(host.tip()->tooltipText(), u"Unmute your telephone.");
    // The toolkit's own text property carries nothing.
    host.tip()->setText(u"ignored"_s);
    EXPECT_TRUE(host.tip()->text().isEmpty());
}

TEST_F(TooltipHostTest, AnOutsideTextIsShownAsItStands)
{
    // The tip draws rich text: the client's own texts keep their line breaks,
    // a participant's name cannot load a picture or style itself.
    TooltipHost host;
    host.setText(u"Mute<br/>now"_s);
    host.show(control, pointer);
    EXPECT_EQ(host.tip()->tooltipText(), u"Mute<br/>now");
    // Needed because a tip that is up keeps its text; the next show has to make a new one for the
    // escaped text to appear.
    host.hide();
    host.setPlain(true);
    host.setText(u"<img src=\"http://x/a.png\">Ann & <b>Bo</b>"_s);
    host.show(control, pointer);
    EXPECT_EQ(host.tip()->tooltipText(), u"&lt;img src=&quot;http://x/a.png&quot;&gt;Ann &amp; &lt;b&gt;Bo&lt;/b&gt;");
}

TEST_F(TooltipHostTest, PlacesTheTipOnceMeasured)
{
    TooltipHost below;
    below.setText(u"Invite others."_s);
    below.setOffsetY(48);
    below.show(control, pointer);
    CustomTooltip *tip = below.tip();
    // Centring needs the tip's width, so there is no position until the size is reported.
    EXPECT_FALSE(tip->isPlaced());
    measure(tip, {120, 30});
    EXPECT_TRUE(tip->isPlaced());
    EXPECT_EQ(tip->position(), QPointF(165, 58));
    EXPECT_EQ(tip->tooltipDirection(), u"top");

    TooltipHost beside;
    beside.setText(u"Collapse"_s);
    beside.setDirection(u"left"_s);
    beside.show({10, 100, 21, 21}, {20, 110});
    measure(beside.tip(), {90, 26});
    // The measured height of 26 is raised to 40, the same height the left rule centres by.
    EXPECT_EQ(beside.tip()->size(), QSizeF(90, 40));
    EXPECT_EQ(beside.tip()->position(), QPointF(35, 90.5));
}

TEST_F(TooltipHostTest, AnUnplacedTipStaysWhereTheManagerPutsIt)
{
    TooltipHost host;
    host.setText(u"Help"_s);
    host.setDirection(u"bottom"_s);
    host.setPlaced(false);
    host.show(control, pointer);
    measure(host.tip(), {120, 30});
    EXPECT_EQ(host.tip()->tooltipDirection(), u"bottom");
    // The bottom rule would give x = 225 - 60 = 165 and y = 10 - 30 = -20; with placement off it
    // is not applied, though the direction is still reported.
    EXPECT_EQ(host.tip()->position(), ToolTipManager::defaultPosition(pointer));
}

TEST_F(TooltipHostTest, PressingTheTipClicksOnlyInTheFullForm)
{
    for (const bool fullForm : {true, false}) {
        TooltipHost host;
        host.setText(u"Record your meeting."_s);
        host.setFullForm(fullForm);
        int clicks = 0;
        QObject::connect(&host, &TooltipHost::clicked, [&] { ++clicks; });
        host.show(control, pointer);
        host.tip()->press();
        // Both forms lose the tip on a press, but only the full one passes it on as a click of the
        // host.
        EXPECT_EQ(clicks, fullForm ? 1 : 0) << fullForm;
        EXPECT_EQ(host.tip(), nullptr) << "a press puts the tip away";
    }
}

TEST_F(TooltipHostTest, OneTipAtATimeAndNotForever)
{
    TooltipHost first, second;
    first.setText(u"one"_s);
    second.setText(u"two"_s);
    first.show(control, pointer);
    second.show(control, pointer);
    EXPECT_EQ(first.tip(), nullptr);
    ASSERT_TRUE(second.tip());

    // The clock does not move between the two shows, so the second tip has the whole delay before
    // it and must last to the final millisecond.
    scheduler.advance(ToolTipManager::kHideDelayMs - 1);
    EXPECT_TRUE(second.tip());
    scheduler.advance(1);
    EXPECT_EQ(second.tip(), nullptr);
}

TEST_F(TooltipHostTest, LeavingTheControl)
{
    TooltipHost basic;
    basic.setText(u"basic"_s);
    basic.setControlHovered(true);
    basic.show(control, pointer);
    // No clock step follows, so the basic tip has to go within this call.
    basic.setControlHovered(false);
    EXPECT_EQ(basic.tip(), nullptr) << "a basic tip goes with the pointer";

    // A full tip waits for the pointer to reach it, and stays while it rests there.
    TooltipHost full;
    full.setText(u"full"_s);
    full.setFullForm(true);
    full.setControlHovered(true);
    full.show(control, pointer);
    full.setControlHovered(false);
    // The pointer reaches the tip before the clock moves, so within the grace period; four such
    // periods then pass without removing it.
    full.tip()->setHovered(true);
    scheduler.advance(ToolTipManager::kLeaveGraceMs * 4);
    ASSERT_TRUE(full.tip());
    full.tip()->setHovered(false);
    // Leaving the tip starts a full new grace period, however long ago the control was left.
    scheduler.advance(ToolTipManager::kLeaveGraceMs - 1);
    EXPECT_TRUE(full.tip());
    scheduler.advance(1);
    EXPECT_EQ(full.tip(), nullptr);
}

} // namespace
