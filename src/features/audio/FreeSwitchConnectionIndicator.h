#pragma once

// The control bar's light for a network-audio leg to the phone bridge. This
// client never opens one, so the light always shows "not connected"; a tap
// moves the participant to the telephone and opens the dial-in information.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace audio {

class FreeSwitchConnectionIndicator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the control bar")
    Q_PROPERTY(bool connected READ connected CONSTANT)

public:
    explicit FreeSwitchConnectionIndicator(QObject *parent = nullptr);

    bool connected() const;
    Q_INVOKABLE void press();
};

} // namespace audio
