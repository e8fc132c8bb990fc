/*
 * Tests the progress bar's text, the order of the pop-up layer and the message boxes that open in
 * it. The bar and the layer's order are checked on the objects alone; the last test shows the
 * layer in a window and taps a real button. The alert tests share a fixture that makes its layer
 * the main one, which is where CustomAlert::show puts its boxes. A model tester watches the layer
 * throughout, so a wrong row signal fails even where no expectation looks.
 */
#include "QuickHarness.h"
#include "controls/CustomAlert.h"
#include "controls/Fonts.h"
#include "controls/PopUpLayer.h"
#include "controls/SparkProgressBar.h"

#include <QAbstractItemModelTester>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// A statically linked QML plugin has to be imported by name, or the linker may drop it and its
// types and resources would be missing at run time.
Q_IMPORT_QML_PLUGIN(Velmora_ControlsPlugin)

using namespace Qt::StringLiterals;
using controls::CustomAlert;
using controls::PopUpLayer;
using controls::SparkProgressBar;

namespace {

// A template, the progress put into it and the text that must come out.
struct Fill
{
    const char *templ;
    double value;
    double total;
    const char16_t *shown;
};

TEST(SparkProgressBar, FillsItsTemplate)
{
    // %1 is the value, %2 the total and %3 the rounded percentage. With 0.5 of 0 the total becomes
    // 1, which gives 50%. A placeholder that occurs twice is filled twice.
    const Fill cases[] = {
        {"%1 of %2 (%3%)", 3, 12, u"3 of 12 (25%)"},
        {"%1 of %2 (%3%)", 1, 8, u"1 of 8 (13%)"}, // 12.5 rounds up
        {"%3%", 0.5, 0, u"50%"},                   // a total of 0 counts as 1
        {"%3%", 2, -4, u"100%"},                   // and the value stays within the range
        {"plain text", 5, 10, u"plain text"},
        {"%1%1", 2.5, 10, u"2.52.5"},
    };
    for (const Fill &c : cases) {
        SparkProgressBar bar;
        bar.setLabel(QString::fromUtf8(c.templ));
        bar.setProgress(c.value, c.total);
        EXPECT_EQ(bar.text(), QString::fromUtf16(c.shown)) << c.templ << " " << c.value << "/" << c.total;
    }
}

// The text is filled when setProgress runs, so it still reads 2/4 after the maximum has become 10.
TEST(SparkProgressBar, MaximumAloneDoesNotRefillTheText)
{
    SparkProgressBar bar;
    bar.setLabel(u"%1/%2"_s);
    bar.setProgress(2, 4);
    bar.setMaximum(10);
    EXPECT_EQ(bar.text(), u"2/4");
    bar.setProgress(3, 10);
    EXPECT_EQ(bar.text(), u"3/10");
}

// A pop-up brought to the front moves to the end of the layer's order; the rest keep theirs.
TEST(PopUpLayerOrder, BringingToTheFrontMovesOnlyThatPopUp)
{
    PopUpLayer layer;
    // Fatal mode aborts the run on an inconsistent row change. The tester is declared after the
    // layer, so it is destroyed first.
    QAbstractItemModelTester tester{&layer, QAbstractItemModelTester::FailureReportingMode::Fatal};
    std::vector<QObject *> hosts;
    for (int i = 0; i < 3; ++i) {
        auto host = std::make_unique<QObject>();
        // The raw pointer has to be taken before the move, which hands the host over to the layer.
        hosts.push_back(host.get());
        // The middle host alone is opened as not modal, so its flag can be followed when the rows
        // move.
        layer.open(std::move(host), QUrl(), i != 1);
    }
    const auto order = [&] {
        std::vector<QObject *> shown;
        for (int row = 0; row < layer.rowCount(); ++row)
            shown.push_back(layer.data(layer.index(row), PopUpLayer::HostRole).value<QObject *>());
        return shown;
    };
    layer.bringToFront(hosts[0]);
    EXPECT_EQ(order(), (std::vector<QObject *>{hosts[1], hosts[2], hosts[0]}));
    EXPECT_FALSE(layer.data(layer.index(0), PopUpLayer::ModalRole).toBool()); // each keeps its kind
    // Raising the pop-up already in front, an object the layer does not hold, or null must leave
    // the order as it is.
    layer.bringToFront(hosts[0]);
    QObject stranger;
    layer.bringToFront(&stranger);
    layer.bringToFront(nullptr);
    EXPECT_EQ(order(), (std::vector<QObject *>{hosts[1], hosts[2], hosts[0]}));
}

// Sets the main layer for each test and clears it in TearDown, before the layer member is
// destroyed, so no pointer to a dead layer stays behind.
class AlertTest : public ::testing::Test
{
protected:
    void SetUp() override { PopUpLayer::setMain(&layer); }
    void TearDown() override { PopUpLayer::setMain(nullptr); }
    // Row 0 is the lowest box. The result is null if the host in that row is not a CustomAlert.
    CustomAlert *alertAt(int row) { return layer.data(layer.index(row), PopUpLayer::HostRole).value<CustomAlert *>(); }

