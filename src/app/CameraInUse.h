#pragma once

// Which of the device's cameras is the participant's: the one stored with its
// name, else with several cameras the one named "1", else the only one. A
// camera whose name holds "Google" is never used.

#include "session/SettingsManager.h"

#include <QStringList>

#include <functional>

namespace app {

class CameraInUse : public session::CameraSource
{
public:
    // `names` lists the device's cameras by index; `stored` gives the stored
    // index and name (CAM_INDEX and CAM_NAME) at the moment of asking.
    CameraInUse(std::function<QStringList()> names, std::function<std::pair<int, QString>()> stored);

    std::optional<Camera> cameraInUse() override;

    // The choice itself, for any list and stored pair.
    static std::optional<Camera> choose(const QStringList &names, int storedIndex, const QString &storedName);

private:
    std::function<QStringList()> m_names;
    std::function<std::pair<int, QString>()> m_stored;
};

} // namespace app
