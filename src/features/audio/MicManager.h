#pragma once

// The process-wide owner of the microphone, which on this client hands out
// none: a participant listens online or by telephone and speaks by
// telephone. It keeps the model's NO_MICS_FOUND saying so and lists the
// device's microphone names for the device selection dialog.

#include <QObject>
#include <QStringList>

#include <functional>

namespace audio {

class MicManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList micNamesArrayCollection READ micNamesArrayCollection NOTIFY micNamesChanged)
    Q_PROPERTY(int numberOfMics READ numberOfMics NOTIFY micNamesChanged)
    Q_PROPERTY(int userSelectedMicIndex READ userSelectedMicIndex NOTIFY userSelectedMicIndexChanged)

public:
    // The device's microphone names, in its order.
    using NameSource = std::function<QStringList()>;

    static MicManager *getInstance();
    // The names come from Qt Multimedia unless a test gives others.
    static void setNameSource(NameSource source);

    // Always none on a mobile device; every read sets the model's NO_MICS_FOUND.
    QObject *mic() const;
    bool isMicAvailable() const { return mic() != nullptr; }
    void getMicNames();
    void setMicIndex(int index);
    // Logs the gain; with no microphone nothing else happens.
    void updateMicrophoneSettings(QObject *mic) const;

    QStringList micNamesArrayCollection() const { return m_names; }
    int numberOfMics() const { return m_count; }
    int userSelectedMicIndex() const { return m_selected; }

Q_SIGNALS:
    void micNamesChanged();
    void userSelectedMicIndexChanged();

private:
    MicManager();

    QStringList m_names;
    int m_count = 0;
    int m_selected = -1;
};

} // namespace audio
