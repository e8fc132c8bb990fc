/*
 * Turns the meeting's sharing slots and bus events into one shown state. creationComplete makes
 * the web video panel and subscribes; the events then lead to checkLayout, to show, or to
 * reannounce. show stores three flags, writes to the model whether one of them is set, and hands
 * the choice of state to stateFor and setState. In a live meeting the screen flag is read from its
 * slot, while in playback it comes from events.
 */
#include "meeting/ContentSharing.h"

#include "session/PL_CustomPanel.h"

#include "meeting/MainSlots.h"
#include "session/LogManager.h"
#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"

using namespace Qt::StringLiterals;
using session::BusEvent;
using session::MeetingEvent;

namespace meeting {

namespace {
const QString kCategory = u"ContentSharing"_s;

session::PL_ModelLocator &model() { return *session::PL_ModelLocator::getInstance(); }
} // namespace

ContentSharing::ContentSharing(std::function<void(bool)> fadeBackground, Panels panels, QObject *parent)
    : QObject(parent), m_fadeBackground(std::move(fadeBackground)), m_makeYouTube(std::move(panels.youTube))
{
    // In the order in which they stand: the screen share, the web video's
    // container (filled when the area is complete) and the slides.
    if (panels.screenShare)
        m_screenShare = panels.screenShare();
    if (panels.flexPaper)
        m_flexPaper = panels.flexPaper();
}

ContentSharing::~ContentSharing()
{
    // The panels leave the stage with the content area: each lets go of what it holds.
    for (ScreenPart *part : {&m_screenShare, &m_youTube, &m_flexPaper}) {
        // The cast gives null for an empty place or a panel of another type, and those are passed
        // over.
        if (auto *panel = qobject_cast<session::PL_CustomPanel *>(part->object.get()))
            panel->removedFromParent();
    }
}

ContentSharing::State ContentSharing::stateFor(bool screen, bool video, bool slides)
{
    // With the screen off and both video and slides on, this gives YouTubeOn; the slides appear
    // once the video flag drops.
    return screen ? State::ScreenSharingOn : video ? State::YouTubeOn : slides ? State::FlexPaperOn : State::NothingOn;
}

void ContentSharing::creationComplete()
{
    // A second call keeps the panel already made, and an empty maker leaves the place empty.
    if (m_makeYouTube && !m_youTube.object) {
        m_youTube = m_makeYouTube();
        Q_EMIT youTubeChanged();
    }
    auto *bus = model().messageTarget();
    const bool playback = model().rootVariableVO()->isRecordingPlayback();
    const auto check = [this](const BusEvent &event) { checkLayout(&event); };
    // checkLayout does not read the screen slot in playback, so these handlers must set the flag
    // before they call it.
    if (playback) {
        bus->listen(MeetingEvent::SCREEN_SHARE_START, this, [this](const BusEvent &) {
            m_showScreenSharing = true;
            checkLayout();
        });
        bus->listen(MeetingEvent::SCREEN_SHARE_STOP, this, [this](const BusEvent &) {
            m_showScreenSharing = false;
            checkLayout();
        });
        bus->listen(MeetingEvent::SCREEN_SHARING_ON, this, [this](const BusEvent &event) {
            const amf::Value &data = event.eventData();
            // A value that is not a bool counts as off.
            m_showScreenSharing = data.isBool() && data.toBool();
            checkLayout();
        });
        // Whatever was shown belongs to the place left; the replay that follows shows what is on at the target.
        bus->listen(MeetingEvent::ON_RECORDING_SEEK, this, [this](const BusEvent &) { show(false, false, false); });
    } else {
        // Live, the event is only a signal to look again: checkLayout takes the value from the
        // slot, and the event's own data is just logged.
        bus->listen(MeetingEvent::SCREEN_SHARING_ON, this, check);
    }
    bus->listen(MeetingEvent::YOU_TUBE_SHARING_ON, this, check);
    bus->listen(MeetingEvent::FLEX_PAPER_SHARING_ON, this, check);
    // A new address changes no flag, so show would stay silent; listeners get CONTENT_ON again,
    // but only while the slides slot is on.
    bus->listen(MeetingEvent::FLEX_PAPER_URL, this, [this](const BusEvent &) {
        if (mainSlot(MeetingEvent::FLEX_PAPER_SHARING_ON).toBool())
            reannounce();
    });
    bus->listen(MeetingEvent::YOU_TUBE_VIDEO_ID, this, [this](const BusEvent &) { reannounce(); });
    // Slots may have been set before the subscriptions above, so a live meeting looks once without
    // waiting for an event.
    if (!playback)
        checkLayout();
}

void ContentSharing::checkLayout(const BusEvent *event)
{
    if (event)
        session::LogManager::infoLog(u"############## checkLayout event.type: "_s + event->type() + u", value: "_s +
                                         event->eventData().toString(),
                                     kCategory);
    if (!model().rootVariableVO()->isRecordingPlayback())
        m_showScreenSharing = mainSlot(MeetingEvent::SCREEN_SHARING_ON).toBool();
    // In playback the stored screen flag is passed back unchanged, so a video or slides event does
    // not end a replayed screen share.
    show(m_showScreenSharing,
         mainSlot(MeetingEvent::YOU_TUBE_SHARING_ON).toBool(),
         mainSlot(MeetingEvent::FLEX_PAPER_SHARING_ON).toBool());
}

void ContentSharing::show(bool screen, bool video, bool slides)
{
    m_showScreenSharing = screen;
    m_showYouTube = video;
    m_showDocument = slides;
    // The old value must be read before the model is overwritten, or no change would ever be seen.
    // If a screen share stops while slides are on, before and now are both true: CONTENT_ON is not
    // sent, yet the state still moves from ScreenSharingOn to FlexPaperOn.
    const bool before = model().contentIsBeingShared();
    const bool now = m_showScreenSharing || m_showYouTube || m_showDocument;
    model().setContentIsBeingShared(now);
    if (before != now)
        model().messageTarget()->dispatchEvent(MeetingEvent(MeetingEvent::CONTENT_ON, false, false, amf::Value(now)));
    setState(stateFor(m_showScreenSharing, m_showYouTube, m_showDocument));
}

void ContentSharing::reannounce()
{
    model().messageTarget()->dispatchEvent(
        MeetingEvent(MeetingEvent::CONTENT_ON, false, false, amf::Value(model().contentIsBeingShared())));
}

void ContentSharing::setState(State next)
{
    session::LogManager::infoLog(
        u"setCorrectState: "_s + QString::fromLatin1(QMetaEnum::fromType<State>().valueToKey(int(next))), kCategory);
    // Nothing below runs for an unchanged state, so the background is not faded twice and
    // stateChanged is emitted only for real changes.
    if (next == m_state)
        return;
    const State previous = m_state;
    m_state = next;
    // Leaving the screen share brings the background back, even if entering it did not take it
    // away.
    if (previous == State::ScreenSharingOn && m_fadeBackground)
        m_fadeBackground(false);
    if (next == State::ScreenSharingOn && m_fadeBackground) {
        const auto &m = model();
        // The background goes only when the model reports a screen share running or starting and
        // no native plugin; otherwise it stays.
        if ((m.isScreenSharing() || m.isStartingScreenSharing()) && !m.hasNativeScreenSharingPlugin())
            m_fadeBackground(true);
    }
    Q_EMIT stateChanged();
}

} // namespace meeting
