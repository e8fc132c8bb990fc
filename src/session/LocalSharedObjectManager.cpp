/*
 * Copies the stored device choices into the model once, at construction, and afterwards serves as
 * the access point for values tied to a meeting. Those values share one store with the device
 * choices and are kept apart by keys built from the model's current session id. The id is read on
 * each call, so the same object follows a change of meeting.
 */
#include "session/LocalSharedObjectManager.h"

#include "platform/device/LocalStore.h"
#include "session/LogManager.h"
#include "session/PL_ModelLocator.h"
#include "session/SettingsManager.h"

using namespace Qt::StringLiterals;

namespace session {

LocalSharedObjectManager::LocalSharedObjectManager(PL_ModelLocator &model, std::shared_ptr<device::LocalStore> store,
                                                   QObject *parent)
    : QObject(parent), m_model(model), m_store(std::move(store))
{
    // The parameter has been moved from by now, so the body must use m_store.
    m_model.setPlLocalSharedObject(m_store);
    LogManager::infoLog(u"loadVarsFromLocalSO"_s, u"LocalSharedObjectManager"_s);
    device::LocalStore &s = *m_store;
    const auto key = [](QStringView k) { return k.toString(); };

    // The preset comes before the single values below, so a stored camera or microphone value has
    // the last word wherever both set the same field.
    if (s.contains(key(CONNECTION_TYPE))) {
        const QString stored = s.value(key(CONNECTION_TYPE)).toString();
        m_model.setCONNECTION_TYPE(stored);
        SettingsManager::applyPreset(m_model, stored);
    } else {
        SettingsManager::applyPreset(m_model, u"medium"_s);
    }
    // An empty string counts as no stored choice and leaves the model's value alone.
    if (const QString settings = s.value(key(CAMERA_SETTINGS)).toString();
        s.contains(key(CAMERA_SETTINGS)) && !settings.isEmpty())
        m_model.setCAMERA_SETTINGS(settings);
    if (s.contains(key(CAM_INDEX)))
        m_model.setCAM_INDEX(s.value(key(CAM_INDEX)).toNumber());
    if (s.contains(key(MIC_SETTINGS)))
        m_model.setMIC_SETTINGS(s.value(key(MIC_SETTINGS)).toString());
    if (s.contains(key(MIC_GAIN))) {
        const double gain = s.value(key(MIC_GAIN)).toNumber();
        // Zero, negative and NaN gains are replaced by 50; a stored 72 stays 72.
        m_model.setMIC_GAIN(gain > 0 ? gain : 50);
    }
    if (s.contains(key(MIC_INDEX)))
        m_model.setMIC_INDEX(s.value(key(MIC_INDEX)).toNumber());
    if (s.contains(key(SILENCE_LEVEL)))
        m_model.setSILENCE_LEVEL(s.value(key(SILENCE_LEVEL)).toNumber());
    if (s.contains(u"ECHO_CANCEL"_s)) {
        m_model.setECHO_CANCEL(s.value(u"ECHO_CANCEL"_s).toBool());
    } else {
        // The default is also written back, so the store holds the key from the first run on.
        m_model.setECHO_CANCEL(false);
        s.setValue(u"ECHO_CANCEL"_s, false);
    }
    // Only the store gets this default; the model is not told.
    if (!s.contains(key(SCREEN_SHARING_VOICE_NOTIFICATIONS)))
        s.setValue(key(SCREEN_SHARING_VOICE_NOTIFICATIONS), true);
}

QString LocalSharedObjectManager::meetingId() const { return amf::numberToString(m_model.sessionID()); }

void LocalSharedObjectManager::setLocalIsPresenter(bool isPresenter)
{
    if (m_model.sessionID() != 0)
        m_store->setValue(IS_PRES_PREFIX.toString() + meetingId(), isPresenter);
}

bool LocalSharedObjectManager::getLocalIsPresenter() const
{
    if (m_model.sessionID() == 0)
        return false;
    // With session id 4711 the key is "P_4711". A meeting without an entry reads as not presenter.
    const amf::Value stored = m_store->value(IS_PRES_PREFIX.toString() + meetingId());
    return !stored.isMissing() && stored.toBool();
}

void LocalSharedObjectManager::setSessionOnlyLocalVariable(const QString &name, const amf::Value &value)
{
    // The id goes in front, as in "4711_name", so equal names in different meetings do not
    // collide. Unlike the presenter flag, this has no special case for id 0.
    m_store->setValue(meetingId() + u'_' + name, value);
}

amf::Value LocalSharedObjectManager::getSessionOnlyLocalVariable(const QString &name) const
{
    return m_store->value(meetingId() + u'_' + name);
}

} // namespace session
