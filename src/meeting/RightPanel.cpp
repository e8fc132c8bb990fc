#include "meeting/RightPanel.h"

#include "features/recording/RecordingPlaybackLogic.h"

#include "meeting/MainSlots.h"
#include "session/LogManager.h"
#include "session/MeetingEvent.h"
#include "session/NetConnectionEventHandler.h"
#include "session/PL_ModelLocator.h"

#include <QMetaEnum>

using namespace Qt::StringLiterals;
using session::BusEvent;
using session::MeetingEvent;

namespace meeting {

namespace {
const QString kCategory = u"RightPanel"_s;

session::PL_ModelLocator &model() { return *session::PL_ModelLocator::getInstance(); }
bool inPlayback() { return model().rootVariableVO()->isRecordingPlayback(); }
bool inRecorder() { return model().rootVariableVO()->isRecordingApp(); }

QString nameOf(RightPanel::State state)
{
    return QString::fromLatin1(QMetaEnum::fromType<RightPanel::State>().valueToKey(int(state)));
}

// Every entry of a collection: an array's elements and named members, or an object's members.
template <typename Fn>
bool anyEntry(const amf::Value &collection, Fn &&fn)
{
    if (!collection.isContainer())
        return false;
    for (const amf::Value &entry : collection.elements())
        if (fn(entry))
            return true;
    for (const amf::Member &member : collection.members())
        if (fn(member.value))
            return true;
    return false;
}

void raiseShowSubNav(int index)
{
    model().messageTarget()->dispatchEvent(
        MeetingEvent(MeetingEvent::SHOW_SUB_NAV_WITH_INDEX, false, false, amf::Value(index)));
}
} // namespace

RightPanel::RightPanel(device::Scheduler &scheduler, Backdrop backdrop, Strip strip, ContentSharing::Panels panels,
                       QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_backdrop(std::move(backdrop)), m_strip(std::move(strip)),
      m_content(m_backdrop.fadeBackground, std::move(panels)), m_nothingShared(scheduler)
{
    connect(&model(), &session::PL_ModelLocator::videoConferenceChanged, this, &RightPanel::videoConferenceChanged);
}

RightPanel::~RightPanel() = default;

QObject *RightPanel::videoConference() const { return model().videoConference(); }

RightPanel::State RightPanel::stateFor(bool showVideo, bool showContent)
{
    if (showVideo)
        return showContent ? State::BothVideoAndContent : State::VideoOnly;
    return showContent ? State::ContentOnly : State::NothingShared;
}

void RightPanel::addedToDisplay()
{
    auto *bus = model().messageTarget();
    const auto check = [this](const BusEvent &event) { checkLayout(&event); };
    if (inPlayback()) {
        bus->listen(MeetingEvent::VID_CONF_START_PUBLISH, this, [this](const BusEvent &) { setShowVideo(); });
        bus->listen(MeetingEvent::VID_CONF_STOP_PUBLISH, this, [this](const BusEvent &) { setShowVideo(); });
    } else {
        for (QStringView type : {MeetingEvent::VID_CONF_LIVE_STATE,
                                 MeetingEvent::TAB_FULLSCREEN_LOCAL,
                                 MeetingEvent::SCREEN_SHARING_ON,
                                 MeetingEvent::ON_SCREEN_SHARE_PUBLISH_STARTED,
                                 MeetingEvent::ON_RECEIVE_VIDEO_PAUSE,
                                 MeetingEvent::ON_RECEIVE_VIDEO_UNPAUSE})
            bus->listen(type, this, check);
        bus->listen(MeetingEvent::SHOW_SUB_NAV_WITH_INDEX, this, [this](const BusEvent &e) { showSubNav(e); });
        bus->listen(MeetingEvent::HIDE_SUB_NAV, this, [this](const BusEvent &) { hideSubNav(); });
    }
    bus->listen(MeetingEvent::CONTENT_ON, this, [this](const BusEvent &event) {
        checkLayout(&event);
        onContentChange();
    });
    if (!inPlayback()) {
        checkLayout();
        m_content.checkLayout();
    }
    m_content.creationComplete();
    stripCreated();
}

bool RightPanel::getIsAudioOnly() const
{
    if (inPlayback()) {
        const QObject *strip = videoConference();
        const QList<QObject *> tiles =
            strip ? strip->property("vidContainer").value<QList<QObject *>>() : QList<QObject *>();
        for (const QObject *tile : tiles) {
            if (!tile)
                continue;
            const bool receiving = tile->property("isReceivingVideo").toBool();
            session::LogManager::debugLog(u"getIsAudioOnly seat: "_s + tile->property("seat").toString() +
                                              u", isReceivingVideo: "_s + (receiving ? u"true"_s : u"false"_s),
                                          kCategory);
            if (receiving)
                return false;
        }
        return true;
    }
    if (model().isBroadcastingVideo())
        return false;
    const amf::Value publishers = mainSlot(MeetingEvent::VID_CONF_LIVE_STATE);
    // A collection of records, an array or an object keyed by seat; anything else holds none.
    return !anyEntry(publishers, [](const amf::Value &record) {
        const amf::Value v = record[u"v"];
        return v.isBool() && v.toBool();
    });
}

int RightPanel::videosShowing() const
{
    QObject *strip = videoConference();
    int count = 0;
    if (strip)
        QMetaObject::invokeMethod(strip, "getNumberOfVideosShowing", Q_RETURN_ARG(int, count));
    return count;
}

void RightPanel::checkLayout(const BusEvent *event)
{
    if (event)
        session::LogManager::infoLog(
            u"checkLayout event.type: "_s + event->type() + u", value: "_s + event->eventData().toString(), kCategory);
    m_showVideo = !getIsAudioOnly();
    m_showContent = model().contentIsBeingShared();
    setCorrectState();
}

void RightPanel::setShowVideo()
{
    m_showVideo = !getIsAudioOnly();
    setCorrectState();
}

void RightPanel::setCorrectState()
{
    auto &m = model();
    const bool something = m_showVideo || m_showContent;
    if (m.isScreenSharing() && !inPlayback()) {
        m.setRightPanelIsSharingSomething(true);
    } else {
        const double blur = something ? 10 : 0;
        if (m_backdrop.setBackgroundBlur)
            m_backdrop.setBackgroundBlur(blur);
        // A logo given as an empty address blurs with the background; none given is never touched.
        const QString logo = m.rootVariableVO()->logo();
        if (!logo.isNull() && logo.isEmpty() && m_backdrop.setLogoBlur)
            m_backdrop.setLogoBlur(blur);
        m.setRightPanelIsSharingSomething(something);
    }
    const State next = stateFor(m_showVideo, m_showContent);
    if (inPlayback())
        m_nothingShared.setVisible(recording::RecordingPlaybackLogic::hasMeetingTitle());
    session::LogManager::debugLog(u"setCorrectState: "_s + nameOf(next) + u", showVideo: "_s +
                                      (m_showVideo ? u"true"_s : u"false"_s) + u", showContent: "_s +
                                      (m_showContent ? u"true"_s : u"false"_s),
                                  kCategory);
    if (next != m_state) {
        m_state = next;
        Q_EMIT stateChanged();
    }
    // The strip is a grid of its own while it has the stage, one row above content.
    if (QObject *strip = videoConference();
        strip && (m_state == State::VideoOnly || m_state == State::BothVideoAndContent))
        strip->setProperty("sizeState", m_state == State::VideoOnly ? 0 : 1);
    session::LogManager::debugLog(u"currentState: "_s + nameOf(m_state), kCategory);
}

void RightPanel::stripCreated()
{
    if (!m_strip.object)
        return;
    if (inRecorder()) {
        setSubNavShown(false);
        return;
    }
    raiseShowSubNav(model().isPresenter() ? kSubNavShare : kSubNavAudio);
    if (model().contentIsBeingShared())
        m_firstHide = m_scheduler.after(this, kFirstHideMs, [this] {
            m_firstHide = 0;
            hideSubNav();
        });
}

void RightPanel::showSubNav(const BusEvent &event)
{
    if (inPlayback())
        return;
    if (inRecorder()) {
        setSubNavShown(false);
        return;
    }
    if (!model().isPresenter()) {
        // An attendee who asks for the audio or mood panel must see it; the
        // share panel only for one who may share.
        const int index = event.eventData().toInt32();
        const bool wanted =
            index == kSubNavAudio || index == kSubNavMood || (index == kSubNavShare && model().canScreenShare());
        if (!wanted)
            return;
    }
    device::cancelTimer(m_scheduler, m_firstHide);
    setSubNavShown(true);
}

void RightPanel::hideSubNav()
{
    if (model().contentIsBeingShared() || videosShowing() > 0)
        setSubNavShown(false);
}

void RightPanel::onContentChange()
{
    if (model().contentIsBeingShared())
        hideSubNav();
    else if (model().isPresenter() || model().canScreenShare())
        raiseShowSubNav(kSubNavShare);
}

void RightPanel::setSubNavShown(bool shown)
{
    if (m_subNavShown == shown)
        return;
    m_subNavShown = shown;
    Q_EMIT subNavChanged();
}

} // namespace meeting
