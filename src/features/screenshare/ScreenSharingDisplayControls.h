#pragma once

// The control strip over a shared screen: the sharer's name, a button that
// switches between fitted and actual size, and one that toggles full screen.
// It only asks; its owner display decides.

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace screenshare {

class ScreenShareDisplay;

class ScreenSharingDisplayControls : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its display")
    Q_PROPERTY(QString userName READ userName NOTIFY userNameChanged)

public:
    // Made while its owner is being built: it reads nothing of the owner here.
    explicit ScreenSharingDisplayControls(ScreenShareDisplay &owner);

    ScreenShareDisplay *ownerScreenShareDisplay() const { return m_owner; }

    QString userName() const { return m_userName; }
    // The name label; written by the owner.
    void setUserName(const QString &name);

    Q_INVOKABLE void pressFit();
    Q_INVOKABLE void pressMaximize();

Q_SIGNALS:
    void userNameChanged();
    void onFitScreen();
    void onActualSize();
    void onMaximize();

private:
    QPointer<ScreenShareDisplay> m_owner;
    QString m_userName;
};

} // namespace screenshare
