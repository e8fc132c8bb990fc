#pragma once

// The meeting options dialog: a presenter asks the server for an audio mode
// and sets the room lock, entry chimes and presenter privacy. The dialog
// shows the mode the meeting's state holds, never the one merely asked for.

#include "session/PL_ModalDialogPanel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace controls {
class PopUpLayer;
}

namespace participants {

class MeetingAudioMutingStates : public session::PL_ModalDialogPanel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the attendee list or the control bar")
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString description READ description NOTIFY stateChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(bool locked READ locked NOTIFY switchesChanged)
    Q_PROPERTY(bool chimes READ chimes NOTIFY switchesChanged)
    Q_PROPERTY(bool presenterPrivacy READ presenterPrivacy NOTIFY switchesChanged)

public:
    static constexpr QStringView SET_MEETING_AUDIO_STATE = u"client_SetMeetingAudioState";
    static constexpr QStringView UnMuteModeDesc = u"All Attendees are unmuted, and everyone can speak.";
    static constexpr QStringView QAModeDesc = u"All Attendees are muted but can unmute themselves at any time.";
    static constexpr QStringView ListenOnlyModeDesc = u"All Attendees are muted and cannot unmute themselves.";

    explicit MeetingAudioMutingStates(QObject *parent = nullptr);
    // A new dialog over `layer` (the meeting screen's pop-ups when none is given); gone once closed.
    static MeetingAudioMutingStates *open(controls::PopUpLayer *layer = nullptr);

    QUrl skin() const override;

    QString state() const;
    QString description() const;
    int selectedIndex() const { return m_selected; }
    bool locked() const;
    bool chimes() const;
    bool presenterPrivacy() const;

    // The participant picked a mode button (0, 1, 2).
    Q_INVOKABLE void chooseMode(int index);
    Q_INVOKABLE void setLocked(bool checked);
    Q_INVOKABLE void setChimes(bool checked);
    Q_INVOKABLE void setPresenterPrivacy(bool checked);
    Q_INVOKABLE void pressClose();

Q_SIGNALS:
    void stateChanged();
    void selectedIndexChanged();
    void switchesChanged();
    void closeRequested();

private:
    void showMode();
    void writeSlot(QStringView name, bool value);

    unsigned m_mode = 1;
    int m_selected = -1;
};

} // namespace participants
