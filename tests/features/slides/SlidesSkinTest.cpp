/*
 * Shows the QML skins of the slide panel and the document library in real windows, taps their
 * controls and checks the slots, the page and the layout that result. Each size gets its own
 * QuickHarness, while the model and its slots last for the whole test, so what one round leaves
 * behind is the next round's starting point. Screenshots are saved along the way under names that
 * carry the window size.
 */
#include "QuickHarness.h"
#include "SlidesFixture.h"
#include "features/slides/DocumentLoaderModal.h"
#include "features/slides/FlexPaperManager.h"
#include "features/slides/SlideView.h"

#include <QFile>
#include <QtQml/qqmlextensionplugin.h>

// The QML modules are linked in statically; without these imports the engine would not find their
// types when the skins are loaded.
Q_IMPORT_QML_PLUGIN(Velmora_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_SlidesPlugin)

using namespace Qt::StringLiterals;
using testing_support::QuickHarness;

namespace {

class SlidesSkin : public testing_support::SlidesTest
{
protected:
    void SetUp() override
    {
        SlidesTest::SetUp();
        QFile deck(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/slides/review.swf"));
        ASSERT_TRUE(deck.open(QIODevice::ReadOnly));
        server.files[u"review.swf"_s] = deck.readAll();
    }
    testing_support::FileServer server;
};

// One panel serves the three windows, so the document is loaded once and the page carries over:
// the rounds start on pages 1, 2 and 3 and each tap moves on by one.
TEST_F(SlidesSkin, APresenterTurnsPagesByTouchAtEverySize)
{
    model().setIsPresenter(true);
    slides::FlexPaperManager panel(scheduler, {});
    panel.init();
    change(u"FlexPaperSharingOn"_s, true);
    change(u"swfFile"_s, record(u"review.pdf"_s, 50, server.url(u"review.swf"_s)));
    change(u"frameNum"_s, 1);

    for (QSize size : {QSize(1280, 800), QSize(1024, 768), QSize(800, 1280)}) {
        QuickHarness harness(size);
        QQuickItem *skin = harness.show(QUrl(u"qrc:/Velmora/Slides/FlexPaperManagerSkin.qml"_s),
                                        {{u"host"_s, QVariant::fromValue(&panel)}});
        ASSERT_TRUE(skin);
        skin->setSize(size);
        ASSERT_TRUE(QuickHarness::waitFor([&] { return !panel.loader()->pageImage().isNull(); }, 15000));
        // The page is drawn at the width it is shown, in device pixels.
        const QQuickItem *view = harness.find(u"slideView"_s);
        ASSERT_TRUE(view);
        // Works out the expected size with the same fitInside() the geometry tests cover: the page
        // keeps its proportions, so it can be narrower than the view.
        const QRectF shown =
            slides::fitInside({panel.loader()->slideWidth(), panel.loader()->slideHeight()}, view->boundingRect());
        // From the second round on, an image of the previous window's size is already there, so a
        // non-null image is not enough; the width has to catch up. A page shown 700 wide at a
        // pixel ratio of 2 should be drawn 1400 wide, give or take one for rounding.
        ASSERT_TRUE(QuickHarness::waitFor(
            [&] {
                return std::abs(panel.loader()->pageImage().width() -
                                shown.width() * harness.view().effectiveDevicePixelRatio()) <= 1;
            },
            15000));

        const int before = panel.loader()->getCurrPage();
        // Going back from the last page keeps the tap meaningful if the deck gets shorter rounds
        // or more sizes are added: with six pages, btnNext would do nothing on page 6.
        ASSERT_TRUE(harness.tap(before < 6 ? u"btnNext"_s : u"btnPrevious"_s));
        const int after = panel.loader()->getCurrPage();
        EXPECT_EQ(after, before < 6 ? before + 1 : before - 1);
        EXPECT_EQ(slot(u"frameNum"), amf::Value(after));
        // The condition is never met on purpose: this just runs the event loop for 200 ms before
        // the screenshot.
        QuickHarness::waitFor([&] { return false; }, 200); // the new page is drawn
        harness.screenshot(u"slides-presenter-%1x%2"_s.arg(size.width()).arg(size.height()));
    }

    model().setIsPresenter(false);
    model().messageTarget()->dispatchEvent(session::MeetingEvent(session::MeetingEvent::MAKE_VIEWER_SCREEN));
    QuickHarness harness({1024, 768});
    harness.show(QUrl(u"qrc:/Velmora/Slides/FlexPaperManagerSkin.qml"_s), {{u"host"_s, QVariant::fromValue(&panel)}});
    // The controls still exist in the viewer's skin and are merely hidden, so find() is expected
    // to return them.
    for (const QString &presenterOnly : {u"btnNext"_s, u"btnPrevious"_s, u"btnLoadDocument"_s, u"btnCloseDocument"_s})
        EXPECT_FALSE(harness.find(presenterOnly)->isVisible()) << presenterOnly.toStdString();
    EXPECT_TRUE(harness.find(u"txtCurrSlide"_s)->isVisible());
    harness.screenshot(u"slides-viewer"_s);
}

TEST_F(SlidesSkin, TheLibraryOpensADocumentByTouch)
{
    // The records are given out of alphabetical order, so that tapping row 1 reaches the quarterly
    // review only if the list has been sorted.
    change(u"content_array"_s,
           amf::Value::array({record(u"Quarterly review.pdf"_s, 50, server.url(u"review.swf"_s)),
                              record(u"Roadmap.pptx"_s, 20, {}, 45),
                              record(u"Broken.pdf"_s, 26, {}, 0, u"Bad file"_s),
                              record(u"Team notes.ppt"_s, 50, server.url(u"review.swf"_s))}));
    for (QSize size : {QSize(1280, 800), QSize(1024, 768), QSize(800, 1280)}) {
        QuickHarness harness(size);
        // The pop-up layer's skin is shown first, as the dialog opened next is a row of that layer
        // and needs it to appear on screen.
        harness.show(QUrl(u"qrc:/Velmora/Controls/PopUpLayerSkin.qml"_s), {{u"host"_s, QVariant::fromValue(&layer)}});
        slides::DocumentLoaderModal *dialog = slides::DocumentLoaderModal::open(scheduler, {});
        ASSERT_TRUE(dialog);
        // Rows are created by the view after the dialog opens, so they are awaited before anything
        // is measured or tapped.
        ASSERT_TRUE(QuickHarness::waitFor([&] { return harness.find(u"documentRow1"_s) != nullptr; }));
        // The dialog's own size, whole inside the window, and every control inside the dialog.
        const QQuickItem *frame = harness.find(u"documentLoaderModal"_s);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->size(), QSizeF(slides::DocumentLoaderModal::kWidth, slides::DocumentLoaderModal::kHeight));
        // Compared in scene coordinates, since the frame and its controls have different parents.
        // The size check above is in the frame's own units and would not notice a dialog partly
        // outside the window.
        const QRectF inWindow = frame->mapRectToScene(frame->boundingRect());
        EXPECT_TRUE(QRectF(QPointF(), QSizeF(size)).contains(inWindow));
        for (const QString &control : {u"btnUpload"_s,
                                       u"btnRefresh"_s,
                                       u"btnDeleteFile"_s,
                                       u"btnOpenSelectedFile"_s,
                                       u"btnCancel"_s,
                                       u"closeControl"_s}) {
            const QQuickItem *item = harness.find(control);
            ASSERT_TRUE(item) << control.toStdString();
            EXPECT_TRUE(inWindow.contains(item->mapRectToScene(item->boundingRect()))) << control.toStdString();
        }
        EXPECT_FALSE(harness.find(u"btnOpenSelectedFile"_s)->isEnabled()); // nothing selected yet
        ASSERT_TRUE(harness.tap(u"documentRow1"_s));                       // sorted: Broken, Quarterly, Roadmap, Team
        EXPECT_EQ(dialog->library()->selectedIndex(), 1);
        harness.screenshot(u"slides-library-%1x%2"_s.arg(size.width()).arg(size.height()));
        ASSERT_TRUE(harness.tap(u"btnOpenSelectedFile"_s));
        EXPECT_EQ(slot(u"swfFile")[u"Name"], amf::Value(u"Quarterly review.pdf"_s));
        EXPECT_EQ(slot(u"frameNum"), amf::Value(1));
        // Nothing answers the writes here, so the test sends the event that makes the dialog
        // close.
        model().messageTarget()->dispatchEvent(session::MeetingEvent(session::MeetingEvent::CONTENT_ON));
        EXPECT_EQ(layer.rowCount(), 0);
        // Cleared so that the next size proves its own write of the document instead of finding
        // this one.
        mainObject.setProperty(u"swfFile"_s, amf::Value::null());
    }
}

} // namespace
