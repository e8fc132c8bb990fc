// A shared screen published by ffmpeg through nginx reaches the display's
// video surface as the picture it was made from, also when the display joins
// after the share began.

#include "NginxPeer.h"
#include "Wait.h"
#include "features/screenshare/ScreenShareDisplay.h"
#include "platform/device/QtScheduler.h"
#include "platform/rtmp/Connection.h"
#include "platform/rtmp/Stream.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"
#include "session/ServerCalls.h"

#include "QuickHarness.h"
#include "controls/Fonts.h"
#include "features/screenshare/ScreenSharingManager.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QQuickItem>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Takes a shared screen along its whole path: ffmpeg pushes colour bars to a local nginx over
// RTMP, a display plays the stream back, and the picture it yields is compared with a still of the
// same bars. The fixture owns server, connection and publisher; each test publishes, waits with a
// probe stream until pictures flow, and only then makes its viewer. One test starts the viewer
// with a live event, the other with stored slots. Session id 77 and session count 2 make up the
// stream name Sharing77_2, so locator, start record, publisher and probe must agree on them.
Q_IMPORT_QML_PLUGIN(Velmora_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_ScreenSharePlugin)

using namespace Qt::StringLiterals;
using testing_support::NginxPeer;

namespace {

// The main shared object's slots, as the server last wrote them.
class FakeSlots : public QObject, public session::SharedSlots
{
    Q_OBJECT
    Q_INTERFACES(session::SharedSlots)
public:
    // A slot that was never set reads as a default-constructed value, and asking for it adds no
    // entry.
    amf::Value getProperty(QStringView name) const override { return values.value(name.toString()); }
    QHash<QString, amf::Value> values;
};

// One codec case. The label also ends up in test names and screenshot names, so it has to stay
// plain letters and digits.
struct Share
{
    const char *what;
    QString codec;
    QSize size;
};

// GoogleTest finds this by argument-dependent lookup and prints the label; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const Share &share, std::ostream *out) { *out << share.what; }

// Mean absolute difference per channel, 0 to 255, of two pictures of one size.
double difference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    // Brought to the size of the first picture, because the loop reads both with the same row and
    // column. The first argument therefore decides the scale of the comparison.
    const QImage y = b.convertToFormat(QImage::Format_RGB32).scaled(x.size());
    double sum = 0;
    for (int row = 0; row < x.height(); row += 4) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); col += 4)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) +
                std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    // Sampled in blocks of four pixels a side, the last block perhaps short.
    const int samples = ((x.height() + 3) / 4) * ((x.width() + 3) / 4);
    // Three channels were added up per sample. A 1920 x 1080 picture gives 270 * 480 = 129600
    // samples, and being off by 9 in red alone throughout gives 9 / 3 = 3.0.
    return sum / (3.0 * samples);
}

