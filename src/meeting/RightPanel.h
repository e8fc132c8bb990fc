#pragma once

// The stage beside the left panel: the sub-navigation strip over its top, and
// a column with the webcam strip and the content area, or the nothing-shared
// screen when neither shows. It picks one of four layouts from whether any
// webcam video is live and whether content is shared, blurs the meeting
// screen's background while something shows, and slides the strip in and out.

#include "meeting/ContentSharing.h"
#include "meeting/NothingSharedScreen.h"
#include "platform/device/Scheduler.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

namespace session {
class BusEvent;
}

namespace meeting {

class RightPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the meeting screen")
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool subNavShown READ subNavShown NOTIFY subNavChanged)
    Q_PROPERTY(bool subNavPresent READ subNavPresent CONSTANT)
    Q_PROPERTY(QObject *subNavigation READ subNavigation CONSTANT)
    Q_PROPERTY(QUrl subNavigationSkin READ subNavigationSkin CONSTANT)
    Q_PROPERTY(QObject *videoConference READ videoConference NOTIFY videoConferenceChanged)
    Q_PROPERTY(meeting::ContentSharing *contentShare READ contentShare CONSTANT)
    Q_PROPERTY(meeting::NothingSharedScreen *nothingSharedScreen READ nothingSharedScreen CONSTANT)

public:
    enum class State { NothingShared, VideoOnly, ContentOnly, BothVideoAndContent };
    Q_ENUM(State)

    // What the stage writes on the meeting screen.
    struct Backdrop
    {
        std::function<void(double)> setBackgroundBlur;
        std::function<void(double)> setLogoBlur;
        std::function<void(bool)> fadeBackground;
    };
    // The sub-navigation strip, made by whoever builds it, with its skin.
    struct Strip
    {
        std::unique_ptr<QObject> object;
        QUrl skin;
    };

    static constexpr int kFirstHideMs = 5000;
    static constexpr int kSubNavShare = 0;
    static constexpr int kSubNavAudio = 1;
    static constexpr int kSubNavMood = 2;

    RightPanel(device::Scheduler &scheduler, Backdrop backdrop, Strip strip, ContentSharing::Panels panels = {},
               QObject *parent = nullptr);
    ~RightPanel() override;

    // The stage has been put on screen: subscribe and lay out.
    void addedToDisplay();

    static State stateFor(bool showVideo, bool showContent);

    State state() const { return m_state; }
    bool subNavShown() const { return m_subNavShown; }
    bool subNavPresent() const { return m_strip.object != nullptr; }
    QObject *subNavigation() const { return m_strip.object.get(); }
    QUrl subNavigationSkin() const { return m_strip.skin; }
    QObject *videoConference() const;
    ContentSharing *contentShare() { return &m_content; }
    NothingSharedScreen *nothingSharedScreen() { return &m_nothingShared; }

    void checkLayout(const session::BusEvent *event);
    // What a part below the stage, knowing the panel only as the model's, calls.
    Q_INVOKABLE void checkLayout() { checkLayout(nullptr); }
    void setShowVideo();
    void showSubNav(const session::BusEvent &event);
    Q_INVOKABLE void hideSubNav();
    // On touch a tap beside the strip counts as the pointer leaving it.
    Q_INVOKABLE void pointerLeftStrip() { hideSubNav(); }

Q_SIGNALS:
    void stateChanged();
    void subNavChanged();
    void videoConferenceChanged();

private:
    bool getIsAudioOnly() const;
    int videosShowing() const;
    void setCorrectState();
    void setSubNavShown(bool shown);
    void stripCreated();
    void onContentChange();

    device::Scheduler &m_scheduler;
    Backdrop m_backdrop;
    Strip m_strip;
    ContentSharing m_content;
    NothingSharedScreen m_nothingShared;
    bool m_showVideo = false;
    bool m_showContent = false;
    bool m_subNavShown = true;
    device::Scheduler::TimerId m_firstHide = 0;
    State m_state = State::NothingShared;
};

} // namespace meeting
