#pragma once

// The band across the top of the stage that shows one of three panels:
// share, audio options or mood. The control bar and the stage choose the
// panel over the bus; the stage moves the band in and out of view. A panel
// is made the first time it is shown and kept, so its listeners stay.

#include "meeting/controlbar/SubNavPanels.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace meeting {

class SubNavPeers;

class SessionControlSubNav : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the stage")
    Q_PROPERTY(ViewState state READ state NOTIFY stateChanged)
    Q_PROPERTY(meeting::SharingOptionsSmall *sharingOptionsSmall READ sharingOptionsSmall NOTIFY panelCreated)
    Q_PROPERTY(meeting::AudioOptionsSubnav *audioOptionsSubnav READ audioOptionsSubnav NOTIFY panelCreated)
    Q_PROPERTY(meeting::RaiseHandSubnav *raiseHandSubnav READ raiseHandSubnav NOTIFY panelCreated)

public:
    enum ViewState { Audio, Share, Mood };
    Q_ENUM(ViewState)

    static constexpr int SUBNAV_SHARE = 0;
    static constexpr int SUBNAV_AUDIO = 1;
    static constexpr int SUBNAV_MOOD = 2;

    // Starts on the audio panel and registers for the panel requests at once,
    // before its host announces the first panel.
    explicit SessionControlSubNav(SubNavPeers &peers, QObject *parent = nullptr);
    ~SessionControlSubNav() override;

    ViewState state() const { return m_state; }
    // 0 share (only for who may share), 1 audio, 2 mood; any other value changes nothing.
    void setIndex(double index);

    SharingOptionsSmall *sharingOptionsSmall() const { return m_share.get(); }
    AudioOptionsSubnav *audioOptionsSubnav() const { return m_audio.get(); }
    RaiseHandSubnav *raiseHandSubnav() const { return m_mood.get(); }

Q_SIGNALS:
    void stateChanged();
    void panelCreated();

private:
    void enter(ViewState state);

    SubNavPeers &m_peers;
    ViewState m_state = Audio;
    std::unique_ptr<SharingOptionsSmall> m_share;
    std::unique_ptr<AudioOptionsSubnav> m_audio;
    std::unique_ptr<RaiseHandSubnav> m_mood;
};

} // namespace meeting
