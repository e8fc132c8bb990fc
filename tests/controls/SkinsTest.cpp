// The skins shown in a real window and driven by touch, as a participant would.

#include "QuickHarness.h"
#include "controls/CustomTooltip.h"
#include "controls/Fonts.h"
#include "controls/LinkButton.h"
#include "controls/PopUpLayer.h"
#include "controls/PromptingTextInput.h"
#include "controls/SessionControlButton.h"
#include "controls/Spinner.h"
#include "controls/ToolTipManager.h"
#include "platform/device/QtScheduler.h"

#include <QPointingDevice>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

// Pulls the statically linked controls module into the test program; without it the linker may
// drop the skins that skinUrl points to.
Q_IMPORT_QML_PLUGIN(Velmora_ControlsPlugin)

using namespace Qt::StringLiterals;
using controls::ControlButton;
using controls::CustomTooltip;
using testing_support::QuickHarness;

namespace {

// The tooltip's type size, as the theme sets it.
constexpr int kTooltipFontSize = 13;

// Skins are addressed by bare name: ListSkin becomes qrc:/Velmora/Controls/ListSkin.qml.
QUrl skinUrl(const QString &name) { return QUrl(u"qrc:/Velmora/Controls/"_s + name + u".qml"_s); }

// Searches depth first through the visual children, testing the item itself before them. The first
// match wins, so of two items with one name the earlier in child order is returned; null means
// none was found.
QQuickItem *findIn(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    // The list is held as a const copy, so looping over it does not detach it.
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findIn(child, name))
            return found;
    }
    return nullptr;
}

// Shows one skin at a time in a test window, backed by a host object that the test keeps and
// changes. Member order matters: members are destroyed in reverse, so the window goes before the
// hosts it shows, and the manager and the hosts go before the scheduler they use.
class SkinsTest : public ::testing::Test
{
protected:
    // Fonts are loaded once, ahead of the first skin, because several tests measure text.
    static void SetUpTestSuite() { controls::loadFonts(); }
    void SetUp() override { controls::ToolTipManager::setMain(&manager); }
    // Runs before the manager member is destroyed, so no pointer to a dead manager is left as the
    // main one.
    void TearDown() override { controls::ToolTipManager::setMain(nullptr); }

    // Loads the skin through SkinFrame.qml, which takes the skin's address, its host and extra
    // properties and offers the loaded item as its property "item". A test may call it again to
    // show the next skin in the same window.
    QQuickItem *show(const QString &skin, QObject *host, const QVariantMap &extra = {})
    {
        harness.show(QUrl::fromLocalFile(QStringLiteral(VELMORA_SOURCE_DIR "/tests/controls/SkinFrame.qml")),
                     {{u"skin"_s, skinUrl(skin)}, {u"host"_s, QVariant::fromValue(host)}, {u"extra"_s, extra}});
        QQuickItem *item = harness.view().rootObject()->property("item").value<QQuickItem *>();
        // An ASSERT cannot be used in a function that returns a value, so a failed load is
        // recorded here and callers still have to check for null.
        EXPECT_TRUE(item) << skin.toStdString();
        return item;
    }
    // Anywhere in the window, pop-ups included.
    QQuickItem *find(const QString &name) { return findIn(harness.view().contentItem(), name); }
    QQuickItem *tip() { return find(u"customTooltip"_s); }
    // A tip that is visible but not yet at full opacity does not count, so waiting on this also
    // waits for the tip to finish appearing.
    bool tipShown()
    {
        QQuickItem *t = tip();
        return t && t->isVisible() && t->opacity() == 1;
    }
    QPointF sceneTopLeft(QQuickItem *item) { return item->mapToScene({0, 0}); }

    // Holds a finger on the item until its tip is up.
    bool holdForTip(QQuickItem *item)
    {
        // Touch points are whole pixels, so the finger may land up to half a pixel from the true
        // centre on either axis.
        const QPoint p = item->mapToScene({item->width() / 2, item->height() / 2}).toPoint();
        // The temporary touch sequence is sent when it is destroyed at the end of the statement,
        // so the press has arrived before the wait begins.
        QTest::touchEvent(&harness.view(), touch).press(0, p, &harness.view());
        // The outcome is stored rather than returned at once, so the finger is lifted even when no
        // tip came and no press leaks into later steps.
        const bool up = QuickHarness::waitFor([&] { return tipShown(); });
        QTest::touchEvent(&harness.view(), touch).release(0, p, &harness.view());
        QCoreApplication::processEvents();
        return up;
    }

    // Hosts live until the window that shows them has gone.
    template <class T, class... Args>
    T &make(Args &&...args)
    {
        // T has to derive from QObject to fit into hosts. The reference stays valid as the vector
        // grows, since growing moves the pointers and not the objects.
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        T &ref = *object;
        hosts.push_back(std::move(object));
        return ref;
    }

