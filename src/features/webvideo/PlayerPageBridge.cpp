/*
 * Passes the page's reports on to the listener's callbacks, after checking the values that the
 * player will use. States go through playerStateFrom(), positions must also be finite and not
 * negative, and a report that fails is dropped. A callback left empty is skipped.
 */
#include "PlayerPageBridge.h"

#include "Logging.h"

#include <cmath>

namespace webvideo {

// Accepts whole numbers from the list below, in whatever form QVariant can convert: 2.0 and "2"
// give 2, while 2.5 and 4 give none.
std::optional<int> playerStateFrom(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number) || number != std::floor(number))
        return std::nullopt;
    const int state = int(number);
    switch (state) {
    case -1:
    case 0:
    case 1:
    case 2:
    case 3:
    case 5:
        return state;
    default:
        return std::nullopt;
    }
}

PlayerPageBridge::PlayerPageBridge(Listener listener, QObject *parent)
    : QObject(parent), m_listener(std::move(listener))
{}

void PlayerPageBridge::ready()
{
    if (m_listener.ready)
        m_listener.ready();
}

void PlayerPageBridge::stateChange(const QVariant &state)
{
    const auto checked = playerStateFrom(state);
    if (!checked) {
        qCWarning(lcWebVideo) << "the player page reported an unknown state; skipped";
        return;
    }
    if (m_listener.stateChange)
        m_listener.stateChange(*checked);
}

void PlayerPageBridge::error(const QVariant &code)
{
    // The code only goes to the log, cut to 32 characters because the page decides its length.
    qCInfo(lcWebVideo) << "the player page reported error" << code.toString().left(32);
    if (m_listener.error)
        m_listener.error();
}

void PlayerPageBridge::qualityChange(const QVariant &)
{
    // The quality's name plays no part: a change only asks for a new fit.
    if (m_listener.qualityChange)
        m_listener.qualityChange();
}

void PlayerPageBridge::click()
{
    if (m_listener.click)
        m_listener.click();
}

void PlayerPageBridge::position(const QVariant &seconds, const QVariant &state)
{
    bool ok = false;
    const double time = seconds.toDouble(&ok);
    const auto checked = playerStateFrom(state);
    // One bad value drops the whole report, so time and state stay a pair.
    if (!ok || !std::isfinite(time) || time < 0 || !checked)
        return;
    if (m_listener.position)
        m_listener.position(time, *checked);
}

} // namespace webvideo
