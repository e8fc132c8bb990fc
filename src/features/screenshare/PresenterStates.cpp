/*
 * Supplies the texts of the presenter states: the key of a state and the line shown for it. States
 * without a sentence of their own fall back on their key, so one added to the enum still gets a
 * line.
 */
#include "PresenterStates.h"

#include <QMetaEnum>

using namespace Qt::StringLiterals;

namespace screenshare::PresenterStates {

QString name(State state) { return QString::fromLatin1(QMetaEnum::fromType<State>().valueToKey(int(state))); }

QString statusLine(State state)
{
    // SHARING gives an empty line. SHARING_REMOTE_CONTROL, COULD_NOT_START and OVER_CAPACITY reach
    // the default, so the last one reads "Screen Sharing is OVER_CAPACITY".
    switch (state) {
    case State::NOT_SHARING:
        return u"You are not currently screen sharing.  Get started by clicking 'Start Screen Sharing'"_s;
    case State::NO_COMPONENT:
        return u"You do not have the screen sharing plugin installed"_s;
    case State::INITIALIZING:
        return u"We are initializing the screen sharing... please wait a few moments"_s;
    case State::STARTING_SHARING:
        return u"We are starting screen sharing... please wait a few moments"_s;
    case State::SHARING:
        return {};
    default:
        return u"Screen Sharing is "_s + name(state);
    }
}

} // namespace screenshare::PresenterStates
