#pragma once

// The presenter's side of screen sharing when the screen-capture driver is
// present: whether sharing is possible, the share-options dialog on the
// share button, the driver share with a local preview of what is shared,
// and its stop on the stop button, on demotion and when slides or a web
// video take the stage. A start that fails says so and stays NOT_SHARING.

#include "features/screenshare/PresenterDisplay.h"
#include "features/screenshare/ScreenShareDisplay.h"

#include <QtQml/qqmlregistration.h>

#include <optional>

namespace screenshare {

class PresenterDisplayVelmoraWebcamDriver : public screenshare::PresenterDisplay
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen-sharing panel")
    Q_PROPERTY(screenshare::ScreenShareDisplay *presenterPreview READ presenterPreview CONSTANT)

public:
    explicit PresenterDisplayVelmoraWebcamDriver(QObject *parent = nullptr);
    ~PresenterDisplayVelmoraWebcamDriver() override;

    void startScreenSharing();
    void stopScreenSharing() override;

    ScreenShareDisplay *presenterPreview() const { return m_presenterPreview; }
    const std::optional<amf::Value> &screenShareSettings() const { return m_screenShareSettings; }

private:
    void pluginCheck(bool withArgument);
    void shareButton();

    ScreenShareDisplay *m_presenterPreview; // a child
    std::optional<amf::Value> m_screenShareSettings;
};

} // namespace screenshare
