#pragma once

// What both presenter sides of screen sharing have in common: a content
// panel, the view state and its description, the share-options
// dialog, the stop button, the stop on demotion and when slides or a web
// video take the stage, and the events that tell the meeting the own share
// is on air or has ended. How a share is started and stopped is each side's.

#include "features/screenshare/PresenterStates.h"
#include "session/PL_CustomPanel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace amf {
class Value;
}
namespace session {
class PL_ModelLocator;
}

namespace screenshare {

class ScreenSharingPreferencesModal;

class PresenterDisplay : public session::PL_CustomPanel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(screenshare::PresenterStates::State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY stateChanged)
    Q_PROPERTY(bool sharing READ sharing NOTIFY stateChanged)
    Q_PROPERTY(QString stateDescription READ stateDescription NOTIFY stateDescriptionChanged)

public:
    using State = PresenterStates::State;

    ~PresenterDisplay() override;

    virtual void stopScreenSharing() = 0;
    void showScreenSharingOptions();
    // Closes the share-options dialog once the share is on ("PLScreenShare_on" true).
    void hideScreenSharingOptions(const amf::Value &shareOn);
    // Demotion ends the own share, and one still starting for who is no presenter now; a display has no
    // view state of its own.
    void makeViewerScreen(const session::BusEvent *event = nullptr) override;
    void setStateDescription(const QString &text);

    State state() const { return m_state; }
    QString statusLine() const { return PresenterStates::statusLine(m_state); }
    bool sharing() const { return m_state == State::SHARING; }
    QString stateDescription() const { return m_stateDescription; }

    // The stop button: every presenter display obeys "btnScreenShareStop".
    Q_INVOKABLE void pressStop();
    // The tips button: the advice for a sharp share.
    Q_INVOKABLE void pressTips();

Q_SIGNALS:
    void stateChanged();
    void stateDescriptionChanged();

protected:
    // `category` names the display in the log.
    PresenterDisplay(const QString &category, QObject *parent);

    // The handlers every display has, registered by each display after the
    // content panel's own, in the order of its own handlers: the stop button
    // first, and last the share coming on and slides or a web video taking the stage.
    void listenForStop();
    void listenForShareOnAndOtherContent();
    void setState(State state);
    void dispatchPublished(QStringView type);

    session::PL_ModelLocator *const m_model;
    const QString m_category;

private:
    void otherContentChanged();

    State m_state = State::NOT_SHARING;
    QString m_stateDescription;
    QPointer<ScreenSharingPreferencesModal> m_options;
};

} // namespace screenshare
