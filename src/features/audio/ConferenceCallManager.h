#pragma once

// The phone bridge as this client sees it: whether the meeting has one, the
// dial-in number and access codes from the bridge's shared object, the first
// choice between telephone and listening online, and the two switches. The
// client never opens a microphone: "use the device's audio" means listening
// online to the bridge's live mix.

#include "platform/rtmp/SharedObject.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace session {
class PL_ModelLocator;
}

namespace audio {

class ConferenceCallManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the model holds it")
    Q_PROPERTY(QString ConfCallNumber READ ConfCallNumber NOTIFY onConfCallNumber)
    Q_PROPERTY(QString PresenterPassCode READ PresenterPassCode NOTIFY onPresenterPassCode)
    Q_PROPERTY(QString AttendeePassCode READ AttendeePassCode NOTIFY onAttendeePassCode)
    Q_PROPERTY(bool isConferenceCallingAssignedToAccount READ isConferenceCallingAssignedToAccount NOTIFY
                   isConferenceCallingAssignedToAccountChanged)

public:
    // A slot's current value in the bridge's shared object.
    using SlotReader = std::function<amf::Value(const QString &name)>;

    explicit ConferenceCallManager(QObject *parent = nullptr);
    ~ConferenceCallManager() override;

    // The manager of the current model, or none.
    static ConferenceCallManager *of(const session::PL_ModelLocator &model);

    // Joins the bridge's shared object (not in playback or the recorder instance).
    Q_INVOKABLE void connect();
    // One change set of the bridge's shared object, whose slots `slots` reads;
    // `so` is the object itself, named in the dial-in events (null in tests).
    void synchronise(const std::vector<rtmp::SharedObject::Change> &changes, const SlotReader &slots,
                     rtmp::SharedObject *so = nullptr);

    Q_INVOKABLE void useTelephone();
    Q_INVOKABLE void useMicrophone();

    QString ConfCallNumber() const;
    QString PresenterPassCode() const;
    QString AttendeePassCode() const;
    bool isConferenceCallingAssignedToAccount() const { return m_assigned; }
    bool synced() const { return m_synced; }

Q_SIGNALS:
    void onConfCallNumber();
    void onPresenterPassCode();
    void onAttendeePassCode();
    void isConferenceCallingAssignedToAccountChanged();

private:
    void readAssigned();
    bool welcomeCondition() const;
    void openWelcome();
    void firstAudioChoice();
    void refreshMutingState();
    void dispatch(QStringView type, const amf::Value &data = amf::Value::null());
    amf::Value broadcastingSeat() const;

    session::PL_ModelLocator &m_model;
    amf::Value m_moderatorCode, m_participantCode, m_tollFree, m_toll;
    bool m_synced = false;
    bool m_assigned = false;
    std::unique_ptr<rtmp::SharedObject> m_bridge;
};

} // namespace audio
