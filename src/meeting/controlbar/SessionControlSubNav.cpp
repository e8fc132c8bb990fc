#include "meeting/controlbar/SessionControlSubNav.h"

#include "session/MeetingEvent.h"
#include "session/PL_ModelLocator.h"

using namespace Qt::StringLiterals;

namespace meeting {

SessionControlSubNav::SessionControlSubNav(SubNavPeers &peers, QObject *parent) : QObject(parent), m_peers(peers)
{
    setObjectName(u"subNavigation"_s);
    enter(Audio);
    auto *bus = session::PL_ModelLocator::getInstance()->messageTarget();
    bus->listen(session::MeetingEvent::SHOW_SUB_NAV_WITH_INDEX,
                this,
                // No data counts as 0, the share panel, as a number conversion makes it.
                [this](const session::BusEvent &event) { setIndex(event.eventData().toNumber()); });
    // A presenter made an attendee who may not share keeps no share tools in view.
    bus->listen(session::MeetingEvent::MAKE_VIEWER_SCREEN, this, [this](const session::BusEvent &) {
        if (m_state == Share && !session::PL_ModelLocator::getInstance()->canScreenShare())
            enter(Audio);
    });
}

SessionControlSubNav::~SessionControlSubNav() = default;

void SessionControlSubNav::setIndex(double index)
{
    // The share panel's tools are for who may share; anybody else keeps the panel they had.
    if (index == SUBNAV_SHARE) {
        if (session::PL_ModelLocator::getInstance()->canScreenShare())
            enter(Share);
    } else if (index == SUBNAV_AUDIO) {
        enter(Audio);
    } else if (index == SUBNAV_MOOD) {
        enter(Mood);
    }
}

void SessionControlSubNav::enter(ViewState state)
{
    bool created = false;
    if (state == Share && !m_share) {
        m_share = std::make_unique<SharingOptionsSmall>(m_peers);
        created = true;
    } else if (state == Audio && !m_audio) {
        m_audio = std::make_unique<AudioOptionsSubnav>(m_peers);
        created = true;
    } else if (state == Mood && !m_mood) {
        m_mood = std::make_unique<RaiseHandSubnav>();
        m_mood->setObjectName(u"raiseHandSubnav"_s);
        created = true;
    }
    if (created)
        Q_EMIT panelCreated();
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

} // namespace meeting
