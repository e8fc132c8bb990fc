#pragma once

// Holds the audio set-up dialog while it is open: any view asks for it with
// "btnBroadcastMicPhoneOnly" (or "btnBroadcastMicNoStop"), and
// "TalkPreviewer_btnCancel_click" takes it away, also when the phone bridge
// has paired the participant's telephone. Two requests open one dialog.

#include "TalkPreviewer.h"

#include <QObject>
#include <QPointer>

namespace controls {
class PopUpLayer;
}

namespace audio {

class AudioSetUp : public QObject
{
    Q_OBJECT
public:
    // Opens the dialog on `layer`, the meeting screen's pop-ups.
    explicit AudioSetUp(controls::PopUpLayer *layer, QObject *parent = nullptr);

    TalkPreviewer *talkPreviewer() const { return m_dialog; }

private:
    void show();
    void remove();

    QPointer<controls::PopUpLayer> m_layer;
    QPointer<TalkPreviewer> m_dialog;
};

} // namespace audio