class ScreenShareWire : public ::testing::TestWithParam<Share>
{
protected:
    void SetUp() override
    {
        // A skip or a fatal failure in here keeps the test body from running, but TearDown() still
        // runs, so it must cope with a publisher that was never started.
        if (const QString why = NginxPeer::missing(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(nginx.start()) << nginx.error().toStdString();
        // The locator is shared by the whole process. What an earlier test left is released before
        // this test's scheduler is configured, and TearDown() drops both again before the
        // scheduler member is destroyed.
        session::PL_ModelLocator::releaseAll();
        session::PL_ModelLocator::configure({&scheduler, std::nullopt, {}, {}, {}});
        session::PL_ModelLocator::getInstance()->rootVariableVO()->setPresentationSessionId(u"77"_s);
        connection.setProxyType(rtmp::Connection::ProxyType::None);
        connection.connectTo(QUrl(nginx.url(u"live"_s)));
        ASSERT_TRUE(testing_support::waitUntil([this] { return connection.connected(); }));
    }
    void TearDown() override
    {
        // The publisher would go on for up to 20 seconds. It is killed and waited for, so that it
        // does not run on into the next test.
        if (publisher.state() != QProcess::NotRunning) {
            publisher.kill();
            publisher.waitForFinished();
        }
        session::PL_ModelLocator::releaseAll();
        session::PL_ModelLocator::configure({});
    }

    // The source: still colour bars, which the picture must show as they are.
    QImage source(const Share &share)
    {
        const QString path = nginx.dir() + u"/source.png"_s;
        // Not an ASSERT, since those need a function returning void. A failed run shows up as a
        // null image, too.
        EXPECT_TRUE(testing_support::runProgram(
            u"ffmpeg"_s,
            {u"-v"_s, u"error"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s, bars(share), u"-frames:v"_s, u"1"_s, path}));
        return QImage(path);
    }
    // Used for the still and for the stream, so both show the same pattern, for example
    // smptehdbars=size=1920x1080:rate=15.
    static QString bars(const Share &share)
    {
        return u"smptehdbars=size=%1x%2:rate=15"_s.arg(share.size.width()).arg(share.size.height());
    }
    void publish(const Share &share)
    {
        // Reading at real-time pace (-re) keeps the share live; otherwise all 20 seconds would be
        // pushed at once. At 15 pictures a second, -g 15 sets a key frame about once a second,
        // which bounds how long a late viewer waits for a picture it can start decoding from.
        QStringList args{u"-v"_s,
                         u"error"_s,
                         u"-re"_s,
                         u"-f"_s,
                         u"lavfi"_s,
                         u"-i"_s,
                         bars(share) + u":duration=20"_s,
                         u"-c:v"_s,
                         share.codec,
                         u"-g"_s,
                         u"15"_s};
        if (share.codec == u"libx264")
            args << u"-preset"_s << u"ultrafast"_s << u"-tune"_s << u"zerolatency"_s << u"-pix_fmt"_s << u"yuv420p"_s;
        args << u"-f"_s << u"flv"_s << nginx.url(u"live/Sharing77_2"_s);
        publisher.start(u"ffmpeg"_s, args);
        // Tells only that the process runs, not that anything is on air; awaitShareOnAir() waits
        // for that.
        ASSERT_TRUE(publisher.waitForStarted());
    }

    // Waits until another viewer sees the share's pictures: the share has begun.
    void awaitShareOnAir()
    {
        rtmp::Stream probe(connection);
        int pictures = 0;
        QObject::connect(&probe, &rtmp::Stream::video, [&](quint32, const QByteArray &) { ++pictures; });
        probe.play(u"Sharing77_2"_s, rtmp::Stream::kLiveOnly);
        // The 21st picture comes about 1.4 seconds into the stream at 15 a second, more than one
        // key frame interval, and leaves most of the 20 seconds to the viewer under test.
        ASSERT_TRUE(testing_support::waitUntil([&] { return pictures > 20; }, 15'000));
        probe.deleteStream();
    }
    static amf::Value startRecord(const Share &share)
    {
        // The count of 2 is the last part of Sharing77_2. The size must match what is published,
        // and the user name carries markup on purpose.
        return amf::Value::object({{u"Version"_s, 3},
                                   {u"ScreenSharingSessionsConducted"_s, 2},
                                   {u"FileType"_s, u"flv"_s},
                                   {u"UserName"_s, u"Pat <i>Presenter</i>"_s},
                                   {u"Width"_s, share.size.width()},
                                   {u"Height"_s, share.size.height()}});
    }

    NginxPeer nginx;
    // Declared before the connection, which is built on it; members are destroyed in reverse, so
    // the connection goes first.
    device::QtScheduler scheduler;
    rtmp::Connection connection{scheduler};
    QProcess publisher;
};

TEST_P(ScreenShareWire, ALateViewerSeesTheSourcePicture)
{
    const Share share = GetParam();
    const QImage expected = source(share);
    ASSERT_FALSE(expected.isNull());
    publish(share);
    // The viewer comes in after the share has begun.
    awaitShareOnAir();
    screenshare::ScreenShareDisplay display(nullptr, &connection);
    QVideoSink sink;
    display.setVideoSink(&sink);
    session::PL_ModelLocator::getInstance()->messageTarget()->dispatchEvent(
        session::MeetingEvent(session::MeetingEvent::SCREEN_SHARE_START, false, false, startRecord(share)));
    // Checked without a wait: the display has to take up the start event while it is being
    // dispatched. Only the pictures need the event loop.
    ASSERT_TRUE(display.started());
    EXPECT_EQ(display.streamName(), u"Sharing77_2"_s);
    ASSERT_TRUE(testing_support::waitUntil([&] { return sink.videoFrame().isValid(); }, 10'000));
    EXPECT_FALSE(display.pleaseWaitShown());
    EXPECT_EQ(sink.videoFrame().size(), share.size);
    const QImage shown = sink.videoFrame().toImage();
    ASSERT_FALSE(shown.isNull());
    // The limit leaves room for lossy coding and colour conversion. The size was checked before,
    // as difference() would hide a wrong one by scaling.
    EXPECT_LT(difference(shown, expected), 6.0);

    display.stopReceive();
    EXPECT_FALSE(display.isPlaying());
}

// What a person sees: the stored start record of a late joiner, then the three display modes.
TEST_P(ScreenShareWire, TheScreenShowsTheShareFittedAtActualSizeAndFullScreen)
{
    if (QGuiApplication::platformName() != u"xcb")
        GTEST_SKIP() << "video draws only under a real X server (run under xvfb-run)";
    const Share share = GetParam();
    const QImage expected = source(share);
    publish(share);
    awaitShareOnAir();

    // A late joiner: the share is on before the panel is made.
    FakeSlots slots;
    // Filled before the panel is made. No start event is dispatched here, so the display can only
    // start from what it finds in the slots.
    slots.values[session::MeetingEvent::SCREEN_SHARING_ON.toString()] = true;
    slots.values[session::MeetingEvent::SCREEN_SHARE_START.toString()] = startRecord(share);
    auto *model = session::PL_ModelLocator::getInstance();
    model->setPlMainSharedObject(&slots);
    controls::loadFonts();
    screenshare::ScreenSharingManager panel(nullptr, &connection);
    screenshare::ScreenShareDisplay *display = panel.viewerDisplay()->screenShareDisplay();
    ASSERT_TRUE(display->started());

    testing_support::QuickHarness harness({1280, 800});
    ASSERT_TRUE(harness.show(QUrl(u"qrc:/Velmora/ScreenShare/ScreenSharingManagerSkin.qml"_s),
                             {{u"host"_s, QVariant::fromValue(&panel)}}));
    QQuickItem *picture = nullptr;
    // Looked up anew on each turn, since the item may not exist yet. It must also have been laid
    // out, hold a valid frame and have lost its waiting notice.
    ASSERT_TRUE(testing_support::QuickHarness::waitFor(
        [&] {
            picture = harness.find(u"screenPicture"_s);
            return picture && picture->width() > 0 && display->videoSink() &&
                display->videoSink()->videoFrame().isValid() && !display->pleaseWaitShown();
        },
        10'000));
    int swapped = 0;
    QObject::connect(&harness.view(), &QQuickWindow::frameSwapped, &harness.view(), [&] { ++swapped; });
    const auto shownWindow = [&] {
        // The newest picture reaches the window in the next frames.
        const int from = swapped;
        harness.view().update();
        // Two swaps, because the first may belong to a frame already under way: with 10 counted so
        // far, it waits for 12.
        testing_support::QuickHarness::waitFor([&] { return swapped >= from + 2; });
        return harness.view().grabWindow();
    };
    const auto shownPicture = [&] {
        const QImage window = shownWindow();
        return window.copy(picture->mapRectToScene(QRectF(0, 0, picture->width(), picture->height())).toAlignedRect());
    };
    const QString name = QString::fromLatin1(share.what);

    // Fitted: the whole source, scaled into the 1280 x 800 panel.
    EXPECT_LE(picture->width(), 1280.0);
    EXPECT_LE(picture->height(), 800.0);
    // The grabbed picture goes first, so the source is scaled down to it. Keeping its shape, 1920
    // x 1080 can fill at most 1280 x 720 of the panel.
    EXPECT_LT(difference(shownPicture(), expected), 8.0);
    harness.screenshot(u"screenshare-"_s + name + u"-fit"_s);

    // Actual size: the picture at its own size, panned by touch.
    ASSERT_TRUE(harness.tap(u"screenShareDisplay"_s));
    // The buttons are tapped only once the strip is up, and it is the tap on the display that
    // brings it.
    ASSERT_TRUE(testing_support::QuickHarness::waitFor([&] { return display->controlsShown(); }));
    ASSERT_TRUE(harness.tap(u"btnFitScreen"_s));
    ASSERT_TRUE(testing_support::QuickHarness::waitFor([&] { return picture->width() == share.size.width(); }));
    harness.screenshot(u"screenshare-"_s + name + u"-actual"_s);
    const QImage corner = shownWindow().copy(0, 0, 400, 300);
    // Both cuts are 400 x 300, so nothing is scaled here, and a picture drawn at a wrong scale
    // would show its bar edges in other places.
    EXPECT_LT(difference(corner, expected.copy(0, 0, 400, 300)), 8.0);
    // The strip gone, a tap brings it back there too, though the finger also pans.
    display->pointerExited();
    ASSERT_FALSE(display->controlsShown());
    ASSERT_TRUE(harness.tap(u"screenShareDisplay"_s));
    EXPECT_TRUE(testing_support::QuickHarness::waitFor([&] { return display->controlsShown(); }));

    // Full screen: asked for on the bus; the layout manager moves the panel.
    ASSERT_TRUE(harness.tap(u"btnMaximize"_s));
    EXPECT_TRUE(model->isFullScreen());
    EXPECT_TRUE(display->opaqueBackground());
    harness.screenshot(u"screenshare-"_s + name + u"-fullscreen"_s);
    // The slots are a local of this test, so the model lets go of them before they go out of
    // scope.
    model->setPlMainSharedObject(nullptr);
}

// One source is larger than the 1280 x 800 panel and one fits into it, so actual size is tried
// with and without overflow.
INSTANTIATE_TEST_SUITE_P(Codecs, ScreenShareWire,
                         ::testing::Values(Share{"H264", u"libx264"_s, {1920, 1080}},
                                           Share{"ScreenVideo", u"flashsv"_s, {1280, 720}}),
                         [](const auto &info) { return std::string(info.param.what); });

} // namespace

#include "ScreenShareWireTest.moc"
