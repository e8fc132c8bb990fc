#pragma once

// The screen-sharing panel of the stage: the viewer side with someone else's
// shared screen, or the presenter side for a participant who may share and
// sees no other share. The content area creates it and places its skin.

#include "features/screenshare/ViewerDisplay.h"
#include "session/PL_CustomPanel.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace rtmp {
class Connection;
}
namespace session {
class PL_ModelLocator;
}

namespace screenshare {

class ScreenSharingManager : public session::PL_CustomPanel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the content area")
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(screenshare::ViewerDisplay *viewerDisplay READ viewerDisplay CONSTANT)
    Q_PROPERTY(QObject *presenterDisplay READ presenterDisplay NOTIFY presenterDisplayChanged)
    Q_PROPERTY(QUrl presenterSkin READ presenterSkin NOTIFY presenterDisplayChanged)

public:
    enum class State { Viewer, Presenter };
    Q_ENUM(State)

    // `connection`: where the shared screen is played; none means the model's meeting connection.
    explicit ScreenSharingManager(QObject *parent = nullptr, rtmp::Connection *connection = nullptr);
    ~ScreenSharingManager() override;

    // Each role change checks again whether the participant sees a share or may share.
    void onConnect(const session::BusEvent *event = nullptr) override;
    void makePresenterScreen(const session::BusEvent *event = nullptr) override;
    void makeViewerScreen(const session::BusEvent *event = nullptr) override;
    QString returnState() const override;

    State state() const { return m_state; }
    ViewerDisplay *viewerDisplay() const { return m_viewerDisplay; }
    // The capture driver's display or the capture applet's, chosen at the first presenter entry.
    QObject *presenterDisplay() const { return m_presenterDisplay; }
    QUrl presenterSkin() const;

Q_SIGNALS:
    void stateChanged();
    void presenterDisplayChanged();

protected:
    void PL_CustomPanel_creationCompleteHandler() override;
    bool enterViewState(QStringView name) override;

private:
    void applyStateRule();
    void setState(State state);
    void choosePresenterDisplay();

    session::PL_ModelLocator *m_model;
    ViewerDisplay *m_viewerDisplay; // a child
    State m_state = State::Viewer;
    QObject *m_presenterDisplay = nullptr; // a child
};

} // namespace screenshare
