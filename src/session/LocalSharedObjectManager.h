#pragma once

// Owner of the device's local store "pl_local": opens it, loads the stored
// device choices into the model, applies the stored quality preset, and keeps
// the values that belong to one meeting id.

#include "platform/amf/Value.h"

#include <QObject>
#include <QStringView>

#include <memory>

namespace device {
class LocalStore;
}

namespace session {

class PL_ModelLocator;

class LocalSharedObjectManager : public QObject
{
    Q_OBJECT
public:
    static constexpr QStringView STORE_NAME = u"pl_local";

    static constexpr QStringView CONNECTION_TYPE = u"CONNECTION_TYPE";
    static constexpr QStringView CAM_BANDWIDTH = u"CAM_BANDWIDTH";
    static constexpr QStringView CAM_KEYFRAME = u"CAM_KEYFRAME";
    static constexpr QStringView CAM_QUALITY = u"CAM_QUALITY";
    static constexpr QStringView MIC_RATE = u"MIC_RATE";
    static constexpr QStringView CAM_INDEX = u"CAM_INDEX";
    static constexpr QStringView CAM_NAME = u"CAM_NAME";
    static constexpr QStringView CAMERA_SETTINGS = u"CAMERA_SETTINGS";
    static constexpr QStringView MIC_INDEX = u"MIC_INDEX";
    static constexpr QStringView MIC_NAME = u"MIC_NAME";
    static constexpr QStringView MIC_GAIN = u"MIC_GAIN";
    static constexpr QStringView MIC_SETTINGS = u"MIC_SETTINGS";
    static constexpr QStringView SILENCE_LEVEL = u"SILENCE_LEVEL";
    static constexpr QStringView SCREEN_SHARING_VOICE_NOTIFICATIONS = u"SCREEN_SHARING_VOICE_NOTIFICATIONS";
    static constexpr QStringView IS_PRES_PREFIX = u"P_";
    static constexpr QStringView WELCOME_SCREEN_FINISHED = u"WELCOME_SCREEN_FINISHED";

    // Puts `store` into the model and loads it: preset (stored, else
    // "medium", flushed), camera and microphone values, defaults of the switches.
    LocalSharedObjectManager(PL_ModelLocator &model, std::shared_ptr<device::LocalStore> store,
                             QObject *parent = nullptr);

    // The presenter flag of the current meeting id; nothing while the id is 0.
    void setLocalIsPresenter(bool isPresenter);
    bool getLocalIsPresenter() const;
    // A value kept under the current meeting id; not flushed.
    void setSessionOnlyLocalVariable(const QString &name, const amf::Value &value);
    amf::Value getSessionOnlyLocalVariable(const QString &name) const;

private:
    QString meetingId() const;

    PL_ModelLocator &m_model;
    std::shared_ptr<device::LocalStore> m_store;
};

} // namespace session
