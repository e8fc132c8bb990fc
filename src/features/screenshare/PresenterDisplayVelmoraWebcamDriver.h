#pragma once

// The presenter's side of screen sharing when the screen-capture driver is
// present: whether sharing is possible, the share-options dialog on the
// share button, the driver share with a local preview of what is shared,
// and its stop on the stop button, on demotion and when slides or a web
// video take the stage. A start that fails says so and stays NOT_SHARING.

#include "features/screenshare/PresenterStates.h"
#include "features/screenshare/ScreenShareDisplay.h"
#include "session/PL_CustomPanel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace session {
class PL_ModelLocator;
}

namespace screenshare {

class ScreenSharingPreferencesModal;

class PresenterDisplayVelmoraWebcamDriver : public session::PL_CustomPanel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen-sharing panel")
    Q_PROPERTY(screenshare::PresenterStates::State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY stateChanged)
    Q_PROPERTY(bool sharing READ sharing NOTIFY stateChanged)
    Q_PROPERTY(QString stateDescription READ stateDescription NOTIFY stateDescriptionChanged)
    Q_PROPERTY(ScreenShareDisplay *presenterPreview READ presenterPreview CONSTANT)

public:
    using State = PresenterStates::State;

    explicit PresenterDisplayVelmoraWebcamDriver(QObject *parent = nullptr);
    ~PresenterDisplayVelmoraWebcamDriver() override;

    void startScreenSharing();
    void stopScreenSharing();
    void showScreenSharingOptions();
    void hideScreenSharingOptions(const amf::Value &shareOn);
    void setStateDescription(const QString &text);
    // Leaving the presenter role stops one's own share.
    void makeViewerScreen(const session::BusEvent *event = nullptr) override;

    State state() const { return m_state; }
    QString statusLine() const { return PresenterStates::statusLine(m_state); }
    bool sharing() const { return m_state == State::SHARING; }
    QString stateDescription() const { return m_stateDescription; }
    ScreenShareDisplay *presenterPreview() const { return m_presenterPreview; }
    const std::optional<amf::Value> &screenShareSettings() const { return m_screenShareSettings; }

    Q_INVOKABLE void pressStop();
    // Opens the screen-sharing advice.
    Q_INVOKABLE void pressTips();

Q_SIGNALS:
    void stateChanged();
    void stateDescriptionChanged();

private:
    void pluginCheck(bool withArgument);
    void shareButton();
    void otherContentChanged();
    void setState(State state);

    session::PL_ModelLocator *m_model;
    ScreenShareDisplay *m_presenterPreview; // a child
    State m_state = State::NOT_SHARING;
    QString m_stateDescription;
    QPointer<ScreenSharingPreferencesModal> m_options;
    std::optional<amf::Value> m_screenShareSettings;
};

} // namespace screenshare
