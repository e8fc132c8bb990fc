#pragma once

// The dial-in panel: the choice between telephone and listening online, and
// what is needed to dial in (the number, the access code of the
// participant's role, the participant's own audio PIN). The values are read
// once, when the panel is made.

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace audio {

class ConferenceCallInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its dialog")
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString phoneNumber READ phoneNumber CONSTANT)
    Q_PROPERTY(QStringList accessCodeTiles READ accessCodeTiles CONSTANT)
    Q_PROPERTY(QStringList audioPinTiles READ audioPinTiles CONSTANT)
    Q_PROPERTY(bool showNumberAndInstructionsOnly MEMBER m_showNumberAndInstructionsOnly NOTIFY
                   showNumberAndInstructionsOnlyChanged)

public:
    enum class State { ListenOnPhone, ListenOnline };
    Q_ENUM(State)

    explicit ConferenceCallInfo(QObject *parent = nullptr);

    State state() const { return m_state; }
    QString phoneNumber() const { return m_phoneNumber; }
    QStringList accessCodeTiles() const { return m_accessCode; }
    QStringList audioPinTiles() const { return m_audioPin; }

    Q_INVOKABLE void pressListenTelephone();
    Q_INVOKABLE void pressListenOnline();

Q_SIGNALS:
    void stateChanged();
    void showNumberAndInstructionsOnlyChanged();

private:
    void setState(State state);

    State m_state = State::ListenOnPhone;
    QString m_phoneNumber;
    QStringList m_accessCode;
    QStringList m_audioPin;
    bool m_showNumberAndInstructionsOnly = false;
};

} // namespace audio
