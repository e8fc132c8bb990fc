#pragma once

// The player's play state as the bus carries it: the playback bar passes each
// change on under one event type, and the views that follow the recording's
// player (the shared web video) read the state's name.

#include "platform/composition/Player.h"

#include <QString>

namespace recording {

// The play-state change event passed on to the bus; its data is the state's name.
inline constexpr QStringView PLAY_STATE_CHANGE = u"onRecordingPlayState";

inline constexpr QStringView PLAYING = u"playing";
inline constexpr QStringView PAUSED = u"paused";
inline constexpr QStringView STOPPED = u"stopped";

// "playing" (buffering counts: the participant asked for play), "paused", "stopped"
// (ready, at the start or at the end), "loading" or "playbackError".
inline QString playStateName(composition::Player::PlayState state)
{
    using S = composition::Player::PlayState;
    switch (state) {
    case S::Playing:
    case S::Buffering:
        return PLAYING.toString();
    case S::Paused:
        return PAUSED.toString();
    case S::Ready:
        return STOPPED.toString();
    case S::Loading:
        return QStringLiteral("loading");
    case S::PlaybackError:
        return QStringLiteral("playbackError");
    }
    return STOPPED.toString();
}

} // namespace recording
