#pragma once

// The meeting's details as the main shared object holds them: title, host,
// date, time and welcome message. The screens that greet the participant
// copy them on every change of their slots and show them as the server wrote
// them; an absent slot is an empty text.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace meeting {

class MeetingInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by a screen")
    Q_PROPERTY(QString meetingTitle READ meetingTitle NOTIFY changed)
    Q_PROPERTY(QString presenterName READ presenterName NOTIFY changed)
    // The date and the time on one line, less whichever is empty.
    Q_PROPERTY(QString meetingWhen READ meetingWhen NOTIFY changed)
    Q_PROPERTY(QString welcomeMessage READ welcomeMessage NOTIFY changed)

public:
    // Follows the slots on the current model's bus; `withWelcome` adds the welcome message.
    explicit MeetingInfo(bool withWelcome, QObject *parent = nullptr);

    QString meetingTitle() const { return m_title; }
    QString presenterName() const { return m_presenter; }
    QString meetingDate() const { return m_date; }
    QString meetingTime() const { return m_time; }
    QString meetingWhen() const;
    QString welcomeMessage() const { return m_welcome; }

    // Copies the slots again.
    void update();

Q_SIGNALS:
    void changed();
    // A non-empty title has been copied.
    void titleArrived();

private:
    bool m_withWelcome;
    QString m_title;
    QString m_presenter;
    QString m_date;
    QString m_time;
    QString m_welcome;
};

} // namespace meeting
