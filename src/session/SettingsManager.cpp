/*
 * Turns a connection-quality name into webcam and microphone values, sets them in the model and
 * writes them to the local store. Bus events and direct calls meet in applyPreset, which works on
 * the model it is handed. The camera choice takes a separate path: it asks the camera source which
 * camera is in use and records that one.
 */
#include "session/SettingsManager.h"

#include "platform/device/LocalStore.h"
#include "session/LocalSharedObjectManager.h"
#include "session/MeetingEvent.h"
#include "session/MessageTarget.h"
#include "session/PL_ModelLocator.h"

using namespace Qt::StringLiterals;

namespace session {

// The match is exact and in lower case; applyPreset lowers the name before it asks.
std::optional<SettingsManager::Preset> SettingsManager::preset(const QString &name)
{
    if (name == u"low")
        return Preset{12800, 0, 100, 11, 5};
    if (name == u"medium")
        return Preset{25600, 0, 150, 22, 15};
    if (name == u"high")
        return Preset{51200, 95, 240, 22, 24};
    return std::nullopt;
}

SettingsManager::SettingsManager(CameraSource &cameras, QObject *parent) : QObject(parent), m_cameras(cameras)
{
    // The bus is that of the model current at construction, while both handlers look up the
    // current model again when they run.
    MessageTarget *bus = PL_ModelLocator::getInstance()->messageTarget();
    bus->listen(MeetingEvent::BANDWITH_SETTING, this, [](const BusEvent &event) { setBandwidth(&event); });
    bus->listen(MeetingEvent::ON_USER_SELECTED_CAMERA, this, [this](const BusEvent &event) { camSelected(event); });
}

void SettingsManager::setBandwidth(const BusEvent *event, const QString &name)
{
    QString chosen = name;
    // An event outranks `name`. One without data gives an empty name, which re-applies the preset
    // in force.
    if (event)
        chosen = event->eventData().isMissing() ? QString() : event->eventData().toString();
    applyPreset(*PL_ModelLocator::getInstance(), chosen);
}

void SettingsManager::applyPreset(PL_ModelLocator &model, const QString &name)
{
    QString chosen = name;
    if (chosen.isEmpty())
        chosen = model.CONNECTION_TYPE().isEmpty() ? u"medium"_s : model.CONNECTION_TYPE();
    chosen = chosen.toLower();
    // Set before the lookup, so the name is kept in the model even when no preset matches it.
    model.setCONNECTION_TYPE(chosen);

    // A name that is none of the three keeps the camera values as they are.
    if (const std::optional<Preset> values = preset(chosen)) {
        model.setCAM_BANDWIDTH(values->bandwidth);
        model.setCAM_QUALITY(values->quality);
        model.setCAM_KEYFRAME(values->keyframe);
        model.setMIC_RATE(values->micRate);
        model.setCAM_FRAMES(values->frames);
    }
    // Without a store the choice lives in the model alone.
    device::LocalStore *store = model.plLocalSharedObject().get();
    if (!store)
        return;
    // The frame rate is not stored: the name brings it back.
    store->setValue(LocalSharedObjectManager::CAM_BANDWIDTH.toString(), model.CAM_BANDWIDTH());
    store->setValue(LocalSharedObjectManager::CAM_KEYFRAME.toString(), model.CAM_KEYFRAME());
    store->setValue(LocalSharedObjectManager::CAM_QUALITY.toString(), model.CAM_QUALITY());
    store->setValue(LocalSharedObjectManager::MIC_RATE.toString(), model.MIC_RATE());
    store->setValue(LocalSharedObjectManager::CONNECTION_TYPE.toString(), chosen);
    store->flush();
}

void SettingsManager::camSelected(const BusEvent &)
{
    const std::optional<CameraSource::Camera> camera = m_cameras.cameraInUse();
    // With no usable camera the remembered choice stays as it was.
    if (!camera)
        return;
    PL_ModelLocator *model = PL_ModelLocator::getInstance();
    model->setCAM_INDEX(camera->index);
    if (device::LocalStore *store = model->plLocalSharedObject().get()) {
        store->setValue(LocalSharedObjectManager::CAM_INDEX.toString(), camera->index);
        store->setValue(LocalSharedObjectManager::CAM_NAME.toString(), camera->name);
    }
}

} // namespace session