    PopUpLayer layer;
    QAbstractItemModelTester tester{&layer, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(AlertTest, BoxesStackAndCloseOnTheirOwn)
{
    QObject context;
    int lowerClosed = 0;
    CustomAlert::show(u"first"_s, u"One"_s, 4, nullptr, &context, [&] { ++lowerClosed; });
    CustomAlert::show(u"second"_s);
    ASSERT_EQ(layer.rowCount(), 2);
    EXPECT_EQ(alertAt(0)->title(), u"One");
    EXPECT_TRUE(alertAt(1)->title().isEmpty());

    alertAt(1)->close();
    ASSERT_EQ(layer.rowCount(), 1);
    EXPECT_TRUE(layer.hasModal());
    EXPECT_EQ(lowerClosed, 0);

    CustomAlert *lower = alertAt(0);
    lower->close();
    // The second call uses the same pointer, so a box has to outlive its own close() for a while.
    lower->close(); // the close control after the button: still once
    EXPECT_EQ(lowerClosed, 1);
    EXPECT_EQ(layer.rowCount(), 0);
}

TEST_F(AlertTest, ClosingAllTellsEachBoxAndKeepsWhatAClosingOneOpens)
{
    QObject context;
    QStringList closedInTurn;
    // This handler opens a box while closeAll is still running. Boxes close from the top down, and
    // the new one is not among those being closed, so exactly one row is left.
    CustomAlert::show(u"lower"_s, {}, 4, nullptr, &context, [&] {
        closedInTurn << u"lower"_s;
        CustomAlert::show(u"opened while closing"_s);
    });
    CustomAlert::show(u"upper"_s, {}, 4, nullptr, &context, [&] { closedInTurn << u"upper"_s; });

    layer.closeAll();
    EXPECT_EQ(closedInTurn, (QStringList{u"upper"_s, u"lower"_s}));
    ASSERT_EQ(layer.rowCount(), 1);
    EXPECT_EQ(alertAt(0)->message(), u"opened while closing");
}

// The context guards the handler, not the box: after the context has gone the box is still in row
// 0 and can be closed.
TEST_F(AlertTest, HandlerIsSkippedOnceItsContextHasGone)
{
    auto context = std::make_unique<QObject>();
    bool ran = false;
    CustomAlert::show(u"gone"_s, {}, 4, nullptr, context.get(), [&] { ran = true; });
    context.reset();
    alertAt(0)->close();
    EXPECT_FALSE(ran);
}

TEST_F(AlertTest, ATapOnTheButtonClosesTheBox)
{
    controls::loadFonts();
    testing_support::QuickHarness harness({800, 600});
    // The layer is shown while still empty, so the box opened below has to appear in a live
    // window; hence the wait for its button.
    harness.show(QUrl(u"qrc:/Velmora/Controls/PopUpLayerSkin.qml"_s), {{u"host"_s, QVariant::fromValue(&layer)}});
    QObject context;
    bool closed = false;
    CustomAlert::show(
        u"The meeting is <b>locked</b> & full"_s, u"Cannot join"_s, 4, nullptr, &context, [&] { closed = true; });
    ASSERT_TRUE(harness.waitFor([&] { return harness.find(u"okButton"_s) != nullptr; }));
    // Outside text stays plain: the markup is shown, not applied.
    const QQuickItem *message = harness.find(u"message"_s);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->property("text").toString(), u"The meeting is <b>locked</b> & full");
    harness.screenshot(u"message-box"_s);

    ASSERT_TRUE(harness.tap(u"okButton"_s));
    EXPECT_TRUE(harness.waitFor([&] { return closed; }));
    EXPECT_EQ(layer.rowCount(), 0);
}

} // namespace
