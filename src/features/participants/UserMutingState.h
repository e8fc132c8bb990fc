#pragma once

// The outcome of one muting decision: whether the participant is muted, what
// a tap on the mute control does or what the participant must do, and the
// state in a few words. The attendee row shows the tooltip markup.

#include <QString>

namespace participants {

class UserMutingState
{
public:
    UserMutingState(bool isMuted, QString currentAvailableActionText, QString currentStateText)
        : m_isMuted(isMuted), m_action(std::move(currentAvailableActionText)), m_state(std::move(currentStateText))
    {}

    bool isMuted() const { return m_isMuted; }
    const QString &currentAvailableActionText() const { return m_action; }
    const QString &currentStateText() const { return m_state; }
    // Rich text: the state in bold, a line break, then the action; the action alone without a state.
    QString attendeeListToolTip() const;

private:
    bool m_isMuted;
    QString m_action;
    QString m_state;
};

} // namespace participants
