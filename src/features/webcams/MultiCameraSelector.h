#pragma once

// The device selection dialog: the camera and the microphone from the
// device's lists, and the connection type that picks the quality preset. It
// finds the devices when it opens and on its refresh button; saving tells the
// camera and microphone managers and applies the preset on the bus. A row of
// the camera list opens the camera it names, hidden names notwithstanding.

#include "features/devices/WebcamNames.h"
#include "session/PL_ModalDialogPanel.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace device {
class Scheduler;
}

namespace webcams {

class MultiCameraSelector : public session::PL_ModalDialogPanel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the strip")
    Q_PROPERTY(ViewState viewState READ viewState NOTIFY viewStateChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)
    Q_PROPERTY(devices::WebcamNames *webcamList READ webcamList CONSTANT)
    Q_PROPERTY(QStringList microphoneList READ microphoneList NOTIFY microphoneListChanged)
    Q_PROPERTY(int webcamIndex READ webcamIndex WRITE setWebcamIndex NOTIFY webcamIndexChanged)
    Q_PROPERTY(int microphoneIndex READ microphoneIndex WRITE setMicrophoneIndex NOTIFY microphoneIndexChanged)
    Q_PROPERTY(QStringList connectionTypes READ connectionTypes CONSTANT)
    Q_PROPERTY(
        int connectionTypeIndex READ connectionTypeIndex WRITE setConnectionTypeIndex NOTIFY connectionTypeIndexChanged)

public:
    enum class ViewState { WebcamOrMicNotFound, WebcamOrMicFound };
    Q_ENUM(ViewState)

    static constexpr int bandwidthSelectionCBSelectedIndexDefault = 1;
    static constexpr int kRefreshPauseMs = 1000;
    static constexpr QStringView CAM_ICON_MODE = u"C";
    static constexpr QStringView MIC_ICON_MODE = u"M";

    explicit MultiCameraSelector(device::Scheduler &scheduler, QObject *parent = nullptr);

    // The first look for devices and the lists' first selections.
    void creationComplete();

    bool isFromVideoPreview() const { return m_isFromVideoPreview; }
    void setIsFromVideoPreview(bool from) { m_isFromVideoPreview = from; }

    ViewState viewState() const { return m_state; }
    QUrl skin() const override;
    bool searching() const { return m_searching; }
    devices::WebcamNames *webcamList() const;
    QStringList microphoneList() const;
    // Rows of the lists; -1 for none.
    int webcamIndex() const { return m_webcamRow; }
    void setWebcamIndex(int row);
    int microphoneIndex() const { return m_micRow; }
    void setMicrophoneIndex(int row);
    QStringList connectionTypes() const;
    int connectionTypeIndex() const { return m_connectionType; }
    void setConnectionTypeIndex(int index);

    Q_INVOKABLE void pressRefresh();
    Q_INVOKABLE void pressSave();
    Q_INVOKABLE void pressCancel();

Q_SIGNALS:
    void onMultiCameraSelectorSave();
    void onMultiCameraSelectorClose();
    // The dialog takes its pop-up away.
    void closeRequested();
    void viewStateChanged();
    void searchingChanged();
    void microphoneListChanged();
    void webcamIndexChanged();
    void microphoneIndexChanged();
    void connectionTypeIndexChanged();

protected:
    void creationCompleteHandler() override;

private:
    static QString titleOf(ViewState state);
    void refresh();
    void setSearching(bool searching);

    device::Scheduler &m_scheduler;
    ViewState m_state = ViewState::WebcamOrMicNotFound;
    bool m_searching = false;
    bool m_isFromVideoPreview = false;
    int m_webcamRow = -1;
    int m_micRow = -1;
    int m_connectionType = bandwidthSelectionCBSelectedIndexDefault;
};

} // namespace webcams
