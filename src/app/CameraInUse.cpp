/*
 * Asks for the camera list and the stored pair anew at each call, so changes to either count at
 * once, and leaves the decision to choose, which needs no device.
 */
#include "app/CameraInUse.h"

using namespace Qt::StringLiterals;

namespace app {

CameraInUse::CameraInUse(std::function<QStringList()> names, std::function<std::pair<int, QString>()> stored)
    : m_names(std::move(names)), m_stored(std::move(stored))
{}

std::optional<session::CameraSource::Camera> CameraInUse::cameraInUse()
{
    const auto [index, name] = m_stored();
    return choose(m_names(), index, name);
}

std::optional<session::CameraSource::Camera> CameraInUse::choose(const QStringList &names, int storedIndex,
                                                                 const QString &storedName)
{
    std::optional<Camera> chosen;
    // Index and name must both match, as an index may now mean another camera: stored 1 and "Back"
    // with the list "Back", "1" falls through to the camera named "1".
    if (storedIndex >= 0 && storedIndex < names.size() && names.at(storedIndex) == storedName)
        chosen = Camera{storedIndex, storedName};
    else if (names.size() > 1 && names.contains(u"1"_s))
        chosen = Camera{int(names.indexOf(u"1"_s)), u"1"_s};
    else if (!names.isEmpty())
        chosen = Camera{0, names.first()};
    if (chosen && chosen->name.contains(u"Google"_s))
        return std::nullopt;
    return chosen;
}

} // namespace app
