#pragma once

// The application object: one full-screen view whose state decides which
// top-level screen shows (join, connecting, bandwidth test, the meeting,
// locked, error, ended). It starts the client, takes launch strings, and once
// the join screen has signed the participant in, starts the meeting.

#include "controls/PopUpLayer.h"
#include "controls/SparkProgressBar.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace app {

class Velmora : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the application makes one")
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(controls::PopUpLayer *popUpLayer READ popUpLayer CONSTANT)
    Q_PROPERTY(controls::SparkProgressBar *connectingProgressBar READ connectingProgressBar CONSTANT)
    Q_PROPERTY(controls::SparkProgressBar *downloadBandwidthProgress READ downloadBandwidthProgress CONSTANT)
    Q_PROPERTY(controls::SparkProgressBar *uploadBandwidthProgress READ uploadBandwidthProgress CONSTANT)
    Q_PROPERTY(QString bandwidthProgressDetails READ bandwidthProgressDetails NOTIFY textsChanged)
    Q_PROPERTY(bool continueAfterBandwidthVisible READ continueAfterBandwidthVisible NOTIFY textsChanged)
    Q_PROPERTY(QString lockedText READ lockedText NOTIFY textsChanged)
    Q_PROPERTY(QString endMessage READ endMessage NOTIFY textsChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY textsChanged)

public:
    enum class State { Login, Connecting, BandwidthTest, Connected, Locked, Error, Ended };
    Q_ENUM(State)

    explicit Velmora(QObject *parent = nullptr);
    ~Velmora() override;

    State state() const { return m_state; }
    controls::PopUpLayer *popUpLayer() { return &m_popUps; }
    controls::SparkProgressBar *connectingProgressBar() { return &m_connecting; }
    controls::SparkProgressBar *downloadBandwidthProgress() { return &m_download; }
    controls::SparkProgressBar *uploadBandwidthProgress() { return &m_upload; }
    QString bandwidthProgressDetails() const { return m_bandwidthDetails; }
    bool continueAfterBandwidthVisible() const { return m_continueVisible; }
    QString lockedText() const { return m_lockedText; }
    QString endMessage() const { return m_endMessage; }
    QString errorText() const { return m_errorText; }

    // Gestures of the skin.
    Q_INVOKABLE void pressContinueAfterBandwidth();
    Q_INVOKABLE void pressRetry();
    Q_INVOKABLE void pressOpenMeetingPage();
    Q_INVOKABLE void pressCloseApp();

Q_SIGNALS:
    void stateChanged();
    void textsChanged();

protected:
    void setState(State state);

    controls::PopUpLayer m_popUps;
    controls::SparkProgressBar m_connecting;
    controls::SparkProgressBar m_download;
    controls::SparkProgressBar m_upload;
    State m_state = State::Login;
    QString m_bandwidthDetails;
    bool m_continueVisible = false;
    QString m_lockedText;
    QString m_endMessage;
    QString m_errorText;
};

} // namespace app
