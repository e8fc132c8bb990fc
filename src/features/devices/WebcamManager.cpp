/*
 * Chooses, holds and replaces the one camera in use. webcam tries the stored choice once and then
 * falls back to a fixed rule, while setWebcamIndex overrides both with the camera the user picks.
 * A camera that is kept passes through hold, which hands over the settings before the old one
 * closes; drop and releaseCamera first tell users to let go. The bandwidth flag belongs to the
 * manager, not to a camera, so it survives a switch together with the copied settings.
 */
#include "features/devices/WebcamManager.h"

#include "features/devices/Logging.h"
#include "platform/device/LocalStore.h"
#include "platform/media/Camera.h"
#include "session/LocalSharedObjectManager.h"
#include "session/PL_ModelLocator.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace devices {

namespace {
WebcamManager *s_instance = nullptr;
// The camera last chosen, as the quality presets store it.
const QString kCamIndex = session::LocalSharedObjectManager::CAM_INDEX.toString();
const QString kCamName = session::LocalSharedObjectManager::CAM_NAME.toString();
} // namespace

WebcamManager::WebcamManager(const media::CameraDevices &devices, QObject *parent) : QObject(parent), m_devices(devices)
{
    // The throw comes before s_instance is set, and a constructor that throws runs no destructor,
    // so the first manager stays registered.
    if (s_instance)
        throw std::logic_error(kSecondInstance.toString().toStdString());
    s_instance = this;
}

WebcamManager::~WebcamManager()
{
    if (s_instance == this)
        s_instance = nullptr;
}

WebcamManager *WebcamManager::getInstance() { return s_instance; }

LocalCamera *WebcamManager::webcam()
{
    // The stored choice gets one chance, while the rule is tried on each call as long as no camera
    // is held.
    if (!m_held && !m_storedChoiceTried)
        tryStoredChoice();
    if (!m_held)
        applyRule();
    if (m_held && m_userSelectedWebcamIndex != m_held->index()) {
        m_userSelectedWebcamIndex = m_held->index();
        Q_EMIT camerasChanged();
    }
    if (auto *model = session::PL_ModelLocator::getInstance())
        model->setNO_CAMS_FOUND(!m_held);
    return m_held.get();
}

void WebcamManager::tryStoredChoice()
{
    m_storedChoiceTried = true;
    auto *model = session::PL_ModelLocator::getInstance();
    const auto &store = model ? model->plLocalSharedObject() : nullptr;
    if (!store || !store->contains(kCamIndex))
        return;
    const QString storedName = store->value(kCamName).toString();
    int index = -1;
    auto camera = openByText(store->value(kCamIndex).toString(), &index);
    // The index alone may point at another device after one was plugged in or removed, so the name
    // must match too; a camera that does not match is closed when the pointer goes out of scope.
    if (camera && camera->name() == storedName)
        hold(index, std::move(camera));
}

int WebcamManager::ruleIndex(const QStringList &names)
{
    if (names.isEmpty())
        return -1;
    // Of two or more cameras the second is taken: three names give 1, a single name gives 0. A
    // hidden name at that place gives -1, with no other index tried.
    const int index = names.size() > 1 ? 1 : 0;
    return WebcamNames::isHidden(names.at(index)) ? -1 : index;
}

void WebcamManager::applyRule()
{
    const int index = ruleIndex(m_devices.names());
    if (index < 0)
        return;
    if (auto camera = m_devices.open(index))
        hold(index, std::move(camera));
}

int WebcamManager::storedIndex(const QStringList &names) const
{
    auto *model = session::PL_ModelLocator::getInstance();
    const auto &store = model ? model->plLocalSharedObject() : nullptr;
    // Once the stored choice has been tried, webcam will not look at it again, so it must not
    // count here either.
    if (m_storedChoiceTried || !store || !store->contains(kCamIndex))
        return -1;
    bool ok = false;
    const int index = store->value(kCamIndex).toString().trimmed().toInt(&ok);
    const bool named = ok && index >= 0 && index < names.size() && names.at(index) == store->value(kCamName).toString();
    return named ? index : -1;
}

bool WebcamManager::offersCamera()
{
    bool found = m_held != nullptr;
    if (!found) {
        const QStringList names = m_devices.names();
        found = storedIndex(names) >= 0 || ruleIndex(names) >= 0;
    }
    if (auto *model = session::PL_ModelLocator::getInstance())
        model->setNO_CAMS_FOUND(!found);
    return found;
}