    device::QtScheduler scheduler;
    controls::ToolTipManager manager{scheduler};
    // Declared before the harness so that it is destroyed after it; the other way round, a living
    // skin would be left bound to a dead host.
    std::vector<std::unique_ptr<QObject>> hosts;
    QuickHarness harness{{800, 600}};
    QPointingDevice *touch = QTest::createTouchDevice();
};

// Follows one button through tap, badge, disabling and tip. Each part starts from the state the
// one before it left, so steps cannot be reordered freely.
TEST_F(SkinsTest, ControlBarToggleButton)
{
    auto &chat = make<controls::SessionControlToggleButton>();
    chat.setIconImage(u"chat"_s);
    chat.setLabel(u"Chat"_s);
    chat.setToolTip(u"View text chat and<br/>adjust chat options."_s);
    int clicks = 0;
    QObject::connect(&chat, &ControlButton::clicked, [&] { ++clicks; });
    QQuickItem *skin = show(u"SessionControlToggleButtonSkin"_s, &chat);
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->height(), 48);
    EXPECT_GE(skin->width(), 64);
    EXPECT_FALSE(find(u"notificationCircle"_s)->isVisible()) << "a count of 0 shows no badge";
    EXPECT_FALSE(find(u"marker"_s)->isVisible());

    // One tap has to reach the host both as a click and as a change of selection; the marker and
    // shadow then follow the selection.
    ASSERT_TRUE(harness.tap(u"touchArea"_s));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(chat.isSelected());
    EXPECT_TRUE(find(u"marker"_s)->isVisible());
    EXPECT_TRUE(find(u"dropShadow"_s)->isVisible());

    chat.setNotificationCount(12);
    EXPECT_TRUE(find(u"notificationCircle"_s)->isVisible());
    EXPECT_EQ(find(u"notificationText"_s)->property("text").toString(), u"12");

    // Selected and disabled: the marker at full strength, no shadow.
    chat.setEnabled(false);
    EXPECT_TRUE(find(u"marker"_s)->isVisible());
    EXPECT_FALSE(find(u"dropShadow"_s)->isVisible());
    EXPECT_EQ(find(u"imageAndText"_s)->opacity(), 1);
    // Disabled and not selected is the case that dims the icon and text, to 0.4; while selected
    // they kept full opacity.
    chat.setSelected(false);
    EXPECT_NEAR(find(u"imageAndText"_s)->opacity(), 0.4, 1e-6);
    chat.setEnabled(true);

    // The tip hangs centred 48 below the button's top; pressing it presses the button.
    ASSERT_TRUE(holdForTip(skin));
    EXPECT_EQ(clicks, 1) << "a long press is not a tap";
    QQuickItem *shownTip = tip();
    // The tip is still up although the finger has been lifted, so it can be measured here and
    // tapped below.
    const QPointF at = sceneTopLeft(shownTip);
    const QPointF button = sceneTopLeft(skin);
    // Centring puts the tip's left edge at the button's centre less half the tip's width. A button
    // at 100 that is 80 wide with a tip 120 wide gives 100 + 40 - 60 = 80.
    EXPECT_NEAR(at.x(), button.x() + skin->width() / 2 - shownTip->width() / 2, 0.5);
    EXPECT_NEAR(at.y(), button.y() + 48, 0.5);
    EXPECT_TRUE(find(u"pointerTop"_s)->isVisible());
    // One line is well below 1.8 times the type size, 23.4 here, so passing it shows that the
    // break in the text took effect.
    EXPECT_GT(find(u"textContainer"_s)->height(), 1.8 * kTooltipFontSize) << "two lines";
    ASSERT_TRUE(harness.tapAt(shownTip->mapToScene({shownTip->width() / 2, shownTip->height() / 2})));
    EXPECT_TRUE(QuickHarness::waitFor([&] { return clicks == 2; }));
    // The selection was switched off above, so true here means that the press on the tip toggled
    // the button just as a tap on it would.
    EXPECT_TRUE(chat.isSelected());
}

// Checks which pointer each direction draws and who places the tip: the skin itself for "top
// right", the tooltip manager for the other two.
TEST_F(SkinsTest, ControlBarPushButtonTips)
{
    // A direction, the pointer item that must show for it, and whether the skin gives the tip its
    // place.
    struct Case
    {
        const char16_t *direction;
        const char16_t *pointer;
        bool placedBySkin;
    };
    const Case cases[] = {
        {u"top right", u"pointerTopRight", true},
        {u"bottom", u"pointerBottom", false},
        {u"top", u"pointerTop", false}, // given explicitly: no place of its own
    };
    for (const Case &c : cases) {
        auto &help = make<controls::SessionControlButton>();
        help.setIconImage(u"help_outline"_s);
        help.setLabel(u"Help"_s);
        help.setToolTip(u"Open help materials<br/>from our support website<br/>(opens a new window)."_s);
        help.setTooltipDirection(QString::fromUtf16(c.direction));
        QQuickItem *skin = show(u"SessionControlButtonSkin"_s, &help);
        ASSERT_TRUE(skin);
        ASSERT_TRUE(holdForTip(skin)) << QString::fromUtf16(c.direction).toStdString();
        EXPECT_TRUE(find(QString::fromUtf16(c.pointer))->isVisible());
        const QPointF at = sceneTopLeft(tip());
        const QPointF button = sceneTopLeft(skin);
        if (c.placedBySkin) {
            // The tip's right edge lies at 80% of the button's width. On a button 100 wide it ends
            // 80 from the left edge and extends leftwards from there.
            EXPECT_NEAR(at.x() + tip()->width(), button.x() + 0.8 * skin->width(), 0.5);
            EXPECT_NEAR(at.y(), button.y() + 48, 0.5);
        } else {
            // Where the manager put it: below the finger.
            const QPointF finger = skin->mapToScene({skin->width() / 2, skin->height() / 2});
            // The finger's position is worked out here without rounding, while the touch was sent
            // at whole pixels; the tolerance of 1 covers the difference.
            EXPECT_NEAR(at.y(), finger.y() + controls::ToolTipManager::kPointerDrop, 1);
        }
    }
}

