#pragma once

// The screen that greets a participant while the meeting screen gets ready:
// the meeting's background picture and co-brand logo behind a card with the
// title, host, date, time and the host's welcome. It turns visible the first
// time a title arrives; the meeting screen decides when it goes.

#include "meeting/MeetingInfo.h"

#include <QUrl>

namespace meeting {

class AttendeeWaitingScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the meeting screen")
    Q_PROPERTY(meeting::MeetingInfo *info READ info CONSTANT)
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(QUrl backgroundSource READ backgroundSource CONSTANT)
    Q_PROPERTY(QUrl logoSource READ logoSource CONSTANT)

public:
    explicit AttendeeWaitingScreen(QObject *parent = nullptr);

    MeetingInfo *info() { return &m_info; }
    bool isVisible() const { return m_visible; }
    QUrl backgroundSource() const { return m_background; }
    QUrl logoSource() const { return m_logo; }

    // The built-in background, and the address rules that replace it.
    static QUrl builtInBackground();
    static QUrl backgroundFor(const QString &bg);
    static QUrl logoFor(const QString &logo);

Q_SIGNALS:
    void visibleChanged();

private:
    MeetingInfo m_info{true};
    bool m_visible = false;
    QUrl m_background;
    QUrl m_logo;
};

} // namespace meeting
