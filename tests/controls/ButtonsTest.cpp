/*
 * Drives the button models directly, with no window or skin: state choice, toggling, hand cursor,
 * badge range, label parsing and change signals. Values go in through the setters that a skin or
 * owner would call, and come back through getters and QSignalSpy counts. Rules that depend on
 * input alone run from tables of cases; the sequence tests keep one object, so their later
 * expectations rest on the steps before them. The tests share no objects, so they can run in any
 * order.
 */
#include "controls/LinkButton.h"
#include "controls/SessionControlButton.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using controls::ControlButton;
using controls::SessionControlButton;
using controls::SessionControlButtonBase;
using controls::SessionControlToggleButton;

namespace {

// One row of the state table: the four inputs, the state they must give and that state's name,
// which also labels a failure.
struct StateCase
{
    bool enabled, selected, pressed, hovered;
    ControlButton::SkinState state;
    const char *name;
};

// Disabled outranks pressed, and pressed outranks hovered; selected then picks the matching
// AndSelected state. Pressed and hovered together give Down while enabled, but Disabled once
// enabled is false.
TEST(ControlButton, ChoosesItsSkinState)
{
    using S = ControlButton;
    const StateCase cases[] = {
        {true, false, false, false, S::Up, "up"},
        {true, false, false, true, S::Over, "over"},
        {true, false, true, true, S::Down, "down"},
        {true, false, true, false, S::Down, "down"},
        {false, false, true, true, S::Disabled, "disabled"},
        {true, true, false, false, S::UpAndSelected, "upAndSelected"},
        {true, true, false, true, S::OverAndSelected, "overAndSelected"},
        {true, true, true, false, S::DownAndSelected, "downAndSelected"},
        {false, true, false, true, S::DisabledAndSelected, "disabledAndSelected"},
    };
    for (const StateCase &c : cases) {
        const auto state = ControlButton::chooseSkinState(c.enabled, c.selected, c.pressed, c.hovered);
        EXPECT_EQ(state, c.state) << c.name;
        EXPECT_EQ(ControlButton::stateName(state), QString::fromUtf8(c.name));
    }
}

TEST(ControlButton, ATapTogglesAndClicksUnlessDisabled)
{
    ControlButton toggle;
    toggle.setToggles(true);
    QSignalSpy clicks(&toggle, &ControlButton::clicked);
    toggle.setHovered(true);
    toggle.setPressed(true);
    // The hover is still set here and shows again after the release, as OverAndSelected.
    EXPECT_EQ(toggle.skinState(), ControlButton::Down);
    toggle.setPressed(false);
    toggle.click();
    EXPECT_TRUE(toggle.isSelected());
    EXPECT_EQ(toggle.skinState(), ControlButton::OverAndSelected);
    // A count of 1 after both the release and click() shows that setPressed(false) emits no click
    // of its own.
    EXPECT_EQ(clicks.count(), 1);

    toggle.setPressed(true);
    toggle.setEnabled(false); // going disabled under the finger ends the press
    EXPECT_FALSE(toggle.isPressed());
    // While disabled, click() neither toggles nor emits, so the selection and the count stay as
    // the first click left them.
    toggle.click();
    EXPECT_TRUE(toggle.isSelected());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(toggle.skinStateName(), u"disabledAndSelected");

    // Without setToggles(true) a click leaves the selection alone.
    ControlButton push;
    push.click();
    EXPECT_FALSE(push.isSelected());
}

// The hand is there from construction and has to return after enabling again, not just vanish on
// disabling.
TEST(LinkButton, HandCursorFollowsEnabled)
{
    controls::LinkButton link;
    EXPECT_TRUE(link.handCursor());
    link.setEnabled(false);
    EXPECT_FALSE(link.handCursor());
    link.setEnabled(true);
    EXPECT_TRUE(link.handCursor());
}

TEST(SessionControlButton, KeepsTheBadgeBetween0And999)
{
    // Both limits are tried at and beyond their edge: 999 stays 999, 1000 reads as 999, and -5
    // reads as 0.
    const std::pair<int, int> cases[] = {{-5, 0}, {0, 0}, {1, 1}, {42, 42}, {999, 999}, {1000, 999}, {INT_MAX, 999}};
    for (const auto &[set, read] : cases) {
        SessionControlToggleButton button;
        button.setNotificationCount(set);
        EXPECT_EQ(button.notificationCount(), read) << set;
    }
    SessionControlButton full;
    full.setNotificationCount(999);
    QSignalSpy changes(&full, &SessionControlButtonBase::notificationCountChanged);
    // This asks for 1000, which clamps to the 999 already held. The change check must compare the
    // clamped value, or a signal would go out for nothing.
    full.setNotificationCount(full.notificationCount() + 1);
    EXPECT_EQ(full.notificationCount(), 999);
    EXPECT_EQ(changes.count(), 0);
}

// A label as given, the plain lines it must split into, and the markup that must survive.
struct LabelCase
{
    const char16_t *label = nullptr;
    QStringList lines;
    const char16_t *richText = nullptr;
};

TEST(SessionControlButton, ParsesItsLabelIntoLines)
{
    // A bold span turns into a b element in the rich text and leaves no trace in the lines.
    // Entities are decoded in the lines but stay escaped in the rich text. An empty label gives no
    // lines, not one empty line.
    const LabelCase cases[] = {
        {u"Show<br/>Notification History", {u"Show"_s, u"Notification History"_s}, u"Show<br/>Notification History"},
        {u"Chat", {u"Chat"_s}, u"Chat"},
        {u"", {}, u""},
        {u"<span style=\"font-weight:bold\">End</span> Meeting", {u"End Meeting"_s}, u"<b>End</b> Meeting"},
        // Anything else that markup could do is dropped; text stays text.
        {u"Cam<img src=\"http://example.invalid/x.png\">", {u"Cam"_s}, u"Cam"},
        {u"a &lt; b &amp; c", {u"a < b & c"_s}, u"a &lt; b &amp; c"},
    };
    for (const LabelCase &c : cases) {
        SessionControlButton button;
        QSignalSpy flows(&button, &SessionControlButtonBase::buttonLabelTextFlowChange);
        button.setLabel(QString::fromUtf16(c.label));
        const QString label = QString::fromUtf16(c.label);
        // The signal count is checked for labels with text; the empty label is judged by its
        // resulting values alone.
        if (!label.isEmpty()) {
            EXPECT_EQ(flows.count(), 1) << label.toStdString();
        }
        EXPECT_EQ(button.buttonLabelLines(), c.lines) << label.toStdString();
        EXPECT_EQ(button.buttonLabelTextFlow(), QString::fromUtf16(c.richText)) << label.toStdString();
        EXPECT_EQ(button.buttonLabelToolTip(), button.buttonLabelTextFlow());
    }
}

TEST(SessionControlButton, SettingTheSameValueNotifiesNobody)
{
    SessionControlButton button;
    EXPECT_EQ(button.glowFilterColor(), QColor(0x8FDA1B));
    EXPECT_TRUE(button.isLabelVisible());
    EXPECT_TRUE(button.tooltipDirection().isEmpty());

    QSignalSpy icon(&button, &SessionControlButtonBase::iconImageChanged);
    QSignalSpy labelVisible(&button, &SessionControlButtonBase::labelVisibleChanged);
    QSignalSpy glow(&button, &SessionControlButtonBase::glowFilterColorChanged);
    QSignalSpy count(&button, &SessionControlButtonBase::notificationCountChanged);
    QSignalSpy attention(&button, &SessionControlButtonBase::showAttentionCircleChanged);
    QSignalSpy direction(&button, &SessionControlButton::tooltipDirectionChanged);
    // The second round repeats the values of the first, so a count of 1 means that the change was
    // signalled and the repetition was not.
    for (int round = 0; round < 2; ++round) {
        button.setIconImage(u"chat"_s);
        button.setLabelVisible(false);
        button.setGlowFilterColor(QColor(0x2f6bdf));
        button.setNotificationCount(3);
        button.setShowAttentionCircle(true);
        button.setTooltipDirection(u"top right"_s);
    }
    for (const QSignalSpy *spy : {&icon, &labelVisible, &glow, &count, &attention, &direction})
        EXPECT_EQ(spy->count(), 1);
}

} // namespace
