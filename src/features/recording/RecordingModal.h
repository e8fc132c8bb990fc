#pragma once

// The dialog "Record This Meeting": it asks the server for the meeting's
// recording status and then offers to start a recording (appending to the
// meeting's recording or overwriting it) or to stop the running one. The
// recording happens on the server; the dialog sends the three recording
// calls over the bus and shows what the next status and the start slot say.

#include "session/PL_ModalDialogPanel.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace controls {
class PopUpLayer;
}

namespace recording {

class RecordingModal : public session::PL_ModalDialogPanel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened with RecordingModal::open")
    Q_PROPERTY(ViewState state READ state NOTIFY changed)
    Q_PROPERTY(QString txtRecordingStatus READ statusText NOTIFY changed)
    Q_PROPERTY(QString txtOverwriteRecordingStatus READ overwriteText CONSTANT)
    Q_PROPERTY(QString btnRecording READ mainLabel NOTIFY changed)
    Q_PROPERTY(QString closeLabel READ closeLabel NOTIFY changed)

public:
    enum class ViewState { Standard, Overwrite };
    Q_ENUM(ViewState)

    static constexpr int kWidth = 450;
    static constexpr int kHeight = 250;

    static constexpr QStringView START = u"Start Recording";
    static constexpr QStringView STOP = u"Stop Recording";
    static constexpr QStringView WAIT = u"Please wait...";
    static constexpr QStringView TEXT_PENDING =
        u"We are starting up the meeting recording.  This will only take a few seconds.";
    static constexpr QStringView TEXT_RECORDING = u"This meeting is currently being recorded.  To stop the recording, "
                                                  u"you can click the button below, or end the meeting.";
    static constexpr QStringView TEXT_OVERWRITE =
        u"This meeting already has a recording.  Click \"Append\" to add to the end of this recording. Click "
        u"\"Overwrite\" to erase the old recording and start a new one.";
    static constexpr QStringView TEXT_START =
        u"Click on Start Recording to begin recording this meeting.<br/><br/>Your recording will be stored on our "
        u"servers and available from your Account Manager screen.";
    // Before the first status answer.
    static constexpr QStringView TEXT_ASKING = u"Asking for the meeting's recording status...";

    explicit RecordingModal(QObject *parent = nullptr);

    // A new dialog over `layer` (the meeting screen's pop-ups when none), which
    // owns it; null without a layer.
    static RecordingModal *open(controls::PopUpLayer *layer = nullptr);

    QUrl skin() const override;
    ViewState state() const { return m_state; }
    QString statusText() const { return m_status; }
    QString overwriteText() const { return TEXT_OVERWRITE.toString(); }
    QString mainLabel() const { return m_main; }
    QString closeLabel() const
    {
        return m_state == ViewState::Overwrite ? QStringLiteral("Cancel") : QStringLiteral("Close");
    }

    // The main button: starts (appending), stops, or does nothing while the start is pending.
    Q_INVOKABLE void pressRecording();
    Q_INVOKABLE void pressAppend();
    Q_INVOKABLE void pressOverwrite();
    // Close and Cancel.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void changed();

protected:
    // The first status request goes out once the dialog is on its layer.
    void creationCompleteHandler() override;

private:
    void requestStatus();
    void initialise();
    void onStartPending();
    void start(bool overwrite);
    void stop();
    bool startPending() const;
    void set(ViewState state, QString main, QString status);

    ViewState m_state = ViewState::Standard;
    QString m_main;
    QString m_status;
};

} // namespace recording