// With no icon set, the label has to move up into the icon's place and the indicator margin has to
// follow the label.
TEST_F(SkinsTest, ControlBarButtonWithoutIcon)
{
    auto &end = make<controls::SessionControlButton>();
    end.setLabel(u"End Meeting"_s);
    QQuickItem *skin = show(u"SessionControlButtonSkin"_s, &end);
    ASSERT_TRUE(skin);
    QQuickItem *icon = find(u"iconImageElement"_s);
    QQuickItem *label = find(u"buttonText"_s);
    EXPECT_FALSE(icon->isVisible());
    // Both tops are mapped into the skin's coordinates, since the two items have different parents
    // and their own y values cannot be compared.
    EXPECT_EQ(label->mapToItem(skin, {0, 0}).y(), find(u"imageAndText"_s)->mapToItem(skin, {0, 0}).y())
        << "the icon takes no room";
    // The margin is the middle of the label less 2.5, counted from where the content starts.
    // Content at 10 with a label 60 wide gives 10 + 30 - 2.5 = 37.5.
    const qreal expected = find(u"imageAndText"_s)->x() + label->width() / 2 - 2.5;
    EXPECT_NEAR(skin->property("imageIconIndicatorLeftMargin").toReal(), expected, 1e-6);
}

// A skin, whether its button is set to toggle, and the opacity of its icon while enabled and
// untouched.
struct SmallButton
{
    const char16_t *skin;
    bool toggles;
    double restingIconOpacity; // < 0: the skin has no separate icon
};

// Runs a plain ControlButton behind each skin, so differences in look come from the skin and
// differences in toggling from the host's own setting.
TEST_F(SkinsTest, SmallButtonsTakeTapsAndDimWhenDisabled)
{
    const SmallButton cases[] = {
        {u"AttendeeListButton", false, 0.5},
        {u"AttendeeListMuteButton", false, 1},
        {u"ScreenSharingControlButton", true, 0.75},
        {u"ModuleHeaderSmallToggleButton", true, 0.5},
        {u"MeetingOptionsCheckbox", true, -1},
        {u"WindowButtonSkin", false, -1},
    };
    for (const SmallButton &c : cases) {
        const QString name = QString::fromUtf16(c.skin);
        // A fresh host for each skin keeps the selection and the disabled state of one case out of
        // the next.
        auto &button = make<ControlButton>();
        button.setToggles(c.toggles);
        button.setIcon(u"videocam"_s);
        button.setLabel(u"Allow attendees to chat"_s);
        int clicks = 0;
        QObject::connect(&button, &ControlButton::clicked, [&] { ++clicks; });
        QQuickItem *skin = show(name, &button);
        ASSERT_TRUE(skin) << name.toStdString();
        EXPECT_GE(skin->width(), 21) << name.toStdString();
        if (c.restingIconOpacity >= 0) {
            EXPECT_NEAR(find(u"iconDisplay"_s)->opacity(), c.restingIconOpacity, 1e-6) << name.toStdString();
        }
        QQuickItem *touchArea = find(u"touchArea"_s);
        // The area that takes touches must be at least 44 by 44 even where the drawn button is
        // smaller, down to 21 wide.
        EXPECT_GE(touchArea->width(), 44) << name.toStdString();
        EXPECT_GE(touchArea->height(), 44) << name.toStdString();

        ASSERT_TRUE(harness.tap(u"touchArea"_s));
        EXPECT_EQ(clicks, 1) << name.toStdString();
        // After a single tap the toggling buttons are selected and the others are not, so the flag
        // itself is the expected value.
        EXPECT_EQ(button.isSelected(), c.toggles) << name.toStdString();
        if (name == u"MeetingOptionsCheckbox") {
            EXPECT_TRUE(find(u"checkMark"_s)->isVisible());
        }

        button.setEnabled(false);
        EXPECT_NEAR(skin->opacity(), 0.5, 1e-6) << name.toStdString();
        // The result of the tap is not checked; what counts is that the click count stays at 1 on
        // a disabled button.
        harness.tap(u"touchArea"_s);
        EXPECT_EQ(clicks, 1) << name.toStdString();
    }
}

