#include "MicManager.h"

#include "session/LogManager.h"
#include "session/PL_ModelLocator.h"

#include <QAudioDevice>
#include <QMediaDevices>

using namespace Qt::StringLiterals;

namespace audio {

namespace {

MicManager::NameSource &nameSource()
{
    static MicManager::NameSource source = [] {
        QStringList names;
        for (const QAudioDevice &device : QMediaDevices::audioInputs())
            names << device.description();
        return names;
    };
    return source;
}

} // namespace

MicManager::MicManager() = default;

MicManager *MicManager::getInstance()
{
    // A second instance cannot be made: the constructor is private.
    static MicManager *instance = new MicManager();
    return instance;
}

void MicManager::setNameSource(NameSource source) { nameSource() = std::move(source); }

QObject *MicManager::mic() const
{
    // The model always counts itself a mobile device, which offers no microphone.
    session::PL_ModelLocator::getInstance()->setNO_MICS_FOUND(true);
    return nullptr;
}

void MicManager::getMicNames()
{
    const QStringList names = nameSource()();
    m_count = int(names.size());
    m_names = names.isEmpty() ? QStringList{u"No Mic Found"_s} : names;
    Q_EMIT micNamesChanged();
}

void MicManager::setMicIndex(int index)
{
    if (m_selected == index)
        return;
    m_selected = index;
    Q_EMIT userSelectedMicIndexChanged();
}

void MicManager::updateMicrophoneSettings(QObject *mic) const
{
    // No caller on this client can hold a microphone, so there is nothing to apply it to.
    Q_UNUSED(mic)
    session::LogManager::infoLog(u"updateMicrophoneSettings gain: "_s +
                                     amf::numberToString(session::PL_ModelLocator::getInstance()->MIC_GAIN()),
                                 u"MicrophoneSettingsManager"_s);
}

} // namespace audio
