// The strip's skin over a real window: each tile where the layout puts it,
// names as plain text, and a small tile's name revealed by a tap.

#include "features/devices/WebcamManager.h"
#include "features/webcams/ParticipantDisplay.h"
#include "features/webcams/VideoContainer.h"

#include "QuickHarness.h"
#include "SessionFixture.h"
#include "session/MeetingEvent.h"
#include "session/MessageTarget.h"

#include <QtQml/qqmlextensionplugin.h>

// Shows a VideoContainer with three speakers through its QML skin and compares the items on screen
// with what the container answers. The speakers arrive as bus events, as they would in a meeting,
// and the frame scheduler is run by hand after each change of size state. For each window size the
// test goes from the normal state to the small row above shared content and then takes the sharing
// back, because the same container serves the next size.
Q_IMPORT_QML_PLUGIN(Velmora_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_WebcamsPlugin)

using namespace Qt::StringLiterals;
using session::MeetingEvent;
using webcams::VideoContainer;

namespace {

struct NoCameras final : media::CameraDevices
{
    QStringList names() const override { return {}; }
    std::unique_ptr<media::Camera> open(int) const override { return nullptr; }
};

class StripSkin : public testing_support::SessionTest
{
protected:
    // Announces a speaker through the model's message target, so the strip learns of it from the
    // event alone. The position is a double because AMF carries numbers that way.
    void start(const QString &seat, double position, const QString &speaker)
    {
        model().messageTarget()->dispatchEvent(
            MeetingEvent(MeetingEvent::VID_CONF_START_PUBLISH,
                         false,
                         false,
                         amf::Value::object({{u"seat"_s, amf::Value(seat)},
                                             {u"speaker"_s, amf::Value(speaker)},
                                             {u"seatPosition"_s, amf::Value(position)}})));
    }
    // Looks at direct children only and returns the first match, or null if there is none.
    static QQuickItem *child(QQuickItem *parent, QStringView name)
    {
        for (QQuickItem *item : parent->childItems()) {
            if (item->objectName() == name)
                return item;
        }
        return nullptr;
    }
    // Gives an empty list while the group does not exist yet, so a caller can poll it until the
    // tiles appear.
    QList<QQuickItem *> tiles(QQuickItem *root) const
    {
        QList<QQuickItem *> out;
        QQuickItem *group = child(root, u"tileGroup");
        if (!group)
            return out;
        for (QQuickItem *child : group->childItems()) {
            if (child->objectName() == u"webcamTile")
                out.append(child);
        }
        // Child order need not be screen order. Sorting by x makes list index i match tileRect(i),
        // which holds as long as x rises with the tile index.
        std::sort(out.begin(), out.end(), [](QQuickItem *a, QQuickItem *b) { return a->x() < b->x(); });
        return out;
    }

    NoCameras devices;
    devices::WebcamManager cameras{devices};
};

TEST_F(StripSkin, TilesStandWhereTheLayoutPutsThemAndSmallOnesRevealTheirNamesByTouch)
{
    VideoContainer strip;
    // The strip is created before these events, so that it is there to hear them. The second name
    // contains markup, which a rich text label would interpret; the screenshots show how it is
    // drawn.
    start(u"a"_s, 1, u"Ann from Sales"_s);
    start(u"b"_s, 2, u"<img src=x> Bob"_s);
    start(u"c"_s, 3, u"Cy"_s);

    for (const QSize size : {QSize(1280, 800), QSize(1024, 768), QSize(800, 1280)}) {
        SCOPED_TRACE(size.width());
        // The previous pass left the strip in the small state, so each size has to begin by
        // setting the normal one.
        strip.setSizeState(VideoContainer::SizeState::NormalSize);
        scheduler.runFrame();
        testing_support::QuickHarness harness(size);
        QQuickItem *root = harness.show(QUrl(u"qrc:/Velmora/Webcams/VideoContainerSkin.qml"_s),
                                        {{u"host"_s, QVariant::fromValue(&strip)}});
        ASSERT_TRUE(root);
        // The root gets exactly the size that tileRect() is asked about below; with another size
        // the two could not agree.
        root->setSize(size);
        harness.view().setColor(QColor(0x0f, 0x13, 0x17));
        ASSERT_TRUE(harness.waitFor([&] { return tiles(root).size() == 3; }));
        const auto shown = tiles(root);
        for (int i = 0; i < 3; ++i) {
            const QRectF place = strip.tileRect(i, size.width(), size.height());
            EXPECT_EQ(QRectF(shown[i]->position(), shown[i]->size()), place) << "tile " << i;
        }
        const QQuickItem *name = harness.find(u"lblUserName"_s);
        ASSERT_TRUE(name);
        EXPECT_TRUE(name->isVisible());
        // Waits until the last tile is fully opaque, so that the screenshot does not catch it half
        // faded in.
        ASSERT_TRUE(harness.waitFor([&] { return qFuzzyCompare(tiles(root).back()->opacity(), 1); }));
        harness.screenshot(u"webcams-grid-"_s + QString::number(size.width()));

        // Above shared content the tiles are small and keep their names until touched.
        // Above shared content a spacer comes first and the row of tiles fills the rest.
        strip.setSizeState(VideoContainer::SizeState::SmallSize);
        scheduler.runFrame();
        // The model is changed before CONTENT_ON goes out, so a listener that reads it then finds
        // the new value.
        model().setContentIsBeingShared(true);
        model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::CONTENT_ON));
        root->setSize(QSizeF(size.width(), 120));
        const QQuickItem *spacer = child(root, u"smallSizeSpacer");
        ASSERT_TRUE(spacer);
        // The row has settled once the spacer has a height and the tile fills the rest of the 120.
        // Checking the position earlier could read a layout that is still changing.
        ASSERT_TRUE(harness.waitFor([&] {
            return spacer->height() > 0 && qFuzzyCompare(tiles(root).front()->height(), 120 - spacer->height());
        }));
        EXPECT_GE(tiles(root).front()->mapToItem(root, QPointF()).y(), spacer->height());
        QQuickItem *nameBar = nullptr;
        for (QQuickItem *child : tiles(root).front()->childItems()) {
            if (child->objectName() == u"userNameGroup")
                nameBar = child;
        }
        ASSERT_TRUE(nameBar);
        EXPECT_FALSE(nameBar->isVisible());
        const QQuickItem *first = tiles(root).front();
        // The centre of the tile is mapped to scene coordinates, because the tile's own
        // coordinates begin at its corner.
        ASSERT_TRUE(harness.tapAt(first->mapToScene(QPointF(first->width() / 2, first->height() / 2))));
        EXPECT_TRUE(harness.waitFor([&] { return nameBar->isVisible(); }));
        harness.screenshot(u"webcams-row-"_s + QString::number(size.width()));
        // Takes the sharing back with the same event, so the next size starts without shared
        // content.
        model().setContentIsBeingShared(false);
        model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::CONTENT_ON));
    }
}

} // namespace