TEST_F(SkinsTest, DialogCheckBoxShowsTheMarkWhilePressedAndDimsOnlyItsLabelWhenDisabled)
{
    // The four inputs set on the host, then whether the check mark and the highlight must show.
    struct Case
    {
        bool enabled, selected, hovered, pressed;
        bool mark, highlight;
    };
    // In these rows the mark goes with selected or pressed, and the highlight with hovered. A
    // press on an unselected box therefore already shows the mark, before any selection has
    // changed.
    const Case cases[] = {
        {true, false, false, false, false, false},  // up
        {true, false, true, false, false, true},    // over
        {true, false, true, true, true, true},      // down: the mark shows before the release
        {false, false, false, false, false, false}, // disabled
        {true, true, false, false, true, false},    // upAndSelected
        {true, true, true, false, true, true},      // overAndSelected
        {true, true, true, true, true, true},       // downAndSelected
        {false, true, false, false, true, false},   // disabledAndSelected
    };
    auto &box = make<ControlButton>();
    box.setToggles(true);
    box.setLabel(u"Show <b>results</b>"_s);
    QQuickItem *skin = show(u"PL_ModalDialogCheckBoxSkin"_s, &box);
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->width(), 134);
    EXPECT_EQ(skin->height(), 16);
    // The drawn box is 16 high, so its touch area has to reach well beyond it.
    EXPECT_GE(find(u"touchArea"_s)->height(), 44);
    for (const Case &c : cases) {
        // All four inputs are set for each row, so nothing is carried over from the row before.
        box.setEnabled(c.enabled);
        box.setSelected(c.selected);
        box.setHovered(c.hovered);
        box.setPressed(c.pressed);
        // The row number comes from the address of the element, which works because the loop takes
        // the cases by reference; a copy would give a meaningless number.
        const int row = int(&c - cases);
        EXPECT_EQ(find(u"checkMark"_s)->isVisible(), c.mark) << row;
        EXPECT_EQ(find(u"highlight"_s)->isVisible(), c.highlight) << row;
        EXPECT_TRUE(find(u"box"_s)->isVisible()) << row;
        // Disabling dims the label alone: the box stays visible and the mark keeps following the
        // table.
        EXPECT_NEAR(find(u"labelDisplay"_s)->opacity(), c.enabled ? 1 : 0.5, 1e-6) << row;
    }
    // The last row left the box disabled and selected. It has to be enabled and cleared first, or
    // the tap could not show a change to selected.
    box.setEnabled(true);
    box.setPressed(false);
    box.setHovered(false);
    box.setSelected(false);
    ASSERT_TRUE(harness.tap(u"touchArea"_s));
    EXPECT_TRUE(box.isSelected());
}

// StackedTaps.qml lays a button over a surface that takes taps and counts both on its root item,
// so a tap that gets through the button shows up as a number.
TEST_F(SkinsTest, ATapOnAButtonStaysWithTheButton)
{
    harness.show(QUrl::fromLocalFile(QStringLiteral(VELMORA_SOURCE_DIR "/tests/controls/StackedTaps.qml")), {});
    QQuickItem *root = harness.view().rootObject();
    ASSERT_TRUE(root);
    // Reads a counter from the root item by property name. A missing property would read as 0,
    // which is why counters are also checked at other values.
    const auto count = [root](const char *name) { return root->property(name).toInt(); };

    ASSERT_TRUE(harness.tap(u"button"_s));
    EXPECT_EQ(count("buttonClicks"), 1);
    EXPECT_EQ(count("tapsBeneath"), 0) << "a touch went through the button";
    // The toolkit shows a mouse press to the handlers beneath as well.
    for (int i = 2; i <= 4; ++i) {
        ASSERT_TRUE(harness.click(u"button"_s));
        // The touch above was click 1, so the three mouse clicks bring the count to 2, 3 and 4.
        EXPECT_EQ(count("buttonClicks"), i);
        EXPECT_EQ(count("tapsBeneath"), 0) << "a mouse click went through the button";
    }

    // Beside the button the surface beneath still takes its taps.
    ASSERT_TRUE(harness.tapAt({20, 20}));
    // This also proves that the surface and its counter work, so the zeros above mean that the
    // button kept its taps.
    EXPECT_EQ(count("tapsBeneath"), 1);
}

