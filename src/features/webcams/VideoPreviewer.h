#pragma once

// The dialog in which the participant prepares the own webcam: the camera's
// picture in a preview tile, the choice of camera and connection type, the
// request for camera access, and the start of the broadcast. The strip opens
// a new one each time and removes it on start or cancel.

#include "features/devices/WebcamNames.h"
#include "platform/amf/Value.h"
#include "session/PL_ModalDialogPanel.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace webcams {

class ParticipantDisplay;

// The camera names as the skins see them.
struct WebcamNamesForeign
{
    Q_GADGET
    QML_FOREIGN(devices::WebcamNames)
    QML_ANONYMOUS
};

class VideoPreviewer : public session::PL_ModalDialogPanel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the strip")
    Q_PROPERTY(AccessState accessState READ accessState NOTIFY accessStateChanged)
    Q_PROPERTY(QString startLabel READ startLabel NOTIFY accessStateChanged)
    Q_PROPERTY(bool startEnabled READ startEnabled NOTIFY startEnabledChanged)
    Q_PROPERTY(QString cameraPreviewText READ cameraPreviewText CONSTANT)
    Q_PROPERTY(webcams::ParticipantDisplay *previewParticipantDisplay READ previewParticipantDisplay CONSTANT)
    Q_PROPERTY(devices::WebcamNames *webcamList READ webcamList CONSTANT)
    Q_PROPERTY(int webcamIndex READ webcamIndex NOTIFY webcamIndexChanged)
    Q_PROPERTY(QStringList connectionTypes READ connectionTypes CONSTANT)
    Q_PROPERTY(
        int connectionTypeIndex READ connectionTypeIndex WRITE setConnectionTypeIndex NOTIFY connectionTypeIndexChanged)

public:
    enum class AccessState { CameraMicrophoneAccessIsDenied, CameraMicrophoneAccessIsAllowed };
    Q_ENUM(AccessState)

    static constexpr QStringView kTitle = u"Prepare For Webcam Broadcast";
    static constexpr QStringView kNoWebcam =
        u"No webcam was found on your computer, so you will only be broadcasting from your microphone.";
    static constexpr int bandwidthSelectionCBSelectedIndexDefault = 1;

    explicit VideoPreviewer(QObject *parent = nullptr);
    ~VideoPreviewer() override;

    // What follows creation: the access check and the lists' first selections.
    void creationComplete();
    QUrl skin() const override;

    AccessState accessState() const { return m_access; }
    QString startLabel() const;
    bool startEnabled() const { return m_startEnabled; }
    QString cameraPreviewText() const { return m_cameraPreviewText; }
    ParticipantDisplay *previewParticipantDisplay() const { return m_preview.get(); }
    devices::WebcamNames *webcamList() const;
    int webcamIndex() const { return m_webcamRow; }
    QStringList connectionTypes() const;
    int connectionTypeIndex() const { return m_connectionType; }
    void setConnectionTypeIndex(int index);

    // The participant's gestures.
    Q_INVOKABLE void selectWebcam(int row);
    Q_INVOKABLE void pressFrontCamera();
    Q_INVOKABLE void pressBackCamera();
    Q_INVOKABLE void pressStart();
    Q_INVOKABLE void pressClose();

Q_SIGNALS:
    void accessStateChanged();
    void startEnabledChanged();
    void webcamIndexChanged();
    void connectionTypeIndexChanged();

protected:
    // In place of the base's: the preview stays open when the meeting ends (the
    // strip removes it then), stays where it is on a resize, and shows in the
    // recorder instance too.
    void creationCompleteHandler() override { creationComplete(); }

private:
    void chooseCamera(const QString &index, const amf::Value &announced);
    void setAccessState(AccessState state);

    std::unique_ptr<ParticipantDisplay> m_preview;
    AccessState m_access = AccessState::CameraMicrophoneAccessIsDenied;
    bool m_startEnabled = true;
    QString m_cameraPreviewText;
    int m_webcamRow = -1;
    int m_connectionType = bandwidthSelectionCBSelectedIndexDefault;
};

} // namespace webcams
