#pragma once

// The three panels of the sub-navigation strip: the audio options, the
// mood and the share panel. Each holds the actions of its buttons; the
// strip makes them when first shown and keeps them.

#include "controls/SessionControlButton.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace session {
class PL_ModelLocator;
}

namespace meeting {

class SubNavPeers;

// The participant's audio choices: the volume, the audio set-up and the
// switches between the telephone and listening on this device.
class AudioOptionsSubnav : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the strip")
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(bool onTelephone READ onTelephone NOTIFY onTelephoneChanged)

public:
    AudioOptionsSubnav(SubNavPeers &peers, QObject *parent = nullptr);

    double volume() const { return m_volume; }
    // The slider moved: the own webcam tile hears it while the model still
    // holds the old volume, then the model takes the new one.
    void setVolume(double volume);
    bool onTelephone() const;

    Q_INVOKABLE void openAudioOptions();
    Q_INVOKABLE void switchToTelephone();
    Q_INVOKABLE void switchToMicrophone();

Q_SIGNALS:
    void volumeChanged();
    void onTelephoneChanged();

private:
    SubNavPeers &m_peers;
    QPointer<session::PL_ModelLocator> m_model;
    double m_volume;
};

// How the participant is: fine, a question (the raised hand), yes or no.
class RaiseHandSubnav : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the strip")

public:
    using QObject::QObject;

    // Sends the status every time, even the one the participant has.
    Q_INVOKABLE void setMood(int status);
};

// One row of ways to put something on the stage: the screen, a web video,
// slides and the poll window.
class SharingOptionsSmall : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the strip")
    Q_PROPERTY(bool captureApplet READ captureApplet CONSTANT)
    Q_PROPERTY(bool loadingShown READ loadingShown NOTIFY screenButtonsChanged)
    Q_PROPERTY(bool installShown READ installShown NOTIFY screenButtonsChanged)
    Q_PROPERTY(bool shareShown READ shareShown NOTIFY screenButtonsChanged)

public:
    SharingOptionsSmall(SubNavPeers &peers, QObject *parent = nullptr);

    struct ScreenButtons
    {
        bool loading = false;
        bool install = false;
        bool share = false;
        friend bool operator==(const ScreenButtons &, const ScreenButtons &) = default;
    };
    struct ScreenShareFacts
    {
        bool captureApplet = false;
        bool loadingPlugin = false;
        bool screenShareOn = false;
        bool pluginReady = false;
        bool askedBefore = false;
        QString runtimeTest;
    };
    // Which of the screen-share buttons shows.
    static ScreenButtons screenButtons(const ScreenShareFacts &facts);

    bool captureApplet() const { return m_captureApplet; }
    bool loadingShown() const { return m_buttons.loading; }
    bool installShown() const { return m_buttons.install; }
    bool shareShown() const { return m_buttons.share; }

    // Re-decides the screen-share buttons; only for who may share the screen.
    void checkLayout();

    Q_INVOKABLE void shareScreen();
    Q_INVOKABLE void shareWebVideo();
    Q_INVOKABLE void shareSlides();
    Q_INVOKABLE void togglePolls();

Q_SIGNALS:
    void screenButtonsChanged();

private:
    SubNavPeers &m_peers;
    QPointer<session::PL_ModelLocator> m_model;
    bool m_captureApplet = false;
    ScreenButtons m_buttons;
};

} // namespace meeting