// Lays a pop-up over a link that would take clicks and presses the pop-up's parts by touch and by
// mouse, watching the link's count. The plain pop-up comes first, then a modal one, whose shade
// must cover the rest of the window too.
TEST_F(SkinsTest, APressOnAPopUpNeverReachesTheLinkBeneath)
{
    auto &link = make<controls::LinkButton>();
    link.setLabel(u"Set up your audio"_s);
    int linkClicks = 0;
    QObject::connect(&link, &ControlButton::clicked, [&] { ++linkClicks; });
    controls::PopUpLayer layer;
    harness.show(QUrl::fromLocalFile(QStringLiteral(VELMORA_SOURCE_DIR "/tests/controls/PopUpOverLink.qml")),
                 {{u"link"_s, QVariant::fromValue(&link)}, {u"popUps"_s, QVariant::fromValue(&layer)}});
    const QUrl skin = QUrl::fromLocalFile(QStringLiteral(VELMORA_SOURCE_DIR "/tests/controls/ListPopUp.qml"));
    // The centre in scene coordinates, which is what the tap and mouse helpers below expect.
    const auto centre = [](QQuickItem *item) { return item->mapToScene({item->width() / 2, item->height() / 2}); };

    // Beside a pop-up that is not modal the link still takes its taps.
    layer.open(std::make_unique<QObject>(), skin, false);
    // The pop-up is loaded after open() returns, so the test waits for both it and its drop-down
    // before using them.
    ASSERT_TRUE(QuickHarness::waitFor([&] { return find(u"listPopUp"_s) && find(u"list"_s)->isVisible(); }));
    QQuickItem *popUp = find(u"listPopUp"_s);
    // This point lies on the link but outside the pop-up. The click proves that the link works,
    // without which the unchanged counts below would mean nothing.
    ASSERT_TRUE(harness.tapAt({10, 10}));
    EXPECT_EQ(linkClicks, 1);
    // A touch on a button drawn over the link is the button's alone.
    ASSERT_TRUE(harness.tap(u"overLink"_s));
    EXPECT_EQ(harness.view().rootObject()->property("overClicks").toInt(), 1);
    EXPECT_EQ(linkClicks, 1) << "the link took the touch over from the button above it";

    // The pointer resting on the pop-up hovers nothing beneath it; the pop-up's own button still shows its hand.
    const QPoint ground = popUp->mapToScene({popUp->width() / 2, popUp->height() - 4}).toPoint();
    // Hovering the link first gives it a hover to lose; the next move, onto the pop-up, must take
    // it away.
    QTest::mouseMove(&harness.view(), {10, 10});
    EXPECT_TRUE(link.isHovered());
    QTest::mouseMove(&harness.view(), ground);
    EXPECT_FALSE(link.isHovered());
    // The arrow shows that the link's hand cursor does not come through the pop-up's bare ground.
    EXPECT_EQ(harness.view().cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(&harness.view(), centre(find(u"press"_s)).toPoint());
    EXPECT_EQ(harness.view().cursor().shape(), Qt::PointingHandCursor);

    using Press = std::function<bool(QPointF)>;
    const Press byTouch = [&](QPointF at) { return harness.tapAt(at); };
    // The pointer is moved to the spot before the click, as a real mouse would be, so hover
    // handlers see it arrive first. It returns true to match the shape of the touch version.
    const Press byMouse = [&](QPointF at) {
        QTest::mouseMove(&harness.view(), at.toPoint());
        QTest::mouseClick(&harness.view(), Qt::LeftButton, {}, at.toPoint());
        QCoreApplication::processEvents();
        return true;
    };
    // The order of the two ways matters, because the pop-up and its press counter live on from the
    // touch round into the mouse round.
    for (const auto &[how, press] : {std::pair{"touch", byTouch}, std::pair{"mouse", byMouse}}) {
        SCOPED_TRACE(how);
        // Compares the link's count before and after a press, so earlier clicks on the link do not
        // matter. The init capture gives the lambda its own copy of press, since C++17 does not
        // let a structured binding be captured directly.
        const auto pressOn = [&, press = press](const char *what, QPointF at) {
            const int before = linkClicks;
            press(at);
            EXPECT_EQ(linkClicks, before) << "a press on " << what << " reached the link beneath";
        };
        // The pop-up's bare ground, its title, and a button on it.
        pressOn("the title", centre(find(u"dialogTitle"_s)));
        pressOn("the ground", ground);
        pressOn("a button", centre(find(u"press"_s)));
        // The pop-up's counter runs on across both rounds: 1 after the touch and 2 after the
        // mouse. The string_view makes this a comparison of text and not of pointers.
        EXPECT_EQ(popUp->property("pressed").toInt(), how == std::string_view("touch") ? 1 : 2);
        // An entry of its drop-down, which opens in a layer of its own.
        for (int entry : {1, 2}) {
            // A list opened by touch may shut again at once; a person taps it again.
            const auto shown = [&] {
                // The entry's name is built from its number, such as entry1. It is looked up anew
                // on each call because the item may appear or go while the test waits.
                QQuickItem *item = find(u"entry%1"_s.arg(entry));
                return item && item->isVisible() && item->opacity() == 1;
            };
            // Up to three presses with a wait of at most a second after each; the loop stops once
            // the entry stands fully opaque.
            for (int attempt = 0; attempt < 3 && !shown(); ++attempt) {
                pressOn("the drop-down", centre(find(u"list"_s)));
                QuickHarness::waitFor(shown, 1000);
            }
            ASSERT_TRUE(shown());
            pressOn("an entry", centre(find(u"entry%1"_s.arg(entry))));
            // Entries 1 and 2 are chosen in turn, also from the touch round's 2 to the mouse
            // round's 1, so each later choice changes the value and an old one cannot pass for it.
            EXPECT_TRUE(QuickHarness::waitFor([&] { return popUp->property("chosen").toInt() == entry; }));
            // The list has to be gone before the next turn, or its entries would cover the
            // drop-down that is pressed next.
            EXPECT_TRUE(QuickHarness::waitFor([&] {
                QQuickItem *shown = find(u"entry%1"_s.arg(entry));
                return !shown || !shown->isVisible();
            }));
        }
    }

    // A modal pop-up's shade keeps what lies beneath from every press.
    layer.closeAll();
    layer.open(std::make_unique<QObject>(), skin, true);
    ASSERT_TRUE(QuickHarness::waitFor([&] { return find(u"listPopUp"_s) && find(u"list"_s)->isVisible(); }));
    const int before = linkClicks;
    // The same point reached the link while the pop-up was not modal, so an unchanged count here
    // is due to the shade.
    byTouch({10, 10});
    byMouse({10, 10});
    EXPECT_EQ(linkClicks, before) << "a press on the shade reached the link beneath";
}

// The tip of an attendee row button only informs: tapping it closes it and, unlike a control bar
// tip, does not click the button.
TEST_F(SkinsTest, AttendeeRowTipIsBasic)
{
    auto &raise = make<ControlButton>();
    raise.setIcon(u"front_hand"_s);
    raise.setToolTip(u"Lower the hand"_s);
    int clicks = 0;
    QObject::connect(&raise, &ControlButton::clicked, [&] { ++clicks; });
    QQuickItem *skin = show(u"AttendeeListButton"_s, &raise);
    ASSERT_TRUE(skin);
    ASSERT_TRUE(holdForTip(skin));
    const QPointF at = sceneTopLeft(tip());
    // This tip is placed from the button's top left corner, 10 to the left and 28 down, and is not
    // centred; its pointer sits at its top left to match.
    EXPECT_NEAR(at.x(), sceneTopLeft(skin).x() - 10, 0.5);
    EXPECT_NEAR(at.y(), sceneTopLeft(skin).y() + 28, 0.5);
    EXPECT_TRUE(find(u"pointerTopLeft"_s)->isVisible());
    QQuickItem *shownTip = tip();
    harness.tapAt(shownTip->mapToScene({shownTip->width() / 2, shownTip->height() / 2}));
    // The tip's going shows that the tap did arrive, so the click count of 0 below is not just a
    // tap that missed.
    EXPECT_TRUE(QuickHarness::waitFor([&] { return !tipShown(); }));
    EXPECT_EQ(clicks, 0) << "a basic tip does nothing for its control";
}

// The indicator draws a background once a colour and an opacity are set on the skin, and its tip
// passes a tap on to the control as a click.
TEST_F(SkinsTest, RecordingIndicator)
{
    auto &indicator = make<ControlButton>();
    indicator.setLabel(u"Recording"_s);
    indicator.setToolTip(u"This meeting is being recorded."_s);
    int clicks = 0;
    QObject::connect(&indicator, &ControlButton::clicked, [&] { ++clicks; });
    QQuickItem *skin = show(u"AttendeeRecordingIndicator"_s, &indicator);
    ASSERT_TRUE(skin);
    EXPECT_FALSE(find(u"background"_s)->isVisible()) << "no background without the style";
    // The colour and opacity are properties of the skin item, not of the host, so they are set by
    // name on the loaded item.
    skin->setProperty("backgroundColor", QColor(u"#203040"_s));
    skin->setProperty("backgroundAlpha", 0.5);
    EXPECT_TRUE(find(u"background"_s)->isVisible());
    EXPECT_EQ(find(u"bgFill"_s)->opacity(), 0.5);

    ASSERT_TRUE(holdForTip(skin));
    QQuickItem *shownTip = tip();
    // The tip hangs 30 below the indicator's top, a different drop from the 28 of the attendee row
    // button and the 48 of the control bar.
    EXPECT_NEAR(sceneTopLeft(shownTip).y(), sceneTopLeft(skin).y() + 30, 0.5);
    harness.tapAt(shownTip->mapToScene({shownTip->width() / 2, shownTip->height() / 2}));
    EXPECT_TRUE(QuickHarness::waitFor([&] { return clicks == 1; }));
}

// Shows the tooltip skin by itself, once for each direction, and checks the pointers, the room
// they take and the size passed back to the host.
TEST_F(SkinsTest, TooltipDrawsOnlyItsOwnPointer)
{
    // This list and the one below run in parallel: the pointer at an index belongs to the
    // direction at the same index. Left and right have to stay last, because the size check goes
    // by index.
    const char16_t *pointers[] = {
        u"pointerTop", u"pointerTopLeft", u"pointerTopRight", u"pointerBottom", u"pointerLeft", u"pointerRight"};
    const char16_t *directions[] = {CustomTooltip::TOOLTIP_DIRECTION_TOP,
                                    CustomTooltip::TOOLTIP_DIRECTION_TOP_LEFT,
                                    CustomTooltip::TOOLTIP_DIRECTION_TOP_RIGHT,
                                    CustomTooltip::TOOLTIP_DIRECTION_BOTTOM,
                                    CustomTooltip::TOOLTIP_DIRECTION_LEFT,
                                    CustomTooltip::TOOLTIP_DIRECTION_RIGHT};
    for (int i = 0; i < 6; ++i) {
        auto &tooltip = make<CustomTooltip>();
        tooltip.setTooltipDirection(QString::fromUtf16(directions[i]));
        tooltip.setTooltipText(u"<span style=\"font-weight:bold\">Muted</span><br/>by presenter"_s);
        tooltip.setPosition({0, 0});
        QQuickItem *skin = show(u"CustomTooltipSkin"_s, &tooltip);
        ASSERT_TRUE(skin);
        for (int j = 0; j < 6; ++j) {
            // Each direction is checked against all six pointers, so a second pointer left visible
            // fails as surely as a missing one.
            EXPECT_EQ(find(QString::fromUtf16(pointers[j]))->isVisible(), i == j)
                << QString::fromUtf16(directions[i]).toStdString() << " "
                << QString::fromUtf16(pointers[j]).toStdString();
        }
        const QSizeF box = find(u"rectToolTipContainer"_s)->size();
        // Hidden pointers take no room.
        const bool sideways = i >= 4;
        // The one visible pointer adds 7 to the box: to its height at the top or bottom, to its
        // width at a side. A box of 100 by 40 becomes 100 by 47 with a top pointer and 107 by 40
        // with a left one.
        EXPECT_NEAR(skin->height() - box.height(), sideways ? 0 : 7, 0.01);
        EXPECT_NEAR(skin->width() - box.width(), sideways ? 7 : 0, 0.01);
        EXPECT_GT(find(u"textContainer"_s)->height(), 1.8 * kTooltipFontSize) << "two lines";
        EXPECT_EQ(tooltip.size(), QSizeF(skin->width(), skin->height())) << "the skin reports its size";
    }
}

// Takes the skin from disabled to focused, typed into, left and emptied again, and checks that
// text and focus travel both ways between the skin and its host.
TEST_F(SkinsTest, PromptingTextInput)
{
    auto &input = make<controls::PromptingTextInput>();
    input.setPrompt(u"Type your message here"_s);
    input.setEnabled(false);
    QQuickItem *skin = show(u"PromptingTextInputSkin"_s, &input);
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->height(), 32);
    QQuickItem *prompt = find(u"myPromptDisplay"_s);
    ASSERT_TRUE(prompt);
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(prompt->property("text").toString(), u"Type your message here");
    EXPECT_EQ(skin->opacity(), 1) << "prompting goes before disabled";

    input.setEnabled(true);
    ASSERT_TRUE(harness.tap(u"textDisplay"_s));
    // The tap focuses the text item in the scene; the host has to learn of it from the skin, and
    // that is what the wait looks at.
    EXPECT_TRUE(QuickHarness::waitFor([&] { return input.isFocused(); }));
    EXPECT_FALSE(prompt->isVisible());
    // The keys go to the window, which passes them to the item with focus, so the text reaches the
    // host through the skin.
    for (const char key : {'h', 'e', 'l', 'l', 'o'})
        QTest::keyClick(&harness.view(), key);
    EXPECT_EQ(input.text(), u"hello");

    find(u"textDisplay"_s)->setFocus(false);
    EXPECT_FALSE(input.isFocused());
    // The text "hello" keeps the prompt hidden although the focus has gone.
    EXPECT_FALSE(prompt->isVisible());
    input.setText(QString());
    EXPECT_TRUE(prompt->isVisible());
    // The text was emptied on the host, so this checks the way back: the skin's field must drop
    // what was typed into it.
    EXPECT_TRUE(find(u"textDisplay"_s)->property("text").toString().isEmpty());
    input.setPrompt(u"Say hello"_s);
    EXPECT_EQ(prompt->property("text").toString(), u"Say hello");
}

