#pragma once

// The control bar's indicator of the local participant's own mood, as the
// attendee list last reported it. Moods the indicator has no picture for
// leave the one shown before.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace participants {

class MoodSetting : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the control bar")
    Q_PROPERTY(QString icon READ icon NOTIFY iconChanged)
    Q_PROPERTY(QString glyph READ glyph NOTIFY iconChanged)

public:
    explicit MoodSetting(QObject *parent = nullptr);

    // iconFine, iconQuestion, iconYes or iconNo; empty before the first refresh.
    QString icon() const { return m_icon; }
    QString glyph() const;
    void refresh();

Q_SIGNALS:
    void iconChanged();

private:
    QString m_icon;
};

} // namespace participants