void WebcamManager::getCameraNames()
{
    const QStringList names = m_devices.names();
    m_names.fill(names);
    // Hidden cameras count here, though the name list leaves them out.
    m_numberOfWebcams = int(names.size());
    if (names.isEmpty())
        drop();
    Q_EMIT camerasChanged();
}

void WebcamManager::setWebcamIndex(const QString &index)
{
    bool ok = false;
    const int number = index.toInt(&ok);
    m_userSelectedWebcamIndex = ok ? number : -1;
    // A camera chosen before the first read means the stored choice is never tried.
    m_storedChoiceTried = true;
    int opened = -1;
    auto camera = openByText(index, &opened);
    if (m_held && camera && m_held->index() == opened) {
        // The same camera again: keep it, and whoever shows it.
        Q_EMIT camerasChanged();
        return;
    }
    if (camera)
        hold(opened, std::move(camera));
    else
        drop();
    Q_EMIT camerasChanged();
}

std::unique_ptr<media::Camera> WebcamManager::openByText(const QString &index, int *opened) const
{
    bool ok = false;
    const int number = index.trimmed().toInt(&ok);
    if (!ok || number < 0)
        return nullptr;
    *opened = number;
    return m_devices.open(number);
}

LocalCamera *WebcamManager::hold(int index, std::unique_ptr<media::Camera> camera)
{
    qCInfo(lcDevices) << "camera" << index << camera->name();
    // The old camera stays alive to the end of this method, so listeners of cameraSwitched get two
    // valid cameras; only then does it stop and close.
    std::unique_ptr<LocalCamera> previous =
        std::exchange(m_held, std::make_unique<LocalCamera>(index, std::move(camera), m_access));
    if (previous) {
        // The new camera goes on where the old one was: same preset, same lowered bandwidth.
        m_held->takeSettings(previous->settings());
        Q_EMIT cameraSwitched(previous.get(), m_held.get());
    }
    Q_EMIT webcamChanged();
    return m_held.get();
}

void WebcamManager::drop()
{
    if (!m_held)
        return;
    // Users must let go while the camera still exists; m_held is already null when webcamChanged
    // goes out.
    Q_EMIT cameraReleased();
    m_held.reset();
    Q_EMIT webcamChanged();
}

void WebcamManager::releaseCamera()
{
    Q_EMIT cameraReleased();
    if (m_held && m_held->users() > 0)
        qCWarning(lcDevices) << "the camera still had users when it was released";
    // Clears the uses that no listener gave up; at zero users the device stops, though the camera
    // stays held with its settings.
    while (m_held && m_held->users() > 0)
        m_held->release();
}

void WebcamManager::updateCameraSettings(LocalCamera *camera, bool force)
{
    // A preset applied now would undo the lowered bandwidth; force applies it anyway and leaves
    // the flag set.
    if (!camera || (m_isBandwidthReduced && !force))
        return;
    const auto *model = session::PL_ModelLocator::getInstance();
    if (!model)
        return;
    camera->setQuality(int(model->CAM_BANDWIDTH()), int(model->CAM_QUALITY()));
    camera->setKeyFrameInterval(int(model->CAM_KEYFRAME()));
    camera->setMode(kCaptureSize, int(model->CAM_FRAMES()));
}

void WebcamManager::reduceBandwidth(LocalCamera *camera)
{
    if (!camera || m_isBandwidthReduced)
        return;
    camera->setQuality(kReducedBandwidth, 0);
    m_isBandwidthReduced = true;
}

void WebcamManager::restoreBandwidth(LocalCamera *camera)
{
    if (!camera || !m_isBandwidthReduced)
        return;
    // Only bandwidth and quality were lowered, so only they return, read from the model as it is
    // now and not from a saved copy.
    m_isBandwidthReduced = false;
    const auto *model = session::PL_ModelLocator::getInstance();
    if (model)
        camera->setQuality(int(model->CAM_BANDWIDTH()), int(model->CAM_QUALITY()));
}

std::optional<session::CameraSource::Camera> WebcamManager::cameraInUse()
{
    LocalCamera *camera = webcam();
    if (!camera)
        return std::nullopt;
    return Camera{camera->index(), camera->name()};
}

} // namespace devices