// The spinner runs on the fixture's real scheduler, so its ticks come while the wait below lets
// time pass.
TEST_F(SkinsTest, SpinnerTurnsOnlyWhileShown)
{
    auto &spinner = make<controls::Spinner>(scheduler);
    spinner.setTickColor(Qt::white);
    // The spy is attached before the skin is shown, so the first tick cannot be missed.
    QSignalSpy lit(&spinner, &controls::Spinner::tickLit);
    QQuickItem *skin = show(u"SpinnerSkin"_s, &spinner);
    ASSERT_TRUE(skin);
    EXPECT_TRUE(spinner.isShown());
    EXPECT_TRUE(QuickHarness::waitFor([&] { return lit.count() >= 2; }));
    // The skin has 12 ticks and one further child.
    EXPECT_EQ(skin->childItems().size(), 1 + 12) << "the ring's ticks";
    // Hiding the item is enough: the skin reports its visibility to the host, which then no longer
    // counts as shown.
    skin->setVisible(false);
    EXPECT_FALSE(spinner.isShown());
}

// Covers five small skins in turn in one window. Some have no host at all, so their look is driven
// by properties set on the skin item.
TEST_F(SkinsTest, ListLinkAndLine)
{
    QQuickItem *list = show(u"ListSkin"_s, nullptr);
    ASSERT_TRUE(list);
    EXPECT_FALSE(find(u"border"_s)->isVisible());
    EXPECT_EQ(find(u"scroller"_s)->x(), 0);
    list->setProperty("borderVisible", true);
    EXPECT_TRUE(find(u"border"_s)->isVisible());
    // The border is 1 thick, and once visible it pushes the content in by that much so that it is
    // not drawn over.
    EXPECT_EQ(find(u"scroller"_s)->x(), 1);
    EXPECT_EQ(find(u"background"_s)->y(), 1);

    auto &link = make<controls::LinkButton>();
    link.setLabel(u"Join by phone"_s);
    int clicks = 0;
    QObject::connect(&link, &ControlButton::clicked, [&] { ++clicks; });
    ASSERT_TRUE(show(u"LinkButtonSkin"_s, &link));
    ASSERT_TRUE(harness.tap(u"touchArea"_s));
    EXPECT_EQ(clicks, 1);

    // Styles show at the next drawing.
    QQuickItem *app = show(u"MainAppSkin"_s, nullptr);
    ASSERT_TRUE(app);
    EXPECT_FALSE(find(u"controlBarArea"_s)->isVisible());
    app->setProperty("backgroundColor", QColor(u"#223344"_s));
    app->setProperty("backgroundAlpha", 0.25);
    app->setProperty("withControlBar", true);
    // Disabling and the control bar are independent, and the state name has to combine both;
    // disabling also halves the opacity.
    app->setEnabled(false);
    EXPECT_EQ(find(u"bgRectFill"_s)->property("color").value<QColor>(), QColor(u"#223344"_s));
    EXPECT_EQ(find(u"bgRectFill"_s)->opacity(), 0.25);
    EXPECT_TRUE(find(u"controlBarArea"_s)->isVisible());
    EXPECT_EQ(app->property("skinState").toString(), u"disabledWithControlBar");
    EXPECT_EQ(app->opacity(), 0.5);

    auto &save = make<ControlButton>();
    save.setLabel(u"Save"_s);
    QQuickItem *window = show(u"WindowButtonSkin"_s, &save);
    ASSERT_TRUE(window);
    // The radius is set once on the skin and has to reach each layer, or corners of one layer
    // would show past those of another.
    window->setProperty("cornerRadius", 7);
    save.setPressed(true); // the pressed look's inner stroke exists now
    for (const QString &layer : {u"shadow"_s, u"fill"_s, u"lowlight"_s, u"highlightStroke"_s, u"border"_s})
        EXPECT_EQ(find(layer)->property("radius").toReal(), 7) << layer.toStdString();

    QQuickItem *line = show(u"BlackLine"_s, nullptr);
    ASSERT_TRUE(line);
    // The line has no size of its own, so whoever places it must give it its width and height.
    EXPECT_EQ(line->implicitWidth(), 0);
    EXPECT_EQ(line->implicitHeight(), 0);
}

