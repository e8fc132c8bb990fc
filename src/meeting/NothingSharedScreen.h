#pragma once

// What the stage shows while nothing is shared and no webcam is on: the
// meeting's title, host, date and time, and two links to the audio set-up.
// It shows itself once a title has arrived and never hides itself again.
// Presenters edit the title for everybody; each keystroke goes to the slot.

#include "controls/LinkButton.h"
#include "meeting/MeetingInfo.h"

namespace device {
class Scheduler;
}

namespace meeting {

class NothingSharedScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the stage")
    Q_PROPERTY(meeting::MeetingInfo *info READ info CONSTANT)
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool canEditTitle READ canEditTitle NOTIFY stateChanged)
    // The two links to the audio set-up: by computer, and by phone.
    Q_PROPERTY(controls::LinkButton *audioSetupLink READ audioSetupLink CONSTANT)
    Q_PROPERTY(controls::LinkButton *dialInLink READ dialInLink CONSTANT)

public:
    enum class State { Presenter, Viewer, ViewerSharing };
    Q_ENUM(State)

    explicit NothingSharedScreen(device::Scheduler &scheduler, QObject *parent = nullptr);

    MeetingInfo *info() { return &m_info; }
    bool isVisible() const { return m_visible; }
    // In playback the stage decides visibility from the recording.
    void setVisible(bool visible);
    State state() const { return m_state; }
    bool canEditTitle() const { return m_state == State::Presenter; }
    controls::LinkButton *audioSetupLink() { return &m_audioSetupLink; }
    controls::LinkButton *dialInLink() { return &m_dialInLink; }

    // Gestures of the skin.
    Q_INVOKABLE void editTitle(const QString &text);
    Q_INVOKABLE void pressAudioLink();

Q_SIGNALS:
    void visibleChanged();
    void stateChanged();

private:
    void updateCurrentState();

    MeetingInfo m_info{false};
    controls::LinkButton m_audioSetupLink;
    controls::LinkButton m_dialInLink;
    bool m_visible = false;
    State m_state = State::Presenter;
};

} // namespace meeting