// Puts the controls together in one window and saves a picture of it. The window is a local
// harness larger than the fixture's, and it goes before the hosts made here, which belong to the
// fixture.
TEST_F(SkinsTest, Gallery)
{
    auto &spinner = make<controls::Spinner>(scheduler);
    spinner.setTickColor(QColor(u"#eef2f6"_s));
    auto &below = make<CustomTooltip>();
    auto &beside = make<CustomTooltip>();
    below.setTooltipText(u"View text chat and<br/>adjust chat options."_s);
    below.setPosition({0, 0});
    beside.setTooltipDirection(u"left"_s);
    beside.setTooltipText(u"<span style=\"font-weight:bold\">Hide</span> the attendee list"_s);
    beside.setPosition({0, 0});
    QuickHarness gallery({1280, 800});
    // The gallery is a file of the tests that imports the module from the resources.
    gallery.view().engine()->addImportPath(u"qrc:/"_s);
    gallery.show(QUrl::fromLocalFile(QStringLiteral(VELMORA_SOURCE_DIR "/tests/controls/Gallery.qml")),
                 {{u"spinner"_s, QVariant::fromValue(&spinner)},
                  {u"tipBelow"_s, QVariant::fromValue(&below)},
                  {u"tipBeside"_s, QVariant::fromValue(&beside)}});
    ASSERT_TRUE(gallery.view().rootObject());
    // A playing spinner shows that the page has loaded and bound its hosts before the picture is
    // taken.
    EXPECT_TRUE(QuickHarness::waitFor([&] { return spinner.isPlaying(); }));
    const QString path = gallery.screenshot(u"controls-gallery"_s);
    // This checks that a picture was written, not what it looks like.
    EXPECT_TRUE(QFile::exists(path));
}

} // namespace
